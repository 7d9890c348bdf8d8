// Where a listener hears the schedules. The clock, broadcast and player engines run together on one main
// window on their own timers in real time; the runtime clock is moved ahead so that each minute comes
// within seconds. Figures, each the median of the rounds against its target (the slowest beside it):
//  - minute -> bell sounding, while 1,000 broadcast tasks repeating every 30 minutes (19,542 lines) are
//    reloaded in that same second (under 50 ms);
//  - minute -> first word of a due line with background-music choice 0 (under 100 ms);
//  - minute -> the song of a music task playing (under 100 ms);
// with the null audio output; then with the program's real output into a private PulseAudio server with
// a null sink, started and ended here, whose monitor is recorded:
//  - minute -> bell heard, its first sample above -40 dBFS (under 20 ms);
//  - minute -> first word heard (under 100 ms).
// Without the pulseaudio program the second part is skipped.
#include <pulse/error.h>
#include <pulse/simple.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "app/globals.h"
#include "app/password_form.h"
#include "app/schema.h"
#include "mainwindow/broadcast/bc_n_broadcast.h"
#include "mainwindow/clock/bc_n_clock.h"
#include "mainwindow/player/bc_n_player.h"
#include "mainwindow/shell/bc_w_main.h"
#include "platform/media/media_player.h"
#include "platform/media/wav_file.h"
#include "platform/runtime/runtime_clock.h"
#include "platform/runtime/runtime_paths.h"
#include "platform/speech/voice_registry.h"
#include "platform/sql/transaction.h"
#include "platform/testkit/bench_report.h"
#include "platform/testkit/test_env.h"

namespace {

constexpr int rounds = 5;
constexpr int monitor_rate = 48000;
// -40 dBFS of a 16-bit sample.
constexpr int heard_level = 328;

// Milliseconds of the runtime clock past `minute`.
double ms_past(const QDateTime& minute) {
    return double(minute.msecsTo(runtime_clock::now()));
}

void run_events_until(const QDateTime& moment) {
    while (runtime_clock::now() < moment) {
        QEventLoop loop;
        QTimer::singleShot(std::max<qint64>(1, std::min<qint64>(50, runtime_clock::now().msecsTo(moment))),
                           &loop, &QEventLoop::quit);
        loop.exec();
    }
}

// Sets the runtime clock to show about `moment` now, keeping the system clock's milliseconds so that the
// timers, which follow the boundaries of the seconds, need not catch up. Answers the offset.
qint64 show_clock_at(const QDateTime& moment) {
    runtime_clock::set_offset_ms(0);
    const qint64 offset = QDateTime::currentDateTime().msecsTo(moment) / 1000 * 1000;
    runtime_clock::set_offset_ms(offset);
    return offset;
}

QDateTime today_at(int minute) {
    return QDateTime(QDate(2024, 3, 6), QTime(minute / 60, minute % 60));
}

struct figures {
    const char* what;
    double target;
    series ms;
};

bool print(const figures& f) {
    if (f.ms.empty()) {
        std::printf("%s: nothing measured\n", f.what);
        std::fflush(stdout);
        return false;
    }
    return report_median(f.what, f.ms, f.target, "ms");
}

// Notes when the first word of a text sounds.
class timed_broadcast : public bc_n_broadcast {
  public:
    using bc_n_broadcast::bc_n_broadcast;
    qint32 ue_tts_event_boundary(quint32 wparam, qint32 lparam) override {
        if (minute.isValid() && first_word < 0)
            first_word = ms_past(minute);
        return bc_n_broadcast::ue_tts_event_boundary(wparam, lparam);
    }
    QDateTime minute;
    double first_word = -1;
};

// Notes when a bell starts to play: the bell player is told to play within the call.
class timed_clock : public bc_n_clock {
  public:
    using bc_n_clock::bc_n_clock;
    void wf_ling_play(qint32 al_taskid) override {
        bc_n_clock::wf_ling_play(al_taskid);
        if (minute.isValid() && bell < 0)
            bell = ms_past(minute);
    }
    QDateTime minute;
    double bell = -1;
};

// Records the null sink's monitor and keeps the system-clock moments at which a sample first rose above
// the heard level in each short stretch.
class monitor_recorder {
  public:
    bool start(const QString& server) {
        const QByteArray name = server.toUtf8();
        pa_sample_spec spec{PA_SAMPLE_S16LE, monitor_rate, 1};
        pa_buffer_attr attr{};
        attr.maxlength = uint32_t(-1);
        attr.fragsize = chunk * 2;
        int error = 0;
        pa_ = pa_simple_new(name.constData(), "bench_schedule", PA_STREAM_RECORD, "bench.monitor", "monitor",
                            &spec, nullptr, &attr, &error);
        if (!pa_) {
            std::fprintf(stderr, "the monitor can't be recorded: %s\n", pa_strerror(error));
            return false;
        }
        thread_ = std::thread([this] { record(); });
        return true;
    }
    ~monitor_recorder() {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        if (pa_)
            pa_simple_free(pa_);
    }
    // The first moment at or after `from` (system ms) that was heard; -1 when none.
    double first_heard(double from) {
        std::lock_guard lock(m_);
        for (double t : heard_)
            if (t >= from)
                return t;
        return -1;
    }

  private:
    static constexpr int chunk = monitor_rate / 200;  // 5 ms

    void record() {
        std::vector<qint16> s(chunk);
        while (!stop_) {
            int error = 0;
            if (pa_simple_read(pa_, s.data(), s.size() * sizeof(qint16), &error) < 0)
                return;
            const double read_at = double(QDateTime::currentMSecsSinceEpoch());
            const double latency_ms = double(pa_simple_get_latency(pa_, &error)) / 1000.0;
            for (int k = 0; k < chunk; ++k)
                if (std::abs(int(s[size_t(k)])) >= heard_level) {
                    const double at = read_at - latency_ms - double(chunk - 1 - k) * 1000.0 / monitor_rate;
                    std::lock_guard lock(m_);
                    heard_.push_back(at);
                    break;
                }
        }
    }

    pa_simple* pa_ = nullptr;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::mutex m_;
    std::vector<double> heard_;
};

bool copy_installation_file(const QString& name, const QString& data) {
    const QString from = QStringLiteral(TOLVANE_DATA_DIR) + QLatin1Char('/') + name;
    const QString to = data + QLatin1Char('/') + name;
    QFile::remove(to);
    return QFile::copy(from, to);
}

bool set_up(const test_env& env, QString& song) {
    transaction& t = sqlca();
    gs_syspath = env.data_folder();
    runtime_paths::set_data_folder(env.data_folder());
    QDir(gs_syspath).mkpath(QStringLiteral("Music"));
    for (const char* name : {"Music/连续铃声.MP3", "Music/间隙铃声.MP3"})
        if (!copy_installation_file(QString::fromUtf8(name), gs_syspath)) {
            std::fprintf(stderr, "the installation's %s is missing under %s\n", name, TOLVANE_DATA_DIR);
            return false;
        }
    if (!QFile::copy(QStringLiteral(TOLVANE_SOURCE_DIR "/data/voices.ini"), voice_registry::file()))
        return false;
    song = gs_syspath + QStringLiteral("/Music/任务歌.wav");
    std::vector<qint16> tone(size_t(44100) * 20);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = qint16(8000 * std::sin(double(i) * 440 * 2 * M_PI / 44100));
    if (!write_wav_file(song, tone.data(), qint64(tone.size()), 44100))
        return false;

    bool ok = test_env::run_script(t, QStringLiteral("insert into bc_t_vs (vsid, vsname, engineid, vsspeed, "
                                                     "vsvolume, sysflag) values (1, 'a', 1, 0, 100, 1)"));
    const QString bctask = QStringLiteral(
        "insert into bc_t_bctask (taskid, tasktopic, taskcontent, begdate, enddate, begtime, endtime, "
        "interval, weekflag1, weekflag2, weekflag3, weekflag4, weekflag5, weekflag6, weekflag7, dingflag, "
        "vsid, bmid, bcflag, timeout, tasklevel, stopflag) values "
        "(?, ?, ?, ?, ?, ?, ?, ?, 1, 1, 1, 1, 1, 1, 1, 0, 1, 0, 0, 30, ?, 0)");
    const auto add_bctask = [&](qint32 id, int begin, int end, int interval, const QString& text) {
        return t.execute(bctask, {id, QStringLiteral("任务%1").arg(id), text, bind_date(QDate(2024, 1, 1)),
                                  bind_date(QDate(2024, 12, 31)), bind_time(today_at(begin).time()),
                                  bind_time(today_at(end).time()), interval, id % 5 + 1});
    };
    // Lines all day long after the rounds: each reload expands them.
    for (qint32 id = 1; ok && id <= 1000; ++id)
        ok = add_bctask(id, 8 * 60 + id % 60, 18 * 60, 30, QStringLiteral("广播任务%1。").arg(id));
    for (int r = 0; ok && r < rounds; ++r) {
        const int minute = 7 * 60 + 4 * r;
        ok =
            t.execute(QStringLiteral("insert into bc_t_lingtask (taskid, taskname, lingtype, tasktime, "
                                     "week1flag, week2flag, week3flag, week4flag, week5flag, week6flag, "
                                     "week7flag) values (?, ?, 0, ?, 1, 1, 1, 1, 1, 1, 1)"),
                      {r + 1, QStringLiteral("铃%1").arg(r + 1), bind_time(today_at(minute).time())}) &&
            add_bctask(2000 + r, minute + 1, minute + 1, 0,
                       QStringLiteral("各位同学请注意，现在开始广播。")) &&
            t.execute(QStringLiteral("insert into bc_t_playtask (taskid, taskname, taskbegdate, taskenddate, "
                                     "taskbegtime, taskendtime, taskvolume, playmode, stopflag, week1flag, "
                                     "week2flag, week3flag, week4flag, week5flag, week6flag, week7flag) "
                                     "values (?, ?, ?, ?, ?, ?, 100, 1, 0, 1, 1, 1, 1, 1, 1, 1)"),
                      {r + 1, QStringLiteral("任务%1").arg(r + 1), bind_date(QDate(2024, 1, 1)),
                       bind_date(QDate(2024, 12, 31)), bind_time(today_at(minute + 2).time()),
                       bind_time(today_at(minute + 2).time())}) &&
            t.execute(QStringLiteral("insert into bc_t_playlist (taskid, musicname, musicorder, musicpath, "
                                     "playtimes, playvolume, hotflag) values (?, ?, 1, ?, 1, 100, 0)"),
                      {r + 1, QStringLiteral("任务歌"), song});
    }
    if (!ok || !t.commit()) {
        std::fprintf(stderr, "set-up failed: %s\n", qPrintable(t.sqlerrtext));
        return false;
    }
    return true;
}

// The rounds: a bell at a minute with a reload asked for in its second, a line a minute later, a music
// task a minute after that. `monitor`, when given, tells what was heard.
int run(monitor_recorder* monitor) {
    test_env env;
    message_box_recorder boxes;
    if (!env.connect() ||
        !schema::install(sqlca(), password_form::hash(QStringLiteral("x"), password_form::fastest()))) {
        std::fprintf(stderr, "no database: %s\n", qPrintable(sqlca().sqlerrtext));
        return 1;
    }
    QString song;
    if (!set_up(env, song))
        return 1;

    show_clock_at(today_at(6 * 60 + 58));
    bc_w_main w;
    timed_clock clock(w);
    timed_broadcast broadcast(w);
    bc_n_player player(w);
    w.install_engines(&clock, &broadcast, &player);
    // The start-up's part that concerns the engines, in its order.
    w.ib_lingtask = true;
    w.is_refreshflag.clear();
    w.window_timer()->start(1000);
    w.ue_init_player();
    w.ue_init_broadcast();
    w.ue_init_ling();
    if (!boxes.calls.empty()) {
        std::fprintf(stderr, "the speech library did not open\n");
        return 1;
    }
    run_events_until(runtime_clock::now().addSecs(2));

    QDateTime minute;
    double song_start = -1;
    QObject::connect(w.ole_player, &media_player::playstatechange, [&](int s) {
        if (s == media_player::playing && minute.isValid() && song_start < 0)
            song_start = ms_past(minute);
    });

    figures bells{"minute -> bell playing, 1,000 tasks reloaded", 50, {}};
    figures words{"minute -> first word of a line (music choice 0)", 100, {}};
    figures songs{"minute -> song of a music task playing", 100, {}};
    figures bells_heard{"minute -> bell heard (-40 dBFS on the sink)", 20, {}};
    figures words_heard{"minute -> first word heard (-40 dBFS on the sink)", 100, {}};
    // The moment a minute begins on the system clock, which the recorder keeps.
    const auto system_ms = [](const QDateTime& m, qint64 offset) {
        return double(m.toMSecsSinceEpoch() - offset);
    };
    const auto heard = [&](figures& f, const QDateTime& m, qint64 offset) {
        if (!monitor)
            return;
        const double at = monitor->first_heard(system_ms(m, offset) - 20);
        if (at >= 0)
            f.ms.add(at - system_ms(m, offset));
    };

    // Rounds four minutes apart: a music task's minute is over before the next round's bell.
    for (int r = 0; r < rounds; ++r) {
        const QDateTime m = today_at(7 * 60 + 4 * r);

        qint64 offset = show_clock_at(m.addSecs(-3));
        w.wf_player_stop();
        w.wf_ling_stop();
        run_events_until(m.addMSecs(-500));
        // A page asks for a reload in the bell's second.
        w.is_refreshflag.clear();
        clock.minute = m;
        clock.bell = -1;
        run_events_until(m.addSecs(3));
        if (clock.bell >= 0)
            bells.ms.add(clock.bell);
        heard(bells_heard, m, offset);
        clock.minute = QDateTime();

        const QDateTime line = m.addSecs(60);
        offset = show_clock_at(line.addSecs(-3));
        w.wf_ling_stop();
        broadcast.minute = line;
        broadcast.first_word = -1;
        run_events_until(line.addSecs(8));
        if (broadcast.first_word >= 0)
            words.ms.add(broadcast.first_word);
        heard(words_heard, line, offset);
        broadcast.minute = QDateTime();
        w.wf_broadcast_stop();

        const QDateTime task = m.addSecs(120);
        show_clock_at(task.addSecs(-3));
        run_events_until(task.addSecs(-1));
        minute = task;
        song_start = -1;
        run_events_until(task.addSecs(3));
        if (song_start >= 0)
            songs.ms.add(song_start);
        minute = QDateTime();
    }
    w.install_engines(nullptr, nullptr, nullptr);
    std::printf("%d rounds\n", rounds);
    bool ok = true;
    if (!monitor) {
        ok &= print(bells);
        ok &= print(words);
        ok &= print(songs);
    } else {
        ok &= print(bells_heard);
        ok &= print(words_heard);
    }
    return ok ? 0 : 1;
}

// A private PulseAudio server with a null sink for as long as it lives.
class private_pulse {
  public:
    bool start() {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
        if (program.isEmpty() || !dir_.isValid())
            return false;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        for (const char* v : {"HOME", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "PULSE_RUNTIME_PATH"})
            e.insert(QString::fromLatin1(v), dir_.path());
        server_.setProcessEnvironment(e);
        server_.setProcessChannelMode(QProcess::MergedChannels);
        server_.setStandardOutputFile(dir_.filePath(QStringLiteral("server.log")));
        server_.start(
            program,
            {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
             QStringLiteral("--use-pid-file=no"), QStringLiteral("--disable-shm=yes"),
             QStringLiteral("--load=module-null-sink sink_name=bench rate=48000"),
             QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1 socket=") + socket()});
        if (!server_.waitForStarted(5000))
            return false;
        QElapsedTimer waited;
        waited.start();
        while (!QFile::exists(socket()) && waited.elapsed() < 10000 && server_.state() == QProcess::Running)
            QThread::msleep(20);
        return QFile::exists(socket());
    }
    ~private_pulse() {
        if (server_.state() == QProcess::NotRunning)
            return;
        server_.terminate();
        if (!server_.waitForFinished(5000)) {
            server_.kill();
            server_.waitForFinished(2000);
        }
    }
    QString socket() const { return dir_.filePath(QStringLiteral("native")); }

  private:
    QTemporaryDir dir_;
    QProcess server_;
};

}  // namespace

int main(int argc, char** argv) {
    const bool heard = argc > 2 && QByteArray(argv[1]) == "--heard";
    if (heard) {
        qputenv("TOLVANE_AUDIO_OUTPUT", "pulse");
        qputenv("PULSE_SERVER", QByteArray("unix:") + argv[2]);
    }
    use_headless_defaults();
    QApplication app(argc, argv);
    if (heard) {
        monitor_recorder monitor;
        if (!monitor.start(QString::fromLocal8Bit(argv[2])))
            return 1;
        return run(&monitor);
    }

    std::printf("null audio output:\n");
    const int rc = run(nullptr);
    private_pulse pulse;
    if (!pulse.start()) {
        std::printf("no private PulseAudio server could be started: what is heard is not measured\n");
        return rc;
    }
    std::printf("the program's output into a private PulseAudio server with a null sink:\n");
    std::fflush(stdout);
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--heard"), pulse.socket()});
    child.waitForFinished(-1);
    return rc != 0 ? rc : child.exitCode();
}
