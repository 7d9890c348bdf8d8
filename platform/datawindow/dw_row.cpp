/*
 * Tracks what changed in a row by saving an item's value when the item is first marked; later
 * changes leave that saved value alone. The record is allocated at the first mark, so an untouched
 * row carries only its current values, and accept drops it. The constructor with a column count
 * draws the row's serial from one atomic counter.
 */
#include "platform/datawindow/dw_row.h"

#include <atomic>

namespace {
std::atomic<quint32> next_serial{1};
}

dw_row::dw_row(int columns, dw_status status)
    : values_(new QVariant[columns > 0 ? columns : 1]),
      serial_(next_serial++),
      columns_(quint16(columns)),
      status_(status) {}

// The copy gets a serial of its own through the constructor, so identity() tells it from its
// source.
dw_row dw_row::clone() const {
    dw_row r(columns_, status_);
    for (int c = 0; c < columns_; ++c)
        r.values_[c] = values_[c];
    if (changes_) {
        r.changes_ = std::make_unique<changes>();
        r.changes_->original.reset(new QVariant[columns_ > 0 ? columns_ : 1]);
        for (int c = 0; c < columns_; ++c)
            r.changes_->original[c] = changes_->original[c];
        r.changes_->modified = changes_->modified;
    }
    r.selected_ = selected_;
    r.filtered_ = filtered_;
    return r;
}

void dw_row::change(int c, QVariant v) {
    // Marking comes first because it saves the present value as the original; after the assignment
    // the old value would be gone.
    set_item_modified(c, true);
    values_[c] = std::move(v);
    if (status_ == dw_status::not_modified)
        status_ = dw_status::data_modified;
    if (status_ == dw_status::new_row)
        status_ = dw_status::new_modified;
}

const QVariant& dw_row::original(int c) const {
    if (changes_ && changes_->modified[c])
        return changes_->original[c];
    return values_[c];
}

bool dw_row::item_modified(int c) const {
    return changes_ && changes_->modified[c];
}

void dw_row::set_item_modified(int c, bool on) {
    if (!changes_) {
        if (!on)
            return;
        changes_ = std::make_unique<changes>();
        changes_->original.reset(new QVariant[columns_ > 0 ? columns_ : 1]);
        changes_->modified.assign(columns_, false);
    }
    // An item already marked keeps its saved value: 5 changed to 7 and then to 9 still has 5 as
    // its original.
    if (on && !changes_->modified[c])
        changes_->original[c] = values_[c];
    changes_->modified[c] = on;
}

bool dw_row::any_item_modified() const {
    if (!changes_)
        return false;
    for (bool m : changes_->modified)
        if (m)
            return true;
    return false;
}

void dw_row::accept() {
    changes_.reset();
    status_ = dw_status::not_modified;
}
