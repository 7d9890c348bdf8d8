/*
 * Brings a text file into a string in three layers. The innermost reads and checks the file
 * without any display, the middle one turns its refusals into message boxes, and the outer one
 * asks the user for the file first.
 */
#include "windows/broadcasting/bc_f_loadtxt.h"

#include <QFile>
#include <QFileInfo>

#include "platform/runtime/file_dialog.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/nullable.h"
#include "platform/runtime/text_codec.h"

// The size is checked before anything is read, so a huge file costs no memory: with a limit of
// 32000, more than 128004 bytes is refused unopened.
text_file_read read_text_file(const QString& path, int limit, QString& text) {
    // Folders, pipes and devices are never opened: a pipe's open would wait for a writer.
    const QFileInfo info(path);
    // A path that exists but is no regular file, such as a folder, gives not_a_file; a missing one
    // gives unreadable.
    if (!info.isFile())
        return info.exists() ? text_file_read::not_a_file : text_file_read::unreadable;
    // No encoding needs more than four bytes per character, plus a byte-order mark.
    if (info.size() > qint64(limit) * 4 + 4)
        return text_file_read::too_long;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return text_file_read::unreadable;
    const QByteArray bytes = file.readAll();
    // readAll reports no failure itself and may return only part of the file, so the error state
    // decides.
    if (file.error() != QFileDevice::NoError)
        return text_file_read::unreadable;
    // Trimmed before counting, so blanks at the ends do not use up the limit.
    const QString decoded = trim_blanks(text_codec::decode_text_file(bytes));
    if (text_length(decoded) > limit)
        return text_file_read::too_long;
    // Assigned only after the last check, which keeps the caller's text intact on every refusal.
    text = decoded;
    return text_file_read::read;
}

bool load_text_file(const QString& path, const QString& box_title, int limit, QString& text) {
    switch (read_text_file(path, limit, text)) {
        case text_file_read::read:
            return true;
        case text_file_read::not_a_file:
            messagebox(box_title, QStringLiteral("文件类型错误！"), mb_icon::information, mb_buttons::ok);
            break;
        case text_file_read::too_long:
            messagebox(box_title, QStringLiteral("文本文件超过%1个字符，不能导入！").arg(limit),
                       mb_icon::exclamation, mb_buttons::ok);
            break;
        case text_file_read::unreadable:
            messagebox(box_title, QStringLiteral("文本文件打开失败!"), mb_icon::stopsign, mb_buttons::ok);
            break;
    }
    return false;
}

bool bc_f_loadtxt(QWidget* parent, const QString& dialog_title, const QString& box_title, int limit,
                  QString& text) {
    QString path, name;
    // Any answer but 1 ends the import without a message.
    if (getfileopenname(parent, dialog_title, path, name, QString(),
                        QStringLiteral("文本文件(*.txt),*.txt")) != 1)
        return false;
    return load_text_file(path, box_title, limit, text);
}
