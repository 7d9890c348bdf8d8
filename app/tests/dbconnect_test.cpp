// The database connection at start-up and the organisation-name window.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>

#include "app/bc_w_companyname.h"
#include "app/bc_w_splash.h"
#include "app/globals.h"
#include "app/nvo_dbconnect.h"
#include "app/tests/installed_db.h"
#include "foundation/pqx_o_cb.h"
#include "foundation/pqx_o_sle.h"
#include "platform/runtime/modal.h"
#include "platform/runtime/runtime_clock.h"
#include "platform/runtime/runtime_paths.h"

namespace {

// Answers the organisation-name window: types the names, then presses each button in turn.
struct company_window_answer {
    // The hook reads these names when the window opens, so a test may fill them in after building
    // this object.
    QString chinese;
    QString english;
    // Any text other than "save" presses cancel. An empty list presses nothing, and the hook then
    // closes the window itself.
    std::vector<QString> buttons;  // "save" or "cancel"
    int opened = 0;
    QString shown_chinese;

    // The hook keeps a pointer to this object, so the object must live as long as windows may
    // open.
    company_window_answer() {
        set_modal_hook([this](QWidget* w) {
            // A failed ASSERT here leaves only the hook, not the test. Any modal window of another
            // type is therefore recorded as a failure and not counted in opened.
            auto* window = qobject_cast<bc_w_companyname*>(w);
            ASSERT_NE(window, nullptr);
            ++opened;
            shown_chinese = window->sle_chnname->text();
            window->sle_chnname->setText(chinese);
            window->sle_engname->setText(english);
            for (const QString& b : buttons)
                (b == QLatin1String("save") ? window->cb_save : window->cb_cancel)->click();
            // A refused save or an empty button list leaves the window up; closing it here keeps
            // the test from waiting on it.
            if (window->isVisible())
                window->close();
        });
    }
    ~company_window_answer() { set_modal_hook({}); }
};

// Stands in for the time that passes between two tries at a busy database: the runtime clock moves on.
// Each wait may last longer than asked (`late`: a busy machine wakes late).
struct busy_waits {
    // Sums the time that passed on the runtime clock, lateness included, not just the time asked
    // for.
    qint64 waited_ms = 0;
    // Runs after the clock has moved, so it already finds the current wait counted in waited_ms.
    std::function<void()> then;
    explicit busy_waits(int late = 0) {
        // No real time is spent: a wait of 200 ms with late = 4000 moves the clock and the count
        // by 4200.
        nvo_dbconnect::set_busy_wait([this, late](int ms) {
            runtime_clock::advance_ms(ms + late);
            waited_ms += ms + late;
            if (then)
                then();
        });
    }
    ~busy_waits() { nvo_dbconnect::set_busy_wait({}); }
};

// Another program takes an exclusive lock on the database and keeps it until released.
void lock_exclusively(transaction& other) {
    ASSERT_TRUE(other.execute(QStringLiteral("pragma locking_mode = exclusive")));
    // The first write takes the lock; setting each value to itself does that without changing the
    // data the test reads later.
    ASSERT_TRUE(other.execute(QStringLiteral("update bc_t_parm set parmvalue = parmvalue")));
    // The commit ends the transaction but not the lock, which stays until this connection is
    // closed.
    ASSERT_TRUE(other.commit());
}

}  // namespace

TEST(of_connectdb, connects_reads_the_organisation_name_and_asks_nothing_when_it_is_set) {
    installed_db db;
    // Row 3 holds the Chinese name and row 4 the English one; with both set there is nothing left
    // to ask.
    db.run(
        QStringLiteral("update bc_t_parm set parmvalue = '测试学校' where parmid = 3;"
                       "update bc_t_parm set parmvalue = 'Test School' where parmid = 4"));
    // Starting from a closed connection makes the is_connected check below show that of_connectdb
    // opened it.
    sqlca().disconnect();
    message_box_recorder boxes;
    company_window_answer answer;

    EXPECT_TRUE(guo_dbconnect.of_connectdb());
    EXPECT_TRUE(sqlca().is_connected());
    EXPECT_EQ(answer.opened, 0);
    EXPECT_TRUE(boxes.calls.empty());
    EXPECT_EQ(gs_regchnname, "测试学校");
    EXPECT_EQ(gs_regengname, "Test School");
    // The same call also settles the data folder and the log file, so neither needs a separate
    // step before it.
    EXPECT_EQ(gs_syspath, db.env.data_folder());
    EXPECT_EQ(runtime_paths::data_folder(), db.env.data_folder());
    EXPECT_EQ(gs_errorlog, db.env.data_folder() + "/SystemError.Log");
}

TEST(of_connectdb, refuses_a_database_of_another_version_and_asks_for_a_reinstall) {
    installed_db db;
    // Row 1 holds the version that of_connectdb compares before it accepts the database.
    db.run(QStringLiteral("update bc_t_parm set parmvalue = '4.0' where parmid = 1"));
    message_box_recorder boxes;
    company_window_answer answer;

    EXPECT_FALSE(guo_dbconnect.of_connectdb());
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_TRUE(boxes.last().text.contains("4.0"));
    EXPECT_TRUE(boxes.last().text.contains("请重新安装"));
    // The Chinese name is still blank in a new installed_db, which would normally open the window,
    // so this shows that the version is judged before the names.
    EXPECT_EQ(answer.opened, 0);
}

TEST(of_connectdb, a_database_file_that_cant_be_read_shows_the_drivers_text_never_a_reinstall) {
    struct file_case {
        const char* name;
        std::function<void(const QString& file, transaction& other)> spoil;
        // A piece of the driver's own message that has to appear somewhere after the program's
        // fixed prefix.
        const char* driver_says;
    };
    // The cases fail at different points. To SQLite an empty file is a valid database without
    // tables, so there it is the first query that fails and names the table; a damaged file is
    // refused because of its content.
    const file_case cases[] = {
        {"damaged",
         [](const QString& file, transaction&) {
             QFile f(file);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             // These bytes lack the header every SQLite file starts with, so the driver cannot
             // take the file for a database.
             f.write(QByteArray(8192, 'x'));
         },
         "not a database"},
        {"empty", [](const QString& file, transaction&) { ASSERT_TRUE(QFile::resize(file, 0)); },
         "bc_t_parm"},
        {"missing", [](const QString& file, transaction&) { ASSERT_TRUE(QFile::remove(file)); }, ""},
    };
    for (const file_case& c : cases) {
        installed_db db;
        // An open connection could go on using the old file, so it is closed before the file is
        // spoiled.
        sqlca().disconnect();
        transaction other;
        ASSERT_TRUE(db.env.connect(other));
        c.spoil(db.env.database_file(), other);
        message_box_recorder boxes;
        company_window_answer answer;
        busy_waits waits;

        EXPECT_FALSE(guo_dbconnect.of_connectdb()) << c.name;
        // Only a lock is worth waiting for; these faults would still be there after a minute.
        EXPECT_EQ(waits.waited_ms, 0) << c.name << ": told at once";
        ASSERT_EQ(boxes.calls.size(), 1u) << c.name;
        const QString prefix = QStringLiteral("数据库连接失败,请检查DSN是否存在Tolvanedata，错误信息:");
        EXPECT_TRUE(boxes.last().text.startsWith(prefix))
            << c.name << ": " << boxes.last().text.toStdString();
        // A text longer than the prefix proves that something from the driver follows it.
        EXPECT_GT(boxes.last().text.size(), prefix.size()) << c.name << ": the driver's text";
        EXPECT_TRUE(boxes.last().text.contains(QString::fromUtf8(c.driver_says)))
            << c.name << ": " << boxes.last().text.toStdString();
        EXPECT_EQ(answer.opened, 0) << c.name;
        // SQLite normally creates a missing file when it opens one, which would leave an empty
        // database behind and turn this case into the one before it.
        if (QByteArray(c.name) == "missing") {
            EXPECT_FALSE(QFile::exists(db.env.database_file())) << "the driver made no empty database";
        }
    }
}

TEST(of_connectdb, a_database_locked_for_a_moment_is_waited_for_with_a_line_on_the_splash) {
    installed_db db;
    db.run(QStringLiteral("update bc_t_parm set parmvalue = '测试学校' where parmid = 3"));
    sqlca().disconnect();
    transaction other;
    ASSERT_TRUE(db.env.connect(other));
    lock_exclusively(other);
    // The clock stands still except when busy_waits moves it, so the measured wait does not depend
    // on the machine's speed.
    fixed_clock clock(QDateTime(QDate(2026, 3, 2), QTime(7, 0)));
    auto* splash = new bc_w_splash;
    open_popup(splash);
    // Kept from before the wait, to check that the waiting line is taken down again afterwards.
    const QString starting = splash->st_msg->text();
    message_box_recorder boxes;
    busy_waits waits;
    QStringList said;
    // This runs in the middle of of_connectdb, between two tries, so it sees the splash as the
    // user would. Once the other connection is closed, the next try can succeed.
    waits.then = [&] {
        said << splash->st_msg->text();
        // The other program lets go after about a second.
        if (waits.waited_ms >= 1000)
            other.disconnect();
    };

    EXPECT_TRUE(guo_dbconnect.of_connectdb());
    EXPECT_TRUE(boxes.calls.empty());
    EXPECT_GE(waits.waited_ms, 1000);
    // The lock goes when the total first reaches 1000 ms. Staying under 2000 means that the last
    // wait overshot by less than a second and that no long wait followed the release.
    EXPECT_LT(waits.waited_ms, 2000);
    // The list must hold something before front() may be called on it.
    ASSERT_FALSE(said.isEmpty());
    EXPECT_EQ(said.front(), "数据库正被其他程序占用，正在等待（最多60秒）……");
    EXPECT_EQ(splash->st_msg->text(), starting);
    EXPECT_EQ(gs_regchnname, "测试学校");
    splash->close();
}

TEST(of_connectdb, a_lock_that_outlasts_a_minute_is_a_failed_connection) {
    installed_db db;
    sqlca().disconnect();
    transaction other;
    ASSERT_TRUE(db.env.connect(other));
    lock_exclusively(other);
    fixed_clock clock(QDateTime(QDate(2026, 3, 2), QTime(7, 0)));
    message_box_recorder boxes;
    // Waking 4 seconds late each time shows that the limit is measured on the clock. If only the
    // requested times were added up, waits of, say, 500 ms would allow 120 tries of 4500 ms each,
    // nine minutes instead of one.
    busy_waits waits(4000);

    EXPECT_FALSE(guo_dbconnect.of_connectdb());
    EXPECT_GE(waits.waited_ms, 60000);
    // The 5000 ms leave room for one last wait begun just before the minute is up: its lateness of
    // 4000 plus the time it asked for.
    EXPECT_LT(waits.waited_ms, 60000 + 5000);
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_TRUE(boxes.last().text.startsWith(
        QStringLiteral("数据库连接失败,请检查DSN是否存在Tolvanedata，错误信息:")));
    // The driver's reason is passed on here too, so a lock can be told from a missing or damaged
    // file behind the same prefix.
    EXPECT_TRUE(boxes.last().text.contains(QStringLiteral("locked"))) << boxes.last().text.toStdString();
    EXPECT_FALSE(sqlca().is_connected());
}

TEST(of_connectdb, a_branded_installation_names_itself_in_its_messages) {
    installed_db db;
    QFile oem(db.env.data_folder() + "/oem.ini");
    ASSERT_TRUE(oem.open(QIODevice::WriteOnly));
    oem.write("[oem]\n软件名=某某广播\n电话=123\nQQ=456\n");
    // Closing writes out QFile's buffer; of_connectdb reads the file through a handle of its own.
    oem.close();
    // Without the version row the start fails, which brings up a message box whose title can be
    // checked.
    db.run(QStringLiteral("delete from bc_t_parm where parmid = 1"));
    message_box_recorder boxes;

    EXPECT_FALSE(guo_dbconnect.of_connectdb());
    EXPECT_EQ(is_appname, "某某广播");
    EXPECT_EQ(is_call, "123");
    EXPECT_EQ(is_qq, "456");
    EXPECT_EQ(gs_sysname, "某某广播");
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.last().title, "某某广播");
}

TEST(oem_text, reads_oem_ini_again_only_once_it_changed) {
    test_env env;
    const QString file = env.data_folder() + "/oem.ini";
    // Writing truncates the existing file rather than replacing it, so it stays the same file on
    // disk. The QFile closes at the end of the call, before anyone reads.
    const auto put = [&](const QByteArray& bytes) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    put("[oem]\n软件名=甲广播\n");
    EXPECT_EQ(oem_text("软件名"), "甲广播");
    // The word struct is needed because stat is also the name of the function.
    struct stat written {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &written), 0);
    // Puts back the recorded access and modification times to the nanosecond, then shifts only the
    // modification time by whole seconds.
    const auto set_time = [&](long seconds_later) {
        timespec times[2] = {written.st_atim, written.st_mtim};
        times[1].tv_sec += seconds_later;
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0), 0);
    };

    // Same size, same time: taken as unchanged, the file is not read again.
    put("[oem]\n软件名=乙广播\n");
    // Undoes the new time stamp left by the rewrite. The two names differ but have the same number
    // of bytes, so neither size nor time gives the change away.
    set_time(0);
    EXPECT_EQ(oem_text("软件名"), "甲广播");

    // Any change of time, size or file is seen at the next call.
    set_time(1);
    EXPECT_EQ(oem_text("软件名"), "乙广播");
    // This name is one character longer, three bytes in UTF-8, so the size alone already differs.
    put("[oem]\n软件名=丙广播站\n");
    EXPECT_EQ(oem_text("软件名"), "丙广播站");
    // Removing the file first makes the next one a new file. It lacks the name key, and the
    // earlier name must not linger.
    QFile::remove(file);
    put("[oem]\n电话=1\n");
    EXPECT_EQ(oem_text("软件名"), "");
    QFile::remove(file);
    // A file that is gone gives empty text, not the number read from it before.
    EXPECT_EQ(oem_text("电话"), "");
}

TEST(of_connectdb, a_blank_organisation_name_is_asked_for_and_saved) {
    installed_db db;
    message_box_recorder boxes;
    company_window_answer answer;
    // The blanks around both names must be gone from the globals and from the stored rows alike.
    answer.chinese = QStringLiteral("  测试学校 ");
    answer.english = QStringLiteral(" Test School  ");
    answer.buttons = {QStringLiteral("save")};

    EXPECT_TRUE(guo_dbconnect.of_connectdb());
    EXPECT_EQ(answer.opened, 1);
    EXPECT_EQ(gs_regchnname, "测试学校");
    EXPECT_EQ(gs_regengname, "Test School");
    EXPECT_EQ(db.text("select parmvalue from bc_t_parm where parmid = 3"), "测试学校");
    EXPECT_EQ(db.text("select parmvalue from bc_t_parm where parmid = 4"), "Test School");

    // Stored for good: the next start asks nothing.
    EXPECT_TRUE(guo_dbconnect.of_connectdb());
    EXPECT_EQ(answer.opened, 1);
}

TEST(of_connectdb, ends_silently_when_the_organisation_name_window_is_cancelled) {
    installed_db db;
    message_box_recorder boxes;
    company_window_answer answer;
    // A name is typed before cancelling, so the checks below show that it reaches neither the
    // global nor the table.
    answer.chinese = QStringLiteral("测试学校");
    answer.buttons = {QStringLiteral("cancel")};

    EXPECT_FALSE(guo_dbconnect.of_connectdb());
    EXPECT_EQ(answer.opened, 1);
    EXPECT_TRUE(boxes.calls.empty());
    EXPECT_EQ(gs_regchnname, "");
    EXPECT_EQ(db.text("select parmvalue from bc_t_parm where parmid = 3"), "");
}

TEST(of_connectdb, the_splash_steps_aside_while_the_organisation_name_is_asked_for) {
    installed_db db;
    message_box_recorder boxes;
    auto* splash = new bc_w_splash;
    open_popup(splash);
    ASSERT_EQ(bc_w_splash::current(), splash);
    bool hidden_meanwhile = false;
    // Closing the window without pressing a button counts as cancelling, hence the false result
    // below.
    set_modal_hook([&](QWidget* w) {
        hidden_meanwhile = !splash->isVisible();
        w->close();
    });

    EXPECT_FALSE(guo_dbconnect.of_connectdb());
    EXPECT_TRUE(hidden_meanwhile);
    // The splash returns even though the start was given up.
    EXPECT_TRUE(splash->isVisible());
    splash->close();
    EXPECT_EQ(bc_w_splash::current(), nullptr);
}

TEST(of_setsyspath, takes_the_program_folder_when_the_registry_names_no_data_folder) {
    installed_db db;
    // A result of 1 means that a value was there and is now deleted, so the fallback is really
    // what gets tested.
    ASSERT_EQ(registrydelete(installation::syspath_key, QStringLiteral("SYSPath")), 1);
    guo_dbconnect.of_setsyspath();
    EXPECT_EQ(gs_syspath, QCoreApplication::applicationDirPath());
    EXPECT_EQ(gs_errorlog, gs_syspath + "/SystemError.Log");
}

TEST(bc_w_companyname, refuses_a_chinese_name_of_two_characters_or_fewer_and_stays_open) {
    // Length is counted in characters after trimming: the third entry has four characters as typed
    // but two without its blanks, so it is refused, while three letters or three Chinese
    // characters pass.
    const struct {
        const char* typed;
        bool accepted;
    } cases[] = {{"", false},   {"   ", false}, {" 学校 ", false},
                 {"ab", false}, {"abc", true},  {"测试校", true}};
    for (const auto& c : cases) {
        installed_db db;
        message_box_recorder boxes;
        // A name set beforehand shows whether a refused save left the global alone.
        gs_regchnname = QStringLiteral("旧名称");
        bc_w_companyname w;
        bool open_after_save = false;
        set_modal_hook([&](QWidget*) {
            w.sle_chnname->setText(QString::fromUtf8(c.typed));
            w.cb_save->click();
            open_after_save = w.isVisible();
            // An accepted save has already closed the window; a refused one needs cancel, or
            // open_with_parm would not return.
            if (open_after_save)
                w.cb_cancel->click();
        });
        const QString answer = open_with_parm(&w);
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(answer, c.accepted ? "T" : "");
        EXPECT_EQ(open_after_save, !c.accepted);
        if (c.accepted) {
            EXPECT_TRUE(boxes.calls.empty());
            EXPECT_EQ(gs_regchnname, QString::fromUtf8(c.typed));
        } else {
            ASSERT_EQ(boxes.calls.size(), 1u);
            EXPECT_EQ(boxes.last().title, "提示");
            EXPECT_EQ(boxes.last().text, "请您输入注册单位名称，名称长度必须大于2个字符！");
            EXPECT_EQ(gs_regchnname, "旧名称");
        }
    }
}

TEST(bc_w_companyname, shows_the_current_names_and_adds_missing_rows_when_saving) {
    installed_db db;
    // With row 4 gone an update alone would change nothing, so the save has to insert the row.
    db.run(QStringLiteral("delete from bc_t_parm where parmid = 4"));
    // The window fills its fields from these globals, not from the table, whose rows hold other
    // values here.
    gs_regchnname = QStringLiteral("测试学校");
    gs_regengname = QStringLiteral("Old");
    bc_w_companyname w;
    QString shown_chinese, shown_english;
    set_modal_hook([&](QWidget*) {
        shown_chinese = w.sle_chnname->text();
        shown_english = w.sle_engname->text();
        w.sle_engname->setText(QStringLiteral("Test School"));
        w.cb_save->click();
    });
    EXPECT_EQ(open_with_parm(&w), "T");
    EXPECT_EQ(w.windowTitle(), "应用单位设置");
    EXPECT_EQ(shown_chinese, "测试学校");
    EXPECT_EQ(shown_english, "Old");
    EXPECT_EQ(db.text("select parmvalue from bc_t_parm where parmid = 4"), "Test School");
}

TEST(bc_w_companyname, a_failed_save_shows_the_database_error_rolls_back_and_stays_open) {
    installed_db db;
    // Without the table the save is bound to fail in the database, after the name itself has
    // passed the length check.
    db.run(QStringLiteral("drop table bc_t_parm"));
    message_box_recorder boxes;
    bc_w_companyname w;
    int errors_shown = 0;
    bool open_after_save = false;
    set_modal_hook([&](QWidget* modal) {
        // The hook runs a second time inside itself: clicking save opens the error window while
        // the first call is still waiting for click() to return.
        if (modal != &w) {
            ++errors_shown;  // the database-error window
            modal->close();
            return;
        }
        w.sle_chnname->setText(QStringLiteral("测试学校"));
        w.cb_save->click();
        open_after_save = w.isVisible();
        w.cb_cancel->click();
    });
    EXPECT_EQ(open_with_parm(&w), "");
    EXPECT_EQ(errors_shown, 1);
    EXPECT_TRUE(open_after_save);
    // The global takes the new name only when the save succeeds.
    EXPECT_EQ(gs_regchnname, "");
}
