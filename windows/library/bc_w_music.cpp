/*
 * Runs the music library window: classes in dw_1, the songs of the current class in dw_2. A change
 * of row or a save in dw_1 posts ue_retrieve to dw_2, which reloads the songs, so the class
 * handlers refresh dw_1 and let the songs follow. The buttons for adding, deleting and classes
 * only show a pop-up; the chosen item comes back as one of the ue_ methods. Song changes are made
 * in the rows of dw_2 first and then saved through finish_add or save_songs.
 */
#include "windows/library/bc_w_music.h"

#include <QGroupBox>

#include "app/globals.h"
#include "foundation/pqx_f_sqlresult.h"
#include "foundation/pqx_o_cb.h"
#include "foundation/pqx_o_dw.h"
#include "foundation/window_parm.h"
#include "foundation/window_registry.h"
#include "mainwindow/shell/page_controls.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/modal.h"
#include "platform/runtime/named_event.h"
#include "platform/runtime/runtime_paths.h"
#include "platform/sql/transaction.h"
#include "windows/library/bc_d_library.h"
#include "windows/library/bc_m_menu.h"
#include "windows/library/bc_w_findmusic.h"
#include "windows/library/bc_w_view_music.h"
#include "windows/library/bc_w_view_musicclass.h"
#include "windows/library/bc_w_volume.h"
#include "windows/library/library_save.h"
#include "windows/library/song_files.h"
#include "windows/library/song_list.h"

TOLVANE_WINDOW(bc_w_music)

using namespace page_controls;

namespace {

long whole(const nnumber& n) {
    return n ? long(*n) : 0;
}

}  // namespace

bc_w_music::bc_w_music(QWidget* parent) : pqx_w_master(parent) {
    setWindowTitle(QStringLiteral("歌库管理"));
    set_frame(true, true, false, false, false);
    set_size(3506, 1884);
    // This window can be the last one closed without ending the application.
    setAttribute(Qt::WA_QuitOnClose, false);

    cb_close = button(this, QStringLiteral("退出(&X)"), 3118, 1648, 343, 112);
    cb_music_volume = button(this, QStringLiteral("音量均衡(&V)"), 2770, 1648, 343, 112);
    cb_class = button(this, QStringLiteral("歌曲分类(&G)"), 37, 1648, 608, 112);
    cb_music_down = button(this, QStringLiteral("歌曲下移(&D)"), 2423, 1648, 343, 112);
    cb_music_up = button(this, QStringLiteral("歌曲上移(&U)"), 2075, 1648, 343, 112);
    cb_music_find = button(this, QStringLiteral("搜索歌曲(&F)"), 1728, 1648, 343, 112);
    cb_music_edit = button(this, QStringLiteral("歌曲设置(&E)"), 1381, 1648, 343, 112);
    cb_music_remove = button(this, QStringLiteral("删除歌曲(&M)"), 1033, 1648, 343, 112);
    cb_music_new = button(this, QStringLiteral("添加歌曲(&A)"), 686, 1648, 343, 112);
    for (pqx_o_cb* b : {cb_close, cb_music_volume, cb_class, cb_music_down, cb_music_up, cb_music_find,
                        cb_music_edit, cb_music_remove, cb_music_new})
        b->ib_enterclicked = false;
    dw_2 = library_list(this, bc_d_brow_music(), 695, 56, 2770, 1588);
    dw_1 = library_list(this, bc_d_select_musicclass(), 37, 56, 590, 1588);
    gb_1 = group(this, QStringLiteral("歌曲分类"), 14, 0, 654, 1788);
    gb_2 = group(this, QStringLiteral("歌曲列表"), 667, 0, 2816, 1788);
    // Created after the lists, the group boxes would lie over them and take their clicks; lowering
    // puts them behind.
    gb_1->lower();
    gb_2->lower();
    setTabOrder(dw_1, dw_2);
    set_cancel_button(cb_close);

    connect(dw_1, &pqx_o_dw::event_ue_retrieve, this, &bc_w_music::retrieve_classes);
    connect(dw_2, &pqx_o_dw::event_ue_retrieve, this, &bc_w_music::retrieve_songs);
    // Posted, not triggered: retrieve_songs reads the current row of dw_1 when it runs, so when
    // code reloads dw_1 and then scrolls, the songs loaded last are those of the row it ended on.
    connect(dw_1, &dw_control::event_rowfocuschanged, this, [this] { post_event(dw_2, "ue_retrieve"); });
    // Posting here also lets the running save return first, so the songs are read after it and not
    // in the middle of it.
    connect(dw_1, &dw_control::event_updateend, this, [this] { post_event(dw_2, "ue_retrieve"); });
    connect(dw_2, &dw_control::event_doubleclicked, this, [this](int, int, long row, const QString&) {
        if (row > 0)
            cb_music_edit->click();
    });
    connect(cb_close, &QPushButton::clicked, this, [this] { close(); });
    connect(cb_music_new, &QPushButton::clicked, this, &bc_w_music::cb_music_new_clicked);
    connect(cb_music_remove, &QPushButton::clicked, this, &bc_w_music::cb_music_remove_clicked);
    connect(cb_class, &QPushButton::clicked, this, &bc_w_music::cb_class_clicked);
    connect(cb_music_up, &QPushButton::clicked, this, [this] { move_song(-1); });
    connect(cb_music_down, &QPushButton::clicked, this, [this] { move_song(1); });
    connect(cb_music_edit, &QPushButton::clicked, this, &bc_w_music::cb_music_edit_clicked);
    // The finder works on the rows loaded in dw_2, so it searches the current class, or the whole
    // library when class 0 is current.
    connect(cb_music_find, &QPushButton::clicked, this, [this] { bc_w_findmusic::open_on(this, dw_2); });
    connect(cb_music_volume, &QPushButton::clicked, this, &bc_w_music::cb_music_volume_clicked);
}

void bc_w_music::on_open() {
    pqx_w_master::on_open();
    trigger_event(dw_1, "ue_retrieve");
}

void bc_w_music::retrieve_classes() {
    dw_1->retrieve();
    dw_1->of_selectrow();
}

void bc_w_music::retrieve_songs() {
    retrieve_class_songs(*dw_1, *dw_2);
}

// Answers 0 for no current row, for a null classid and for the whole-library entry alike. A caller
// that must tell no row from class 0 asks getrow first, as ue_music_addfile does.
long bc_w_music::current_class() const {
    const long row = dw_1->getrow();
    return row < 1 ? 0 : whole(dw_1->getitemnumber(row, QStringLiteral("classid")));
}

// ---- adding songs

void bc_w_music::cb_music_new_clicked() {
    if (dw_1->getrow() <= 0)
        return;
    if (current_class() == 0) {
        messagebox(QStringLiteral("提示"), QStringLiteral("请选择歌曲分类!"), mb_icon::exclamation,
                   mb_buttons::ok);
        return;
    }
    bc_m_menu menu;
    menu.m_addmusic_music.visible = false;
    menu.popmenu_under(menu.m_addmusic, cb_music_new);
}

void bc_w_music::ue_music_addfile() {
    if (dw_1->getrow() <= 0) {
        messagebox(QStringLiteral("提示"), QStringLiteral("请定义歌曲分类!"), mb_icon::exclamation,
                   mb_buttons::ok);
        return;
    }
    // Songs go into a class of their own, never into the whole library's entry.
    if (current_class() == 0) {
        messagebox(QStringLiteral("提示"), QStringLiteral("请选择歌曲分类!"), mb_icon::exclamation,
                   mb_buttons::ok);
        return;
    }
    const QList<song_file> files = choose_song_files(
        this, QStringLiteral("添加歌曲"), runtime_paths::join_path(gs_syspath, QStringLiteral("Song")));
    if (files.isEmpty())
        return;
    int skipped = 0;
    for (const song_file& f : files) {
        // A song that doesn't fit is counted and left out while the others go on: of 10 chosen
        // files with 2 unfit, 8 are added and 2 reported at the end.
        if (!song_fits(f)) {
            ++skipped;
            continue;
        }
        append_song(f, current_class());
    }
    finish_add(skipped);
}

void bc_w_music::ue_music_adddir() {
    if (dw_1->getrow() <= 0 || current_class() == 0) {
        messagebox(gs_sysname, QStringLiteral("请选择歌曲分类!"), mb_icon::exclamation, mb_buttons::ok);
        return;
    }
    // The count is a member because wf_getfile adds to it from inside the scan's callback; without
    // this reset, the skipped songs of an earlier folder would be counted again.
    skipped_ = 0;
    if (scan_chosen_folder(this, *dw_2, [this](const QString& folder) { wf_getfile(folder); }))
        finish_add(skipped_);
}

long bc_w_music::wf_getfile(const QString& as_path) {
    // Read once, before the scan, so the songs found all go into the same class.
    const long classid = current_class();
    return scan_song_folder(as_path, [&](const song_file& f) {
        if (!song_fits(f)) {
            ++skipped_;
            return;
        }
        append_song(f, classid);
    });
}

void bc_w_music::append_song(const song_file& f, long classid) {
    // insertrow(0) adds at the end, and its row number becomes the song's order: after 12 songs
    // the new one gets 13. musicid is left unset, as the database assigns it on save.
    const long r = dw_2->insertrow(0);
    dw_2->setitem(r, QStringLiteral("classid"), qint64(classid));
    dw_2->setitem(r, QStringLiteral("musicname"), f.name);
    dw_2->setitem(r, QStringLiteral("musicorder"), qint64(r));
    dw_2->setitem(r, QStringLiteral("musicpath"), f.path);
    // Full volume, the top of the 0 to 100 range that the song form allows.
    dw_2->setitem(r, QStringLiteral("playvolume"), 100);
}

void bc_w_music::finish_add(int skipped) {
    // The save must come before the reload, which would throw the inserted rows away. The reload
    // then brings back the stored rows with the musicid each was given.
    save_library_list(*dw_2);
    trigger_event(dw_2, "ue_retrieve");
    dw_2->scrolltorow(dw_2->rowcount());
    dw_2->of_selectrow();
    report_skipped_songs(skipped);
}

void bc_w_music::wf_setmusicorder() {
    const long n = dw_2->rowcount();
    for (long i = 1; i <= n; ++i)
        dw_2->setitem(i, QStringLiteral("musicorder"), qint64(i));
}

// ---- song maintenance

bool bc_w_music::save_songs() {
    if (save_library_list(*dw_2))
        return true;
    // Noted before the reload, which discards the unsaved changes and may move the current row.
    const long row = dw_2->getrow();
    trigger_event(dw_2, "ue_retrieve");
    if (row > 0)
        dw_2->scrolltorow(row);
    return false;
}

void bc_w_music::cb_music_remove_clicked() {
    bc_m_menu menu;
    menu.popmenu_under(menu.m_deletemusic, cb_music_remove);
}

void bc_w_music::ue_music_deletesingle() {
    // A false answer ends the event before anything is saved; ue_music_deleteall and move_song
    // follow the same pattern.
    if (!song_list::delete_current(*dw_2))
        return;
    save_songs();
    dw_2->of_selectrow();
}

void bc_w_music::ue_music_deleteall() {
    if (!song_list::delete_all(*dw_2))
        return;
    save_songs();
    dw_2->of_selectrow();
}

void bc_w_music::move_song(int step) {
    if (!song_list::move_current(*dw_2, step))
        return;
    save_songs();
    dw_2->of_selectrow();
}

void bc_w_music::cb_music_edit_clicked() {
    const long r = dw_2->getrow();
    if (r <= 0)
        return;
    const long id = whole(dw_2->getitemnumber(r, QStringLiteral("musicid")));
    bc_w_view_music w;
    const QString answer = open_with_parm(&w, make_parm({QStringLiteral("E"), QString::number(id)}));
    if (answer.trimmed().isEmpty())
        return;
    trigger_event(dw_2, "ue_retrieve");
    // Goes back by row number, not by musicid: if the song has left the shown class, the one that
    // followed it is selected.
    dw_2->scrolltorow(r);
    dw_2->of_selectrow();
}

// ---- classes

void bc_w_music::cb_class_clicked() {
    bc_m_menu menu;
    menu.popmenu_under(menu.m_musicclass, cb_class);
}

void bc_w_music::ue_class_new() {
    bc_w_view_musicclass w;
    if (open_with_parm(&w, make_parm({QStringLiteral("N")})).trimmed().isEmpty())
        return;
    trigger_event(dw_1, "ue_retrieve");
    dw_1->scrolltorow(dw_1->rowcount());
    dw_1->of_selectrow();
}

void bc_w_music::ue_class_delete() {
    const long row = dw_1->getrow();
    if (row <= 0 || current_class() == 0) {
        messagebox(gs_sysname, QStringLiteral("请您选择要删除的歌曲分类！"), mb_icon::exclamation,
                   mb_buttons::ok);
        return;
    }
    // Taken before deleterow, after which current_class would answer for another row; the delete
    // of the songs needs the old class.
    const long id = current_class();
    if (messagebox(gs_sysname, QStringLiteral("删除分类会将此分类下面的歌曲一起删除,确定删除歌曲分类吗?"),
                   mb_icon::question, mb_buttons::yesno, 1) != 1)
        return;
    dw_1->deleterow(row);
    // The class and its songs go together or not at all.
    const bool ok = save_library_list(*dw_1, [id] {
        // Runs on sqlca, the connection that library_list gave dw_1, so both deletes can belong to
        // the same transaction.
        sqlca().execute(QStringLiteral("delete from bc_t_music where classid = ?"), {qint64(id)});
        return pqx_f_sqlresult();
    });
    if (!ok) {
        // The class is still stored: the lists show it again, where it was.
        trigger_event(dw_1, "ue_retrieve");
        dw_1->scrolltorow(row);
    }
    dw_1->of_selectrow();
}

void bc_w_music::ue_class_edit() {
    const long row = dw_1->getrow();
    if (row <= 0)
        return;
    const long id = whole(dw_1->getitemnumber(row, QStringLiteral("classid")));
    bc_w_view_musicclass w;
    if (open_with_parm(&w, make_parm({QStringLiteral("E"), QString::number(id)})).trimmed().isEmpty())
        return;
    // Reads just this row again instead of the whole list, so the current row stays where it is.
    dw_1->reselectrow(row);
}

// ---- volume

void bc_w_music::cb_music_volume_clicked() {
    // With no current class balance isn't called at all; otherwise the songs are saved only when
    // it answers true.
    if (dw_1->getrow() >= 1 && bc_w_volume::balance(dw_2))
        save_songs();
}
