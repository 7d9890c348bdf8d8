#pragma once
// Reading a text file into a broadcast text: the text-import buttons of the broadcast-task and draft
// windows and of the immediate-broadcast page. A file is read whole and decoded by its byte-order mark,
// else as UTF-8 when it is valid UTF-8, else as GB18030; leading and trailing spaces are removed.
#include <QString>

class QWidget;

enum class text_file_read { read, not_a_file, too_long, unreadable };

// Reads `path`, a regular file whose text holds at most `limit` characters, into `text`; on anything
// but `read` the text is left as it was.
text_file_read read_text_file(const QString& path, int limit, QString& text);

// read_text_file with its refusals shown under `box_title`; true when `text` took the file's text.
bool load_text_file(const QString& path, const QString& box_title, int limit, QString& text);

// The import button: a file dialog titled `dialog_title` offering "*.txt", then load_text_file. True when
// `text` took the chosen file's text; a cancelled dialog or a refused file leaves it as it was.
bool bc_f_loadtxt(QWidget* parent, const QString& dialog_title, const QString& box_title, int limit,
                  QString& text);
