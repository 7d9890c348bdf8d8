#pragma once
// Speaking a stored text at once from a view window, through the main window's broadcasting engine.
#include <QString>

class bc_w_main;

namespace stored_text {

// The main window when a text may be started now: none without a main window; while a text is being
// spoken it shows `busy` under the display name and answers none.
bc_w_main* speaker(const QString& busy);
// After a read of the stored record: false, with a message naming `what` ("播音任务", "文稿"), when the
// record is gone or the read failed.
bool found(const QString& what);

}  // namespace stored_text
