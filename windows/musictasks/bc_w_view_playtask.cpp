/*
 * Edits a music task together with its songs: dw_1 holds the task row, dw_2 the list, and ue_save
 * writes both in one unit. The list is retrieved after the task, because it takes its key from the
 * task row. Adding, moving, deleting and editing songs changes dw_2 and reaches bc_t_playlist only
 * with that save. ib_edit and the change state of dw_2 tell closequery whether to ask before
 * closing.
 */
#include "windows/musictasks/bc_w_view_playtask.h"

#include <QGroupBox>
#include <QPushButton>

#include "app/globals.h"
#include "foundation/pqx_o_cb.h"
#include "foundation/pqx_o_dw.h"
#include "foundation/window_parm.h"
#include "foundation/window_registry.h"
#include "platform/runtime/layout_units.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/modal.h"
#include "platform/runtime/named_event.h"
#include "platform/runtime/runtime_clock.h"
#include "platform/sql/transaction.h"
#include "windows/broadcasting/record_window.h"
#include "windows/library/bc_m_menu.h"
#include "windows/library/bc_w_findmusic.h"
#include "windows/library/bc_w_select_music.h"
#include "windows/library/bc_w_volume.h"
#include "windows/library/library_save.h"
#include "windows/library/record_gone.h"
#include "windows/library/song_files.h"
#include "windows/library/song_list.h"
#include "windows/musictasks/bc_d_view_playlist.h"
#include "windows/musictasks/bc_d_view_playtask.h"
#include "windows/musictasks/bc_w_view_playlist.h"
#include "windows/musictasks/song_settings.h"

TOLVANE_WINDOW(bc_w_view_playtask)

using record_window::put_cursor;
using record_window::row_button;
using song_settings::song_time_of;

namespace {

const QString taskid = QStringLiteral("taskid");

// A form without a row gives an invalid QVariant, not a key of 0.
QVariant task_key(pqx_o_dw* form) {
    return form->rowcount() > 0 ? form->getitem(1, taskid) : QVariant();
}

// Whether the task row the window was opened on is still stored.
bool task_stored(const QVariant& key) {
    // A failed query counts as "not stored", so ue_save refuses when it cannot be sure of the
    // task.
    nlong n;
    return sqlca().select_into(QStringLiteral("select count(*) from bc_t_playtask where taskid = ?"), {key},
                               {n}) &&
           n.value_or(0) > 0;
}

}  // namespace

bc_w_view_playtask::bc_w_view_playtask(QWidget* parent) : pqx_w_dwview(parent) {
    setWindowTitle(QStringLiteral("歌曲任务"));
    set_size(2757, 1708);
    record_window::show_form(this, bc_d_view_playtask(), {18, 16, 2715, 590}, {40, 56, 2660, 520});
    dw_1->ib_entertab = false;

    dw_2 = new pqx_o_dw(this);
    dw_2->ib_rowcolor = true;
    dw_2->ib_fullrowselect = true;
    dw_2->set_dataobject(bc_d_view_playlist());
    dw_2->settransobject(sqlca());
    dw_2->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    dw_2->setGeometry(pbrect(50, 790, 2655, 700));

    // Seven buttons in one row, 375 apart, where the factor is the place in the row: cb_add has 0
    // and starts at 50, cb_volume has 6, starts at 2300 and ends at 2660.
    const int y = 654, w = 360, h = 110;
    cb_up = row_button(this, QStringLiteral("歌曲上移(&U)"), 50 + 4 * 375, y, w, h);
    cb_down = row_button(this, QStringLiteral("歌曲下移(&D)"), 50 + 5 * 375, y, w, h);
    cb_find = row_button(this, QStringLiteral("搜索歌曲(&F)"), 50 + 3 * 375, y, w, h);
    cb_edit = row_button(this, QStringLiteral("歌曲设置(&E)"), 50 + 2 * 375, y, w, h);
    cb_add = row_button(this, QStringLiteral("添加歌曲(&A)"), 50, y, w, h);
    cb_delete = row_button(this, QStringLiteral("删除歌曲(&R)"), 50 + 375, y, w, h);
    cb_volume = row_button(this, QStringLiteral("音量均衡(&V)"), 50 + 6 * 375, y, w, h);
    gb_2 = new QGroupBox(this);
    gb_2->setGeometry(pbrect(18, 614, 2715, 900));
    // Created after the list and the buttons, the frame has to be moved behind them.
    gb_2->lower();
    cb_save->setGeometry(pbrect(1960, 1540, 370, 110));
    cb_cancel->setGeometry(pbrect(2345, 1540, 370, 110));
    cb_save->setCursor(Qt::PointingHandCursor);
    cb_cancel->setCursor(Qt::PointingHandCursor);
    setTabOrder(dw_1, dw_2);
    setTabOrder(dw_2, cb_save);
    setTabOrder(cb_save, cb_cancel);

    connect(dw_1, &pqx_o_dw::event_ue_retrieve, this, [this] {
        // A task opened for editing may have been deleted in the meantime. A new one has no stored
        // row yet, so it is left out of this test.
        if (is_mode == QLatin1String("E"))
            disable_save_when_gone(*this);
        // Posted and not called, so the list is fetched after the current event, when the task row
        // it reads its key from is in place.
        post_event(dw_2, "ue_retrieve");
    });
    connect(dw_2, &pqx_o_dw::event_ue_retrieve, this, &bc_w_view_playtask::retrieve_songs);
    // The inner lambda keeps only the pointer to the event name. That holds for string literals,
    // which live as long as the program; a temporary string would be gone by the time of the
    // click.
    const auto on_click = [this](QPushButton* b, const char* event) {
        connect(b, &QPushButton::clicked, this, [this, event] { trigger_event(this, event); });
    };
    on_click(cb_add, "cb_add_clicked");
    on_click(cb_delete, "cb_delete_clicked");
    on_click(cb_up, "cb_up_clicked");
    on_click(cb_down, "cb_down_clicked");
    on_click(cb_edit, "cb_edit_clicked");
    on_click(cb_find, "cb_find_clicked");
    on_click(cb_volume, "cb_volume_clicked");
}

// ---- the task

void bc_w_view_playtask::ue_new() {
    pqx_w_dwview::ue_new();
    // The key is set before the task is stored, because songs added meanwhile take it from the
    // form through task_key.
    dw_1->setitem(1, taskid, record_window::next_key("bc_t_playtask", "taskid"));
    const QDate today = runtime_clock::today();
    // Opened on the 10th of a month, the form offers the 10th to the 17th.
    dw_1->setitem(1, QStringLiteral("taskbegdate"), QDateTime(today, QTime(0, 0)));
    dw_1->setitem(1, QStringLiteral("taskenddate"), QDateTime(today.addDays(7), QTime(0, 0)));
    // Times are kept as a datetime on the fixed day 1900-01-01, so begin and end compare by the
    // clock alone. The default covers the whole day from 00:00 to 23:59.
    dw_1->setitem(1, QStringLiteral("taskbegtime"), QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
    dw_1->setitem(1, QStringLiteral("taskendtime"), QDateTime(QDate(1900, 1, 1), QTime(23, 59)));
    put_cursor(dw_1, "taskname");
}

void bc_w_view_playtask::ue_view() {
    pqx_w_dwview::ue_view();
    // The cells of dw_2 are display only, so disabling these buttons is what keeps the list from
    // being changed in view mode. The casts give the initializer list a single element type.
    for (QPushButton* b : {static_cast<QPushButton*>(cb_add), static_cast<QPushButton*>(cb_delete),
                           static_cast<QPushButton*>(cb_up), static_cast<QPushButton*>(cb_down),
                           static_cast<QPushButton*>(cb_find), static_cast<QPushButton*>(cb_edit),
                           static_cast<QPushButton*>(cb_volume)})
        b->setEnabled(false);
}

void bc_w_view_playtask::retrieve_songs() {
    // Without a task row there is no key to retrieve by; the list is emptied so that no songs of
    // an earlier task remain.
    if (dw_1->getrow() < 1) {
        dw_2->reset();
        return;
    }
    dw_2->retrieve({dw_1->getitem(dw_1->getrow(), taskid)});
    dw_2->of_selectrow();
}

// Ends a failed check of ue_save: once the box is closed, the cursor stands in the column that has
// to be corrected.
void bc_w_view_playtask::refuse(const QString& text, const char* column) {
    messagebox(gs_sysname, text, mb_icon::exclamation, mb_buttons::ok);
    put_cursor(dw_1, column);
}

void bc_w_view_playtask::ue_save() {
    // Only new and edited tasks are saved; in any other mode the call does nothing.
    if (is_mode != QLatin1String("N") && is_mode != QLatin1String("E"))
        return;
    if (dw_1->rowcount() < 1 || !dw_1->of_check() || !dw_2->of_check())
        return;
    const ndatetime begtime = dw_1->getitemdatetime(1, QStringLiteral("taskbegtime"));
    const ndatetime endtime = dw_1->getitemdatetime(1, QStringLiteral("taskendtime"));
    const ndatetime begdate = dw_1->getitemdatetime(1, QStringLiteral("taskbegdate"));
    const ndatetime enddate = dw_1->getitemdatetime(1, QStringLiteral("taskenddate"));
    // The form does not require the dates, so the comparison needs both. Equal dates pass and give
    // a task of one day.
    if (begdate && enddate && *begdate > *enddate)
        return refuse(QStringLiteral("开始日期大于结束日期！"), "taskbegdate");
    // With both times on the same day, 22:00 to 02:00 is refused, so a task cannot run past
    // midnight; equal times pass.
    if (begtime && endtime && *begtime > *endtime)
        return refuse(QStringLiteral("开始时间大于结束时间！"), "taskbegtime");

    // The stored order is the order shown, whatever deletes and adds left behind.
    wf_setmusicorder();
    const bool edited = is_mode == QLatin1String("E");
    // Read before the unit starts, so the existence check asks for the same key that
    // wf_setmusicorder has just put on the songs.
    const QVariant key = task_key(dw_1);
    const bool saved = run_in_unit([&] {
        // Songs of a task deleted meanwhile would be stored for nothing.
        if (edited && !task_stored(key)) {
            messagebox(QStringLiteral("提示"), QStringLiteral("此记录已经不存在,不能保存!"),
                       mb_icon::exclamation, mb_buttons::ok);
            return false;
        }
        // The songs are written only after the task row went through. If either update fails, the
        // lambda returns false and the window stays open with the entries.
        return dw_1->of_update() && dw_2->of_update();
    });
    if (!saved)
        return;
    // The change marks are cleared only after the whole unit has succeeded. Cleared between the
    // two updates, a failure of the second would leave the task row looking saved.
    dw_1->of_resetupdate();
    dw_2->of_resetupdate();
    // With ib_edit false and the list reset, closequery finds nothing left to ask about.
    ib_edit = false;
    close_with_return(this, QStringLiteral("T"));
}

int bc_w_view_playtask::closequery() {
    if (pqx_w_master::closequery() != 0)
        return 2;
    // Text still being typed in a cell is not yet part of the row; accepting it first lets the
    // test below see that change too.
    dw_1->accepttext();
    dw_2->accepttext();
    if (!ib_edit && !dw_2->of_getchanged())
        return 0;
    const int answer = messagebox(gs_sysname, QStringLiteral("数据已经变动，要保存吗？"), mb_icon::question,
                                  mb_buttons::yesno, 1);
    // Yes gives 2, as a refusal by the base does, and No gives 0, as an unchanged window does. No
    // save is started here; that stays with ue_save.
    return answer == 1 ? 2 : 0;
}

void bc_w_view_playtask::cb_find_clicked() {
    bc_w_findmusic::open_on(this, dw_2);
}

void bc_w_view_playtask::cb_volume_clicked() {
    // No current row is taken as an empty list, which leaves no volumes to balance.
    if (dw_2->getrow() < 1) {
        messagebox(QStringLiteral("提示"), QStringLiteral("列表为空！"), mb_icon::exclamation,
                   mb_buttons::ok);
        return;
    }
    // The changed volumes stay in the list until the task is saved.
    bc_w_volume::balance(dw_2);
}

// ---- the song list

void bc_w_view_playtask::cb_add_clicked() {
    bc_m_menu menu;
    menu.popmenu_under(menu.m_addmusic, cb_add);
}

void bc_w_view_playtask::cb_delete_clicked() {
    bc_m_menu menu;
    menu.popmenu_under(menu.m_deletemusic, cb_delete);
}

// Adds one song at the end of the list, or returns false and leaves the list alone when song_fits
// refuses it. Callers count the refusals and report them together.
bool bc_w_view_playtask::append_song(const song_file& song) {
    if (!song_fits(song))
        return false;
    // insertrow(0) appends and returns the new row number, which serves as the order as well: the
    // fifth song gets musicorder 5.
    const long r = dw_2->insertrow(0);
    dw_2->setitem(r, taskid, task_key(dw_1));
    dw_2->setitem(r, QStringLiteral("musicname"), song.name);
    dw_2->setitem(r, QStringLiteral("musicorder"), qint64(r));
    dw_2->setitem(r, QStringLiteral("musicpath"), song.path);
    // A new song plays once at volume 100. playtime is not set, which means no fixed time, and
    // hotflag 0 keeps it among the rows this list retrieves, which are no favourites.
    dw_2->setitem(r, QStringLiteral("playvolume"), 100);
    dw_2->setitem(r, QStringLiteral("playtimes"), 1);
    dw_2->setitem(r, QStringLiteral("hotflag"), 0);
    return true;
}

void bc_w_view_playtask::ue_music_addfile() {
    // A song needs the key of a task row, so without one the file dialog is not even opened.
    if (dw_1->getrow() < 1)
        return;
    int skipped = 0;
    for (const song_file& f : choose_song_files(this, QStringLiteral("添加歌曲"), gs_syspath)) {
        if (!append_song(f)) {
            // Counted and not reported here, so that many refused files bring one message after
            // the loop.
            ++skipped;
            continue;
        }
        dw_2->scrolltorow(dw_2->rowcount());
        dw_2->of_selectrow();
    }
    report_skipped_songs(skipped);
}

void bc_w_view_playtask::ue_music_adddir() {
    // The count is a member because wf_getfile raises it from inside the folder scan. It has to
    // start at 0, or the refusals of an earlier folder would be reported again.
    skipped_ = 0;
    // On false the list position stays as it is and no report is shown.
    if (!scan_chosen_folder(this, *dw_2, [this](const QString& folder) { wf_getfile(folder); }))
        return;
    dw_2->scrolltorow(dw_2->rowcount());
    dw_2->of_selectrow();
    report_skipped_songs(skipped_);
}

long bc_w_view_playtask::wf_getfile(const QString& as_path) {
    return scan_song_folder(as_path, [this](const song_file& f) {
        // A refused song does not stop the scan; the rest of the folder is still added.
        if (!append_song(f))
            ++skipped_;
    });
}

void bc_w_view_playtask::ue_music_addmusic() {
    bc_w_select_music w;
    // The picker's rows carry neither the task nor an order until the renumbering.
    if (trim_blanks(open_with_parm(&w, QString(), dw_2)) == QLatin1String("T"))
        wf_setmusicorder();
}

// Gives each row the task key and its position as musicorder. It runs after picking and moving
// songs and once more before saving. With orders 1 and 3 left after a delete, row 1 stays as it is
// and row 2 changes from 3 to 2.
void bc_w_view_playtask::wf_setmusicorder() {
    const QVariant key = task_key(dw_1);
    const long n = dw_2->rowcount();
    // Only values that differ are set: an untouched list stays unchanged.
    for (long i = 1; i <= n; ++i) {
        if (dw_2->getitem(i, taskid) != key)
            dw_2->setitem(i, taskid, key);
        // A null order differs from nnumber(i) too, so rows that came without one are numbered
        // here.
        if (dw_2->getitemnumber(i, QStringLiteral("musicorder")) != nnumber(double(i)))
            dw_2->setitem(i, QStringLiteral("musicorder"), qint64(i));
    }
}

void bc_w_view_playtask::cb_up_clicked() {
    // Renumbering follows only when a row has really moved; -1 is one place up, 1 in
    // cb_down_clicked one place down.
    if (song_list::move_current(*dw_2, -1))
        wf_setmusicorder();
}

void bc_w_view_playtask::cb_down_clicked() {
    if (song_list::move_current(*dw_2, 1))
        wf_setmusicorder();
}

void bc_w_view_playtask::ue_music_deletesingle() {
    // Deleting leaves a gap in musicorder, which stays until wf_setmusicorder runs, in ue_save at
    // the latest.
    song_list::delete_current(*dw_2);
}

void bc_w_view_playtask::ue_music_deleteall() {
    song_list::delete_all(*dw_2);
}

// ---- one song's settings

void bc_w_view_playtask::cb_edit_clicked() {
    // The row number is taken once and used again after the dialog, so the answer goes back to the
    // song it was opened for.
    const long r = dw_2->getrow();
    if (r <= 0) {
        messagebox(QStringLiteral("提示"), QStringLiteral("请选择您要编辑的歌曲！"), mb_icon::exclamation,
                   mb_buttons::ok);
        return;
    }
    const ndatetime playtime = dw_2->getitemdatetime(r, QStringLiteral("playtime"));
    // A null count or volume goes out as "0". For the count that is below the 1 the window
    // demands, so the user has to enter one before OK is accepted.
    const auto whole = [&](const char* column) {
        return QString::number(qint64(dw_2->getitemnumber(r, QString::fromLatin1(column)).value_or(0)));
    };
    // The order must match what bc_w_view_playlist::on_open reads: name 1, time 2, count 3, volume
    // 4, path 5. A song without a fixed time is sent as "00:00:00".
    const QString parm = make_parm(
        {dw_2->getitemstring(r, QStringLiteral("musicname")).value_or(QString()),
         playtime ? playtime->time().toString(QStringLiteral("hh:mm:ss")) : QStringLiteral("00:00:00"),
         whole("playtimes"), whole("playvolume"),
         dw_2->getitemstring(r, QStringLiteral("musicpath")).value_or(QString())});
    bc_w_view_playlist w;
    const QString answer = trim_blanks(open_with_parm(&w, parm));
    if (answer.isEmpty())
        return;
    // The answer has no name, so its fields sit one place lower than in the parameter: the time is
    // field 1, not 2. "08:30" is stored as 1900-01-01 08:30, "00:00" as null.
    const std::optional<QTime> time = song_time_of(parm_field(answer, 1));
    dw_2->setitem(r, QStringLiteral("playtime"),
                  time ? QVariant(QDateTime(QDate(1900, 1, 1), *time)) : QVariant());
    // No range check is needed here: the window answers only after count and volume have passed
    // theirs.
    dw_2->setitem(r, QStringLiteral("playtimes"), parm_field(answer, 2).toLongLong());
    dw_2->setitem(r, QStringLiteral("playvolume"), parm_field(answer, 3).toLongLong());
    dw_2->setitem(r, QStringLiteral("musicpath"), parm_field(answer, 4));
    // Makes closequery ask before these settings are dropped.
    ib_edit = true;
}
