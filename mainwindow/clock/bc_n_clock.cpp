#include "mainwindow/clock/bc_n_clock.h"

#include <QLabel>
#include <QPalette>
#include <QTimer>

#include "app/bc_w_splash.h"
#include "app/globals.h"
#include "foundation/pqx_n_timing.h"
#include "mainwindow/clock/bc_d_day_lists.h"
#include "mainwindow/shell/bc_o_dw.h"
#include "mainwindow/shell/bc_o_tab_b.h"
#include "mainwindow/shell/bc_w_main.h"
#include "mainwindow/shell/status_line.h"
#include "mainwindow/shell/tabpage_bc.h"
#include "platform/media/media_player.h"
#include "platform/runtime/layout_units.h"
#include "platform/runtime/runtime_clock.h"
#include "platform/runtime/runtime_paths.h"
#include "platform/sql/transaction.h"

namespace {

// A bell due in a minute that had no tick at all (the program was busy) still rings this long after the
// minute began; later it would mislead more than help (a class bell at 08:04 for 08:00).
constexpr qint64 catch_up_ms = 60 * 1000;

// The status line after its opening words; branded texts name the branding's contact and company. A
// contact or company that isn't set is left out with its label, not shown as an empty bracket.
QString contact_text(const QString& opening, bool branded) {
    const QString& tel = branded ? is_call : gs_tel;
    const QString& name = branded ? is_myname : gs_myname;
    const QString& company = branded ? is_company : gs_company;
    QString text = opening;
    const QString hotline =
        tel + (name.isEmpty() ? QString() : QStringLiteral("(") + name + QStringLiteral(")"));
    if (!hotline.isEmpty())
        text += QStringLiteral("·咨询热线:") + hotline;
    if (!company.isEmpty())
        text += branded ? QStringLiteral("  开发商:") + company
                        : QStringLiteral(" 开发商:") + company + QStringLiteral("软件开发有限公司");
    return text;
}

QDateTime minute_of(const QDateTime& moment) {
    return QDateTime(moment.date(), QTime(moment.time().hour(), moment.time().minute()));
}

QString hhmm(const QDateTime& moment) {
    return moment.toString(QStringLiteral("hhmm"));
}

}  // namespace

bc_n_clock::bc_n_clock(bc_w_main& w) : w_(w) {
    own_list(w_.dw_lingtask_today, bc_d_ds_lingtask(), false);
    own_list(w_.dw_bctask_today, bc_d_ds_bctask_today(), true);
    own_list(w_.dw_playtask_today, bc_d_ds_playtask_today(), true);
    connect(w_.ole_ling, &media_player::playstatechange, this, &bc_n_clock::ole_ling_playstatechange);
    connect(&watch_, &clock_change_watch::changed, this, &bc_n_clock::time_changed);
    connect(&ticker_, &second_ticker::tick, this, &bc_n_clock::bell_tick);
}

bc_n_clock::~bc_n_clock() = default;

QString bc_n_clock::bell_file(const nlong& lingtype) {
    const bool continuous = lingtype && *lingtype == 0;
    return runtime_paths::join_path(
        gs_syspath, continuous ? QStringLiteral("Music/连续铃声.MP3") : QStringLiteral("Music/间隙铃声.MP3"));
}

// The one-second window timer.

void bc_n_clock::timer() {
    if (!tick_deferred_) {
        // A bell due now rings first: the reads below may wait on another program's lock.
        if (ling_timing_ && bell_pending())
            ling_timing_->timer();
        // A bell that has just started is reported as playing before them, after one turn of the events.
        if (sounding_ && !bell_reported_) {
            tick_deferred_ = true;
            QMetaObject::invokeMethod(this, &bc_n_clock::timer, Qt::QueuedConnection);
            return;
        }
    }
    tick_deferred_ = false;
    if (bc_w_splash* splash = bc_w_splash::current())
        splash->close();
    w_.st_time->setText(w_.is_worktime);
    read_oem_branding(false);
    const bool branded = !is_appname.isEmpty();
    if (!branded)
        gs_sysname = gs_defaultsysname;
    wf_setstatus(contact_text(QStringLiteral("感谢您使用") + (branded ? is_appname : gs_sysname), branded),
                 QStringLiteral("BLUE"));
    wf_setwork();

    if (!w_.ib_work) {
        w_.wf_player_playlist();
        wf_setstatus(contact_text(QStringLiteral("非工作时段系统停止工作"), branded), QStringLiteral("RED"));
        for (bc_o_dw* list : {w_.dw_lingtask_today, w_.dw_bctask_today, w_.dw_playtask_today,
                              w_.tab_b->tabpage_bc->dw_bclist})
            list->reset();
        w_.wf_player_stop();
        if (w_.ib_broadcast)
            w_.wf_broadcast_stop();
        if (w_.ib_ling)
            wf_ling_stop();
        w_.is_refreshflag.clear();
        realign_window_timer();
        return;
    }

    const QString today = runtime_clock::today().toString(QStringLiteral("yyyyMMdd"));
    if (w_.is_refreshflag != today) {
        // A bell due now (the working period may have begun with this tick) rings before the reload,
        // which takes a while with many tasks.
        if (ling_timing_ && bell_pending())
            ling_timing_->timer();
        // Set first, so that a tick inside a database-error window of the reload does not reload again;
        // kept only when every list loaded, so that the next tick tries a failed load again.
        w_.is_refreshflag = today;
        load_failed_ = false;
        for (bc_o_dw* list : {w_.dw_lingtask_today, w_.dw_bctask_today, w_.dw_playtask_today})
            list->ue_retrieve();
        wf_ling_linglist();
        w_.wf_broadcast_bclist();
        if (load_failed_)
            w_.is_refreshflag.clear();
    }
    // After the reload: the first working second already plays from the music task of its minute.
    w_.wf_player_playlist();

    is_appname = oem_text(QStringLiteral("软件名"));
    if (!is_appname.isEmpty()) {
        gs_sysname = is_appname;
        w_.set_icon(w_.Icon() == QLatin1String("1.ico") ? QStringLiteral("2.ico") : QStringLiteral("1.ico"));
    }
    realign_window_timer();
}

void bc_n_clock::time_changed() {
    w_.is_refreshflag.clear();
    // Across a jump of the clock no minute counts as missed.
    last_bell_minute_ = QDateTime();
    if (ticker_.running())
        ticker_.start();
    realign_window_timer();
}

void bc_n_clock::realign_window_timer() {
    QTimer* t = w_.window_timer();
    if (t->isActive())
        t->start(second_ticker::delay_to_next_second(runtime_clock::now()));
}

void bc_n_clock::wf_setstatus(const QString& as_text, const QString& as_color) {
    write_status_line(w_.st_status, as_text, as_color);
}

void bc_n_clock::own_list(bc_o_dw* control, const dw_object& object, bool by_day) {
    control->set_dataobject(object);
    control->retrieve_body = [this, control, by_day] {
        // The date at the moment of loading.
        const QDate today = runtime_clock::today();
        if ((by_day ? control->retrieve({today, today.addDays(1)}) : control->retrieve()) < 0)
            load_failed_ = true;
    };
}

// The working period of the day.

void bc_n_clock::wf_setwork() {
    // One reading of the clock, so that the weekday, the hour and the minute belong together.
    const QDateTime now = runtime_clock::now();
    int li_week = now.date().dayOfWeek();
    if (now.time().hour() < 6)
        li_week = li_week == 1 ? 7 : li_week - 1;
    const QDateTime midnight(QDate(1900, 1, 1), QTime(0, 0));
    ndatetime ldt_begtime = midnight;
    ndatetime ldt_endtime = midnight;
    sqlca().select_into(QStringLiteral("select begtime, endtime from bc_t_work where workid = ?"), {li_week},
                        {ldt_begtime, ldt_endtime});
    if (!ldt_begtime || !ldt_endtime) {
        w_.is_worktime.clear();
        return;
    }
    w_.is_worktime = QStringLiteral("【工作时段：") + ldt_begtime->toString(QStringLiteral("hh:mm")) +
                     QStringLiteral(" 至 ") + ldt_endtime->toString(QStringLiteral("hh:mm")) +
                     QStringLiteral(" 现在时间：") + now.toString(QStringLiteral("hh:mm:ss")) +
                     QStringLiteral("】");
    const QString ls_now = hhmm(now);
    const QString ls_begin = hhmm(*ldt_begtime);
    const QString ls_end = hhmm(*ldt_endtime);
    if (ls_begin == ls_end)
        w_.ib_work = true;
    else if (ls_begin < ls_end)
        w_.ib_work = ls_now >= ls_begin && ls_now <= ls_end;
    else
        w_.ib_work = ls_now >= ls_begin || ls_now <= ls_end;
}

// The bell engine.

void bc_n_clock::ue_init_ling() {
    if (!w_.iuo_ling)
        w_.iuo_ling = new pqx_n_timing(&w_);
    w_.iuo_ling->of_setobject(&w_, QStringLiteral("ue_ling"));
    ling_timing_ = w_.iuo_ling;
    w_.dw_lingtask_today->ue_retrieve();
    ticker_.start();
    // The ticker's first tick comes at the next second: a start within a bell's minute rings it now.
    ling_timing_->timer();
}

void bc_n_clock::bell_tick() {
    // The window destroys the timing object when it shuts down.
    if (!ling_timing_) {
        ticker_.stop();
        return;
    }
    ling_timing_->timer();
}

void bc_n_clock::ue_ling() {
    const QDateTime now = runtime_clock::now();
    const QDateTime minute = minute_of(now);
    const long row = bells_open(minute) ? bell_row(now) : 0;
    last_bell_minute_ = minute;
    if (row == 0) {
        prepare_bell(minute);
        return;
    }
    bc_o_dw* list = w_.dw_lingtask_today;
    const nnumber ll_taskid = list->getitemnumber(row, QStringLiteral("taskid"));
    const nnumber listed_type = list->getitemnumber(row, QStringLiteral("lingtype"));
    list->rowsdiscard(row, row, dw_buffer::primary);
    if (!ll_taskid || *ll_taskid == 0)
        return;
    ringing_minute_ = minute;
    ringing_listed_type_ = listed_type ? nlong(qint32(*listed_type)) : nlong();
    wf_ling_play(qint32(*ll_taskid));
    ringing_minute_ = QDateTime();
    ringing_listed_type_.reset();
}

bool bc_n_clock::bell_pending() const {
    const QDateTime now = runtime_clock::now();
    return bells_open(minute_of(now)) && bell_row(now) > 0;
}

bool bc_n_clock::bells_open(const QDateTime& minute) const {
    return w_.ib_work && !w_.ib_ling && w_.ib_lingtask &&
           w_.is_lingtime != minute.toString(QStringLiteral("yyyyMMddhhmm"));
}

long bc_n_clock::bell_row(const QDateTime& now) const {
    const QDateTime minute = minute_of(now);
    // Minutes that passed without any tick are looked at too, while they began within the catch-up;
    // minutes whose ticks found a gate closed are not.
    QDateTime earliest = minute;
    if (last_bell_minute_.isValid() && last_bell_minute_ < minute)
        earliest = last_bell_minute_.addSecs(60);
    // The present minute first, then the missed one.
    for (QDateTime m = minute; m >= earliest && m.msecsTo(now) <= catch_up_ms; m = m.addSecs(-60))
        if (const long row = due_row(m); row > 0)
            return row;
    return 0;
}

long bc_n_clock::due_row(const QDateTime& minute) const {
    const bc_o_dw* list = w_.dw_lingtask_today;
    const QTime at = minute.time();
    const QString tasktime = QStringLiteral("tasktime");
    const QString week = QStringLiteral("week%1flag").arg(minute.date().dayOfWeek());
    // Runs twice a second over the whole list: times are compared as numbers, not as formatted text.
    for (long row = 1, rows = list->rowcount(); row <= rows; ++row) {
        const ndatetime time = list->getitemdatetime(row, tasktime);
        if (!time || !time->isValid() || time->time().hour() != at.hour() ||
            time->time().minute() != at.minute())
            continue;
        const nnumber flag = list->getitemnumber(row, week);
        if (flag && *flag == 1)
            return row;
    }
    return 0;
}

void bc_n_clock::wf_ling_play(qint32 al_taskid) {
    const bool from_tick = ringing_minute_.isValid();
    const QDateTime minute = from_tick ? ringing_minute_ : minute_of(runtime_clock::now());
    w_.is_lingtime = minute.toString(QStringLiteral("yyyyMMddhhmm"));
    const QString sql = QStringLiteral("select lingtype from bc_t_lingtask where taskid = ?");
    nlong ll_lingtype = 0;
    // The bell of a minute starts from its row in the day list, before the read of the stored type,
    // which may wait on another program's lock.
    if (from_tick)
        ll_lingtype = ringing_listed_type_;
    else
        sqlca().select_into(sql, {al_taskid}, {ll_lingtype});
    w_.ib_ling = true;
    w_.wf_broadcast_stop();
    w_.wf_player_stop();
    start_bell(bell_file(ll_lingtype));
    w_.ue_state();
    if (!from_tick)
        return;
    // A task changed since the list was loaded rings as stored; a failed read leaves the listed bell.
    QTimer::singleShot(0, this, [this, al_taskid, sql] {
        nlong stored = 0;
        if (!w_.ib_ling || !sqlca().select_into(sql, {al_taskid}, {stored}))
            return;
        if (const QString file = bell_file(stored); file != w_.ole_ling->url())
            start_bell(file);
    });
}

void bc_n_clock::start_bell(const QString& file) {
    media_player& player = *w_.ole_ling;
    // The file made ready in the minute before plays on from where it waits.
    if (file != prepared_file_ || player.url() != file)
        player.set_url(file);
    prepared_file_.clear();
    player.settings.set_volume(100);
    sounding_ = true;
    bell_reported_ = false;
    player.controls.play();
}

void bc_n_clock::wf_ling_stop() {
    w_.ib_ling = false;
    release_prepared();
    w_.ole_ling->set_url(QString());
    w_.ole_ling->controls.stop();
}

void bc_n_clock::wf_ling_linglist() {
    if (w_.ib_lingtask)
        w_.dw_lingtask_today->ue_retrieve();
    else
        w_.dw_lingtask_today->reset();
}

void bc_n_clock::ole_ling_playstatechange(int newstate) {
    if (sounding_)
        bell_reported_ = true;
    // Only the end of a bell counts; the bell player also stops when a file made ready is let go.
    if (newstate != media_player::stopped || !sounding_)
        return;
    sounding_ = false;
    w_.ib_ling = false;
    w_.wf_player_setstatus(QStringLiteral("欢迎使用") + gs_sysname, QStringLiteral("BLUE"));
}

void bc_n_clock::prepare_bell(const QDateTime& minute) {
    if (w_.ib_ling || sounding_)
        return;
    const bc_o_dw* list = w_.dw_lingtask_today;
    // A bell that its gates would keep silent is not made ready.
    const long row = w_.ib_work && w_.ib_lingtask ? due_row(minute.addSecs(60)) : 0;
    QString file;
    if (row > 0) {
        const nnumber type = list->getitemnumber(row, QStringLiteral("lingtype"));
        file = bell_file(type ? nlong(qint32(*type)) : nlong());
    }
    if (file == prepared_file_)
        return;
    release_prepared();
    if (file.isEmpty())
        return;
    // Loaded silent and paused: nothing is heard until the bell's minute.
    media_player& player = *w_.ole_ling;
    prepared_file_ = file;
    player.settings.set_volume(0);
    player.set_url(file);
    player.controls.play();
    player.controls.pause();
}

void bc_n_clock::release_prepared() {
    if (prepared_file_.isEmpty())
        return;
    prepared_file_.clear();
    w_.ole_ling->controls.stop();
    w_.ole_ling->settings.set_volume(100);
}
