#pragma once
// What every window of the program shows the desktop: the program's icon in its title bar and the
// taskbar, and a title. Made once at start-up, for all windows to come.

// The icon "Broadcast.ico" from the data folder for every window; a window shown without a caption of
// its own (the splash, the wait box, the frameless windows) takes the display name gs_sysname, read as
// it shows, in place of the program file's name.
void mark_program_windows();
