/*
 * Edits one library song in the record window it inherits from. The key comes from the window's
 * parameter, the row is retrieved by it, and saving goes through the checks here before the base
 * class stores the row. A newly picked file lives in two places until then, the row and chosen_,
 * and comparing the two at save time tells whether the file still has to be checked.
 */
#include "windows/library/bc_w_view_music.h"

#include <QGroupBox>
#include <QPushButton>

#include "foundation/pqx_o_cb.h"
#include "foundation/pqx_o_dw.h"
#include "foundation/window_registry.h"
#include "mainwindow/shell/page_controls.h"
#include "platform/runtime/layout_units.h"
#include "platform/runtime/message_box.h"
#include "platform/sql/transaction.h"
#include "windows/library/bc_d_library.h"
#include "windows/library/bc_f_checkmusic.h"
#include "windows/library/record_gone.h"
#include "windows/library/song_files.h"

TOLVANE_WINDOW(bc_w_view_music)

bc_w_view_music::bc_w_view_music(QWidget* parent) : pqx_w_dwview(parent) {
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("歌曲设置"));
    set_size(2500, 640);
    gb_1->setGeometry(pbrect(18, 16, 2430, 360));
    dw_1->setGeometry(pbrect(59, 40, 2360, 320));
    cb_select = page_controls::button(this, QStringLiteral("歌曲路径(&P)"), 59, 410, 420, 120);
    cb_save->setGeometry(pbrect(1700, 410, 370, 120));
    cb_cancel->setGeometry(pbrect(2075, 410, 370, 120));
    dw_1->set_dataobject(bc_d_view_music());
    dw_1->settransobject(sqlca());
    dw_1->ib_entertab = false;
    connect(dw_1, &pqx_o_dw::event_ue_retrieve, this, [this] {
        dw_1->retrieve({wf_getparm(2).toLongLong()});
        // With the song gone there is no row 1, which cb_select_clicked writes to without looking,
        // so the file button is disabled as well.
        if (disable_save_when_gone(*this))
            cb_select->setEnabled(false);
    });
    connect(cb_select, &QPushButton::clicked, this, &bc_w_view_music::cb_select_clicked);
}

void bc_w_view_music::on_open() {
    pqx_w_dwview::on_open();
    // Set again after the base class has opened, so that this title is the one that stays.
    setWindowTitle(QStringLiteral("歌曲设置"));
}

void bc_w_view_music::cb_select_clicked() {
    const QString path = choose_song_file(this, QStringLiteral("选择歌曲"));
    if (path.isEmpty())
        return;
    chosen_ = path;
    dw_1->setitem(1, QStringLiteral("musicpath"), chosen_);
    ib_edit = true;
}

void bc_w_view_music::ue_save() {
    if (dw_1->rowcount() < 1)
        return;
    // Brings a number still being typed into the row first; otherwise the range check would see
    // the old value.
    dw_1->accepttext();
    const nnumber volume = dw_1->getitemnumber(1, QStringLiteral("playvolume"));
    // 0 and 100 are accepted and 101 is refused; a null volume passes this test.
    if (volume && (*volume < 0 || *volume > 100)) {
        messagebox(QStringLiteral("提示"), QStringLiteral("歌曲音量必须在0-100之间!"), mb_icon::exclamation,
                   mb_buttons::ok);
        dw_1->setcolumn(QStringLiteral("playvolume"));
        dw_1->setFocus();
        return;
    }
    // Has to come before the file is touched, so that a song refused here leaves its file alone.
    if (!dw_1->of_check())
        return;
    // The file is mended now that the song is saved; a cancelled edit never renamed anything.
    if (!chosen_.isEmpty() &&
        dw_1->getitemstring(1, QStringLiteral("musicpath")).value_or(QString()) == chosen_) {
        // The row must take the checked path before the base class saves, as that is the path to
        // be stored. Clearing chosen_ keeps a later save from checking the same file again.
        dw_1->setitem(1, QStringLiteral("musicpath"), bc_f_checkmusic(chosen_));
        chosen_.clear();
    }
    pqx_w_dwview::ue_save();
}
