#pragma once
// The end of the desktop session (and a service manager's stop) reaches the program as SIGTERM, a closed
// terminal as SIGHUP. Either is turned into a call on the user-interface thread, so the program ends in
// its own orderly way instead of dying where it stands.
#include <functional>

// `quit` runs once for the first such signal; a later one, while it runs, does nothing more.
void on_termination(std::function<void()> quit);
