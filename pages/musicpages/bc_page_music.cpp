/*
 * Shows the library songs of the class chosen in the drop-down and sends them to the player or the
 * play list. A change of class posts ue_retrieve, which reads the class back from the drop-down
 * and turns it into the two bounds of the SELECT. Playing at once hands the song's data to the
 * main window; adding copies it into a new row of the player page's list and saves that list. The
 * library list itself is only read here; the manager window is opened for maintenance, and class
 * list and songs are reloaded after it.
 */
#include "pages/musicpages/bc_page_music.h"

#include "app/globals.h"
#include "foundation/bc_o_ddlb_musicclass.h"
#include "foundation/pqx_w_fail.h"
#include "foundation/pqx_w_sucess.h"
#include "mainwindow/shell/bc_o_tab_m.h"
#include "mainwindow/shell/bc_w_main.h"
#include "mainwindow/shell/tabpage_music.h"
#include "mainwindow/shell/tabpage_player.h"
#include "pages/musicpages/bc_d_musicpages.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/modal.h"
#include "platform/runtime/named_event.h"
#include "platform/sql/transaction.h"
#include "windows/library/bc_w_findmusic.h"
#include "windows/library/bc_w_music.h"
#include "windows/library/library_save.h"

bc_page_music::bc_page_music(bc_w_main& main) : QObject(&main), w(main), page(*main.tab_m->tabpage_music) {
    page.dw_musiclist->set_dataobject(bc_d_brow_music1());
    page.dw_musiclist->settransobject(sqlca());
    page.dw_musiclist->retrieve_body = [this] { dw_musiclist_ue_retrieve(); };
    connect(page.dw_musiclist, &dw_control::event_doubleclicked, this, [this] {
        if (gb_right1)
            cb_music_nowplay_clicked();
    });
    // Posted and not triggered, so the retrieval runs after the itemchanged event has finished and
    // not from inside it.
    connect(page.dw_ddlb_musicclass, &dw_control::event_itemchanged, this,
            [this] { post_event(page.dw_musiclist, "ue_retrieve"); });
    connect(page.cb_music_nowplay, &QPushButton::clicked, this, [this] { cb_music_nowplay_clicked(); });
    connect(page.cb_music_addtotask, &QPushButton::clicked, this, [this] { cb_music_addtotask_clicked(); });
    connect(page.cb_music_find, &QPushButton::clicked, this, [this] { cb_music_find_clicked(); });
    connect(page.cb_music_manage, &QPushButton::clicked, this, [this] { cb_music_manage_clicked(); });
}

// Class 0 stands for all classes and becomes the range 0 to 999999999. Class 5 becomes 5 to 5.
// With no class known, both bounds are null and the list comes back empty.
void bc_page_music::dw_musiclist_ue_retrieve() {
    const nlong classid = page.dw_ddlb_musicclass->of_getclassid();
    bc_o_dw& list = *page.dw_musiclist;
    list.setredraw(false);
    if (classid && *classid == 0)
        list.retrieve({0, 999999999});
    else
        list.retrieve({classid ? QVariant(*classid) : QVariant(), classid ? QVariant(*classid) : QVariant()});
    list.setredraw(true);
}

void bc_page_music::cb_music_nowplay_clicked() {
    bc_o_dw& list = *page.dw_musiclist;
    const long r = list.getrow();
    if (r < 1 || r > list.rowcount()) {
        messagebox(gs_sysname, QStringLiteral("请选择您要插播的歌曲！"), mb_icon::exclamation, mb_buttons::ok);
        return;
    }
    if (messagebox(gs_sysname, QStringLiteral("确定立即插播当前歌曲吗？"), mb_icon::question, mb_buttons::yesno, 1) != 1)
        return;
    // Tested after the question, so a broadcast that began while the box was open still prevents
    // the song from being played.
    if (w.ib_broadcast) {
        messagebox(gs_sysname, QStringLiteral("系统正在进行播音不可插播歌曲！"), mb_icon::exclamation, mb_buttons::ok);
        return;
    }
    // Name, path and volume are passed instead of a key: this musicid belongs to bc_t_music, while
    // the overload that takes an id is used with keys of bc_t_playlist. Null texts become empty
    // and a null volume becomes 0.
    w.wf_player_play(list.getitemstring(r, QStringLiteral("musicname")).value_or(QString()),
                     list.getitemstring(r, QStringLiteral("musicpath")).value_or(QString()),
                     qint32(list.getitemnumber(r, QStringLiteral("playvolume")).value_or(0)), 1);
}

// Copies the current library song to the end of the default play list. A current music task or a
// path already in the list ends the method before anything is inserted.
void bc_page_music::cb_music_addtotask_clicked() {
    bc_o_dw& songs = *page.dw_musiclist;
    const long r = songs.getrow();
    if (r < 1 || r > songs.rowcount()) {
        messagebox(gs_sysname, QStringLiteral("请选择您要添加的歌曲！"), mb_icon::exclamation, mb_buttons::ok);
        return;
    }
    const QString refusal = QStringLiteral("当前有歌曲任务正在执行，不能添加！");
    // 0 means that the default list is the one loaded. With another task current, the player page
    // holds that task's songs, and a row with taskid 0 would not belong among them.
    if (w.il_playtaskid != 0) {
        messagebox(gs_sysname, refusal, mb_icon::information, mb_buttons::ok);
        return;
    }
    if (messagebox(gs_sysname, QStringLiteral("确定将当前歌曲添加到播放列表吗？"), mb_icon::question,
                   mb_buttons::yesno, 1) != 1)
        return;
    // A music task may have become current while the question was open.
    if (w.il_playtaskid != 0) {
        messagebox(gs_sysname, refusal, mb_icon::information, mb_buttons::ok);
        return;
    }
    // The comparison is exact, including case, so "Song/a.mp3" and "song/A.mp3" count as two
    // songs. The new row takes this same text, which makes a second attempt find it.
    const QString path = songs.getitemstring(r, QStringLiteral("musicpath")).value_or(QString());
    bc_o_dw& playlist = *w.tab_m->tabpage_player->dw_playlist;
    // Compared as text, so a path with quotes or pattern characters is found like any other.
    for (long p = 1; p <= playlist.rowcount(); ++p)
        if (playlist.getitemstring(p, QStringLiteral("musicpath")).value_or(QString()) == path) {
            messagebox(gs_sysname, QStringLiteral("歌曲已经在当前播放任务中！"), mb_icon::exclamation, mb_buttons::ok);
            return;
        }
    const long row = playlist.insertrow(0);
    // taskid 0 puts the song in the default list, and hotflag 0 below keeps it out of the
    // favourites, which are also rows of task 0.
    playlist.setitem(row, QStringLiteral("taskid"), 0);
    playlist.setitem(row, QStringLiteral("musicname"), songs.getitemstring(r, QStringLiteral("musicname")));
    playlist.setitem(row, QStringLiteral("musicpath"), path);
    playlist.setitem(row, QStringLiteral("playvolume"), songs.getitemnumber(r, QStringLiteral("playvolume")));
    playlist.setitem(row, QStringLiteral("playtime"), QVariant());
    playlist.setitem(row, QStringLiteral("playtimes"), 1);
    playlist.setitem(row, QStringLiteral("hotflag"), 0);
    // The new row has been given no musicorder yet, so the numbering must come before the save.
    w.wf_player_setmusicorder();
    if (save_library_list(playlist))
        open_popup(new pqx_w_sucess());
    else
        open_popup(new pqx_w_fail());
    // Done after a failed save too, so a row that was not stored disappears again; a stored one
    // gets the key the database gave it. Scrolling has to follow, because the reload rebuilds the
    // rows.
    trigger_event(&playlist, "ue_retrieve");
    playlist.scrolltorow(playlist.rowcount());
    playlist.of_selectrow();
}

void bc_page_music::cb_music_find_clicked() {
    bc_w_findmusic::open_on(&w, page.dw_musiclist);
}

// The manager may change classes as well as songs. The drop-down is refreshed first because
// ue_retrieve takes the class from it.
void bc_page_music::cb_music_manage_clicked() {
    bc_w_music manager;
    open_with_parm(&manager);
    page.dw_ddlb_musicclass->of_refresh();
    trigger_event(page.dw_musiclist, "ue_retrieve");
}
