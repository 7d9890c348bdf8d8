#pragma once
// The DataWindow engine without a widget: a DataWindow object, the rows in their primary, filter and
// delete buffers with row and item status, and the runtime's operations on them. Retrieve and Update go
// through the transaction given with settransobject(); every statement uses bound parameters and the
// engine never commits or rolls back.
//
// Rows and columns are numbered from 1 as the runtime does; a column is named (without regard to case) or
// numbered. Functions answer as the runtime's: 1 or a row number on success, -1 on failure.
//
// Events are virtual functions a descendant overrides (a descendant that extends one calls it first).
// dberror answers 1 when it has told the user itself; otherwise the engine shows its own message box.
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <optional>
#include <vector>

#include "platform/datawindow/dw_expression.h"
#include "platform/datawindow/dw_object.h"
#include "platform/datawindow/dw_row.h"
#include "platform/datawindow/dw_rowset.h"
#include "platform/runtime/nullable.h"

class transaction;

// What changed, for views: values or rows, the definition (layout), or only the current row.
enum class dw_change { data, layout, current };

class datastore : private dw_rowset::observer {
  public:
    datastore();
    explicit datastore(const dw_object& object);
    virtual ~datastore();
    datastore(const datastore&) = delete;
    datastore& operator=(const datastore&) = delete;

    // How long one step of a list that loads in steps ("retrieve.insteps" "yes") may hold the thread;
    // 0 makes a step of every 256 rows, whatever the machine's speed. Answers the time it replaces.
    static qint64 set_load_step_ms(qint64 ms);
    // Whether this code runs in a step of a list loading in steps: a list retrieved now loads whole.
    static bool loading_in_steps();

    // A new definition: the rows go, sharing ends.
    void set_dataobject(const dw_object& object);
    const dw_object& dataobject() const { return def_; }

    int settransobject(transaction& t);
    transaction* gettransobject() const { return trans_; }

    // The rows of the SELECT for `arguments` (in the object's argument order); row 1 becomes current and
    // the filter and sort criteria apply. The number of rows in the primary buffer, -1 on failure.
    // A definition with "retrieve.insteps" ("yes", or a step's milliseconds) loads in steps with the
    // timers running between them; one with a whole-number key is read a range of its keys at a time.
    long retrieve(const QVariantList& arguments = {});
    // Deleted rows, then changed and new rows of the primary and filter buffers; a new row holding only
    // its initial values is not inserted. 1, or -1 after dberror.
    int update(bool accept = true, bool resetflag = true);
    int resetupdate();
    int reset();
    // Reads one row again by its key.
    int reselectrow(long row);

    long insertrow(long before);
    int deleterow(long row);
    int rowsmove(long start, long end, dw_buffer from, datastore& target, long before, dw_buffer to);
    int rowsdiscard(long start, long end, dw_buffer buffer);

    long rowcount() const;
    long filteredcount() const;
    long deletedcount() const;
    long modifiedcount() const;

    long getrow() const;
    int setrow(long row);
    // Past the last row: the last row.
    int scrolltorow(long row);
    int selectrow(long row, bool select);
    bool isselected(long row) const;
    long getselectedrow(long after) const;

    QVariant getitem(long row, const QString& column, dw_buffer b = dw_buffer::primary,
                     bool original = false) const;
    QVariant getitem(long row, int column, dw_buffer b = dw_buffer::primary, bool original = false) const;
    nstring getitemstring(long row, const QString& column, dw_buffer b = dw_buffer::primary,
                          bool original = false) const;
    nstring getitemstring(long row, int column, dw_buffer b = dw_buffer::primary,
                          bool original = false) const;
    nnumber getitemnumber(long row, const QString& column, dw_buffer b = dw_buffer::primary,
                          bool original = false) const;
    nnumber getitemnumber(long row, int column, dw_buffer b = dw_buffer::primary,
                          bool original = false) const;
    ndate getitemdate(long row, const QString& column, dw_buffer b = dw_buffer::primary,
                      bool original = false) const;
    ndate getitemdate(long row, int column, dw_buffer b = dw_buffer::primary, bool original = false) const;
    ndatetime getitemdatetime(long row, const QString& column, dw_buffer b = dw_buffer::primary,
                              bool original = false) const;
    ndatetime getitemdatetime(long row, int column, dw_buffer b = dw_buffer::primary,
                              bool original = false) const;
    ntime getitemtime(long row, const QString& column, dw_buffer b = dw_buffer::primary,
                      bool original = false) const;
    ntime getitemtime(long row, int column, dw_buffer b = dw_buffer::primary, bool original = false) const;

    // A null QVariant (or std::nullopt) stores null. Raises no event.
    int setitem(long row, const QString& column, const QVariant& value);
    int setitem(long row, int column, const QVariant& value);
    template <typename T>
    int setitem(long row, const QString& column, const std::optional<T>& value) {
        return setitem(row, column, value ? QVariant::fromValue(*value) : QVariant());
    }
    template <typename T>
    int setitem(long row, int column, const std::optional<T>& value) {
        return setitem(row, column, value ? QVariant::fromValue(*value) : QVariant());
    }
    int setitem(long row, const QString& column, std::nullopt_t) { return setitem(row, column, QVariant()); }
    int setitem(long row, int column, std::nullopt_t) { return setitem(row, column, QVariant()); }

    // An empty column name (or column 0) asks for the row's status.
    dw_status getitemstatus(long row, const QString& column, dw_buffer b = dw_buffer::primary) const;
    dw_status getitemstatus(long row, int column, dw_buffer b = dw_buffer::primary) const;
    int setitemstatus(long row, const QString& column, dw_buffer b, dw_status status);
    int setitemstatus(long row, int column, dw_buffer b, dw_status status);

    // "col A", "col D", "col asc,col2 desc"; "" removes the criteria. Stable.
    int setsort(const QString& criteria);
    int sort();
    // Kept across retrieves; "" lets every row through.
    int setfilter(const QString& criteria);
    int filter();
    // The first row from `start` to `end` (backwards when start > end) where the expression holds;
    // 0 when none does, -1 when the expression is not valid.
    long find(const QString& expression, long start, long end) const;

    QString describe(const QString& request) const;
    QString modify(const QString& statements);

    // `secondary` shows and changes this datastore's rows from now on.
    int sharedata(datastore& secondary);
    // On a primary: every secondary lets go; on a secondary: it lets go and is empty.
    int sharedataoff();
    // The definition and every row of `source` with its status, as a copy.
    int copy_from(const datastore& source);
    // The rows of a drop-down DataWindow column; nullptr when the column has none.
    datastore* getchild(const QString& column);

    // The value being edited goes into the row (the widget's control does this); 1 when accepted.
    virtual int accepttext();
    virtual long dberror(long sqldbcode, const QString& sqlerrtext, const QString& sqlsyntax,
                         dw_buffer buffer, long row);
    // Raised as a retrieve begins, before the rows are read.
    virtual void retrievestart();
    virtual void retrieveend(long rowcount);
    virtual void updateend(long rowsinserted, long rowsupdated, long rowsdeleted);
    virtual void rowfocuschanged(long currentrow);

    // Counts the changes of the rows' values and order and of the definition (not of the highlight): a
    // reader that keeps what it found in the rows can tell whether that still holds.
    quint64 revision() const { return revision_ - selection_changes_; }

    // For views: a shown object's value and text on a row, and attribute values worked out for a row.
    int column_index(const QString& name) const;
    const dw_row* row_at(long row, dw_buffer b = dw_buffer::primary) const;
    QVariant item_value(long row, int item) const;
    QString item_text(long row, int item) const;
    QString column_text(int column, const QVariant& value) const;
    QString item_attr(int item, const QString& attr, long row) const;
    QString object_attr(const QString& attr, long row) const;

  protected:
    // Called after every change of the rows, the definition or the current row.
    virtual void changed(dw_change what);
    // Called first by every operation; the control raises its constructor event here.
    virtual void before_use();
    void use() const;

  private:
    class row_context;
    friend class row_context;

    void rowset_changed() override;
    void notify();
    void attach_rows(std::shared_ptr<dw_rowset> rows);
    void rebuild_definition();
    void raise_dberror(long code, const QString& text, const QString& syntax, dw_buffer buffer, long row);
    bool check_column(long row, int column, dw_buffer b) const;
    dw_expression expression(const QString& text) const;
    QVariant compute_value(int item, const dw_row& r, long number) const;
    QString evaluated(const QString& raw, long row) const;
    void auto_retrieve_children();
    // Works out the row's derived columns from its others.
    void derive(dw_row& r) const;
    void set_current(long row, bool raise);
    void keep_current(quint32 identity);

    dw_object def_;
    std::shared_ptr<dw_rowset> rows_;
    transaction* trans_ = nullptr;
    long current_ = 0;
    quint64 revision_ = 0;
    quint64 selection_changes_ = 0;
    QHash<QString, int> column_lookup_;
    std::vector<std::unique_ptr<datastore>> children_;
    datastore* parent_ = nullptr;
    datastore* primary_ = nullptr;
    std::vector<datastore*> secondaries_;
    QVariantList last_arguments_;
    mutable QHash<QString, dw_expression> expressions_;
    mutable int compute_depth_ = 0;
    // Moves at every retrieve and reset: a load in steps stops when a newer one takes its place.
    quint64 loads_ = 0;
    // False once the datastore is gone, for a load in steps that let other code run.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
