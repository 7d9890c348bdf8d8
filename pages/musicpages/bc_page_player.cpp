/*
 * Manages the player page's play list: order, settings, volume, adding and deleting. Buttons and
 * list events are connected here, while menu actions and helpers are published as functions in
 * w.music for code that knows only the window. Changes are made in the list's buffer, saved with
 * save_library_list and followed by ue_retrieve where keys or stored order matter. The window's
 * il_playtaskid, il_musicid and il_currow tie the list to playback, so moving or deleting rows
 * must keep il_currow in step. Adding and deleting are allowed only on the default list, when
 * il_playtaskid is 0, and this is tested after the dialogs have closed.
 */
#include "pages/musicpages/bc_page_player.h"

#include <QLabel>

#include "app/globals.h"
#include "foundation/pqx_f_sqlresult.h"
#include "foundation/pqx_w_fail.h"
#include "foundation/pqx_w_message.h"
#include "foundation/pqx_w_sucess.h"
#include "foundation/window_parm.h"
#include "mainwindow/shell/bc_o_tab_m.h"
#include "mainwindow/shell/bc_w_main.h"
#include "mainwindow/shell/tabpage_player.h"
#include "platform/runtime/file_dialog.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/modal.h"
#include "platform/runtime/named_event.h"
#include "platform/runtime/runtime_paths.h"
#include "platform/sql/transaction.h"
#include "windows/library/bc_m_menu.h"
#include "windows/library/bc_w_findmusic.h"
#include "windows/library/bc_w_select_music.h"
#include "windows/library/library_save.h"
#include "windows/library/song_files.h"
#include "windows/musictasks/bc_w_input_relativevolume.h"
#include "windows/musictasks/bc_w_player_editmusic.h"

namespace {

const QString musicid = QStringLiteral("musicid");
const QString musicorder = QStringLiteral("musicorder");

// Lets the edit window receive an empty part for a missing value and "0" only for a real zero.
QString number_text(const nnumber& v) {
    return v ? QString::number(qint64(*v)) : QString();
}

}  // namespace

bc_page_player::bc_page_player(bc_w_main& main) : QObject(&main), w(main), page(*main.tab_m->tabpage_player) {
    connect(page.cb_player_down, &QPushButton::clicked, this, [this] { cb_player_down_clicked(); });
    connect(page.cb_player_up, &QPushButton::clicked, this, [this] { cb_player_up_clicked(); });
    connect(page.cb_player_edit, &QPushButton::clicked, this, [this] { cb_player_edit_clicked(); });
    connect(page.cb_player_playmode, &QPushButton::clicked, this, [this] { cb_player_playmode_clicked(); });
    connect(page.cb_player_find, &QPushButton::clicked, this, [this] { cb_player_find_clicked(); });
    connect(page.cb_player_setvolume, &QPushButton::clicked, this, [this] { cb_player_setvolume_clicked(); });
    connect(page.cb_player_new, &QPushButton::clicked, this, [this] { cb_player_new_clicked(); });
    connect(page.cb_player_delete, &QPushButton::clicked, this, [this] { cb_player_delete_clicked(); });
    // The row comes from the event, so the song under the mouse is meant even if it is not the
    // current row.
    connect(page.dw_playlist, &dw_control::event_doubleclicked, this,
            [this](int, int, long row, const QString&) { dw_playlist_doubleclicked(row); });
    // Defined as an event on the list, so code that holds only the control can have its rows saved
    // by name and get 1 or -1 back.
    define_event(page.dw_playlist, "ue_update", [this] { return dw_playlist_ue_update(); });

    // These functions hold this object's pointer and are not cleared when it is destroyed, so they
    // may be called only while the page exists.
    w.music.ue_music_addfile = [this] { ue_music_addfile(); };
    w.music.ue_music_adddir = [this] { ue_music_adddir(); };
    w.music.ue_music_addmusic = [this] { ue_music_addmusic(); };
    w.music.ue_music_deletesingle = [this] { ue_music_deletesingle(); };
    w.music.ue_music_deleteall = [this] { ue_music_deleteall(); };
    w.music.wf_getfile = [this](const QString& path) { return wf_getfile(path); };
    w.music.wf_player_setmusicorder = [this] { wf_player_setmusicorder(); };
}

// Gives the rows 1, 2, 3 and so on as they now stand, closing gaps and ties. Only the buffer
// changes; the numbers reach the database with the next save.
void bc_page_player::wf_player_setmusicorder() {
    bc_o_dw& list = *page.dw_playlist;
    for (long r = 1; r <= list.rowcount(); ++r)
        list.setitem(r, musicorder, qint64(r));
}

// Finds a song by key after rows may have moved. The result is 0 if it is gone, which is never a
// valid row. A row not yet saved has a null key and so matches no id.
long bc_page_player::row_of(double id) const {
    bc_o_dw& list = *page.dw_playlist;
    for (long r = 1; r <= list.rowcount(); ++r)
        if (list.getitemnumber(r, musicid) == id)
            return r;
    return 0;
}

// Tells whether the default list is loaded and shows the refusal if not. Call it after a dialog
// and not before, since a music task can become current while the dialog is open.
bool bc_page_player::default_list(const QString& refusal) {
    if (w.il_playtaskid == 0)
        return true;
    messagebox(gs_sysname, refusal, mb_icon::information, mb_buttons::ok);
    return false;
}

// Moving.

void bc_page_player::move(int step) {
    // Swaps the order numbers of two neighbours and lets the sort move the rows. With row 3 and
    // step 1, orders 3 and 4 are exchanged, the song lands in row 4, and setrow makes that row
    // current again. This relies on the list being sorted by musicorder.
    bc_o_dw& list = *page.dw_playlist;
    const long r = list.getrow();
    if (r < 1 || r > list.rowcount()) {
        messagebox(gs_sysname, step > 0 ? QStringLiteral("请选择您要下移的歌曲！") : QStringLiteral("请选择您要上移的歌曲！"),
                   mb_icon::exclamation, mb_buttons::ok);
        return;
    }
    const long other = r + step;
    // The first song cannot go up nor the last one down; the click then has no effect and needs no
    // message.
    if (other < 1 || other > list.rowcount())
        return;
    list.setredraw(false);
    // Numbered as shown first, so orders that tie or are missing still swap.
    wf_player_setmusicorder();
    const QVariant k = list.getitem(r, musicorder);
    list.setitem(r, musicorder, list.getitem(other, musicorder));
    list.setitem(other, musicorder, k);
    list.sort();
    list.setrow(other);
    wf_player_setmusicorder();
    if (!save_library_list(list)) {
        // The stored order stays; show it again.
        trigger_event(page.dw_playlist, "ue_retrieve");
    }
    // Sequential play goes on after the song that plays, wherever it now stands.
    const long playing = w.il_musicid != 0 ? row_of(w.il_musicid) : 0;
    w.il_currow = playing > 0 ? playing : other;
    list.of_selectrow();
    list.setredraw(true);
}

void bc_page_player::cb_player_down_clicked() {
    move(1);
}

void bc_page_player::cb_player_up_clicked() {
    move(-1);
}

void bc_page_player::cb_player_edit_clicked() {
    bc_o_dw& list = *page.dw_playlist;
    const long r = list.getrow();
    if (r < 1 || r > list.rowcount()) {
        messagebox(gs_sysname, QStringLiteral("请选择您要设置的歌曲！"), mb_icon::exclamation, mb_buttons::ok);
        return;
    }
    // Only hours and minutes are passed on, and a missing play time becomes an empty text, which
    // differs from "00:00".
    const ndatetime at = list.getitemdatetime(r, QStringLiteral("playtime"));
    const QString parm = make_parm({number_text(list.getitemnumber(r, musicid)),
                                    list.getitemstring(r, QStringLiteral("musicname")).value_or(QString()),
                                    at ? at->toString(QStringLiteral("hh:mm")) : QString(),
                                    number_text(list.getitemnumber(r, QStringLiteral("playtimes"))),
                                    number_text(list.getitemnumber(r, QStringLiteral("playvolume"))),
                                    list.getitemstring(r, QStringLiteral("musicpath")).value_or(QString())});
    // The key is kept because the row number may be out of date once the window closes. If row_of
    // then finds no such song, the list is left alone.
    const double id = list.getitemnumber(r, musicid).value_or(0);
    bc_w_player_editmusic window;
    if (trim_blanks(open_with_parm(&window, parm)) != QLatin1String("T"))
        return;
    // The list may have been reloaded meanwhile: re-read the edited song where it stands now.
    if (const long now = row_of(id)) {
        list.reselectrow(now);
        w.wf_player_setplayflag();
        list.of_selectrow();
    }
}

// Play mode, volume, finder, playing at once.

void bc_page_player::cb_player_playmode_clicked() {
    // The old mode and its text are kept because the switch is shown before it is saved; a failed
    // save puts both back. Mode 1 becomes 0 and any other value becomes 1.
    const qint32 before = w.ii_playmode;
    const QString shown = w.st_playmode->text();
    w.ii_playmode = before == 1 ? 0 : 1;
    w.st_playmode->setText(w.ii_playmode == 1 ? QStringLiteral("顺序") : QStringLiteral("随机"));
    const bool saved = run_in_unit([this] {
        if (!sqlca().execute(QStringLiteral("update bc_t_playtask set playmode = ? where taskid = ?"),
                             {w.ii_playmode, w.il_playtaskid})) {
            pqx_f_sqlresult();
            return false;
        }
        // An update that finds no such task is no SQL error but changes nothing, so it counts as
        // failed unless exactly one row was changed.
        return sqlca().sqlnrows == 1;
    });
    if (!saved) {
        w.ii_playmode = before;
        w.st_playmode->setText(shown);
        open_popup(new pqx_w_fail());
    }
}

void bc_page_player::cb_player_find_clicked() {
    bc_w_findmusic::open_on(&w, page.dw_playlist);
}

void bc_page_player::cb_player_setvolume_clicked() {
    bc_w_input_relativevolume input;
    const QString answer = trim_blanks(open_with_parm(&input, QString::number(w.ii_relativevolume)));
    // An empty answer leaves the volume alone.
    if (answer.isEmpty())
        return;
    const qint32 volume = answer.toInt();
    // The relative volume is stored with task 0, whichever task is current. The window's own value
    // changes only after the save, so a failure needs no restoring.
    const bool saved = run_in_unit([volume] {
        if (!sqlca().execute(QStringLiteral("update bc_t_playtask set taskvolume = ? where taskid = 0"), {volume})) {
            pqx_f_sqlresult();
            return false;
        }
        return sqlca().sqlnrows == 1;
    });
    if (!saved) {
        open_popup(new pqx_w_fail());
        return;
    }
    w.ii_relativevolume = volume;
    if (w.il_bmid != 1) {
        // The song's own volume is read from the database, because the player holds only the
        // rounded product. A song at 80 with a relative volume of 50 plays at 40. If the song is
        // not found, or its volume is null or negative, 100 is used and the relative volume
        // applies as it is.
        nlong own;
        sqlca().select_into(QStringLiteral("select playvolume from bc_t_playlist where musicid = ?"), {w.il_musicid},
                            {own});
        const qint32 song = own && *own >= 0 && sqlca().sqlcode == 0 ? qint32(*own) : 100;
        w.ii_musicvolume = qRound(double(song * w.ii_relativevolume) / 100.0);
        w.ole_player->settings.set_volume(w.ii_musicvolume);
    }
    open_popup(new pqx_w_sucess());
}

// Saves rows that were put into the play list from outside this class. Before saving, all rows get
// the current task and an order that follows their position, so whoever inserted them need not set
// either.
long bc_page_player::dw_playlist_ue_update() {
    bc_o_dw& list = *page.dw_playlist;
    // Songs picked while a music task became current are not put into that task's list.
    if (!default_list(QStringLiteral("当前有歌曲任务正在执行，不能添加！"))) {
        // resetupdate clears the pending changes, so no later save writes the refused rows; the
        // reload then removes them from the screen.
        list.resetupdate();
        trigger_event(page.dw_playlist, "ue_retrieve");
        return -1;
    }
    for (long r = 1; r <= list.rowcount(); ++r)
        list.setitem(r, QStringLiteral("taskid"), w.il_playtaskid);
    wf_player_setmusicorder();
    const bool saved = save_library_list(list);
    // Reloaded whether or not the save worked: new rows get their keys, and rows that were not
    // stored vanish. The return value is the caller's only sign of failure.
    trigger_event(page.dw_playlist, "ue_retrieve");
    list.scrolltorow(list.rowcount());
    list.of_selectrow();
    return saved ? 1 : -1;
}

void bc_page_player::dw_playlist_doubleclicked(long row) {
    if (!gb_login) {
        // The login opens once this event has returned; the song is not played.
        QMetaObject::invokeMethod(w.shl_login, "clicked", Qt::QueuedConnection);
        return;
    }
    // These cases are ignored without a message. The row test also covers a double-click that hits
    // no song.
    if (row < 1 || row > page.dw_playlist->rowcount() || w.ib_broadcast || w.ib_ling || !gb_right1)
        return;
    const qint32 id = qint32(page.dw_playlist->getitemnumber(row, musicid).value_or(0));
    // A song with a fixed play time is left to its schedule, so the user is told and il_currow
    // stays unchanged.
    if (w.wf_player_checktime(id)) {
        messagebox(gs_sysname, QStringLiteral("此歌曲为定时播放歌曲,不可手工切换!"), mb_icon::exclamation,
                   mb_buttons::ok);
        return;
    }
    // Set before playback starts, so that sequential play continues from the row that was clicked.
    w.il_currow = row;
    w.wf_player_play(id);
}

// Adding.

void bc_page_player::cb_player_new_clicked() {
    // The menu exists only during this call. The work is done by the ue_music methods the
    // constructor published in w.music.
    bc_m_menu menu;
    menu.popmenu_under(menu.m_addmusic, page.cb_player_new);
}

// Puts one song at the end of the buffer without saving it. A song that does not fit raises
// skipped_ and returns false. A round of calls must end with finish_add, which saves the rows and
// reports and clears the count.
bool bc_page_player::append(const song_file& song) {
    if (!song_fits(song)) {
        ++skipped_;
        return false;
    }
    bc_o_dw& list = *page.dw_playlist;
    // The new order is one above the highest present, not the row count plus one: with orders 1, 2
    // and 7 it is 8, where 4 would place the song before the last. Null orders count as 0, so an
    // empty list starts at 1. Songs of the same round are seen too and keep their sequence.
    double order = 0;
    for (long r = 1; r <= list.rowcount(); ++r)
        order = qMax(order, list.getitemnumber(r, musicorder).value_or(0));
    const long row = list.insertrow(0);
    list.setitem(row, QStringLiteral("taskid"), w.il_playtaskid);
    list.setitem(row, QStringLiteral("musicname"), song.name);
    list.setitem(row, musicorder, qint64(order) + 1);
    list.setitem(row, QStringLiteral("musicpath"), song.path);
    list.setitem(row, QStringLiteral("playvolume"), 100);
    list.setitem(row, QStringLiteral("playtime"), QVariant());
    list.setitem(row, QStringLiteral("playtimes"), 1);
    list.setitem(row, QStringLiteral("hotflag"), 0);
    return true;
}

void bc_page_player::finish_add() {
    bc_o_dw& list = *page.dw_playlist;
    // One save covers the whole round. The reload comes next in either case, so the list ends up
    // showing the stored songs with their keys.
    save_library_list(list);
    trigger_event(page.dw_playlist, "ue_retrieve");
    list.scrolltorow(list.rowcount());
    list.of_selectrow();
    report_skipped_songs(skipped_);
    // Cleared for the next round, which would otherwise report these songs again.
    skipped_ = 0;
}

void bc_page_player::ue_music_addfile() {
    const QList<song_file> songs = choose_song_files(&w, QStringLiteral("请选择歌曲文件"),
                                                     runtime_paths::join_path(gs_syspath, QStringLiteral("Song")));
    // The order of the two tests matters: a cancelled choice ends quietly, and the refusal appears
    // only when there are songs to add.
    if (songs.isEmpty() || !default_list(QStringLiteral("当前有歌曲任务正在执行，不能添加！")))
        return;
    page.dw_playlist->setredraw(false);
    for (const song_file& s : songs)
        append(s);
    finish_add();
    page.dw_playlist->setredraw(true);
}

void bc_page_player::ue_music_adddir() {
    QString folder;
    if (getfolder(&w, QStringLiteral("请选择歌曲目录"), folder) != 1 ||
        !default_list(QStringLiteral("当前有歌曲任务正在执行，不能添加！")))
        return;
    // Opened after both tests, so a cancelled or refused request leaves no wait box behind.
    // Redrawing stays off during the scan because each song found inserts a row.
    pqx_w_message* wait = open_wait_box(QStringLiteral("正在搜索歌曲目录,请稍候..."));
    page.dw_playlist->setredraw(false);
    wf_getfile(folder);
    finish_add();
    page.dw_playlist->setredraw(true);
    if (wait)
        wait->close();
}

// Appends the songs of a folder but does not save them; ue_music_adddir calls finish_add for that.
// The result is what scan_song_folder returns and not the number of rows added, since the callback
// drops append's answer.
qint32 bc_page_player::wf_getfile(const QString& as_path) {
    return qint32(scan_song_folder(as_path, [this](const song_file& s) { append(s); }));
}

// The picker is given the play list itself, so finish_add is not used here; numbering and saving
// its rows is the task of the list's ue_update event.
void bc_page_player::ue_music_addmusic() {
    bc_w_select_music picker;
    open_with_parm(&picker, QString(), page.dw_playlist);
}

// Deleting.

void bc_page_player::cb_player_delete_clicked() {
    bc_m_menu menu;
    menu.popmenu_under(menu.m_deletemusic, page.cb_player_delete);
}

void bc_page_player::ue_music_deletesingle() {
    bc_o_dw& list = *page.dw_playlist;
    const long asked_row = list.getrow();
    if (asked_row < 1 || asked_row > list.rowcount())
        return;
    // Key and name are read before the question, so the name shown and the song deleted are the
    // same even if the current row changes meanwhile.
    const double asked = list.getitemnumber(asked_row, musicid).value_or(0);
    const QString name = list.getitemstring(asked_row, QStringLiteral("musicname")).value_or(QString());
    if (messagebox(gs_sysname, QStringLiteral("您确定删除歌曲：") + name + QStringLiteral("吗？"), mb_icon::question,
                   mb_buttons::yesno, 1) != 1)
        return;
    // The list may have changed under the question: delete only the song asked about, and only from the
    // default list.
    if (!default_list(QStringLiteral("当前有歌曲任务正在执行，不能删除！")))
        return;
    const long row = row_of(asked);
    if (row == 0)
        return;
    // When the playing song is deleted, il_currow goes to the row before it. With row 4 deleted it
    // becomes 3, so the next song in sequence is the new row 4, formerly row 5. For row 1 it
    // becomes 0.
    if (asked == w.il_musicid) {
        w.il_currow = row - 1;
        w.wf_player_stop();
    } else {
        // Deleting a row above the playing song moves that song up by one: with row 2 deleted
        // while row 5 plays, il_currow goes from 5 to 4. A row below it changes nothing. The
        // search must precede deleterow, because it compares old positions.
        const long playing = w.il_musicid != 0 ? row_of(w.il_musicid) : 0;
        if (playing > 0 && row < playing)
            --w.il_currow;
    }
    list.deleterow(row);
    save_library_list(list);
    trigger_event(page.dw_playlist, "ue_retrieve");
    list.of_selectrow();
    // The numbering follows the reload, which would otherwise bring back the stored orders with
    // the gap: 1, 2, 4 becomes 1, 2, 3.
    wf_player_setmusicorder();
    w.wf_player_setplayflag();
}

void bc_page_player::ue_music_deleteall() {
    bc_o_dw& list = *page.dw_playlist;
    if (list.rowcount() < 1)
        return;
    if (messagebox(gs_sysname, QStringLiteral("确定要删除全部歌曲列表吗?"), mb_icon::question, mb_buttons::yesno, 1) != 1)
        return;
    if (!default_list(QStringLiteral("当前有歌曲任务正在执行，不能删除！")))
        return;
    // Looked up while the rows are still there; after the move row_of would find no song and the
    // player would not be stopped.
    const long playing = w.il_musicid != 0 ? row_of(w.il_musicid) : 0;
    // Rows in the delete buffer are deleted from the table by the next save. Moving them there in
    // one step marks the whole list and empties the screen.
    list.rowsmove(1, list.rowcount(), dw_buffer::primary, list, 1, dw_buffer::delete_buffer);
    if (save_library_list(list))
        open_popup(new pqx_w_sucess());
    else
        open_popup(new pqx_w_fail());
    trigger_event(page.dw_playlist, "ue_retrieve");
    list.of_selectrow();
    // The player is stopped only if its song came from this list; one played from elsewhere goes
    // on, and a broadcast is not interrupted.
    if (!w.ib_broadcast && playing > 0)
        w.wf_player_stop();
}
