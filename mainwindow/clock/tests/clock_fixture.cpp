#include "mainwindow/clock/tests/clock_fixture.h"

#include <QDir>
#include <QTest>
#include <cmath>
#include <vector>

#include "app/globals.h"
#include "app/password_form.h"
#include "app/schema.h"
#include "platform/datawindow/datastore.h"
#include "platform/media/media_player.h"
#include "platform/media/wav_file.h"
#include "platform/runtime/runtime_clock.h"
#include "platform/runtime/runtime_paths.h"
#include "platform/sql/transaction.h"

namespace {

// These globals outlive a test, so they are put back both before the set-up and after the
// teardown.
void reset_globals() {
    for (QString* s : {&is_appname, &is_company, &is_address, &is_call, &is_http, &is_myname, &gs_syspath})
        s->clear();
    gs_sysname = gs_defaultsysname = QStringLiteral("Vexlo播音专家");
    gs_tel = QStringLiteral("400-100");
    gs_myname = QStringLiteral("王工");
    gs_company = QStringLiteral("维思");
}

// A quarter of a second of a tone: a bell that ends soon.
void write_tone(const QString& path, double hertz) {
    // 44100 / 4 gives 11025 samples, a quarter of a second at the rate passed to the writer below.
    std::vector<qint16> s(44100 / 4);
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = qint16(6000 * std::sin(double(i) * hertz * 2 * M_PI / 44100));
    // The data is WAV although the bell paths end in MP3.
    ASSERT_TRUE(write_wav_file(path, s.data(), qint64(s.size()), 44100));
}

}  // namespace

// 2 March 2026 is a Monday, hence the 20260302 in the remembered bell minutes; adding 7 days keeps
// the weekday.
QDateTime monday(int hour, int minute, int second, int ms) {
    return QDateTime(QDate(2026, 3, 2), QTime(hour, minute, second, ms));
}

clock_fixture::clock_fixture()
    : clock(monday(9, 0)),
      w(std::make_unique<bc_w_main>()),
      fakes(std::make_unique<recording_engines>(*w)),
      others(*fakes) {
    reset_globals();
    // Has to follow the reset, which clears this path.
    gs_syspath = env.data_folder();
    EXPECT_TRUE(env.connect());
    EXPECT_TRUE(schema::install(sqlca(), password_form::hash(QStringLiteral("x"), password_form::fastest())));
    QDir(env.data_folder()).mkpath(QStringLiteral("Music"));
    write_tone(continuous_bell(), 880);
    write_tone(intermittent_bell(), 660);
    // The engine gives the day lists their DataWindow objects as it is built, so it needs the
    // finished window and must exist before a test loads a list.
    engine = std::make_unique<bc_n_clock>(*w);
    w->install_engines(engine.get(), &others, &others);
}

// The window lets go of its engines before they are destroyed, and the engine goes before the
// window because it holds a reference to it.
clock_fixture::~clock_fixture() {
    if (w)
        w->install_engines(nullptr, nullptr, nullptr);
    engine.reset();
    fakes.reset();
    w.reset();
    reset_globals();
}

QString clock_fixture::continuous_bell() const {
    return env.data_folder() + QStringLiteral("/Music/连续铃声.MP3");
}

QString clock_fixture::intermittent_bell() const {
    return env.data_folder() + QStringLiteral("/Music/间隙铃声.MP3");
}

// A failed check leaves only this helper; the calling test runs on, marked as failed.
void clock_fixture::sql(const QString& statement, const QVariantList& params) {
    ASSERT_TRUE(sqlca().execute(statement, params)) << sqlca().sqlerrtext.toStdString();
    ASSERT_TRUE(sqlca().commit());
}

void clock_fixture::set_work(int day, const ntime& begin, const ntime& end) {
    // A time that is not given is stored as null.
    const auto at = [](const ntime& t) { return t ? bind_time(*t) : bind_value(ndatetime()); };
    sql(QStringLiteral("update bc_t_work set begtime = ?, endtime = ? where workid = ?"),
        {at(begin), at(end), day});
}

void clock_fixture::work_all_day() {
    for (int day = 1; day <= 7; ++day)
        set_work(day, QTime(0, 0), QTime(0, 0));
}

void clock_fixture::add_bell(qint32 id, const QTime& at, const QString& weekdays, const nlong& lingtype) {
    QVariantList values{id, QStringLiteral("铃%1").arg(id), bind_value(lingtype), bind_time(at)};
    // The first character is Monday: "0100000" sets only week2flag, Tuesday. The string needs
    // exactly seven characters, as four values and seven flags fill the eleven placeholders.
    for (QChar c : weekdays)
        values << (c == QLatin1Char('1') ? 1 : 0);
    sql(QStringLiteral(
            "insert into bc_t_lingtask (taskid, taskname, lingtype, tasktime, week1flag, week2flag, "
            "week3flag, week4flag, week5flag, week6flag, week7flag) "
            "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        values);
}

void clock_fixture::add_bctask(qint32 id, const QDateTime& begdate, const QDateTime& enddate, int stopflag) {
    // Each weekday is switched on and the time is fixed at 08:00, so that only the dates and the
    // stop flag decide whether the row belongs to a day.
    sql(QStringLiteral("insert into bc_t_bctask (taskid, tasktopic, taskcontent, begdate, enddate, begtime, "
                       "endtime, interval, weekflag1, weekflag2, weekflag3, weekflag4, weekflag5, weekflag6, "
                       "weekflag7, dingflag, vsid, bmid, bcflag, timeout, tasklevel, stopflag) "
                       "values (?, ?, ?, ?, ?, ?, ?, 0, 1, 1, 1, 1, 1, 1, 1, 0, 1, 0, 0, 0, 3, ?)"),
        {id, QStringLiteral("通知%1").arg(id), QStringLiteral("内容"), begdate, enddate,
         bind_time(QTime(8, 0)), bind_time(QTime(8, 0)), stopflag});
}

void clock_fixture::add_playtask(qint32 id, const QDateTime& begdate, const QDateTime& enddate,
                                 int stopflag) {
    // Likewise open on each weekday, here from 08:00 to 09:00.
    sql(QStringLiteral("insert into bc_t_playtask (taskid, taskname, taskbegdate, taskenddate, taskbegtime, "
                       "taskendtime, taskvolume, playmode, stopflag, week1flag, week2flag, week3flag, "
                       "week4flag, week5flag, week6flag, week7flag) "
                       "values (?, ?, ?, ?, ?, ?, 100, 1, ?, 1, 1, 1, 1, 1, 1, 1)"),
        {id, QStringLiteral("任务%1").arg(id), begdate, enddate, bind_time(QTime(8, 0)),
         bind_time(QTime(9, 0)), stopflag});
}

QList<qint32> clock_fixture::ids(const datastore& list) {
    QList<qint32> out;
    // Rows count from 1; a row without a task number shows up as -1 and is not skipped.
    for (long row = 1; row <= list.rowcount(); ++row)
        out << qint32(list.getitemnumber(row, QStringLiteral("taskid")).value_or(-1));
    return out;
}

void clock_fixture::tick_at(const QDateTime& moment) {
    // The clock is set first, since the engine reads the moment from it.
    clock.set(moment);
    w->timer();
}

void clock_fixture::ling_at(const QDateTime& moment) {
    clock.set(moment);
    w->ue_ling();
}

bool clock_fixture::bell_ended() {
    // Waits in real time, up to five seconds, and handles events meanwhile, which is how the
    // player's reports arrive; the set clock is not moved.
    return QTest::qWaitFor([this] { return !w->ib_ling; }, 5000);
}
