#pragma once
// The rows behind one or more datastores (several when they share their data): the primary and filter
// buffers, kept as one sequence of live rows with a filtered mark so that rows leaving the filter come
// back where they were, and the delete buffer. Row numbers are 1-based.
#include <functional>
#include <vector>

#include "platform/datawindow/dw_row.h"

enum class dw_buffer { primary, filter, delete_buffer };

class dw_rowset {
  public:
    // Told about every change, whichever sharing datastore made it.
    class observer {
      public:
        virtual void rowset_changed() = 0;

      protected:
        ~observer() = default;
    };

    long count(dw_buffer b) const;
    dw_row* row(dw_buffer b, long n);
    const dw_row* row(dw_buffer b, long n) const;

    // Into the primary buffer before row `before` (0 or past the end: at the end); the row's number.
    long insert(long before, dw_row r);
    // Into the filter buffer, or the delete buffer.
    void put(dw_buffer b, dw_row r);
    dw_row take(dw_buffer b, long n);
    // Rows start … start + count − 1 of the buffer, in one pass.
    std::vector<dw_row> take_range(dw_buffer b, long start, long count);
    // Into the primary buffer before row `before`, in order; the number of the first.
    long insert_range(long before, std::vector<dw_row> rows);
    void clear();

    // Marks every live row that `keep` refuses as filtered.
    void apply_filter(const std::function<bool(const dw_row&)>& keep);
    // Puts the live rows in the order given by their present positions (a sort orders filtered rows
    // too, so that they come back in place).
    void permute(const std::vector<int>& order);
    std::vector<dw_row>& deleted() { return deleted_; }
    const std::vector<dw_row>& deleted() const { return deleted_; }
    // The primary row number of a row, 0 when it is not in the primary buffer.
    long primary_number(quint32 identity) const;
    std::vector<dw_row>& live() { return live_; }
    const std::vector<dw_row>& live() const { return live_; }
    void reindex();

    void attach(observer* o);
    void detach(observer* o);
    void notify();
    const std::vector<observer*>& observers() const { return observers_; }

  private:
    void ensure_index() const;

    std::vector<dw_row> live_;
    std::vector<dw_row> deleted_;
    mutable std::vector<int> primary_;
    mutable std::vector<int> filtered_;
    mutable bool dirty_ = false;
    long filtered_count_ = 0;
    std::vector<observer*> observers_;
};
