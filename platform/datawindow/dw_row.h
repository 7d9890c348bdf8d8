#pragma once
// One row of a datastore: its values, the values as retrieved for the items changed since, which items
// changed, the row's status and whether it is selected. Compact on purpose: one QVariant per cell, the
// change record only once something changed.
#include <QVariant>
#include <memory>
#include <vector>

enum class dw_status { not_modified, data_modified, new_row, new_modified };

class dw_row {
  public:
    dw_row() = default;
    explicit dw_row(int columns, dw_status status = dw_status::not_modified);
    dw_row(dw_row&&) noexcept = default;
    dw_row& operator=(dw_row&&) noexcept = default;
    dw_row clone() const;

    int columns() const { return columns_; }
    const QVariant& value(int c) const { return values_[c]; }
    // A value as the database holds it: no change marks.
    void load(int c, QVariant v) { values_[c] = std::move(v); }
    // A change: the item and the row count as modified; the value as retrieved is kept.
    void change(int c, QVariant v);
    const QVariant& original(int c) const;

    bool item_modified(int c) const;
    void set_item_modified(int c, bool on);
    bool any_item_modified() const;
    // The row as it now is counts as stored: no changed items, not modified.
    void accept();

    dw_status status() const { return status_; }
    void set_status(dw_status s) { status_ = s; }
    bool is_new() const { return status_ == dw_status::new_row || status_ == dw_status::new_modified; }
    bool selected() const { return selected_; }
    void set_selected(bool on) { selected_ = on; }
    bool filtered() const { return filtered_; }
    void set_filtered(bool on) { filtered_ = on; }
    // Stays the same while the row moves between positions and buffers; no two rows share it.
    quint32 identity() const { return serial_; }

  private:
    struct changes {
        std::unique_ptr<QVariant[]> original;
        std::vector<bool> modified;
    };
    std::unique_ptr<QVariant[]> values_;
    std::unique_ptr<changes> changes_;
    quint32 serial_ = 0;
    quint16 columns_ = 0;
    dw_status status_ = dw_status::not_modified;
    bool selected_ = false;
    bool filtered_ = false;
};
