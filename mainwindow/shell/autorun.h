#pragma once
// Starting the program at logon: the value "Tolvane" of the Run key holds the command that starts it.
#include <QString>

namespace autorun {

inline constexpr auto value_name = "Tolvane";

// The command the value holds while autostart is on: the running program's own file.
QString command();
// Whether the value holds exactly that command (blanks around it aside).
bool is_on();

}  // namespace autorun
