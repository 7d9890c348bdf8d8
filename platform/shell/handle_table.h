#pragma once
// Objects handed out to the program's scripts as numbered handles (menus, icons, listings, mutexes).
#include <QHash>
#include <utility>

template <typename T>
class handle_table {
  public:
    // A new handle, never 0 and never one handed out before.
    qint32 add(T value) {
        const qint32 handle = next_++;
        items_.insert(handle, std::move(value));
        return handle;
    }
    T* find(qint32 handle) {
        const auto it = items_.find(handle);
        return it == items_.end() ? nullptr : &it.value();
    }
    bool remove(qint32 handle) { return items_.remove(handle) > 0; }

  private:
    QHash<qint32, T> items_;
    qint32 next_ = 1;
};
