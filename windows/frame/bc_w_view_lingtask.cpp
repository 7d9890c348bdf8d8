/*
 * Runs the record window of one bell task. A new record is given a key and a time before the user
 * sees it; an existing one is retrieved by the taskid in the window parameter. Saving goes through
 * fixed steps: accept the typed text, check the record and the session, cut the time to the
 * minute, look for another task at that minute, and only then call the base class to save.
 */
#include "windows/frame/bc_w_view_lingtask.h"

#include <QGroupBox>
#include <QPushButton>

#include "app/globals.h"
#include "foundation/pqx_f_sqlresult.h"
#include "foundation/pqx_o_dw.h"
#include "foundation/window_registry.h"
#include "platform/runtime/layout_units.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/runtime_clock.h"
#include "platform/sql/transaction.h"
#include "windows/frame/bc_d_view_lingtask.h"

TOLVANE_WINDOW(bc_w_view_lingtask)

namespace {

const QString tasktime = QStringLiteral("tasktime");
const QString taskid = QStringLiteral("taskid");

}  // namespace

bc_w_view_lingtask::bc_w_view_lingtask(QWidget* parent) : pqx_w_dwview(parent), session_(gb_right9) {
    setWindowTitle(QStringLiteral("打铃任务"));
    set_size(2245, 652);
    dw_1->set_dataobject(bc_d_view_lingtask());
    dw_1->ib_entertab = false;
    dw_1->setGeometry(pbrect(41, 28, 2130, 336));
    gb_1->setGeometry(pbrect(18, 8, 2176, 384));
    cb_save->setGeometry(pbrect(1449, 420, 370, 120));
    cb_cancel->setGeometry(pbrect(1824, 420, 370, 120));
    connect(dw_1, &pqx_o_dw::event_ue_retrieve, this,
            [this] { dw_1->retrieve({wf_getparm(2).toLongLong()}); });
}

// The base class goes first, since the lines after it write into row 1.
void bc_w_view_lingtask::ue_new() {
    pqx_w_dwview::ue_new();
    nlong largest;
    sqlca().select_into(QStringLiteral("SELECT max(taskid) FROM bc_t_lingtask"), {}, {largest});
    // On an empty table max gives null, which counts as 0, so the first task gets 1; with 12 as
    // the largest key the next is 13.
    dw_1->setitem(1, taskid, qint64(largest.value_or(0)) + 1);
    const QTime now = runtime_clock::time_now();
    dw_1->setitem(1, tasktime, QDateTime(QDate(1900, 1, 1), QTime(now.hour(), now.minute())));
    dw_1->setFocus();
}

// A typed or stored 07:30:45 on whatever date becomes 1900-01-01 07:30:00, so saved times differ
// only in hour and minute.
void bc_w_view_lingtask::normalise_time() {
    const auto t = dw_1->getitemdatetime(1, tasktime);
    if (t)
        dw_1->setitem(1, tasktime, QDateTime(QDate(1900, 1, 1), QTime(t->time().hour(), t->time().minute())));
}

// Reads the times of all tasks and compares hour and minute. The weekday flags play no part: a
// task at 07:30 on Mondays also takes 07:30 for one that rings on Saturdays. A form without a time
// occupies no minute and counts as free.
bc_w_view_lingtask::minute_use bc_w_view_lingtask::time_taken() {
    const auto t = dw_1->getitemdatetime(1, tasktime);
    if (!t)
        return minute_use::free;
    // The task's own stored row is skipped by this key; otherwise an edit that leaves the time
    // alone would collide with itself.
    const qint32 self = qint32(dw_1->getitemnumber(1, taskid).value_or(0));
    // Compared as times of day in code: stored rows may carry any date part and the engines spell time
    // arithmetic differently.
    sql_cursor others(sqlca());
    if (!others.open(
            QStringLiteral("SELECT taskid, tasktime FROM bc_t_lingtask WHERE tasktime IS NOT NULL"))) {
        pqx_f_sqlresult();
        sqlca().rollback();
        return minute_use::unknown;
    }
    const QTime minute(t->time().hour(), t->time().minute());
    qint32 id = 0;
    QDateTime at;
    int rc;
    // 0 means a row was fetched; a negative code is an error and anything else ends the rows, so
    // the error test has to follow the loop.
    while ((rc = others.fetch({id, at})) == 0) {
        if (id != self && QTime(at.time().hour(), at.time().minute()) == minute)
            return minute_use::taken;
    }
    if (rc < 0) {
        pqx_f_sqlresult();
        sqlca().rollback();
        return minute_use::unknown;
    }
    return minute_use::free;
}

void bc_w_view_lingtask::ue_save() {
    // Brings text still being typed into the row first; without it the checks below would see the
    // old value.
    dw_1->accepttext();
    if (!record_present(*this) || !session_.allows_save())
        return;
    normalise_time();
    // Only free leads on to the save. After unknown the database error has already been reported,
    // so no second message appears.
    switch (time_taken()) {
        case minute_use::unknown:
            return;
        case minute_use::taken:
            messagebox(gs_sysname, QStringLiteral("此时间已经有打铃任务！"), mb_icon::exclamation);
            // Puts the cursor on the time, the field that has to change before another attempt.
            dw_1->setcolumn(tasktime);
            dw_1->setFocus();
            return;
        case minute_use::free:
            break;
    }
    pqx_w_dwview::ue_save();
}
