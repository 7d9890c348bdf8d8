#pragma once
// A headless main window with the broadcasting engine on a recording speech library and a recording
// music player engine, over a private database with the real schema, on Wednesday 6 March 2024.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QTest>
#include <cmath>
#include <memory>
#include <vector>

#include "app/globals.h"
#include "app/password_form.h"
#include "app/schema.h"
#include "day_list_object.h"
#include "foundation/pqx_n_timing.h"
#include "mainwindow/broadcast/bc_n_broadcast.h"
#include "mainwindow/shell/bc_o_dw.h"
#include "mainwindow/shell/bc_o_tab_b.h"
#include "mainwindow/shell/bc_w_main.h"
#include "mainwindow/shell/tabpage_bc.h"
#include "platform/media/media_player.h"
#include "platform/media/wav_file.h"
#include "platform/runtime/ini_file.h"
#include "platform/runtime/runtime_paths.h"
#include "platform/sql/transaction.h"
#include "platform/testkit/test_env.h"
#include "recording_player.h"
#include "recording_speech.h"

namespace fixture {

// No test may reach a sound device.
inline const bool null_audio = qputenv("TOLVANE_AUDIO_OUTPUT", "null");

// A moment on the fixture's fixed day; at(10, 0, 1) is one second past ten.
inline QDateTime at(int h, int m, int s = 0) {
    return QDateTime(QDate(2024, 3, 6), QTime(h, m, s));
}

// A row of bc_t_bctask; a null QVariant stores NULL.
struct task {
    qint32 id = 1;
    QVariant begin = QTime(10, 0);
    QVariant end = QTime(10, 0);
    QVariant interval = 0;
    QVariant timeout = 0;
    QVariant level = 1;
    QVariant wednesday = 1;  // today's weekday flag; the other days' are 0
    QString content = QStringLiteral("广播内容");
    // SetUp inserts voices 1, 2 and 3, one for each of the engines with those numbers.
    qint32 vsid = 1;
    // SetUp inserts background music 7; a test that wants it sets this to 7.
    qint32 bmid = 0;
    qint32 ding = 0;
};

// Null is checked first because toTime() on a null QVariant gives an invalid time, not a database
// NULL. The empty ndatetime is what gets bound as NULL.
inline QVariant time_value(const QVariant& v) {
    return v.isNull() ? bind_value(ndatetime()) : bind_time(v.toTime());
}
inline QVariant long_value(const QVariant& v) {
    return v.isNull() ? bind_value(nlong()) : v;
}

// A one-second tone at 44.1 kHz repeated `seconds` times.
inline void write_tone(const QString& path, int seconds) {
    // The sine makes exactly 440 cycles in 44100 samples, so one second joins the next without a
    // jump. Two seconds give 88200 samples, and the peak of 8000 fits well inside qint16.
    std::vector<qint16> samples(size_t(44100) * seconds);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = qint16(8000 * std::sin(double(i) * 440.0 * 2 * M_PI / 44100));
    QDir().mkpath(QFileInfo(path).absolutePath());
    // ASSERT_TRUE leaves only this function, so a caller carries on after a failed write unless it
    // checks for the failure itself.
    ASSERT_TRUE(write_wav_file(path, samples.data(), qint64(samples.size()), 44100));
}

}  // namespace fixture

class broadcast_test : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(env.connect());
        ASSERT_TRUE(
            schema::install(sqlca(), password_form::hash(QStringLiteral("pw"), password_form::fastest())));
        // The three voices differ in engine, speed and volume, so the recorded language, rate and
        // volume calls show which voice was used: rate -3 with volume 60 belongs to voice 2.
        ASSERT_TRUE(test_env::run_script(
            sqlca(),
            QStringLiteral("insert into bc_t_vs (vsid, vsname, engineid, vsspeed, vsvolume, sysflag) values "
                           "(1, 'a', 1, 2, 80, 1);"
                           "insert into bc_t_vs (vsid, vsname, engineid, vsspeed, vsvolume, sysflag) values "
                           "(2, 'b', 2, -3, 60, 1);"
                           "insert into bc_t_vs (vsid, vsname, engineid, vsspeed, vsvolume, sysflag) values "
                           "(3, 'c', 3, 0, 100, 1);"
                           "insert into bc_t_bm (bmid, bmname, bmpath, bmvolume, sysflag) values "
                           "(7, '测试背景', 'bg.wav', 45, 0)")))
            << sqlca().sqlerrtext.toStdString();
        gs_syspath = env.data_folder();
        gs_regchnname = QStringLiteral("示范学校");
        gs_regengname = QStringLiteral("Model School");
        // Written before the engine starts, so that the voices are there when ue_init_broadcast
        // runs.
        install_voices();
        clock.set(fixture::at(9, 0));

        w = std::make_unique<bc_w_main>();
        engine = std::make_unique<bc_n_broadcast>(*w, speech);
        // The window receives plain pointers; the fixture keeps ownership of the engine and the
        // player.
        w->install_engines(nullptr, engine.get(), &player);
        w->dw_bctask_today->set_dataobject(day_list_object());
        w->dw_bctask_today->settransobject(sqlca());
        w->ue_init_broadcast();
        // The poll is driven by the test alone.
        if (w->iuo_broadcast) {
            // Read before Stop, which would otherwise hide whether the engine had started its
            // poll.
            poll_started = w->iuo_broadcast->Running();
            w->iuo_broadcast->Stop();
        }
        // Drops the calls made during start-up, so a test's expected list begins with its own
        // actions.
        speech.calls.clear();
    }

    // The voices of engines 1 to 4; Cantonese (5) only when asked for.
    void install_voices(bool cantonese = false) {
        QString ini;
        for (const char* token : {"VW Hui", "VW Liang", "VW Julie", "VW Paul"})
            ini += QStringLiteral("[%1]\nVoiceData=voices/%1/\n").arg(QString::fromLatin1(token));
        if (cantonese)
            ini += QStringLiteral("[VEXLOSoft CHTFemale]\nVoiceData=voices/c/\nLanguage=C04\n");
        // The file is truncated on opening, so a second call with cantonese set replaces the
        // earlier list instead of adding to it.
        write_file(QStringLiteral("voices.ini"), ini);
    }
    void write_file(const QString& name, const QString& text) {
        QFile f(runtime_paths::bare_name(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    }
    void set_prelude(const QString& qzxx, const QString& custom = QString()) {
        const QString ini = runtime_paths::bare_name(QStringLiteral("qelsys.ini"));
        setprofilestring(ini, QStringLiteral("App"), QStringLiteral("qzxx"), qzxx);
        // An empty custom text leaves the stored key as it is; it does not clear it.
        if (!custom.isEmpty())
            setprofilestring(ini, QStringLiteral("App"), QStringLiteral("Playdingzdylj"), custom);
    }

    // Inserts one task that is valid all through 2024. The row shows in the day list only after
    // the next build.
    void add(const fixture::task& t) {
        using namespace fixture;
        // The values must follow the column order of the insert below: eight here, seven weekday
        // flags, then seven more, which makes 22 for its 22 placeholders. The topic has two spaces
        // on either side, so a test can see whether it gets trimmed.
        QVariantList v = {t.id,
                          QStringLiteral("  主题%1  ").arg(t.id),
                          t.content,
                          bind_date(QDate(2024, 1, 1)),
                          bind_date(QDate(2024, 12, 31)),
                          time_value(t.begin),
                          time_value(t.end),
                          long_value(t.interval)};
        // Weekdays count from Monday as 1, so 3 is the Wednesday of the fixed clock.
        for (int day = 1; day <= 7; ++day)
            v << (day == 3 ? long_value(t.wednesday) : QVariant(0));
        // The two literal zeros are bcflag, not yet broadcast, and stopflag, without which the day
        // list's WHERE would leave the row out.
        v << t.ding << t.vsid << t.bmid << 0 << long_value(t.timeout) << long_value(t.level) << 0;
        ASSERT_TRUE(sqlca().execute(
            QStringLiteral(
                "insert into bc_t_bctask (taskid, tasktopic, taskcontent, begdate, enddate, begtime, "
                "endtime, interval, weekflag1, weekflag2, weekflag3, weekflag4, weekflag5, weekflag6, "
                "weekflag7, dingflag, vsid, bmid, bcflag, timeout, tasklevel, stopflag) values "
                "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            v))
            << sqlca().sqlerrtext.toStdString();
        ASSERT_TRUE(sqlca().commit());
    }

    // The day list retrieved and expanded now.
    void build() {
        // The rows must be loaded first, because the broadcast list is expanded from them.
        w->dw_bctask_today->retrieve();
        w->wf_broadcast_bclist();
    }
    // The broadcast list as "hh:mm task".
    QStringList lines() {
        bc_o_dw& l = *w->tab_b->tabpage_bc->dw_bclist;
        QStringList out;
        // Rows are numbered from 1, so the last one is rowcount() itself.
        for (long r = 1; r <= l.rowcount(); ++r)
            out << l.getitemtime(r, QStringLiteral("bctime"))->toString(QStringLiteral("hh:mm")) +
                       QLatin1Char(' ') +
                       QString::number(qint32(*l.getitemnumber(r, QStringLiteral("taskid"))));
        return out;
    }
    qint32 bcflag(qint32 task) {
        // Starts at -1, a value add never stores, so that a task that was not found does not look
        // like one with flag 0.
        qint32 flag = -1;
        sqlca().select_into(QStringLiteral("select bcflag from bc_t_bctask where taskid = ?"), {task},
                            {flag});
        return flag;
    }
    // The texts handed to tts_play.
    QStringList spoken() const {
        QStringList out;
        for (const QString& c : speech.calls)
            if (c.startsWith(QLatin1String("play ")))
                out << c.mid(5);
        // Each text has lost the five characters of "play ", so "play Good morning" comes back as
        // "Good morning".
        return out;
    }
    tabpage_bc& page() { return *w->tab_b->tabpage_bc; }
    // Qt returns line breaks in a selection as U+2029, not as a newline, which matters when
    // comparing a text of several lines.
    QString selected() { return page().mle_content->textCursor().selectedText(); }
    // The speech library reports the end of a stream.
    void stream_end() { w->ue_tts_event_streamend(1, 0); }

    test_env env;
    message_box_recorder boxes;
    fixed_clock clock{fixture::at(9, 0)};
    recording_speech speech;
    recording_player player;
    // Members are destroyed in reverse order: the engine goes before the window it refers to, and
    // both go before the player, the speech recorder, the clock and the database environment.
    std::unique_ptr<bc_w_main> w;
    std::unique_ptr<bc_n_broadcast> engine;
    bool poll_started = false;
};
