// The start-up sequence of the application object, as far as the main window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTimerEvent>

#include "app/bc_w_companyname.h"
#include "app/bc_w_splash.h"
#include "app/tests/installed_db.h"
#include "foundation/pqx_o_cb.h"
#include "foundation/pqx_o_sle.h"
#include "mainwindow/shell/bc_w_main.h"
#include "platform/runtime/modal.h"
#include "platform/runtime/runtime_clock.h"
#include "platform/runtime/settings.h"
#include "platform/shell/window_mark.h"
#include "program/vexlo.h"
#include "services/tests/fake_sound_output.h"

namespace {

// Fires the window timer once, as its interval ending would.
void tick(bc_w_main& w) {
    // QTimer emits timeout only for an event that carries its own id, so the window timer must
    // already be running. sendEvent delivers before it returns, so the effects can be checked on
    // the next line.
    QTimerEvent tick_event(w.window_timer()->timerId());
    QCoreApplication::sendEvent(w.window_timer(), &tick_event);
}

// The modal windows opened meanwhile; the organisation-name window is answered with a name.
struct modal_windows {
    // Class names in the order of opening, so a test can check both which windows came up and that
    // none did.
    std::vector<QString> opened;
    modal_windows() {
        // The hook keeps a pointer to this object, so the object has to stay where it is until the
        // destructor clears the hook.
        set_modal_hook([this](QWidget* w) {
            opened.push_back(QString::fromLatin1(w->metaObject()->className()));
            // The name window gets a name and a click on its save button, the way an operator
            // would leave it. The other windows are just closed, so start-up never waits for an
            // answer.
            if (auto* company = qobject_cast<bc_w_companyname*>(w)) {
                company->sle_chnname->setText(QStringLiteral("测试学校"));
                company->cb_save->click();
            } else {
                w->close();
            }
        });
    }
    // Without this the hook would outlive the object it points to, and the next modal window would
    // write into a dead vector.
    ~modal_windows() { set_modal_hook({}); }
};

// Gives the helper's next output line without its line end, or a null string when nothing more
// arrives within 20 seconds or the process has ended. Buffered lines are looked at first, because
// one read can bring several lines and waiting for more would then miss those already here.
QString next_line(QProcess& p) {
    while (!p.canReadLine())
        if (!p.waitForReadyRead(20000))
            return QString();
    return QString::fromUtf8(p.readLine()).trimmed();
}

}  // namespace

// The whole first start: parameter 9 is 'T' beforehand and 'F' afterwards, and no organisation
// name is stored, so the name window is the one modal window expected.
TEST(vexlo, starts_through_the_splash_and_the_organisation_name_window_to_the_main_window) {
    installed_db db;
    // An empty file is enough, as the fake output only records the name it is asked to play. The
    // temporary QFile closes it at the end of the statement.
    QFile(db.env.data_folder() + "/logo.wav").open(QIODevice::WriteOnly);
    db.run(QStringLiteral("update bc_t_parm set parmvalue = 'T' where parmid = 9"));
    // Start-up has to make the connection itself, so the shared one is closed first.
    sqlca().disconnect();
    fake_sound_output sound;
    message_box_recorder boxes;
    modal_windows modals;
    vexlo application(&sound);

    ASSERT_TRUE(application.open());
    EXPECT_EQ(modals.opened, std::vector<QString>{"bc_w_companyname"});
    EXPECT_TRUE(boxes.calls.empty());
    EXPECT_EQ(gs_sysname, gs_defaultsysname);
    EXPECT_EQ(gs_regchnname, "测试学校");
    ASSERT_EQ(sound.plays.size(), 1u);
    EXPECT_EQ(sound.plays[0].file, db.env.data_folder() + "/logo.wav");
    EXPECT_EQ(db.text("select count(*) from bc_t_vs where sysflag = 1"), "10");
    EXPECT_EQ(db.text("select parmvalue from bc_t_parm where parmid = 9"), "F");
    EXPECT_EQ(application.idle_timer().timeout(), 1200);

    bc_w_main* main = application.main_window();
    ASSERT_NE(main, nullptr);
    // The main window may start hidden in the notification area, so either state counts as
    // started.
    EXPECT_TRUE(main->isVisible() || main->in_tray());
    // The mark is what a second copy looks for when it wants to bring this window to the front.
    EXPECT_NE(getprop(main, gs_autorunappname), 0u);
    bc_w_splash* splash = bc_w_splash::current();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(splash->st_name->text(), gs_sysname);

    // The main window's first timer tick closes the splash.
    tick(*main);
    // sendEvent ran the tick's handlers to their end, so the splash is already gone here without
    // an event loop having run.
    EXPECT_EQ(bc_w_splash::current(), nullptr);
}

// Permissions are tightened before the database is connected, so they have to be right even though
// this start fails on the database.
TEST(vexlo, start_up_makes_an_older_installations_files_private) {
    installed_db db;
    // Storing a value makes sure the settings file exists before its permissions are changed.
    ASSERT_TRUE(settings::set(installation::initial_password_key, QStringLiteral("kept")));
    const QStringList files = {db.env.database_file(), settings::file()};
    // In Qt's flags each hex digit is one group: 0x6644 is read and write for the owner and the
    // current user, read for group and others. After the start 0x6600 is expected, with the last
    // two digits cleared.
    for (const QString& f : files)
        ASSERT_TRUE(QFile::setPermissions(f, QFileDevice::Permissions(0x6644)));
    // The folder also needs the execute bit to be entered, hence 7 where the files have 6: 0x7755
    // has to become 0x7700.
    ASSERT_TRUE(QFile::setPermissions(db.env.data_folder(), QFileDevice::Permissions(0x7755)));
    // The value '4.0' in parameter 1 makes the connecting step fail, which ends open() early.
    db.run(QStringLiteral("update bc_t_parm set parmvalue = '4.0' where parmid = 1"));
    sqlca().disconnect();
    fake_sound_output sound;
    message_box_recorder boxes;
    vexlo application(&sound);

    EXPECT_FALSE(application.open());
    for (const QString& f : files)
        EXPECT_EQ(QFile::permissions(f) & 0x7777, QFileDevice::Permissions(0x6600)) << f.toStdString();
    EXPECT_EQ(QFile::permissions(db.env.data_folder()) & 0x7777, QFileDevice::Permissions(0x7700));
}

// A database that is refused ends the start with two boxes, the first from the connecting step and
// the second from open() itself, and leaves neither a splash nor a main window.
TEST(vexlo, ends_with_a_message_when_the_database_cannot_be_used) {
    installed_db db;
    db.run(QStringLiteral("update bc_t_parm set parmvalue = '4.0' where parmid = 1"));
    fake_sound_output sound;
    message_box_recorder boxes;
    vexlo application(&sound);

    EXPECT_FALSE(application.open());
    ASSERT_EQ(boxes.calls.size(), 2u);
    EXPECT_TRUE(boxes.calls[0].text.contains("请重新安装"));
    EXPECT_EQ(boxes.calls[1].title, "提示");
    EXPECT_EQ(boxes.calls[1].text, "数据库连接失败!");
    EXPECT_EQ(bc_w_splash::current(), nullptr);
    EXPECT_EQ(application.main_window(), nullptr);
}

// Shows that a database error after connecting is written to the log instead of stopping the start
// in a box.
TEST(vexlo, a_failed_write_at_start_up_is_logged_and_start_up_goes_on_to_the_main_window) {
    installed_db db;
    // With a name already stored the organisation-name window stays away, so an empty list of
    // modal windows can be expected.
    db.run(QStringLiteral("update bc_t_parm set parmvalue = '测试学校' where parmid = 3"));
    transaction other;  // another program holds the database's write lock
    ASSERT_TRUE(db.env.connect(other));
    // The update changes no value, but it takes the write lock and keeps it until the commit at
    // the end of the test, so start-up's own writes meet a locked database.
    ASSERT_TRUE(other.execute(QStringLiteral("update bc_t_bm set bmvolume = bmvolume")));
    fake_sound_output sound;
    message_box_recorder boxes;
    modal_windows modals;
    vexlo application(&sound);

    ASSERT_TRUE(application.open());
    EXPECT_TRUE(modals.opened.empty());
    EXPECT_TRUE(boxes.calls.empty());
    ASSERT_NE(application.main_window(), nullptr);
    QFile log(gs_errorlog);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << gs_errorlog.toStdString();
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(QStringLiteral("locked")));
    EXPECT_TRUE(other.commit());
}

// The helper process plays the running copy: it holds the mutex and has marked its window before
// this copy starts.
TEST(vexlo, a_second_copy_brings_the_running_ones_window_to_the_front_and_ends) {
    installed_db db;
    QProcess first;
    first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    first.start(QStringLiteral(INSTANCE_HELPER), {QStringLiteral("first"), QStringLiteral("mark")});
    // Both lines must have arrived before the second copy starts; otherwise it could find the
    // mutex free or the window not yet marked.
    ASSERT_EQ(next_line(first), "marked");
    ASSERT_EQ(next_line(first), "ready");
    sqlca().disconnect();
    fake_sound_output sound;
    message_box_recorder boxes;
    vexlo application(&sound);

    // open() fails through the second-copy check and sets failed_, which run() turns into 1; no
    // event loop is entered.
    EXPECT_EQ(application.run(), 1) << "a refusal";
    EXPECT_EQ(next_line(first), "activated shown");
    EXPECT_TRUE(boxes.calls.empty());
    EXPECT_TRUE(sound.plays.empty());
    // The refusal comes before the splash, the sound and the database, so none of them may show a
    // trace.
    EXPECT_FALSE(sqlca().is_connected());
    EXPECT_EQ(bc_w_splash::current(), nullptr);
    first.waitForFinished(20000);
}

// Follows the idle limit on a clock the test moves by hand: once with nobody logged in, then up to
// the exact second with a user.
TEST(vexlo, logs_the_user_out_after_1200_seconds_without_input_only_while_one_is_logged_in) {
    installed_db db;
    db.run(QStringLiteral("update bc_t_parm set parmvalue = '测试学校' where parmid = 3"));
    fixed_clock clock(QDateTime(QDate(2024, 5, 6), QTime(9, 0)));
    fake_sound_output sound;
    message_box_recorder boxes;
    modal_windows modals;
    vexlo application(&sound);
    ASSERT_TRUE(application.open());

    // Nobody logged in: nothing to log out, and no login window either.
    clock.advance(1200);
    // The limit of 1200 seconds is reached here, but with gb_login false the idle event does
    // nothing.
    application.idle_timer().check();
    EXPECT_TRUE(modals.opened.empty());

    // A key press is input, so the idle time starts again from zero at this point of the clock.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QCoreApplication::sendEvent(application.main_window(), &press);
    // The login state is set directly in the globals, which avoids the login window that would
    // otherwise show up in the list of modal windows.
    gb_login = true;
    gs_userid = QStringLiteral("Admin");
    gb_right5 = true;
    // Setting the clock forward is no time without input.
    clock.set(runtime_clock::now().addSecs(3600));
    application.idle_timer().check();
    EXPECT_TRUE(gb_login);
    // One second short of the limit the user stays logged in; the next step makes it 1199 + 1 =
    // 1200 and logs them out.
    clock.advance(1199);
    application.idle_timer().check();
    EXPECT_TRUE(gb_login);
    clock.advance(1);
    application.idle_timer().check();
    EXPECT_FALSE(gb_login);
    // Logging out clears the user and the rights as well as the flag, and does so without a window
    // or a box.
    EXPECT_EQ(gs_userid, "");
    EXPECT_FALSE(gb_right5);
    EXPECT_TRUE(modals.opened.empty());
    EXPECT_TRUE(boxes.calls.empty());
}
