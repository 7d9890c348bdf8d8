/*
 * Prepares the surroundings the frame window tests run in and gives them helpers for data, log-out
 * and ringing. The constructor writes the sound files, builds the main window, attaches the clock
 * engine to it and then sets the login globals. Database helpers commit at once, so a rollback in
 * the window under test can't undo the prepared rows. ring_at drives the test clock and the main
 * window together to find out which sound a given minute plays.
 */
#include "windows/frame/tests/frame_fixture.h"

#include <QDir>
#include <QTest>
#include <cmath>
#include <vector>

#include "app/globals.h"
#include "mainwindow/clock/bc_n_clock.h"
#include "mainwindow/shell/bc_w_main.h"
#include "platform/datawindow/datastore.h"
#include "platform/media/media_player.h"
#include "platform/media/wav_file.h"
#include "platform/sql/transaction.h"

namespace {

void write_tone(const QString& path) {
    // 44100 / 8 gives 5512 samples, about an eighth of a second, so a ring ends well within
    // ring_at's wait.
    std::vector<qint16> s(44100 / 8);
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = qint16(6000 * std::sin(double(i) * 880 * 2 * M_PI / 44100));
    ASSERT_TRUE(write_wav_file(path, s.data(), qint64(s.size()), 44100));
}

}  // namespace

QDateTime monday_at(int hour, int minute) {
    return QDateTime(QDate(2026, 3, 2), QTime(hour, minute));
}

frame_fixture::frame_fixture() : w(std::make_unique<bc_w_main>()) {
    QDir(env.data_folder()).mkpath(QStringLiteral("Music"));
    write_tone(continuous_bell());
    write_tone(env.data_folder() + QStringLiteral("/Music/间隙铃声.MP3"));
    engine = std::make_unique<bc_n_clock>(*w);
    w->install_engines(engine.get(), nullptr, nullptr);
    w->ib_lingtask = true;
    gs_userid = QStringLiteral("Admin");
    gb_login = true;
    for (bool* r : {&gb_right1, &gb_right2, &gb_right3, &gb_right4, &gb_right5, &gb_right6, &gb_right7,
                    &gb_right8, &gb_right9})
        *r = true;
}

frame_fixture::~frame_fixture() {
    // The window lets go of the engine before the engine is destroyed, and the engine goes before
    // the window it was built on.
    w->install_engines(nullptr, nullptr, nullptr);
    engine.reset();
    w.reset();
}

void frame_fixture::exec(const QString& statement, const QVariantList& params) {
    // A failed ASSERT leaves only this function; the calling test is marked as failed but runs on.
    ASSERT_TRUE(sqlca().execute(statement, params)) << sqlca().sqlerrtext.toStdString();
    ASSERT_TRUE(sqlca().commit());
}

void frame_fixture::refuse_deletes(const QString& table) {
    // The one argument fills each %1, so the trigger's name carries the table's name.
    exec(QStringLiteral("create trigger refuse_delete_%1 before delete on %1 begin select raise(abort, "
                        "'refused'); end")
             .arg(table));
}

void frame_fixture::add_bell(qint32 id, const QString& name, const QDateTime& at) {
    exec(QStringLiteral("insert into bc_t_lingtask (taskid, taskname, lingtype, tasktime, week1flag, "
                        "week2flag, week3flag, week4flag, week5flag, week6flag, week7flag) "
                        "values (?, ?, 0, ?, 1, 1, 1, 1, 1, 1, 1)"),
         {id, name, at});
}

QStringList frame_fixture::column(const datastore& list, const QString& name) {
    QStringList out;
    // Rows count from 1, and a null value becomes an empty string so that positions still match.
    for (long row = 1; row <= list.rowcount(); ++row)
        out << list.getitemstring(row, name).value_or(QString());
    return out;
}

void frame_fixture::log_out() {
    gs_userid.clear();
    gb_login = false;
    for (bool* r : {&gb_right1, &gb_right2, &gb_right3, &gb_right4, &gb_right5, &gb_right6, &gb_right7,
                    &gb_right8, &gb_right9})
        *r = false;
}

QString frame_fixture::ring_at(const QDateTime& moment) {
    clock.set(moment);
    w->ue_ling();
    if (!w->ib_ling)
        return QString();
    // The address is read while the bell still rings; the wait then lets it finish, so the next
    // call starts in silence.
    const QString url = w->ole_ling->url();
    EXPECT_TRUE(QTest::qWaitFor([this] { return !w->ib_ling; }, 5000));
    return url;
}

QString frame_fixture::continuous_bell() const {
    return env.data_folder() + QStringLiteral("/Music/连续铃声.MP3");
}
