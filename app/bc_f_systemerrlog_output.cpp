/*
 * Turns an error's values into one text record, appends it to the log file and then hands the same
 * text to the pop-up window. The disk comes first: the pop-up gets the record only after the write
 * and the flush have succeeded, while a failure ends in a message box and false. The unattended
 * hook at the end takes the same path, with empty texts and zeros for the values a notice doesn't
 * have.
 */
#include "app/bc_f_systemerrlog_output.h"

#include <QFile>

#include "app/bc_w_systemerrlog.h"
#include "app/globals.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/modal.h"
#include "platform/runtime/runtime_clock.h"
#include "platform/runtime/unattended.h"

namespace {

// A value kept on its label's line: a line break inside it would start a record of its own.
QString one_line(const QString& value) {
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        switch (c.unicode()) {
            case '\n':
                out += QStringLiteral("\\n");
                break;
            case '\r':
                out += QStringLiteral("\\r");
                break;
            case 0x0b:
            case 0x0c:
            case 0x85:
            case 0x2028:
            case 0x2029:
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
                break;
            default:
                out += c;
        }
    }
    return out;
}

// The values must come in the order of the labels and number eleven at most, as the loop indexes
// labels by the position in values without a check. A value "0" at index 3 gives the line
// "错误代码：0".
QString record_of(const QStringList& values) {
    static const char* const labels[] = {"出错时间", "登录用户",  "出错要点", "错误代码",
                                         "错误信息", "窗口/菜单", "出错控件", "出错语法",
                                         "出错事件", "返回数值",  "出错行数"};
    QString record = QString(64, QLatin1Char('-')) + QLatin1Char('\n');
    for (qsizetype i = 0; i < values.size(); ++i)
        record +=
            QString::fromUtf8(labels[i]) + QStringLiteral("：") + one_line(values[i]) + QLatin1Char('\n');
    return record;
}

void refuse(const QString& text) {
    messagebox(QStringLiteral("出错信息"), text, mb_icon::stopsign);
}

}  // namespace

bool bc_f_systemerrlog_output(const QString& as_point, quint16 errornumber, const QString& errortext,
                              const QString& errorwindowmenu, const QString& errorobject,
                              const QString& errorscript, const QString& objectevent,
                              const QVariant& returnvalue, quint16 errorline) {
    const QString record =
        record_of({runtime_clock::now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), gs_userid, as_point,
                   QString::number(errornumber), errortext, errorwindowmenu, errorobject, errorscript,
                   objectevent, returnvalue.toString(), QString::number(errorline)});
    QFile log(gs_errorlog);
    // The permissions count only when this call creates the file; an existing log keeps its own.
    if (gs_errorlog.isEmpty() || !log.open(QIODevice::WriteOnly | QIODevice::Append,
                                           QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        refuse(QStringLiteral("不能打开系统出错日志文件！"));
        return false;
    }
    const QByteArray bytes = record.toUtf8();
    // A write may get no further than QFile's buffer, so the flush is part of the test: a full
    // disk can show up only there.
    if (log.write(bytes) != bytes.size() || !log.flush()) {
        refuse(QStringLiteral("写系统出错日志文件出错！"));
        return false;
    }
    log.close();
    // An open pop-up takes the record directly; a new one gets it as its parameter and adds it in
    // on_open. The new window has no parent and frees itself on closing.
    if (bc_w_systemerrlog* open = bc_w_systemerrlog::current())
        open->wf_addtext(record);
    else
        open_popup(new bc_w_systemerrlog, record);
    return true;
}

void use_errorlog_for_unattended() {
    set_unattended_log([](const QString& title, const QString& text) {
        return bc_f_systemerrlog_output(title, 0, text, QString(), QString(), QString(), QString(),
                                        QVariant(), 0);
    });
}
