/*
 * Keeps primary and filtered rows mixed in one vector, told apart by a flag on the row, and
 * deleted rows in a second one. Row numbers become vector positions through two index lists, which
 * ensure_index rebuilds on demand once a change has set dirty_. With no row filtered the lists are
 * bypassed, since row n then sits at position n - 1. filtered_count_ must agree with the flags, as
 * the counts and the choice of path rest on it. The methods that change rows do not call notify;
 * that is left to the caller.
 */
#include "platform/datawindow/dw_rowset.h"

#include <algorithm>

void dw_rowset::ensure_index() const {
    if (!dirty_)
        return;
    primary_.clear();
    filtered_.clear();
    // With nothing filtered both lists stay empty, so callers test filtered_count_ before they
    // read primary_. For live rows A, f, B with f filtered, primary_ becomes 0, 2 and filtered_
    // becomes 1.
    if (filtered_count_ > 0) {
        primary_.reserve(live_.size() - filtered_count_);
        filtered_.reserve(filtered_count_);
        for (size_t i = 0; i < live_.size(); ++i)
            (live_[i].filtered() ? filtered_ : primary_).push_back(int(i));
    }
    dirty_ = false;
}

// Needed after rows or their filtered marks were altered through live(), which bypasses the count
// and the index.
void dw_rowset::reindex() {
    filtered_count_ = 0;
    for (const dw_row& r : live_)
        if (r.filtered())
            ++filtered_count_;
    dirty_ = true;
}

long dw_rowset::count(dw_buffer b) const {
    switch (b) {
        case dw_buffer::primary:
            return long(live_.size()) - filtered_count_;
        case dw_buffer::filter:
            return filtered_count_;
        case dw_buffer::delete_buffer:
            return long(deleted_.size());
    }
    return 0;
}

dw_row* dw_rowset::row(dw_buffer b, long n) {
    return const_cast<dw_row*>(static_cast<const dw_rowset*>(this)->row(b, n));
}

// A number outside 1 … count gives null. The pointer leads into a vector, so it holds only until
// rows are inserted, removed or reordered.
const dw_row* dw_rowset::row(dw_buffer b, long n) const {
    if (n < 1 || n > count(b))
        return nullptr;
    switch (b) {
        case dw_buffer::primary:
            if (filtered_count_ == 0)
                return &live_[n - 1];
            ensure_index();
            return &live_[primary_[n - 1]];
        case dw_buffer::filter:
            ensure_index();
            return &live_[filtered_[n - 1]];
        case dw_buffer::delete_buffer:
            return &deleted_[n - 1];
    }
    return nullptr;
}

long dw_rowset::insert(long before, dw_row r) {
    r.set_filtered(false);
    const long primary = count(dw_buffer::primary);
    if (before < 1 || before > primary) {
        live_.push_back(std::move(r));
        dirty_ = true;
        return primary + 1;
    }
    size_t at = before - 1;
    // While rows are filtered, a primary number is not a live position: with A, f, B and before =
    // 2 the new row goes to position 2, between f and B.
    if (filtered_count_ > 0) {
        ensure_index();
        at = primary_[before - 1];
    }
    live_.insert(live_.begin() + at, std::move(r));
    dirty_ = true;
    return before;
}

void dw_rowset::put(dw_buffer b, dw_row r) {
    if (b == dw_buffer::delete_buffer) {
        r.set_filtered(false);
        deleted_.push_back(std::move(r));
        return;
    }
    if (b == dw_buffer::filter) {
        r.set_filtered(true);
        ++filtered_count_;
    }
    live_.push_back(std::move(r));
    dirty_ = true;
}

// n must lie within the buffer; unlike row, this does not check it.
dw_row dw_rowset::take(dw_buffer b, long n) {
    if (b == dw_buffer::delete_buffer) {
        dw_row r = std::move(deleted_[n - 1]);
        deleted_.erase(deleted_.begin() + (n - 1));
        return r;
    }
    size_t at = n - 1;
    if (filtered_count_ > 0) {
        ensure_index();
        at = b == dw_buffer::primary ? primary_[n - 1] : filtered_[n - 1];
    }
    dw_row r = std::move(live_[at]);
    live_.erase(live_.begin() + at);
    if (r.filtered())
        --filtered_count_;
    r.set_filtered(false);
    dirty_ = true;
    return r;
}

std::vector<dw_row> dw_rowset::take_range(dw_buffer b, long start, long count) {
    std::vector<dw_row> out;
    out.reserve(count);
    if (b == dw_buffer::delete_buffer) {
        const auto first = deleted_.begin() + (start - 1);
        out.assign(std::make_move_iterator(first), std::make_move_iterator(first + count));
        deleted_.erase(first, first + count);
        return out;
    }
    std::vector<size_t> at(count);
    if (filtered_count_ > 0) {
        ensure_index();
        const std::vector<int>& index = b == dw_buffer::primary ? primary_ : filtered_;
        for (long i = 0; i < count; ++i)
            at[i] = index[start - 1 + i];
    } else {
        for (long i = 0; i < count; ++i)
            at[i] = start - 1 + i;
    }
    for (size_t p : at) {
        dw_row r = std::move(live_[p]);
        if (r.filtered())
            --filtered_count_;
        r.set_filtered(false);
        out.push_back(std::move(r));
    }
    // The positions ascend: close the gaps in one sweep.
    size_t kept = 0;
    // next walks the taken positions while kept is the slot for the next remaining row. With five
    // rows and positions 1 and 3 taken, the rows at 2 and 4 move to 1 and 2, and the tail from 3
    // is erased.
    size_t next = 0;
    for (size_t i = 0; i < live_.size(); ++i) {
        if (next < at.size() && at[next] == i) {
            ++next;
            continue;
        }
        if (kept != i)
            live_[kept] = std::move(live_[i]);
        ++kept;
    }
    live_.erase(live_.begin() + kept, live_.end());
    dirty_ = true;
    return out;
}

long dw_rowset::insert_range(long before, std::vector<dw_row> rows) {
    for (dw_row& r : rows)
        r.set_filtered(false);
    const long primary = count(dw_buffer::primary);
    size_t at = live_.size();
    long number = primary + 1;
    if (before >= 1 && before <= primary) {
        at = before - 1;
        if (filtered_count_ > 0) {
            ensure_index();
            at = primary_[before - 1];
        }
        number = before;
    }
    live_.insert(live_.begin() + at, std::make_move_iterator(rows.begin()),
                 std::make_move_iterator(rows.end()));
    dirty_ = true;
    return number;
}

void dw_rowset::clear() {
    live_.clear();
    deleted_.clear();
    filtered_count_ = 0;
    dirty_ = true;
}

void dw_rowset::apply_filter(const std::function<bool(const dw_row&)>& keep) {
    filtered_count_ = 0;
    for (dw_row& r : live_) {
        // An empty function lets every row through, which lifts the filter. Rows change only their
        // mark and stay where they are.
        const bool out = keep ? !keep(r) : false;
        r.set_filtered(out);
        if (out)
            ++filtered_count_;
    }
    dirty_ = true;
}

// order must name each live position exactly once: a row left out is destroyed with the old
// vector, and filtered_count_ is not worked out again. The order 2, 0, 1 turns A, B, C into C, A,
// B.
void dw_rowset::permute(const std::vector<int>& order) {
    std::vector<dw_row> sorted;
    sorted.reserve(live_.size());
    for (int i : order)
        sorted.push_back(std::move(live_[i]));
    live_.swap(sorted);
    dirty_ = true;
}

long dw_rowset::primary_number(quint32 identity) const {
    const long n = count(dw_buffer::primary);
    for (long i = 1; i <= n; ++i)
        if (row(dw_buffer::primary, i)->identity() == identity)
            return i;
    return 0;
}

void dw_rowset::attach(observer* o) {
    if (std::find(observers_.begin(), observers_.end(), o) == observers_.end())
        observers_.push_back(o);
}

void dw_rowset::detach(observer* o) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), o), observers_.end());
}

void dw_rowset::notify() {
    // The loop runs over a copy so that an observer may attach or detach within its callback
    // without upsetting the iteration.
    const auto copy = observers_;
    for (observer* o : copy)
        o->rowset_changed();
}
