#pragma once
// The end of the desktop session (and a service manager's stop) reaches the program as SIGTERM, a closed
// terminal as SIGHUP. Either is turned into a call on the user-interface thread, so the program ends in
// its own orderly way instead of dying where it stands.
#include <functional>

// Takes both signals from now on: first thing in main, so that no moment of the start-up dies of them.
void catch_termination();

// A termination signal has come. Start-up steps that run before any event loop ask it between them.
bool termination_requested();

// `quit` runs once, on the user-interface thread, for the first signal; at the next event loop when the
// signal came before this call. A later call puts its `quit` in place of the earlier one. A later signal
// gives that end one more second; a program still running then ends as the signal's default would.
void on_termination(std::function<void()> quit);
