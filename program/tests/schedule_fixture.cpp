/*
 * Sets up a database, sound files and the main window with its three engines, then plays a day
 * through them on a clock that moves only when told to. The constructor and the add functions fill
 * the database, start() builds the window and engines, and run_until() steps the clock. Each step
 * first lets speech and media catch up, then delivers the timers due, and after each of these
 * notes what has changed in the timeline. Rows and sounds belong before start(), and the fixture
 * stops the program's own timers after each delivery so that no tick comes in real time.
 */
#include "program/tests/schedule_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <cmath>

#include "app/globals.h"
#include "app/password_form.h"
#include "app/schema.h"
#include "foundation/pqx_n_timing.h"
#include "mainwindow/broadcast/bc_n_broadcast.h"
#include "mainwindow/clock/bc_n_clock.h"
#include "mainwindow/player/bc_n_player.h"
#include "mainwindow/shell/bc_w_main.h"
#include "platform/media/media_player.h"
#include "platform/media/wav_file.h"
#include "platform/runtime/modal.h"
#include "platform/runtime/runtime_clock.h"
#include "platform/runtime/runtime_paths.h"
#include "platform/sql/transaction.h"

namespace {

// Longer than any test runs in real time: only the fixture ends a sound.
constexpr int file_seconds = 60;
constexpr int file_rate = 22050;

// These globals outlive a test, so they are put back both before the set-up and after the
// tear-down. Otherwise one test's system path would reach the next.
void reset_globals() {
    for (QString* s : {&is_appname, &is_company, &is_address, &is_call, &is_http, &is_myname, &gs_syspath})
        s->clear();
    gs_sysname = gs_defaultsysname = QStringLiteral("Vexlo播音专家");
}

// A player at volume 0 counts as silent whatever its state. Transitioning and buffering count as
// sounding, so a file that is still loading is already heard at the tick that started it, not at
// some later one.
bool sounding(const media_player& p, int s) {
    return p.settings.volume() > 0 &&
           (s == media_player::playing || s == media_player::transitioning || s == media_player::buffering);
}

bool sounding(const media_player& p) {
    return sounding(p, p.playstate());
}

QString hms() {
    return runtime_clock::now().toString(QStringLiteral("hh:mm:ss"));
}

}  // namespace

QDateTime monday(int hour, int minute, int second, int ms) {
    return QDateTime(QDate(2026, 3, 2), QTime(hour, minute, second, ms));
}

schedule_fixture::schedule_fixture() : clock(monday(7, 0)) {
    reset_globals();
    gs_syspath = env.data_folder();
    runtime_paths::set_data_folder(env.data_folder());
    EXPECT_TRUE(env.connect());
    EXPECT_TRUE(schema::install(sqlca(), password_form::hash(QStringLiteral("x"), password_form::fastest())));
    sql(
        QStringLiteral("insert into bc_t_vs (vsid, vsname, engineid, vsspeed, vsvolume, sysflag) "
                       "values (1, 'a', 1, 0, 100, 1)"));
    QFile voices(runtime_paths::bare_name(QStringLiteral("voices.ini")));
    EXPECT_TRUE(voices.open(QIODevice::WriteOnly));
    voices.write("[VW Hui]\nVoiceData=voices/hui/\n");
    voices.close();
    // The length 0 means that let_media_run() never ends the sound; start() puts the bells' real
    // length in its place. Both entries also count towards the song order in add_song().
    seconds_of_.insert(write_sound(QStringLiteral("Music/连续铃声.MP3")), 0);
    seconds_of_.insert(write_sound(QStringLiteral("Music/间隙铃声.MP3")), 0);
    write_sound(QStringLiteral("Music/舒缓背景音乐.MP3"));
    // With no person at the keyboard a modal window would hold the test up for good, so each one
    // is noted by its class name and closed at once. A test may put a hook of its own in place of
    // this one.
    set_modal_hook([this](QWidget* window) {
        opened_windows << QString::fromLatin1(window->metaObject()->className());
        close_with_return(window, QString());
    });
}

// The window lets go of the engines before they are destroyed, and the engines go before the
// window, because each was built on a reference to it. The hook is removed because it holds a
// pointer to this fixture. When start() never ran there is no window to detach from.
schedule_fixture::~schedule_fixture() {
    if (w)
        w->install_engines(nullptr, nullptr, nullptr);
    player_engine.reset();
    broadcast_engine.reset();
    clock_engine.reset();
    w.reset();
    set_modal_hook({});
    reset_globals();
}

QString schedule_fixture::write_sound(const QString& name) {
    const QString path = runtime_paths::join_path(env.data_folder(), name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    // 60 seconds at 22050 samples a second make 1,323,000 samples of a 440 Hz tone. The data is
    // WAV whatever the name's extension, so the bells' .MP3 files hold WAV too.
    std::vector<qint16> s(size_t(file_seconds) * file_rate);
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = qint16(3000 * std::sin(double(i) * 440 * 2 * M_PI / file_rate));
    EXPECT_TRUE(write_wav_file(path, s.data(), qint64(s.size()), file_rate));
    return path;
}

// A failed ASSERT leaves only this function: the test is marked as failed, but the caller goes on
// to its next statement. Each statement is committed at once, so that no transaction stays open
// behind the engines.
void schedule_fixture::sql(const QString& statement, const QVariantList& params) {
    ASSERT_TRUE(sqlca().execute(statement, params)) << sqlca().sqlerrtext.toStdString();
    ASSERT_TRUE(sqlca().commit());
}

void schedule_fixture::set_work(const QTime& begin, const QTime& end) {
    sql(QStringLiteral("update bc_t_work set begtime = ?, endtime = ?"), {bind_time(begin), bind_time(end)});
}

void schedule_fixture::add_bell(qint32 id, const QTime& at, qint32 lingtype) {
    sql(QStringLiteral("insert into bc_t_lingtask (taskid, taskname, lingtype, tasktime, week1flag, "
                       "week2flag, week3flag, week4flag, week5flag, week6flag, week7flag) "
                       "values (?, ?, ?, ?, 1, 1, 1, 1, 1, 1, 1)"),
        {id, QStringLiteral("铃%1").arg(id), lingtype, bind_time(at)});
}

// The dates span all of 2026 and every weekday is set, so only the times decide when the line is
// due. Without a valid end, a begin of 10:00 is stored as both begin and end.
void schedule_fixture::add_broadcast(const broadcast& b) {
    sql(QStringLiteral("insert into bc_t_bctask (taskid, tasktopic, taskcontent, begdate, enddate, begtime, "
                       "endtime, interval, weekflag1, weekflag2, weekflag3, weekflag4, weekflag5, weekflag6, "
                       "weekflag7, dingflag, vsid, bmid, bcflag, timeout, tasklevel, stopflag) "
                       "values (?, ?, ?, ?, ?, ?, ?, ?, 1, 1, 1, 1, 1, 1, 1, ?, 1, ?, 0, ?, 1, 0)"),
        {b.id, QStringLiteral("主题%1").arg(b.id), b.content, bind_date(QDate(2026, 1, 1)),
         bind_date(QDate(2026, 12, 31)), bind_time(b.begin), bind_time(b.end.isValid() ? b.end : b.begin),
         b.interval, b.ding, b.bmid, b.timeout});
}

void schedule_fixture::add_music_task(qint32 id, const QTime& begin, const QTime& end) {
    sql(QStringLiteral("insert into bc_t_playtask (taskid, taskname, taskbegdate, taskenddate, taskbegtime, "
                       "taskendtime, taskvolume, playmode, stopflag, week1flag, week2flag, week3flag, "
                       "week4flag, week5flag, week6flag, week7flag) "
                       "values (?, ?, ?, ?, ?, ?, 100, 1, 0, 1, 1, 1, 1, 1, 1, 1)"),
        {id, QStringLiteral("任务%1").arg(id), bind_date(QDate(2026, 1, 1)), bind_date(QDate(2026, 12, 31)),
         bind_time(begin), bind_time(end)});
}

void schedule_fixture::add_song(qint32 task, const QString& name, int seconds,
                                std::optional<QTime> playtime) {
    const QString path = write_sound(QStringLiteral("Music/") + name + QStringLiteral(".wav"));
    seconds_of_.insert(path, seconds);
    // The song's place in the list is the number of sounds known so far. The two bells come first,
    // so the first song gets 3 and the next 4: songs keep the order in which they were added.
    // Adding the same name twice would not raise the number.
    sql(QStringLiteral("insert into bc_t_playlist (taskid, musicname, musicorder, musicpath, playtime, "
                       "playtimes, playvolume, hotflag) values (?, ?, ?, ?, ?, 1, 100, 0)"),
        {task, name, qint32(seconds_of_.size()), path,
         playtime ? bind_time(*playtime) : bind_value(ndatetime())});
}

void schedule_fixture::start(const QDateTime& moment) {
    clock.set(moment);
    // The length is read here and not in the constructor, so that a test can change bell_seconds
    // in its body before it calls start().
    seconds_of_.insert(runtime_paths::join_path(env.data_folder(), QStringLiteral("Music/连续铃声.MP3")),
                       bell_seconds);
    seconds_of_.insert(runtime_paths::join_path(env.data_folder(), QStringLiteral("Music/间隙铃声.MP3")),
                       bell_seconds);
    w = std::make_unique<bc_w_main>();
    clock_engine = std::make_unique<bc_n_clock>(*w);
    broadcast_engine = std::make_unique<bc_n_broadcast>(*w, speech);
    player_engine = std::make_unique<bc_n_player>(*w);
    w->install_engines(clock_engine.get(), broadcast_engine.get(), player_engine.get());
    channels_.clear();
    for (const auto& [name, player] : {std::pair{"bell", w->ole_ling}, std::pair{"song", w->ole_player}}) {
        channel c;
        c.name = QString::fromLatin1(name);
        c.player = player;
        channels_.push_back(c);
        // A sound that starts and stops within one delivery is heard too.
        const size_t index = channels_.size() - 1;
        // The handler keeps an index and not a reference, because adding the second channel may
        // move the first one in memory. The window is the connection's context, so the handler
        // goes when the window does.
        QObject::connect(player, &media_player::playstatechange, w.get(), [this, index](int state) {
            channel& ch = channels_[index];
            note(ch.name, ch.heard, heard_on(*ch.player, state));
        });
    }

    // The start-up's part that concerns the engines, in its order.
    w->ib_lingtask = true;
    w->is_refreshflag.clear();
    w->window_timer()->start(1000);
    w->ue_init_player();
    w->ue_init_broadcast();
    w->ue_init_ling();
    hold_timers();
    QCoreApplication::processEvents();
    note();
}

// Called after each delivery as well as at the start, so that a timer which a handler starts again
// is stopped before it can fire by itself.
void schedule_fixture::hold_timers() {
    // Only the fixture delivers ticks.
    w->window_timer()->stop();
    clock_engine->bell_ticker().stop();
    for (pqx_n_timing* t : {w->iuo_broadcast, w->iuo_player})
        if (t)
            t->Stop();
}

void schedule_fixture::deliver(source s) {
    switch (s) {
        case window_timer:
            w->timer();
            break;
        case bell_tick:
            emit clock_engine->bell_ticker().tick();
            break;
        case broadcast_poll:
            if (w->iuo_broadcast)
                w->iuo_broadcast->timer();
            break;
        case player_poll:
            if (w->iuo_player)
                w->iuo_player->timer();
            break;
    }
    // The timers are stopped before the event queue runs, and the note comes last, so that it also
    // sees what queued events such as speech reports have brought about.
    hold_timers();
    QCoreApplication::processEvents();
    note();
}

// The clock goes from one second boundary to the next and stops at the last one not later than
// `moment`; it does not move on to `moment` itself. A target of 10:01:00.500 therefore leaves it
// just after 10:01:00.
void schedule_fixture::run_until(const QDateTime& moment) {
    for (;;) {
        const QDateTime now = runtime_clock::now();
        const qint64 step = runtime_clock::delay_past_boundary(now, 1000);
        const QDateTime next = now.addMSecs(step);
        if (next > moment)
            break;
        // The media catch up before any timer is delivered, so a tick finds a sound that ends in
        // this second already ended.
        runtime_clock::advance_ms(step);
        let_media_run();
        const bool even = next.time().second() % 2 == 0;
        // At 10:00:10 all four sources come, in `order`; at 10:00:11 only the window timer and the
        // bell tick do.
        for (source s : order)
            if (even || s == window_timer || s == bell_tick)
                deliver(s);
    }
}

// Neither timers nor media run here. Speech and sounds that should have ended meanwhile end at the
// next step of run_until(), and the timeline gives them that later time.
void schedule_fixture::stall_until(const QDateTime& moment) {
    runtime_clock::advance_ms(runtime_clock::now().msecsTo(moment));
}

void schedule_fixture::let_media_run() {
    speech.run();
    QCoreApplication::processEvents();
    const qint64 now = runtime_clock::monotonic_ms();
    for (channel& c : channels_) {
        // A paused sound keeps its file and the time it has played but gains none, so it goes on
        // from where it was. Silence or another file sets the count back to 0.
        const bool playing = sounding(*c.player) || c.player->playstate() == media_player::paused;
        if (!playing || c.player->url() != c.url) {
            c.url = playing ? c.player->url() : QString();
            c.played_ms = 0;
        } else if (sounding(*c.player)) {
            c.played_ms += now - c.seen_at;
        }
        c.seen_at = now;
        const int seconds = seconds_of_.value(c.url, 0);
        if (seconds > 0 && c.played_ms >= qint64(seconds) * 1000)
            finish(c);
    }
    note();
}

// Waits in real time, up to 5 seconds for each state. The jump to 59.95 of the file's 60 seconds
// leaves the player to reach the end by itself. Clearing the file afterwards makes the same file
// count from 0 when it is played again.
void schedule_fixture::finish(channel& c) {
    media_player& p = *c.player;
    // The sound plays out its last moments for real, so that the player reports its end as it would.
    EXPECT_TRUE(QTest::qWaitFor([&] { return p.playstate() == media_player::playing; }, 5000));
    p.controls.set_currentposition(file_seconds - 0.05);
    EXPECT_TRUE(QTest::qWaitFor([&] { return p.playstate() == media_player::stopped; }, 5000));
    QCoreApplication::processEvents();
    c.url.clear();
    c.played_ms = 0;
}

QString schedule_fixture::heard_on(const media_player& p, int state) {
    return sounding(p, state) ? QFileInfo(p.url()).completeBaseName() : QString();
}

void schedule_fixture::note() {
    for (channel& c : channels_)
        note(c.name, c.heard, heard_on(*c.player, c.player->playstate()));
    note(QStringLiteral("speech"), speech_heard_, speech.sounding());
}

// Only a change is written, so the state signal and the note after a delivery can both report the
// same sound and leave one entry. A sound that follows another with no silence noted between them
// gives one entry with the new name and no "-".
void schedule_fixture::note(const QString& channel, QString& heard, const QString& now_heard) {
    if (heard == now_heard)
        return;
    heard = now_heard;
    timeline << hms() + QLatin1Char(' ') + channel + QLatin1Char(' ') +
                    (now_heard.isEmpty() ? QStringLiteral("-") : now_heard);
}

QStringList schedule_fixture::heard(const QString& channel) const {
    QStringList out;
    // The channel is the second word of an entry: "08:10:00 song 早操" belongs to "song".
    for (const QString& entry : timeline)
        if (entry.section(QLatin1Char(' '), 1, 1) == channel)
            out << entry;
    return out;
}
