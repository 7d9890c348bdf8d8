/*
 * Edits one background-music entry as row 1 of dw_1, whose path column holds just a file name.
 * cb_select_clicked copies the picked file and writes that name into the row only when the copy
 * has succeeded. ue_save then checks the volume and that a path is present before the base class
 * stores the row. View mode disables the file button, so viewing an entry can't start a copy.
 */
#include "windows/broadcasting/bc_w_view_bmmusic.h"

#include <QGroupBox>

#include "app/globals.h"
#include "foundation/pqx_o_dw.h"
#include "foundation/pqx_w_message.h"
#include "foundation/window_registry.h"
#include "platform/runtime/file_dialog.h"
#include "platform/runtime/layout_units.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/modal.h"
#include "platform/runtime/named_event.h"
#include "platform/runtime/runtime_paths.h"
#include "platform/shell/safe_copy.h"
#include "windows/broadcasting/bc_d_view_bmmusic.h"
#include "windows/broadcasting/record_window.h"
#include "windows/library/bc_f_checkmusic.h"

TOLVANE_WINDOW(bc_w_view_bmmusic)

bc_w_view_bmmusic::bc_w_view_bmmusic(QWidget* parent) : pqx_w_dwview(parent) {
    setWindowTitle(QStringLiteral("背景音乐"));
    set_size(2150, 560);
    record_window::show_form(this, bc_d_view_bmmusic(), {18, 16, 2100, 320}, {50, 60, 2040, 260});
    dw_1->ib_entertab = false;

    cb_select = record_window::row_button(this, QStringLiteral("歌曲路径(&P)"), 23, 360, 384, 120);
    // Reachable by Tab as well as by click, since ue_save sends the user here when the path is
    // missing.
    cb_select->setFocusPolicy(Qt::StrongFocus);
    cb_save->setGeometry(pbrect(1370, 360, 370, 120));
    cb_cancel->setGeometry(pbrect(1744, 360, 370, 120));
    connect(cb_select, &QPushButton::clicked, this, [this] { trigger_event(this, "cb_select_clicked"); });
}

void bc_w_view_bmmusic::ue_new() {
    pqx_w_dwview::ue_new();
    dw_1->setitem(1, QStringLiteral("bmid"), record_window::next_key("bc_t_bm", "bmid"));
    record_window::put_cursor(dw_1, "bmname");
}

void bc_w_view_bmmusic::ue_view() {
    pqx_w_dwview::ue_view();
    cb_select->setEnabled(false);
}

void bc_w_view_bmmusic::ue_save() {
    dw_1->accepttext();
    if (dw_1->rowcount() < 1)
        return;
    // 0 and 100 are both allowed, -1 and 101 are refused, and an empty volume passes unchecked.
    const nnumber volume = dw_1->getitemnumber(1, QStringLiteral("bmvolume"));
    if (volume && (*volume < 0 || *volume > 100)) {
        messagebox(QStringLiteral("提示"), QStringLiteral("歌曲音量必须在0-100之间！"), mb_icon::exclamation,
                   mb_buttons::ok);
        record_window::put_cursor(dw_1, "bmvolume");
        return;
    }
    // A null path and one made up of blanks count as missing too.
    if (trim_blanks(text_or_empty(dw_1->getitemstring(1, QStringLiteral("bmpath")))).isEmpty()) {
        messagebox(QStringLiteral("提示"), QStringLiteral("歌曲路径为空，请您选择！"), mb_icon::exclamation,
                   mb_buttons::ok);
        cb_select->setFocus();
        return;
    }
    pqx_w_dwview::ue_save();
}

void bc_w_view_bmmusic::cb_select_clicked() {
    QString path, name;
    if (getfileopenname(
            this, QStringLiteral("选择歌曲"), path, name, QString(),
            QStringLiteral("MP3 Files (*.mp3),*.mp3,WMA Files (*.wma),*.wma,WAV Files (*.wav),*.wav")) != 1 ||
        dw_1->rowcount() < 1)
        return;
    // The source is the path the check returns, while the target takes the name picked in the
    // dialog: song.mp3 ends up as Music/song.mp3 under gs_syspath.
    const QString source = bc_f_checkmusic(path);
    const QString target = runtime_paths::join_path(gs_syspath, QStringLiteral("Music/") + name);

    auto* wait = new pqx_w_message;
    open_popup(wait, QStringLiteral("正在拷贝音乐文件..."));
    // The bells, voice samples and preset pieces live in the Music folder too: nothing there is replaced.
    const copy_result copied = safe_copy(source, target);
    // Closed before the result is looked at, so that the notice is gone on every path, including
    // those that show an error.
    wait->close();

    // A clash of names and a failed copy both leave the row and the edit flag untouched, so an
    // earlier path stays valid.
    if (copied == copy_result::exists) {
        messagebox(gs_sysname, QStringLiteral("音乐文件夹中已有同名的其他文件，文件拷贝失败！"),
                   mb_icon::stopsign, mb_buttons::ok);
        return;
    }
    if (copied == copy_result::failed) {
        messagebox(gs_sysname, QStringLiteral("文件拷贝失败！"), mb_icon::stopsign, mb_buttons::ok);
        return;
    }
    dw_1->setitem(1, QStringLiteral("bmpath"), name);
    ib_edit = true;
}
