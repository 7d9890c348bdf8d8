/*
 * Answers whether a speech engine's voice can be used and, if asked, offers its download page. The
 * shared name and address are reloaded first, because the question is put together from them.
 */
#include "mainwindow/broadcast/bc_f_checkvs.h"

#include "app/globals.h"
#include "mainwindow/broadcast/speech_engines.h"
#include "mainwindow/shell/voice_probe.h"
#include "platform/runtime/message_box.h"
#include "platform/shell/internet_service.h"

namespace {

// Reads gs_sysname and is_http, so they have to be refreshed before the call.
QString download_question(const QString& word) {
    const QString breaks = QStringLiteral("\r\n\r\n");
    return QStringLiteral("【") + word +
           QStringLiteral("】播音引擎您还没有下载安装，当前不能用此引擎播放您自己输入的播音内容；") + breaks +
           QStringLiteral("如果您需要使用") + word + QStringLiteral("来播放您自己输入的播音内容；") + breaks +
           QStringLiteral("请到") + gs_sysname + QStringLiteral("官方网站：") + is_http +
           QStringLiteral("进行下载安装【") + word + QStringLiteral("】播音引擎；") + breaks +
           QStringLiteral("您确定现在去下载此播音引擎吗？");
}

}  // namespace

bool bc_f_checkvs(qint32 ai_id, bool ab_message) {
    is_http = oem_text(QStringLiteral("网址"));
    if (is_http.isEmpty())
        is_http = gs_http;
    is_appname = oem_text(QStringLiteral("软件名"));
    // Only gs_sysname takes the default; is_appname stays empty when the OEM text has none.
    gs_sysname = is_appname.isEmpty() ? QStringLiteral("Vexlo软件") : is_appname;

    const QString word = speech_engines::voice_word(ai_id);
    // A number without a word passes at once, before the installed voices are probed.
    if (word.isEmpty() || voice_probe::installed(ai_id))
        return true;
    // With ab_message false the box is never shown. Answer 1 is Yes.
    if (ab_message && messagebox(QStringLiteral("操作提示"), download_question(word), mb_icon::question,
                                 mb_buttons::yesno, 1) == 1)
        hyperlinktourl(ls_httpxz);
    return false;
}
