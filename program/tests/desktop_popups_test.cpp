// The program's pop-ups as the window manager sees them and a person uses them: each is a dialog of the
// window that opened it and stays above it, its frame has the boxes its window gives, the ones the
// program opens on its own come up in front without taking the keys, and what shows in them is whole.
#include "program/tests/desktop_fixture.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include "app/bc_f_systemerrlog_output.h"
#include "app/bc_w_systemerrlog.h"
#include "app/globals.h"
#include "foundation/pqx_o_cb.h"
#include "foundation/pqx_o_dw.h"
#include "foundation/pqx_w_dberror.h"
#include "platform/runtime/file_dialog.h"
#include "platform/runtime/layout_units.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/modal.h"
#include "platform/runtime/unattended.h"
#include "platform/shell/tray_icon.h"
#include "platform/shell/web_view.h"
#include "platform/sql/transaction.h"
#include "windows/broadcasting/bc_w_translate.h"
#include "windows/broadcasting/bc_w_view_draft.h"
#include "windows/library/bc_w_findmusic.h"
#include "windows/library/bc_w_music.h"
#include "windows/library/bc_w_volume.h"

namespace {

quint32 id_of(const QWidget* w) {
    return quint32(w->winId());
}

bool can(const QWidget* w, const char* action) {
    return atoms_of(id_of(w), "_NET_WM_ALLOWED_ACTIONS").contains(QLatin1String(action));
}

// Hidden by the window manager (minimised), as it tells the window.
bool minimised(const QWidget* w) {
    return atoms_of(id_of(w), "_NET_WM_STATE").contains(QLatin1String("_NET_WM_STATE_HIDDEN"));
}

// a stands above b in the window manager's stack.
::testing::AssertionResult above(const QWidget* a, const QWidget* b) {
    const QList<quint32> ids = stacking();
    if (ids.indexOf(id_of(a)) > ids.indexOf(id_of(b)) && ids.contains(id_of(b)))
        return ::testing::AssertionSuccess();
    QStringList names;
    for (quint32 id : ids) {
        QString name = QString::number(id, 16);
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->internalWinId() == id)
                name = name_of(top);
        names << name;
    }
    return ::testing::AssertionFailure()
           << name_of(a).toStdString() << " not above " << name_of(b).toStdString()
           << "; bottom to top: " << names.join(", ").toStdString();
}

// Once the window manager has restacked after a click: a stands above b.
::testing::AssertionResult ends_above(const QWidget* a, const QWidget* b) {
    (void)QTest::qWaitFor([&] { return bool(above(a, b)); }, 2000);
    return above(a, b);
}

template <typename T>
T* shown() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* w = qobject_cast<T*>(top); w && w->isVisible())
            return w;
    return nullptr;
}

template <typename T>
T* wait_for_shown(int ms = 5000) {
    T* w = nullptr;
    (void)QTest::qWaitFor([&] { return (w = shown<T>()) != nullptr; }, ms);
    return w;
}

// A shown message box of this text.
QMessageBox* box_saying(const QString& text) {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible() && box->text() == text)
            return box;
    return nullptr;
}

// Runs `check` inside the next message box the program shows, then closes that box.
void in_the_next_box(const std::function<void(QMessageBox*)>& check) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, check] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        check(box);
        box->done(0);
    });
    poll->start(50);
}

// The X window of a process of its own that a person types into, such as a terminal.
struct typing_elsewhere {
    QProcess xev;
    QString id;
    ~typing_elsewhere() {
        xev.terminate();
        xev.waitForFinished(3000);
    }
    ::testing::AssertionResult start() {
        xev.start(QStringLiteral("xev"), {"-name", "typing-elsewhere", "-geometry", "300x200+900+20"});
        if (!xev.waitForStarted(5000))
            return ::testing::AssertionFailure() << "xev (x11-utils) doesn't start";
        (void)QTest::qWaitFor(
            [&] {
                QProcess find;
                find.start(QStringLiteral("xdotool"),
                           {"search", "--onlyvisible", "--name", "^typing-elsewhere$"});
                find.waitForFinished(3000);
                id = QString::fromUtf8(find.readAllStandardOutput()).section('\n', 0, 0).trimmed();
                return !id.isEmpty();
            },
            5000);
        if (id.isEmpty())
            return ::testing::AssertionFailure() << "no xev window";
        xdotool({"windowactivate", "--sync", id});
        return active() ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "xev isn't active";
    }
    bool active() const {
        QProcess p;
        p.start(QStringLiteral("xdotool"), {"getactivewindow"});
        p.waitForFinished(3000);
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed() == id;
    }
    // The keys typed now reach xev, which reports each press.
    bool gets(const QString& keys) {
        xev.readAllStandardOutput();
        xdotool({"type", "--delay", "20", keys});
        QByteArray seen;
        (void)QTest::qWaitFor(
            [&] {
                seen += xev.readAllStandardOutput();
                return seen.count("KeyPress event") >= keys.size();
            },
            3000);
        return seen.count("KeyPress event") >= keys.size();
    }
};

// Acts in each modal window of type T as it opens, then closes it; any other modal window closes at once.
template <typename T>
void in_each(const std::function<void(T*)>& act) {
    set_modal_hook([act](QWidget* w) {
        QPointer<QWidget> open(w);
        if (auto* t = qobject_cast<T*>(w))
            act(t);
        // Also when a failed assertion ended `act` early: its opener waits until it closes.
        if (open)
            open->close();
    });
}

class popups : public desktop_test {
  protected:
    // The translation page shows in the real web engine, as in the program. The main window's own pages
    // don't (nothing of them is looked at), so that none of them loading meanwhile takes the keys.
    bc_w_main& show_main_and_translation_page() {
        bc_w_main& m = show_main();
        web_view::set_engine_factory({});
        gs_syspath = QStringLiteral(TOLVANE_DATA_DIR);
        return m;
    }
    void TearDown() override {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (qobject_cast<QMessageBox*>(top) || qobject_cast<bc_w_systemerrlog*>(top))
                top->close();
        desktop_test::TearDown();
    }
    void add_songs(int count) {
        ASSERT_TRUE(sqlca().execute(
            QStringLiteral("insert into bc_t_music (musicname, musicorder, musicpath, playvolume, classid) "
                           "with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
                           "select 'song ' || i, i, '/songs/' || i || '.mp3', 100, 0 from n")
                .arg(count)))
            << sqlca().sqlerrtext.toStdString();
        ASSERT_TRUE(sqlca().commit());
    }
};

// The boxes the window manager gives the frame, checked while the window shows.
void has_boxes(QWidget* w, bool minimise) {
    SCOPED_TRACE(name_of(w).toStdString());
    EXPECT_EQ(can(w, "_NET_WM_ACTION_MINIMIZE"), minimise);
    EXPECT_FALSE(can(w, "_NET_WM_ACTION_MAXIMIZE_HORZ"));
    EXPECT_FALSE(can(w, "_NET_WM_ACTION_RESIZE"));
    EXPECT_TRUE(can(w, "_NET_WM_ACTION_CLOSE"));
}

TEST_F(popups, each_frame_has_the_boxes_of_its_window_and_one_without_a_minimise_box_stays_up) {
    bc_w_main& m = show_main();
    add_songs(3);
    has_boxes(&m, true);

    QStringList seen;
    set_modal_hook([&](QWidget* w) {
        seen << QString::fromLatin1(w->metaObject()->className());
        EXPECT_TRUE(active_and_in_front(w));
        if (auto* music = qobject_cast<bc_w_music*>(w)) {
            has_boxes(music, false);
            music->cb_music_find->click();
            if (auto* finder = wait_for_shown<bc_w_findmusic>()) {
                EXPECT_TRUE(active_and_in_front(finder));
                has_boxes(finder, true);
                finder->close();
            }
            music->cb_music_volume->click();
        } else if (auto* volume = qobject_cast<bc_w_volume*>(w)) {
            has_boxes(volume, false);
            // The window manager's own minimise, as its keys and menu ask for it.
            xdotool({"windowminimize", QString::number(id_of(volume))});
            QTest::qWait(300);
            EXPECT_FALSE(minimised(volume));
            EXPECT_TRUE(active_and_in_front(volume)) << "the balancing window stays up";
            // The main window minimises with its whole family, and a click on the tray icon brings the
            // family back, the balancing window in front with the keys.
            xdotool({"windowminimize", QString::number(id_of(&m))});
            EXPECT_TRUE(
                QTest::qWaitFor([&] { return minimised(volume) && minimised(&m) && m.isMinimized(); }, 3000));
            m.ue_trayevent(0, wm_lbuttondown);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !minimised(volume) && !minimised(&m); }, 3000));
            EXPECT_TRUE(active_and_in_front(volume));
        } else {
            has_boxes(w, false);
        }
        w->close();
    });
    bc_w_music music;
    open_with_parm(&music);
    bc_w_view_draft draft;
    open_with_parm(&draft, QStringLiteral("#1N#2"));
    pqx_w_dberror::show_error(-1, QStringLiteral("database or disk is full"));
    EXPECT_EQ(seen, (QStringList{"bc_w_music", "bc_w_volume", "bc_w_view_draft", "pqx_w_dberror"}));
    bool boxed = false;
    in_the_next_box([&](QMessageBox* box) {
        boxed = true;
        EXPECT_TRUE(active_and_in_front(box));
        has_boxes(box, false);
    });
    messagebox(QStringLiteral("提示"), QStringLiteral("请输入歌曲名称!"));
    EXPECT_TRUE(boxed);
}

TEST_F(popups,
       a_dialog_belongs_to_its_opener_stays_above_it_and_minimises_and_comes_back_with_the_main_window) {
    bc_w_main& m = show_main_and_translation_page();
    bool checked = false;
    in_each<bc_w_view_draft>([&](bc_w_view_draft* draft) {
        EXPECT_TRUE(active_and_in_front(draft));
        EXPECT_EQ(transient_for(id_of(draft)), id_of(&m));
        EXPECT_TRUE(atoms_of(id_of(draft), "_NET_WM_WINDOW_TYPE").contains("_NET_WM_WINDOW_TYPE_DIALOG"));
        // A click on the main window beside it leaves it in front, with the keys.
        click_at(m.mapToGlobal(QPoint(8, m.height() - 8)));
        EXPECT_TRUE(ends_above(draft, &m));
        EXPECT_TRUE(active_and_in_front(draft));

        // The translation window: beside the record window, and above it after a click on it. The
        // person has moved the record window aside, to make room for it.
        ASSERT_TRUE(move_to(draft, QPoint(20, draft->y())));
        click_at(middle_of(draft->cb_translate));
        auto* t = wait_for_shown<bc_w_translate>();
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(active_and_in_front(t));
        EXPECT_EQ(transient_for(id_of(t)), id_of(draft));
        EXPECT_FALSE(t->frameGeometry().intersects(draft->frameGeometry()))
            << "beside, not over it: " << t->frameGeometry().x() << "," << t->frameGeometry().y();
        EXPECT_TRUE(t->screen()->availableGeometry().contains(t->frameGeometry()));
        click_at(draft->mapToGlobal(QPoint(10, 10)));
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == draft; }, 3000));
        EXPECT_TRUE(ends_above(t, draft)) << "it never goes behind the window that opened it";

        // A message box of the record window is its dialog too.
        in_the_next_box([&](QMessageBox* box) {
            EXPECT_TRUE(active_and_in_front(box));
            EXPECT_EQ(transient_for(id_of(box)), id_of(draft));
        });
        messagebox(QStringLiteral("提示"), QStringLiteral("请输入文稿标题!"));

        // The main window minimises with its dialogs, and all come back with it.
        xdotool({"windowminimize", QString::number(id_of(&m))});
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return minimised(draft) && minimised(t) && minimised(&m) && m.isMinimized(); }, 3000));
        m.ue_trayevent(0, wm_lbuttondown);
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return !minimised(draft) && !minimised(t) && !minimised(&m); }, 3000));
        EXPECT_TRUE(ends_above(t, draft));
        EXPECT_TRUE(above(draft, &m));
        t->close();
        EXPECT_TRUE(active_and_in_front(draft));
        checked = true;
        draft->close();
    });
    bc_w_view_draft draft;
    open_with_parm(&draft, QStringLiteral("#1N#2"));
    EXPECT_TRUE(checked);
}

TEST_F(popups, the_finder_stays_above_the_library_window_it_searches) {
    show_main();
    add_songs(3);
    bool checked = false;
    in_each<bc_w_music>([&](bc_w_music* music) {
        music->cb_music_find->click();
        auto* finder = wait_for_shown<bc_w_findmusic>();
        ASSERT_NE(finder, nullptr);
        EXPECT_TRUE(active_and_in_front(finder));
        EXPECT_EQ(transient_for(id_of(finder)), id_of(music));
        click_at(music->mapToGlobal(QPoint(music->width() - 10, music->height() - 10)));
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == music; }, 3000));
        EXPECT_TRUE(ends_above(finder, music)) << "a click on the library leaves the finder in front of it";
        checked = true;
        music->close();
    });
    bc_w_music music;
    open_with_parm(&music);
    EXPECT_TRUE(checked);
}

TEST_F(popups, windows_the_program_opens_on_its_own_come_up_in_front_and_leave_the_keys_where_they_are) {
    bc_w_main& m = show_main();
    typing_elsewhere person;
    ASSERT_TRUE(person.start());

    // A full disk: the database refuses a scheduled write, and its error can't be logged either.
    gs_errorlog = QStringLiteral("/dev/full");
    use_errorlog_for_unattended();
    {
        const unattended_scope nobody_asked;
        pqx_w_dberror::show_error(-1, QStringLiteral("database or disk is full"));
    }
    QMessageBox* logging = nullptr;
    QMessageBox* dberror = nullptr;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            logging = box_saying(QStringLiteral("写系统出错日志文件出错！"));
            dberror = box_saying(QStringLiteral("错误代码:-1\ndatabase or disk is full"));
            return logging && dberror;
        },
        5000));
    ASSERT_TRUE(logging && dberror);
    QTest::qWait(300);
    // In front of the program's windows and of the one the person types in.
    for (QMessageBox* box : {logging, dberror}) {
        SCOPED_TRACE(box->text().toStdString());
        EXPECT_TRUE(above(box, &m));
        EXPECT_GE(stacking().indexOf(id_of(box)), stacking().size() - 2);
    }
    EXPECT_TRUE(person.active());
    EXPECT_TRUE(person.gets(QStringLiteral("abc"))) << "the keys still go where the person types";
    logging->close();
    dberror->close();

    // With the log writable the error shows in the error-log window, which comes up the same way.
    gs_errorlog = env.root() + QStringLiteral("/SystemError.Log");
    {
        const unattended_scope nobody_asked;
        pqx_w_dberror::show_error(-1, QStringLiteral("database is locked"));
    }
    auto* log = wait_for_shown<bc_w_systemerrlog>();
    ASSERT_NE(log, nullptr);
    QTest::qWait(300);
    EXPECT_TRUE(above(log, &m));
    EXPECT_EQ(stacking().last(), id_of(log));
    EXPECT_TRUE(person.active());
    EXPECT_TRUE(person.gets(QStringLiteral("de")));
    set_unattended_log({});
}

// The pixels that differ between two pictures of one place.
QList<QPoint> differing(const QImage& a, const QImage& b) {
    QList<QPoint> at;
    for (int y = 0; y < a.height() && y < b.height(); ++y)
        for (int x = 0; x < a.width() && x < b.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                at << QPoint(x, y);
    return at;
}

TEST_F(popups, the_translation_window_takes_the_keys_as_it_opens_and_shows_them_when_it_loses_them) {
    show_main_and_translation_page();
    bool checked = false;
    in_each<bc_w_view_draft>([&](bc_w_view_draft* draft) {
        ASSERT_TRUE(move_to(draft, QPoint(20, draft->y())));
        click_at(middle_of(draft->cb_translate));
        auto* t = wait_for_shown<bc_w_translate>();
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(active_and_in_front(t));
        QWidget* page = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return (page = t->ole_ie->engine()) && page->property("title") == "文本翻译"; }, 10000))
            << "the page loads";
        const auto picture = [&] {
            QTest::qWait(300);
            const QRect at(page->mapToGlobal(QPoint(0, 0)), page->size());
            return t->screen()->grabWindow(0, at.x(), at.y(), at.width(), at.height()).toImage();
        };
        const QImage before = picture();
        xdotool({"type", "--delay", "30", "Hello"});
        const QImage typed = picture();
        xdotool({"key", "ctrl+a"});
        EXPECT_TRUE(QTest::qWaitFor([&] { return page->property("selectedText") == "Hello"; }, 5000))
            << "the keys reach the page's text box, not: "
            << page->property("selectedText").toString().toStdString();
        xdotool({"key", "End"});

        // Made inactive by a click on the record window, it still shows the text where it was typed.
        click_at(draft->mapToGlobal(QPoint(10, 10)));
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == draft; }, 3000));
        const QImage inactive = picture();
        const QList<QPoint> text = differing(before, typed);
        EXPECT_GT(text.size(), 40) << "the typed text shows";
        qsizetype kept = 0;
        for (const QPoint& p : text)
            kept += inactive.pixel(p) == typed.pixel(p);
        // All but the caret.
        EXPECT_GE(kept, text.size() * 9 / 10) << kept << " of " << text.size() << " pixels of the text";
        checked = true;
        t->close();
        draft->close();
    });
    bc_w_view_draft draft;
    open_with_parm(&draft, QStringLiteral("#1N#2"));
    EXPECT_TRUE(checked);
}

// "音频导出", "文本导入" and "添加目录" give no folder.
TEST_F(popups, a_file_dialog_given_no_folder_starts_in_the_documents_folder_and_shows_whole_dates) {
    bc_w_main& m = show_main();
    const QByteArray home = qgetenv("HOME"), config = qgetenv("XDG_CONFIG_HOME");
    const QString own_home = env.root() + QStringLiteral("/home");
    const QString documents = own_home + QStringLiteral("/文档");
    ASSERT_TRUE(QDir().mkpath(documents) && QDir().mkpath(own_home + QStringLiteral("/.config")));
    for (const char* name : {"/通知.txt", "/通知.wav"}) {
        QFile file(documents + QString::fromUtf8(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    qputenv("HOME", own_home.toUtf8());
    qputenv("XDG_CONFIG_HOME", (own_home + QStringLiteral("/.config")).toUtf8());
    const auto set_up_documents = [&](bool yes) {
        QFile dirs(own_home + QStringLiteral("/.config/user-dirs.dirs"));
        if (!yes) {
            dirs.remove();
            return;
        }
        ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_DOCUMENTS_DIR=\"$HOME/文档\"\n");
    };
    struct kind {
        const char* title;
        std::function<void()> open;
    };
    QString path, name;
    QStringList names;
    const kind kinds[] = {
        {"音频文件",
         [&] {
             getfilesavename(&m, QStringLiteral("音频文件"), path, name, {},
                             QStringLiteral("WAV(*.wav),*.wav"));
         }},
        {"选择文件",
         [&] {
             getfileopenname(&m, QStringLiteral("选择文件"), path, name, {},
                             QStringLiteral("文本文件(*.txt),*.txt"));
         }},
        {"歌曲目录", [&] { getfolder(&m, QStringLiteral("歌曲目录"), path); }},
    };
    for (bool set_up : {true, false}) {
        set_up_documents(set_up);
        for (const kind& k : kinds) {
            SCOPED_TRACE(std::string(k.title) + (set_up ? " with documents" : " without"));
            bool seen = false;
            auto* poll = new QTimer;
            QObject::connect(poll, &QTimer::timeout, [&, poll] {
                auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                if (!dialog || !dialog->isVisible())
                    return;
                poll->stop();
                poll->deleteLater();
                seen = true;
                EXPECT_TRUE(active_and_in_front(dialog));
                EXPECT_EQ(transient_for(id_of(dialog)), id_of(&m));
                EXPECT_EQ(dialog->directory().absolutePath(), set_up ? documents : own_home);
                auto* list = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
                EXPECT_NE(list, nullptr);
                if (list && set_up && QLatin1String(k.title) != QLatin1String("歌曲目录")) {
                    EXPECT_TRUE(QTest::qWaitFor(
                        [&] { return list->model()->rowCount(list->rootIndex()) > 0; }, 3000));
                    const QModelIndex date = list->model()->index(0, 3, list->rootIndex());
                    const QString text = date.data().toString();
                    EXPECT_FALSE(text.isEmpty());
                    QHeaderView* header = list->header();
                    EXPECT_GE(header->sectionSize(3), list->fontMetrics().horizontalAdvance(text))
                        << "the date is shown whole: " << text.toStdString();
                    EXPECT_LE(header->sectionViewportPosition(3) + header->sectionSize(3),
                              list->viewport()->width())
                        << "and the list shows the whole column";
                }
                dialog->reject();
            });
            poll->start(50);
            k.open();
            EXPECT_TRUE(seen);
        }
    }
    qputenv("HOME", home);
    qputenv("XDG_CONFIG_HOME", config);
}

TEST_F(popups, a_message_box_is_wide_enough_for_its_title) {
    show_main();
    // The window manager's title font.
    QFont title(QStringLiteral("Sans"), 8, QFont::Bold);
    for (const QString& name :
         {QStringLiteral("Vexlo播音专家"), QStringLiteral("播音专家系统管理中心操作提示信息"),
          QStringLiteral("Campus Broadcasting Center Public Address Notices")}) {
        SCOPED_TRACE(name.toStdString());
        bool seen = false;
        in_the_next_box([&](QMessageBox* box) {
            seen = true;
            EXPECT_TRUE(active_and_in_front(box));
            const QRect frame = box->frameGeometry();
            // The frame: its icon and its close box, each as tall as the title bar, beside the title.
            const int bar = box->geometry().top() - frame.top();
            EXPECT_GE(frame.width(), QFontMetrics(title).horizontalAdvance(name) + 3 * bar + 16)
                << "frame " << frame.width() << ", bar " << bar;
        });
        messagebox(name, QStringLiteral("操作成功"));
        EXPECT_TRUE(seen);
    }
}

TEST_F(popups, the_row_number_column_is_as_wide_as_its_largest_number) {
    show_main();
    add_songs(100000);
    bool checked = false;
    QTimer poll;
    set_modal_hook([&](QWidget* w) {
        auto* music = qobject_cast<bc_w_music*>(w);
        if (!music) {
            w->close();
            return;
        }
        // The list loads in steps, this window's events among them: it is looked at once it is whole.
        QElapsedTimer waited;
        waited.start();
        QObject::connect(&poll, &QTimer::timeout, [&, music, waited] {
            pqx_o_dw* list = music->dw_2;
            if (list->rowcount() < 100000 && waited.elapsed() < 30000)
                return;
            poll.stop();
            ASSERT_EQ(list->rowcount(), 100000);
            list->scrolltorow(100000);
            const auto width = [&](const char* item) {
                return list->describe(QString::fromLatin1(item) + QStringLiteral(".width")).toInt();
            };
            const auto x = [&](const char* item) {
                return list->describe(QString::fromLatin1(item) + QStringLiteral(".x")).toInt();
            };
            EXPECT_GE(pbx(width("compute_1")),
                      list->fontMetrics().horizontalAdvance(QStringLiteral("100000")) + 4);
            EXPECT_EQ(width("compute_1_t"), width("compute_1")) << "the header is as wide as its column";
            EXPECT_GE(x("musicname"), x("compute_1") + width("compute_1")) << "the next column moves aside";
            EXPECT_EQ(x("musicname_t"), x("musicname"));
            checked = true;
            music->close();
        });
        poll.start(100);
    });
    bc_w_music music;
    open_with_parm(&music);
    EXPECT_TRUE(checked);
}

}  // namespace
