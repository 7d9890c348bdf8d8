#pragma once
// Pastes and drops into the program's text fields take text only. With nothing on offer, or only an image
// or a file list, a paste (its keys, the middle button, the context menu's item) or a drop changes
// nothing: the toolkit's own paste of an empty clipboard into a multi-line field ends the process, and a
// one-line field would lose its selected text to it. Installed once for the whole application.

void install_paste_guard();
