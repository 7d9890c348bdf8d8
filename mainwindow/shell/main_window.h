#pragma once
// The program's main window for the windows it opens: one accessor in place of a global.
class bc_w_main;

// The program's main window (the one bc_w_main alive), or nullptr when none exists (tests without one).
bc_w_main* main_window();

// Called by bc_w_main as it is made and destroyed; the newest one alive is the main window.
void register_main_window(bc_w_main* window);
void unregister_main_window(bc_w_main* window);
