/*
 * Lets the user gather library songs for a list that belongs to another window. The class row on
 * the left decides which songs the right list holds, and a tick is nothing more than the
 * selectflag value of a row in that list. Opening retrieves the classes; a change of class row
 * then posts the retrieval of the songs. The add command walks the song rows, copies the ticked
 * ones that the target lacks, and lets the target save itself. The target is held by a guarded
 * pointer, which turns null if that list is destroyed.
 */
#include "windows/library/bc_w_select_music.h"

#include <QGroupBox>

#include "app/globals.h"
#include "foundation/pqx_o_cb.h"
#include "foundation/pqx_o_dw.h"
#include "foundation/pqx_w_sucess.h"
#include "foundation/window_registry.h"
#include "mainwindow/shell/page_controls.h"
#include "platform/datawindow/dw_expression.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/modal.h"
#include "platform/runtime/named_event.h"
#include "platform/sql/transaction.h"
#include "windows/library/bc_d_library.h"
#include "windows/library/bc_w_findmusic.h"

TOLVANE_WINDOW(bc_w_select_music)

using namespace page_controls;

namespace {}  // namespace

bc_w_select_music::bc_w_select_music(QWidget* parent) : pqx_w_master(parent) {
    // Closing this window doesn't count for Qt's rule that the application quits with its last
    // window.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("歌曲选择"));
    set_frame(true, true, false, false, false);
    set_size(3300, 1700);

    gb_1 = group(this, QStringLiteral("歌曲分类"), 14, 0, 654, 1460);
    dw_1 = library_list(this, bc_d_select_musicclass(), 37, 72, 610, 1360);
    gb_2 = group(this, QStringLiteral("歌曲列表"), 680, 0, 2590, 1460);
    dw_2 = library_list(this, bc_d_select_music(), 705, 72, 2540, 1360);
    cb_selectall = button(this, QStringLiteral("全部选择(&A)"), 1020, 1500, 400, 112);
    cb_unselectall = button(this, QStringLiteral("全部清除(&U)"), 1470, 1500, 400, 112);
    cb_music_find = button(this, QStringLiteral("搜索歌曲(&F)"), 1920, 1500, 400, 112);
    cb_add = button(this, QStringLiteral("添加歌曲(&I)"), 2370, 1500, 400, 112);
    cb_close = button(this, QStringLiteral("退出返回(&X)"), 2820, 1500, 400, 112);
    for (pqx_o_cb* b : {cb_selectall, cb_unselectall, cb_music_find, cb_add, cb_close})
        b->ib_enterclicked = false;
    // The frames go to the bottom of the stacking order, because the lists lie inside their
    // rectangles and must stay on top to be seen and clicked.
    gb_1->lower();
    gb_2->lower();
    setTabOrder(dw_1, dw_2);
    set_cancel_button(cb_close);

    connect(dw_1, &pqx_o_dw::event_ue_retrieve, this, [this] {
        dw_1->retrieve();
        dw_1->of_selectrow();
    });
    connect(dw_2, &pqx_o_dw::event_ue_retrieve, this, [this] { retrieve_class_songs(*dw_1, *dw_2); });
    // Posted, so the songs are fetched after the row change has finished, when dw_1 already stands
    // on the new class.
    connect(dw_1, &dw_control::event_rowfocuschanged, this, [this] { post_event(dw_2, "ue_retrieve"); });
    connect(dw_2, &dw_control::event_clicked, this, [this](int, int, long row, const QString& dwo) {
        // A click outside the rows gives row 0 or less. The column name is compared in upper case,
        // so its spelling in the list's definition doesn't matter.
        if (row <= 0 || dwo.toUpper() != QLatin1String("SELECTFLAG"))
            return;
        // A null flag counts as unticked, so the first click on such a row sets 1 and the next one
        // sets 0.
        const bool ticked = dw_2->getitemnumber(row, QStringLiteral("selectflag")).value_or(0) == 1;
        dw_2->setitem(row, QStringLiteral("selectflag"), ticked ? 0 : 1);
    });
    connect(cb_selectall, &QPushButton::clicked, this, [this] { tick_all(1); });
    connect(cb_unselectall, &QPushButton::clicked, this, [this] { tick_all(0); });
    connect(cb_music_find, &QPushButton::clicked, this, [this] { bc_w_findmusic::open_on(this, dw_2); });
    connect(cb_add, &QPushButton::clicked, this, &bc_w_select_music::cb_add_clicked);
    connect(cb_close, &QPushButton::clicked, this, [this] { close(); });
}

// The cast gives null when the parameter isn't a pqx_o_dw; the window still opens, but
// cb_add_clicked then adds nothing. Only the classes are asked for here, as the songs follow from
// the row-focus notification of dw_1.
void bc_w_select_music::on_open() {
    pqx_w_master::on_open();
    iuo_dw = qobject_cast<pqx_o_dw*>(message().powerobjectparm.data());
    trigger_event(dw_1, "ue_retrieve");
}

void bc_w_select_music::tick_all(int flag) {
    const long n = dw_2->rowcount();
    for (long i = 1; i <= n; ++i)
        dw_2->setitem(i, QStringLiteral("selectflag"), flag);
}

void bc_w_select_music::cb_add_clicked() {
    if (dw_2->rowcount() == 0) {
        messagebox(gs_sysname, QStringLiteral("请选择您要歌曲库为空！"), mb_icon::exclamation,
                   mb_buttons::ok);
        return;
    }
    if (!iuo_dw)
        return;
    pqx_o_dw& target = *iuo_dw;
    const long n = dw_2->rowcount();
    for (long i = 1; i <= n; ++i) {
        // A row whose flag was never set reads as null and is passed over like an unticked one.
        if (dw_2->getitemnumber(i, QStringLiteral("selectflag")).value_or(0) == 0)
            continue;
        // The search below covers the target's current row count, read anew for each song, so rows
        // added by this same run are searched too. If a song becomes row 4 of the target, a later
        // ticked row with the same path finds row 4 and is skipped.
        const QString path = dw_2->getitemstring(i, QStringLiteral("musicpath")).value_or(QString());
        // The path is compared as a literal, whatever quotes it holds.
        if (target.find(QStringLiteral("MusicPath = ") + dw_expression::literal(path), 1, target.rowcount()) >
            0)
            continue;
        const long r = target.insertrow(0);
        // Name and volume are copied as they are, without the default that turns a null path into
        // an empty string.
        target.setitem(r, QStringLiteral("musicname"), dw_2->getitem(i, QStringLiteral("musicname")));
        target.setitem(r, QStringLiteral("musicpath"), path);
        target.setitem(r, QStringLiteral("playvolume"), dw_2->getitem(i, QStringLiteral("playvolume")));
        target.setitem(r, QStringLiteral("playtime"), QVariant());
        target.setitem(r, QStringLiteral("playtimes"), 1);
        target.setitem(r, QStringLiteral("hotflag"), 0);
    }
    target.scrolltorow(target.rowcount());
    target.of_selectrow();
    // Set before the target saves, so the answer stays "T" whatever that save gives.
    ib_edit = true;
    set_return(this, QStringLiteral("T"));
    // Success only when the target stored its rows, or has them stored later with its window (it has
    // no save of its own, or its save answers 0); a failed save has been reported by the target itself.
    QObject* t = iuo_dw.data();
    // Either lookup is enough to count the event as there. A target that has none is not sent the
    // event and takes the value 0, which passes the test below; a save answering -1 doesn't.
    const bool declared = has_event(t, "ue_update", 0) || defined_event(t, "ue_update");
    if ((declared ? trigger_event(t, "ue_update") : 0) >= 0)
        open_popup(new pqx_w_sucess);
}
