/*
 * Edits one task as row 1 of dw_1 and can speak the stored task at once. The two imports replace
 * the task's text in the form and set ib_edit, leaving the database alone until ue_save has
 * checked and adjusted the row and handed over to the base class. View mode turns the imports off
 * and offers the broadcast, which reads the task again by its key, marks it as broadcast and
 * closes the window. The edit button passes the key to a fresh window of this class, with a
 * callback that refreshes the main window's task page.
 */
#include "windows/broadcasting/bc_w_view_bctask.h"

#include <QGroupBox>

#include "app/globals.h"
#include "foundation/pqx_f_sqlresult.h"
#include "foundation/pqx_o_dw.h"
#include "foundation/window_registry.h"
#include "mainwindow/shell/bc_w_main.h"
#include "mainwindow/shell/main_window.h"
#include "platform/runtime/layout_units.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/modal.h"
#include "platform/runtime/named_event.h"
#include "platform/runtime/runtime_clock.h"
#include "platform/sql/transaction.h"
#include "windows/broadcasting/bc_d_view_bctask.h"
#include "windows/broadcasting/bc_f_loadtxt.h"
#include "windows/broadcasting/bc_w_select_draft.h"
#include "windows/broadcasting/bc_w_translate.h"
#include "windows/broadcasting/record_window.h"
#include "windows/broadcasting/stored_text.h"
#include "windows/broadcasting/view_buttons.h"

TOLVANE_WINDOW(bc_w_view_bctask)

using record_window::put_cursor;
using record_window::row_button;

namespace {

// The present minute as a time of day on 1900-01-01, the form's way of holding a time.
QDateTime this_minute() {
    // Seconds are dropped, so 14:35:42 becomes 14:35:00. ue_save compares whole times, and two
    // values taken within one minute have to come out equal.
    const QTime now = runtime_clock::time_now();
    return QDateTime(QDate(1900, 1, 1), QTime(now.hour(), now.minute()));
}

// Marks the task as broadcast; a mark that can't be stored is reported.
void store_mark(const QVariant& task) {
    // Without a usable unit nothing is written: the broadcast goes on, but the task stays
    // unmarked.
    sql_unit unit;
    if (!unit.ok()) {
        messagebox(gs_sysname, QStringLiteral("另一个保存操作正在进行，播音标记未能保存！"),
                   mb_icon::exclamation, mb_buttons::ok);
        return;
    }
    if (!sqlca().execute(QStringLiteral("update bc_t_bctask set bcflag = 1 where taskid = ?"), {task})) {
        // Reported before the rollback, while the failed update is still the last statement run.
        pqx_f_sqlresult();
        unit.rollback();
    } else if (!unit.commit()) {
        pqx_f_sqlresult();
    }
}

}  // namespace

bc_w_view_bctask::bc_w_view_bctask(QWidget* parent) : pqx_w_dwview(parent) {
    setWindowTitle(QStringLiteral("播音任务"));
    set_size(3560, 1930);
    record_window::show_form(this, bc_d_view_bctask(), {18, 16, 3510, 1712}, {50, 60, 3450, 1650});
    dw_1->ib_entertab = false;

    const int y = 1748, h = 120;
    cb_import = row_button(this, QStringLiteral("文稿导入(&I)"), 23, y, 384, h);
    cb_loadtxt = row_button(this, QStringLiteral("文本导入(&T)"), 407, y, 384, h);
    cb_translate = row_button(this, QStringLiteral("Vexlo翻译(&L)"), 791, y, 384, h);
    cb_nowbc = row_button(this, QStringLiteral("立即播送(&B)"), 1175, y, 384, h);
    // Only ue_view enables it, since it speaks the stored task and a new one has no stored row
    // yet.
    cb_nowbc->setEnabled(false);
    cb_save->setGeometry(pbrect(2780, y, 370, h));
    cb_cancel->setGeometry(pbrect(3154, y, 370, h));
    cb_edittask = record_window::edit_button(this, QStringLiteral("编辑内容"));
    cb_edittask->setFont(pb_font(QStringLiteral("Tahoma")));

    setTabOrder(dw_1, cb_save);
    setTabOrder(cb_save, cb_cancel);
    setTabOrder(cb_cancel, cb_edittask);

    connect(cb_import, &QPushButton::clicked, this, [this] { trigger_event(this, "cb_import_clicked"); });
    connect(cb_loadtxt, &QPushButton::clicked, this, [this] { trigger_event(this, "cb_loadtxt_clicked"); });
    connect(cb_translate, &QPushButton::clicked, this,
            [this] { trigger_event(this, "cb_translate_clicked"); });
    connect(cb_nowbc, &QPushButton::clicked, this, [this] { trigger_event(this, "cb_nowbc_clicked"); });
    connect(cb_edittask, &QPushButton::clicked, this, [this] { trigger_event(this, "cb_edittask_clicked"); });
}

void bc_w_view_bctask::ue_new() {
    pqx_w_dwview::ue_new();
    dw_1->setitem(1, QStringLiteral("taskid"), record_window::next_key("bc_t_bctask", "taskid"));
    const QDate today = runtime_clock::today();
    // The default is a run of seven days ahead at the present minute: opened on 3 March at 14:35,
    // the task runs from 3 to 10 March with 14:35 as both begin and end. If the times are left
    // equal, ue_save sets the interval to 0.
    dw_1->setitem(1, QStringLiteral("begdate"), QDateTime(today, QTime(0, 0)));
    dw_1->setitem(1, QStringLiteral("begtime"), this_minute());
    dw_1->setitem(1, QStringLiteral("enddate"), QDateTime(today.addDays(7), QTime(0, 0)));
    dw_1->setitem(1, QStringLiteral("endtime"), this_minute());
    put_cursor(dw_1, "tasktopic");
}

void bc_w_view_bctask::ue_view() {
    pqx_w_dwview::ue_view();
    cb_import->setEnabled(false);
    cb_loadtxt->setEnabled(false);
    cb_translate->setEnabled(false);
    // Broadcasting and editing hang on separate rights, so a user may have one button enabled
    // without the other.
    cb_nowbc->setEnabled(gb_right5);
    cb_edittask->show();
    cb_edittask->setEnabled(gb_right6);
}

// Returns void so that ue_save can report, place the cursor and leave in a single return
// statement.
void bc_w_view_bctask::refuse(const QString& text, const char* column) {
    messagebox(gs_sysname, text, mb_icon::exclamation, mb_buttons::ok);
    put_cursor(dw_1, column);
}

void bc_w_view_bctask::ue_save() {
    // A refused value has had its message; the checks would only judge what the field held before.
    if (dw_1->accepttext() != 1 || dw_1->rowcount() < 1)
        return;
    const ndatetime begdate = dw_1->getitemdatetime(1, QStringLiteral("begdate"));
    const ndatetime enddate = dw_1->getitemdatetime(1, QStringLiteral("enddate"));
    const ndatetime begtime = dw_1->getitemdatetime(1, QStringLiteral("begtime"));
    const ndatetime endtime = dw_1->getitemdatetime(1, QStringLiteral("endtime"));
    // Dates and times are compared separately, because the times bound a window within the day. A
    // task from 1 May 20:00 to 5 May 08:00 passes the date check but is refused for its times. A
    // missing value skips the check it belongs to.
    if (begdate && enddate && begdate->date() > enddate->date())
        return refuse(QStringLiteral("任务开始日期大于结束日期,请修改!"), "begdate");
    const bool times = begtime && endtime;
    if (times && begtime->time() > endtime->time())
        return refuse(QStringLiteral("任务开始时间大于结束时间,请修改!"), "begtime");
    const nnumber interval = dw_1->getitemnumber(1, QStringLiteral("interval"));
    const nnumber timeout = dw_1->getitemnumber(1, QStringLiteral("timeout"));
    // Zero and an empty field both pass; only a negative number is refused. The same goes for the
    // time-out below.
    if (interval && *interval < 0)
        return refuse(QStringLiteral("执行间隔必须>=0"), "interval");
    if (timeout && *timeout < 0)
        return refuse(QStringLiteral("超时时长必须>=0"), "timeout");

    // A task whose window is one minute is spoken once; one spoken once has a one-minute window.
    nnumber spacing = interval;
    // With 08:00 to 08:00 and an interval of 10, the interval becomes 0. The local copy is changed
    // along with the row, because the checks below work on it.
    if (times && begtime->time() == endtime->time()) {
        dw_1->setitem(1, QStringLiteral("interval"), 0);
        spacing = 0;
    }
    // The opposite case: with 08:00 to 09:00 and an interval of 0, the end time becomes 08:00.
    if (times && spacing && *spacing == 0 && begtime->time() != endtime->time())
        dw_1->setitem(1, QStringLiteral("endtime"), *begtime);
    // Read again because the step above may have moved the end time. After either adjustment both
    // times are equal, so the check below concerns repeating tasks only. An interval of 10 with a
    // time-out of 9 leaves 1 and passes; a time-out of 10 leaves 0 and is refused.
    const ndatetime end_now = dw_1->getitemdatetime(1, QStringLiteral("endtime"));
    if (times && end_now && begtime->time() != end_now->time() && spacing && timeout &&
        *spacing - *timeout < 1)
        return refuse(QStringLiteral("执行间隔时间至少比超时时长大1分钟！"), "timeout");
    pqx_w_dwview::ue_save();
}

void bc_w_view_bctask::cb_import_clicked() {
    bc_w_select_draft picker;
    const QString answer = trim_blanks(open_with_parm(&picker));
    // An empty answer means that the picker was cancelled or closed, and the task's text stays as
    // it is.
    if (answer.isEmpty() || dw_1->rowcount() < 1)
        return;
    QString content;
    transaction& t = sqlca();
    t.select_into(QStringLiteral("select draftcontent from bc_t_draft where draftid = ?"), {answer.toInt()},
                  {content});
    // Code 100 means that no row was found: the draft was deleted after the picker listed it. It
    // is tested before the general error check so that the operator gets this specific message.
    if (t.sqlcode && *t.sqlcode == 100) {
        messagebox(gs_sysname, QStringLiteral("该文稿已被删除，无法导入！"), mb_icon::exclamation,
                   mb_buttons::ok);
        return;
    }
    if (!pqx_f_sqlresult())
        return;
    // A draft may hold more than the task's text field takes.
    if (text_length(content) > bctask_content_limit) {
        messagebox(gs_sysname, QStringLiteral("文稿超过%1个字符，不能导入！").arg(bctask_content_limit),
                   mb_icon::exclamation, mb_buttons::ok);
        return;
    }
    dw_1->setitem(1, QStringLiteral("taskcontent"), content);
    // The text comes in through setitem and not by typing, so the edit flag is set here.
    ib_edit = true;
}

void bc_w_view_bctask::cb_loadtxt_clicked() {
    QString text;
    // The row is tested first, so no file is asked for when there is nowhere to put its text. A
    // load that doesn't succeed leaves the task unchanged.
    if (dw_1->rowcount() < 1 ||
        !bc_f_loadtxt(this, QStringLiteral("请选择文本文件"), gs_sysname, bctask_content_limit, text))
        return;
    dw_1->setitem(1, QStringLiteral("taskcontent"), text);
    ib_edit = true;
}

void bc_w_view_bctask::cb_nowbc_clicked() {
    const long row = dw_1->getrow();
    if (row < 1)
        return;
    const QVariant task = dw_1->getitem(row, QStringLiteral("taskid"));
    // Asked before the task is read; the text is the message for a broadcast already running. A
    // null answer ends the click with the window still open.
    bc_w_main* main = stored_text::speaker(QStringLiteral("系统正在播音，不可操作！"));
    if (!main)
        return;
    QString content;
    qint32 vsid = 0, bmid = 0, ding = 0;
    transaction& t = sqlca();
    // Text, voice, music and bell come from the database by key, so what is spoken is the task as
    // stored, not the form's copy.
    t.select_into(
        QStringLiteral("select taskcontent, vsid, bmid, dingflag from bc_t_bctask where taskid = ?"), {task},
        {content, vsid, bmid, ding});
    if (!stored_text::found(QStringLiteral("播音任务")))
        return;
    main->wf_broadcast_play(content, vsid, bmid, ding == 1, true);
    // The task counts as broadcast only once its text is really being spoken.
    if (main->ib_broadcast)
        store_mark(task);
    // Brings the main window's tab 1 to the front before this window goes away.
    main->tab_b->SelectTab(1);
    close();
}

void bc_w_view_bctask::cb_translate_clicked() {
    bc_w_translate::open(this);
}

void bc_w_view_bctask::cb_edittask_clicked() {
    // The callback captures nothing from this window and looks up the main window when it runs, so
    // it doesn't depend on this window still being open. It retrieves the task list first and then
    // the text shown with it.
    view_buttons::edit_viewed(this, gb_right6, new bc_w_view_bctask, record_window::key_of(dw_1, "taskid"),
                              [] {
                                  bc_w_main* main = main_window();
                                  if (!main)
                                      return;
                                  tabpage_bctask* page = main->tab_b->tabpage_bctask;
                                  trigger_event(page->dw_bctask, "ue_retrieve");
                                  trigger_event(page->dw_bctask_bccontent, "ue_retrieve");
                                  main->is_refreshflag.clear();
                              });
}
