// The end of the desktop session while a person is in the middle of something, and while the program is
// still starting: the installed program on a desktop, driven by real clicks and key presses, gets real
// SIGTERM and SIGHUP. Whatever is open, it ends in order within half a second with the status 0, asks
// nothing, and saves nothing that nobody saved.
#include <signal.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>
#include <functional>
#include <vector>

#include "app/globals.h"
#include "app/password_form.h"
#include "app/pqx_n_des.h"
#include "mainwindow/shell/bc_o_shl.h"
#include "mainwindow/shell/bc_o_tab_b.h"
#include "mainwindow/shell/tabpage_bctask.h"
#include "mainwindow/shell/tabpage_draft.h"
#include "platform/sql/transaction.h"
#include "program/tests/desktop_fixture.h"

namespace {

const QString password = QStringLiteral("pw");

QString first_line_of(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    p.waitForFinished(3000);
    return QString::fromUtf8(p.readAllStandardOutput()).section('\n', 0, 0).trimmed();
}

QStringList finding(const QString& title) {
    return {"search", "--onlyvisible", "--name",
            QStringLiteral("^%1$").arg(QRegularExpression::escape(title))};
}

// The X window that shows `title`, once one shows (10 s at most); empty when none does.
QString window_titled(const QString& title) {
    QString id;
    (void)QTest::qWaitFor([&] { return !(id = first_line_of(finding(title))).isEmpty(); }, 10000);
    return id;
}

// Waits (5 s at most) until the window manager gives `id` the keys.
::testing::AssertionResult gets_the_keys(const QString& id) {
    if (QTest::qWaitFor([&] { return first_line_of({"getactivewindow"}) == id; }, 5000))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "window " << id.toStdString() << " never became active";
}

// A window that shows `title` comes up and takes the keys.
::testing::AssertionResult comes_up(const QString& title) {
    const QString shown = window_titled(title);
    if (shown.isEmpty())
        return ::testing::AssertionFailure() << "\"" << title.toStdString() << "\" never shows";
    return gets_the_keys(shown);
}

void type(const QString& text) {
    xdotool({"type", "--delay", "30", text});
}
void key(const QString& keys) {
    xdotool({"key", keys});
}

qint32 rows_in(const installed_program& program, const QString& table) {
    qint32 n = -1;
    EXPECT_TRUE(program.with_database([&](transaction& t) {
        return t.select_into(QStringLiteral("select count(*) from %1").arg(table), {}, {n});
    }));
    return n;
}

QString organisation_of(const installed_program& program) {
    QString name;
    EXPECT_TRUE(program.with_database([&](transaction& t) {
        return t.select_into(QStringLiteral("select parmvalue from bc_t_parm where parmid = 3"), {}, {name});
    }));
    return name.trimmed();
}

// The socket that marks the running main window; the main window's shutdown removes it.
QString mark_of(const installed_program& program) {
    return program.environment().value("XDG_RUNTIME_DIR") + QLatin1Char('/') + gs_autorunappname;
}

// Another program holds the database with an exclusive lock until released.
struct database_lock {
    transaction other;
    ::testing::AssertionResult take(const installed_program& program) {
        if (program.connect(other) && other.execute(QStringLiteral("pragma locking_mode = exclusive")) &&
            other.execute(QStringLiteral("update bc_t_parm set parmvalue = parmvalue")) && other.commit())
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "no lock: " << other.sqlerrtext.toStdString();
    }
    void release() { other.disconnect(); }
    ~database_lock() { release(); }
};

// How the program ended after the signals, the first sent at once, the next right after it.
struct ending {
    bool ended = false;
    qint64 ms = 0;
    QProcess::ExitStatus status = QProcess::CrashExit;
    int code = -1;
    QString stderr_text;
};
ending end_with(installed_program& program, const std::vector<int>& sent) {
    // What it said before, a failed statement's warning among it, is not the end's.
    program.process.readAllStandardError();
    QElapsedTimer since;
    since.start();
    for (int s : sent)
        ::kill(static_cast<pid_t>(program.process.processId()), s);
    ending e;
    e.ended = program.process.waitForFinished(5000);
    e.ms = since.elapsed();
    if (!e.ended)
        program.process.kill(), program.process.waitForFinished(3000);
    e.status = program.process.exitStatus();
    e.code = program.process.exitCode();
    e.stderr_text = QString::fromUtf8(program.process.readAllStandardError());
    return e;
}

void expect_an_orderly_end(const ending& e) {
    ASSERT_TRUE(e.ended) << "the program is still running";
    EXPECT_EQ(e.status, QProcess::NormalExit) << "it died of the signal";
    EXPECT_EQ(e.code, 0);
    EXPECT_LE(e.ms, 500);
    EXPECT_EQ(e.stderr_text, QString());
}

// The main window as the program lays it out, built here and never shown, tells where its controls are.
class session_end : public desktop_test {
  protected:
    void SetUp() override {
        desktop_test::SetUp();
        main = std::make_unique<bc_w_main>();
        main->setAttribute(Qt::WA_DontShowOnScreen);
        main->show();
    }

  public:
    // A click on `control`, as the main window of `program` shows it.
    void click(const installed_program& program, const QWidget* control, QPoint in_control = {}) {
        const QPoint p =
            control->mapTo(main.get(), in_control.isNull() ? control->rect().center() : in_control);
        xdotool({"mousemove", "--window", program.main_window.id, QString::number(p.x()),
                 QString::number(p.y()), "click", "1"});
    }
    void open_page(const installed_program& program, QWidget* page) {
        QTabBar* tabs = main->tab_b->tabBar();
        click(program, tabs, tabs->tabRect(main->tab_b->indexOf(page)).center());
    }

    // The operator logs in through the header's link.
    void log_in(const installed_program& program) {
        click(program, main->shl_login);
        ASSERT_TRUE(comes_up(QStringLiteral("用户登录")));
        type(password);
        key("Return");
        ASSERT_TRUE(QTest::qWaitFor(
            [] { return first_line_of(finding(QStringLiteral("用户登录"))).isEmpty(); }, 5000))
            << "the login is refused";
        ASSERT_TRUE(gets_the_keys(program.main_window.id));
    }

    // A new draft with text typed into it, as a person leaves it.
    void new_draft_with_text(const installed_program& program) {
        open_page(program, main->tab_b->tabpage_draft);
        click(program, main->tab_b->tabpage_draft->cb_newdraft);
        ASSERT_TRUE(comes_up(QStringLiteral("增加播音文稿")));
        type(QStringLiteral("Notice"));
    }

    void open_translation(const installed_program& program) {
        click(program, main->shl_translate);
        ASSERT_TRUE(comes_up(QStringLiteral("Vexlo翻译")));
    }

    void new_task_with_text(const installed_program& program) {
        open_page(program, main->tab_b->tabpage_bctask);
        click(program, main->tab_b->tabpage_bctask->cb_bctask_new);
        ASSERT_TRUE(comes_up(QStringLiteral("增加播音任务")));
        type(QStringLiteral("Meeting"));
    }

    // A prepared installation whose administrator's password is known, its program started.
    void start(installed_program& program) {
        ASSERT_TRUE(program.prepare());
        ASSERT_TRUE(program.with_database([](transaction& t) {
            return t.execute(QStringLiteral("update bc_t_user set userpassword = ? where userid = 'Admin'"),
                             {password_form::hash(password, password_form::fastest())});
        }));
        ASSERT_TRUE(program.start());
        ASSERT_TRUE(gets_the_keys(program.main_window.id));
    }
};

TEST_F(session_end, whatever_a_person_left_open_the_program_ends_in_order_without_asking_and_saves_nothing) {
    struct left_open {
        const char* what;
        // Brings it up over the logged-in main window; the table that must stay as it was.
        std::function<void(session_end&, installed_program&, database_lock&)> bring_up;
        const char* table;
        std::vector<int> sent;
    };
    const left_open cases[] = {
        {"a new draft with typed text",
         [](session_end& t, installed_program& p, database_lock&) { t.new_draft_with_text(p); },
         "bc_t_draft",
         {SIGTERM}},
        {"a new draft with typed text, the terminal closed",
         [](session_end& t, installed_program& p, database_lock&) { t.new_draft_with_text(p); },
         "bc_t_draft",
         {SIGHUP}},
        {"the question whether to save it, then a second signal",
         [](session_end& t, installed_program& p, database_lock&) {
             t.new_draft_with_text(p);
             key("Escape");
             ASSERT_TRUE(comes_up(QStringLiteral("询问")));
         },
         "bc_t_draft",
         {SIGTERM, SIGHUP}},
        {"the draft after its save failed",
         [](session_end& t, installed_program& p, database_lock& lock) {
             t.new_draft_with_text(p);
             ASSERT_TRUE(lock.take(p));
             key("alt+s");
             ASSERT_TRUE(comes_up(QStringLiteral("数据库错误")));
             // Nothing stands in the way of a save any more.
             lock.release();
         },
         "bc_t_draft",
         {SIGTERM}},
        {"a file dialog over the draft",
         [](session_end& t, installed_program& p, database_lock&) {
             t.new_draft_with_text(p);
             key("alt+t");
             ASSERT_TRUE(comes_up(QStringLiteral("请选择文件")));
         },
         "bc_t_draft",
         {SIGTERM}},
        {"the translation page in its web window",
         [](session_end& t, installed_program& p, database_lock&) { t.open_translation(p); },
         "bc_t_draft",
         {SIGTERM}},
        {"the draft picker over a new broadcast task",
         [](session_end& t, installed_program& p, database_lock&) {
             t.new_task_with_text(p);
             key("alt+i");
             ASSERT_TRUE(comes_up(QStringLiteral("请选择播音文稿")));
         },
         "bc_t_bctask",
         {SIGTERM}},
    };
    for (const left_open& c : cases) {
        SCOPED_TRACE(c.what);
        installed_program program;
        start(program);
        if (HasFatalFailure())
            return;
        const qint32 before = rows_in(program, QString::fromLatin1(c.table));
        log_in(program);
        database_lock lock;
        c.bring_up(*this, program, lock);
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(QFileInfo::exists(mark_of(program)));

        const ending e = end_with(program, c.sent);
        expect_an_orderly_end(e);
        EXPECT_FALSE(QFileInfo::exists(mark_of(program))) << "the main window shut down as on exit";
        EXPECT_EQ(rows_in(program, QString::fromLatin1(c.table)), before) << "nothing unsaved was saved";
    }
}

// Whether the process takes SIGTERM itself by now, as /proc tells.
bool takes_sigterm(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1)) & 1;
    return false;
}

// Whether the process has the file open.
bool holds_open(qint64 pid, const QString& file) {
    const QString canonical = QFileInfo(file).canonicalFilePath();
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QFileInfo& fd : fds.entryInfoList(QDir::Files | QDir::System))
        if (fd.symLinkTarget() == canonical)
            return true;
    return false;
}

bool main_window_shown() {
    for (const x_window& w : shown_windows("Tolvane"))
        if (w.at.width() > 600)
            return true;
    return false;
}

TEST_F(session_end, a_signal_at_any_moment_of_the_start_up_ends_the_program_in_order_with_status_0) {
    struct stage {
        const char* what;
        // Before the program starts: the condition that holds it at the stage.
        std::function<void(installed_program&, database_lock&)> set_up;
        // Once it runs: waits until it is there.
        std::function<void(installed_program&)> reach;
        int sent;
        // After the end: what must have stayed unsaved.
        std::function<void(installed_program&)> unsaved = {};
    };
    const QString database = QStringLiteral("/.local/share/Tolvane/Tolvanedata.db");
    const stage stages[] = {
        {"its first moment", [](installed_program&, database_lock&) {},
         [](installed_program& p) {
             ASSERT_TRUE(QTest::qWaitFor([&] { return takes_sigterm(p.process.processId()); }, 10000));
         },
         SIGTERM},
        {"the splash, while another program holds the database",
         [](installed_program& p, database_lock& lock) { ASSERT_TRUE(lock.take(p)); },
         [&](installed_program& p) {
             ASSERT_TRUE(QTest::qWaitFor(
                 [&] { return holds_open(p.process.processId(), p.home() + database); }, 10000))
                 << "the program never tries the database";
             ASSERT_TRUE(QTest::qWaitFor([] { return !shown_windows("Tolvane").isEmpty(); }, 5000))
                 << "the splash shows";
         },
         SIGTERM},
        {"the organisation-name window, a name typed in",
         [](installed_program& p, database_lock&) {
             ASSERT_TRUE(p.with_database([](transaction& t) {
                 return t.execute(QStringLiteral("update bc_t_parm set parmvalue = '' where parmid = 3"));
             }));
         },
         [](installed_program&) {
             ASSERT_TRUE(comes_up(QStringLiteral("应用单位设置")));
             type(QStringLiteral("School"));
         },
         SIGHUP, [](installed_program& p) { EXPECT_EQ(organisation_of(p), QString()); }},
        {"the start-up's failure box",
         [&](installed_program& p, database_lock&) {
             QFile f(p.home() + database);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write(QByteArray(8192, 'x'));
         },
         [](installed_program&) { ASSERT_TRUE(comes_up(guo_des.of_sysname())); }, SIGTERM},
    };
    for (const stage& s : stages) {
        SCOPED_TRACE(s.what);
        installed_program program;
        ASSERT_TRUE(program.prepare());
        database_lock lock;
        s.set_up(program, lock);
        program.process.start(QStringLiteral(MAIN_PROGRAM), QStringList());
        ASSERT_TRUE(program.process.waitForStarted(5000));
        s.reach(program);
        if (HasFatalFailure())
            return;
        ASSERT_FALSE(main_window_shown()) << "the main window is up already";

        const ending e = end_with(program, {s.sent});
        expect_an_orderly_end(e);
        lock.release();
        if (s.unsaved)
            s.unsaved(program);
    }
}

}  // namespace
