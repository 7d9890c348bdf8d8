#pragma once
// Work that runs with nobody at the screen (the engines' ticks and the player's events, start-up) runs
// inside an unattended_scope. There a message box or a database-error window never waits for a
// person: what it says goes to the program's error log, whose pop-up shows it, and the box answers its
// default button at once. No bell, broadcast or song waits on a window.
#include <QString>
#include <functional>

#include "platform/runtime/message_box.h"

class unattended_scope {
  public:
    unattended_scope();
    ~unattended_scope();
    unattended_scope(const unattended_scope&) = delete;
    unattended_scope& operator=(const unattended_scope&) = delete;
};

// An operator's window opened meanwhile (a modal one) is attended: inside it, boxes wait as ever.
class attended_scope {
  public:
    attended_scope();
    ~attended_scope();
    attended_scope(const attended_scope&) = delete;
    attended_scope& operator=(const attended_scope&) = delete;

  private:
    int saved_;
};

bool unattended();

// Writes a notice to the program's error log and shows it without waiting; false when it could not.
using unattended_log = std::function<bool(const QString& title, const QString& text)>;
void set_unattended_log(unattended_log log);

// Logs the notice and shows it without waiting. The same notice again within a minute is neither
// logged nor shown again, so that a fault met at every tick leaves one record, not thousands.
void unattended_notice(const QString& title, const QString& text, mb_icon icon = mb_icon::stopsign);
