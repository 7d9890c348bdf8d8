/*
 * Runs the list of favourite songs. The constructor gives the list its definition and transaction
 * and routes the buttons and the double-click to the methods. Edit, remove and play work on the
 * current row, which counts from 1, and first check that it exists. Removing and adding change the
 * list's buffer, save it with save_library_list, and reload where the screen could differ from the
 * database. Playing and stopping go through the main window, which holds the player's state.
 */
#include "pages/musicpages/bc_page_hotlist.h"

#include "app/globals.h"
#include "foundation/list_rows.h"
#include "foundation/window_parm.h"
#include "mainwindow/shell/bc_o_tab_m.h"
#include "mainwindow/shell/bc_w_main.h"
#include "mainwindow/shell/tabpage_hotlist.h"
#include "pages/musicpages/bc_d_musicpages.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/modal.h"
#include "platform/runtime/runtime_paths.h"
#include "platform/sql/transaction.h"
#include "windows/library/bc_w_findmusic.h"
#include "windows/library/library_save.h"
#include "windows/library/song_files.h"
#include "windows/musictasks/bc_w_view_hotmusic.h"

namespace {

// A null becomes an empty text and stays distinct from a stored 0, which gives "0". The cast drops
// the fraction, so 12.0 is written as "12".
QString number_text(const nnumber& v) {
    return v ? QString::number(qint64(*v)) : QString();
}

}  // namespace

// The page reference is bound to a tab page that already exists, so the window must have built its
// tabs before this runs.
bc_page_hotlist::bc_page_hotlist(bc_w_main& main) : QObject(&main), w(main), page(*main.tab_m->tabpage_hotlist) {
    page.dw_hotlist->set_dataobject(bc_d_brow_hotlist());
    page.dw_hotlist->settransobject(sqlca());
    // This is a stored function and not a connection, so Qt does not remove it when this object is
    // destroyed; the list must not retrieve through it after that.
    page.dw_hotlist->retrieve_body = [this] { dw_hotlist_ue_retrieve(); };
    connect(page.dw_hotlist, &dw_control::event_doubleclicked, this, [this] {
        if (gb_right1)
            cb_hotlist_play_clicked();
    });
    connect(page.cb_hotlist_find, &QPushButton::clicked, this, [this] { cb_hotlist_find_clicked(); });
    connect(page.cb_hotlist_edit, &QPushButton::clicked, this, [this] { cb_hotlist_edit_clicked(); });
    connect(page.cb_hotlist_remove, &QPushButton::clicked, this, [this] { cb_hotlist_remove_clicked(); });
    connect(page.cb_hotlist_add, &QPushButton::clicked, this, [this] { cb_hotlist_add_clicked(); });
    connect(page.cb_hotlist_play, &QPushButton::clicked, this, [this] { cb_hotlist_play_clicked(); });
}

void bc_page_hotlist::dw_hotlist_ue_retrieve() {
    page.dw_hotlist->retrieve();
    page.dw_hotlist->of_selectrow();
}

void bc_page_hotlist::cb_hotlist_find_clicked() {
    bc_w_findmusic::open_on(&w, page.dw_hotlist);
}

void bc_page_hotlist::cb_hotlist_edit_clicked() {
    bc_o_dw& list = *page.dw_hotlist;
    const long r = list.getrow();
    if (r < 1 || r > list.rowcount())
        return;
    // The parts are passed by position: key, name, times, volume, path. The play list's edit
    // window is given a play time as well, in third place, so the two parameter texts are not
    // interchangeable.
    const QString parm = make_parm({number_text(list.getitemnumber(r, QStringLiteral("musicid"))),
                                    list.getitemstring(r, QStringLiteral("musicname")).value_or(QString()),
                                    number_text(list.getitemnumber(r, QStringLiteral("playtimes"))),
                                    number_text(list.getitemnumber(r, QStringLiteral("playvolume"))),
                                    list.getitemstring(r, QStringLiteral("musicpath")).value_or(QString())});
    bc_w_view_hotmusic window;
    // Any answer other than T leaves the row as it was. After T only this row is read again from
    // the database, which keeps the position in the list and avoids a full retrieval.
    if (trim_blanks(open_with_parm(&window, parm)) != QLatin1String("T"))
        return;
    list.reselectrow(r);
    list.of_selectrow();
}

void bc_page_hotlist::cb_hotlist_remove_clicked() {
    bc_o_dw& list = *page.dw_hotlist;
    const long r = list.getrow();
    if (r < 1 || r > list.rowcount()) {
        messagebox(gs_sysname, QStringLiteral("请选择您要删除的歌曲！"), mb_icon::exclamation, mb_buttons::ok);
        return;
    }
    if (messagebox(gs_sysname,
                   QStringLiteral("您确定删除常用歌曲：") +
                       list.getitemstring(r, QStringLiteral("musicname")).value_or(QString()) + QStringLiteral("吗？"),
                   mb_icon::question, mb_buttons::yesno, 1) != 1)
        return;
    // The player is stopped while the song's row still exists. A null musicid equals no number, so
    // such a row never stops the player.
    if (list.getitemnumber(r, QStringLiteral("musicid")) == double(w.il_musicid))
        w.wf_player_stop();
    list.deleterow(r);
    if (!save_library_list(list)) {
        messagebox(QStringLiteral("错误"), QStringLiteral("删除歌曲失败!"), mb_icon::stopsign, mb_buttons::ok);
        // The favourite is still stored: show it again, so no later save carries the removal out.
        dw_hotlist_ue_retrieve();
        return;
    }
    list.of_selectrow();
    w.wf_player_setmusicorder();
    w.wf_player_setplayflag();
}

// Appends the chosen files that fit as favourites, saves them together and selects them after a
// reload. The return on an empty choice comes before redrawing is switched off, so the list is
// never left frozen.
void bc_page_hotlist::cb_hotlist_add_clicked() {
    const QList<song_file> songs = choose_song_files(&w, QStringLiteral("选择歌曲文件"),
                                                     runtime_paths::join_path(gs_syspath, QStringLiteral("Song")));
    if (songs.isEmpty())
        return;
    bc_o_dw& list = *page.dw_hotlist;
    list.setredraw(false);
    int skipped = 0;
    for (const song_file& s : songs) {
        // A file that does not fit is only counted; the others still go in, and the user gets a
        // single report at the end.
        if (!song_fits(s)) {
            ++skipped;
            continue;
        }
        // Row 0 asks for an append, and the new row's number serves as its order: with five
        // favourites listed, two new files get 6 and 7.
        const long row = list.insertrow(0);
        // taskid 0 here and hotflag 1 below are what the list's SELECT filters on. Without either,
        // the song would be stored but missing after the reload.
        list.setitem(row, QStringLiteral("taskid"), 0);
        list.setitem(row, QStringLiteral("musicname"), s.name);
        list.setitem(row, QStringLiteral("musicorder"), qint64(row));
        list.setitem(row, QStringLiteral("musicpath"), s.path);
        list.setitem(row, QStringLiteral("playvolume"), 100);
        list.setitem(row, QStringLiteral("playtime"), QVariant());
        list.setitem(row, QStringLiteral("playtimes"), 1);
        list.setitem(row, QStringLiteral("hotflag"), 1);
    }
    // The reload follows whatever the save returned, so the list shows what is really stored. It
    // also brings in the keys the database assigned, which select_newest needs.
    save_library_list(list);
    dw_hotlist_ue_retrieve();
    // The new favourites have the highest keys, wherever the database lists them.
    list_rows::select_newest(list, "musicid");
    list.setredraw(true);
    report_skipped_songs(skipped);
}

void bc_page_hotlist::cb_hotlist_play_clicked() {
    // Tested here as well as in the double-click handler, because the button comes straight to
    // this method. During a broadcast the request is dropped without a message.
    if (!gb_right1 || w.ib_broadcast)
        return;
    bc_o_dw& list = *page.dw_hotlist;
    const long r = list.getrow();
    if (r < 1 || r > list.rowcount()) {
        messagebox(QStringLiteral("提示"), QStringLiteral("请选择您要播放的歌曲！"), mb_icon::exclamation, mb_buttons::ok);
        return;
    }
    // Read before the question opens, so a reload or a change of row meanwhile cannot switch the
    // song that is played.
    const double id = list.getitemnumber(r, QStringLiteral("musicid")).value_or(0);
    if (messagebox(gs_sysname,
                   QStringLiteral("您确定将歌曲：") +
                       list.getitemstring(r, QStringLiteral("musicname")).value_or(QString()) +
                       QStringLiteral("，立即播放吗？"),
                   mb_icon::question, mb_buttons::yesno, 1) != 1)
        return;
    w.wf_player_play(qint32(id));
}
