#pragma once
// What a window opened from a page of the logged-in user checks before it writes: the same user is still
// logged in and still holds the right the page needs. An idle log-out while the window stood open
// leaves it unable to save.
#include <QString>

class pqx_w_dwview;

class session_guard {
  public:
    // Takes the user logged in now; `right` is the global right flag the opener needs (gb_right1 … 9).
    explicit session_guard(const bool& right);

    // True when saving may go on; otherwise tells the operator why and answers false.
    bool allows_save() const;

  private:
    QString userid_;
    const bool& right_;
};

// A record window in edit mode whose record is no longer in the database can't save: tells the operator
// and answers false. True in every other case.
bool record_present(const pqx_w_dwview& w);
