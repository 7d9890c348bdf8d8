#pragma once
// The save-file dialog of the WAV export; tests answer it through a responder instead.
#include <QString>
#include <functional>

class QWidget;

// 1 with the chosen full path in `pathname` (used as typed: no extension is added), 0 when cancelled.
int getfilesavename(QWidget* parent, const QString& title, QString& pathname, const QString& filter);

// Receives the title and answers as getfilesavename does; an empty responder brings back the dialog.
using save_dialog_responder = std::function<int(const QString& title, QString& pathname)>;
void set_save_dialog_responder(save_dialog_responder responder);
