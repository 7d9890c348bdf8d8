// Pastes and drops on a real desktop, with the X clipboard as it is: empty when no client owns it, or
// holding only an image or only a file list. With no text on offer, no way of pasting or dropping
// changes any kind of field, and the program goes on.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <optional>

#include "foundation/pqx_o_dw.h"
#include "foundation/pqx_o_em.h"
#include "foundation/pqx_o_sle.h"
#include "mainwindow/shell/date_picker.h"
#include "mainwindow/shell/tabpage_bc.h"
#include "platform/runtime/layout_units.h"
#include "platform/runtime/modal.h"
#include "platform/shell/connection_state.h"
#include "platform/shell/web_view.h"
#include "platform/testkit/test_env.h"
#include "program/tests/desktop_fixture.h"

namespace {

enum class offer { nothing, image, files };

// Puts `what` on the clipboard of `mode`; nothing is no owner at all.
void offer_on(QClipboard::Mode mode, offer what) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (what == offer::nothing) {
        clipboard->clear(mode);
        return;
    }
    auto* data = new QMimeData;
    if (what == offer::image) {
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        data->setImageData(picture);
    } else {
        data->setUrls({QUrl::fromLocalFile(QDir::tempPath() + QStringLiteral("/通知.txt"))});
    }
    clipboard->setMimeData(data, mode);
}

// Counts the key and mouse releases that reach the program's windows, so that a test waits for the
// X input it made to have arrived.
class input_count : public QObject {
  public:
    input_count() { qApp->installEventFilter(this); }
    ~input_count() override { qApp->removeEventFilter(this); }
    int seen = 0;
    void wait_for(int more) {
        const int target = seen + more;
        (void)QTest::qWaitFor([&] { return seen >= target; }, 3000);
        QApplication::processEvents();
    }

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o->isWindowType() && (e->type() == QEvent::KeyRelease || e->type() == QEvent::MouseButtonRelease))
            ++seen;
        return false;
    }
};

// The context menu a right click at `at` brings up: whether its paste item can be chosen (nothing when
// it has none). The menu is closed again.
std::optional<bool> paste_item_at(const QPoint& at) {
    std::optional<bool> enabled;
    bool shown = false;
    const QString keys =
        QLatin1Char('\t') + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    QTimer poll;
    // The menu may run a loop of its own: it is looked at from within it.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* a : menu->actions())
            if (a->text().endsWith(keys))
                enabled = a->isEnabled();
        shown = true;
        menu->close();
    });
    poll.start(20);
    xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "3"});
    (void)QTest::qWaitFor([&] { return shown; }, 3000);
    EXPECT_TRUE(shown) << "the context menu comes up";
    return enabled;
}

// A drop of `what` onto `target` as the window system delivers one.
void drop_on(QWidget* target, offer what) {
    QMimeData data;
    if (what == offer::image)
        data.setImageData(QImage(8, 8, QImage::Format_RGB32));
    else if (what == offer::files)
        data.setUrls({QUrl::fromLocalFile(QDir::tempPath() + QStringLiteral("/通知.txt"))});
    const QPoint spot = target->rect().center();
    QDragEnterEvent enter(spot, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(spot, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(QPointF(spot), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

// A form with a field of each kind a DataWindow edits.
dw_object every_kind_form() {
    dw_object o(QStringLiteral("fields"), dw_presentation::freeform);
    o.set(QStringLiteral("header.height"), QStringLiteral("0"))
        .set(QStringLiteral("detail.height"), QStringLiteral("600"));
    dw_object::column name{
        .name = QStringLiteral("draftname"), .type = QStringLiteral("char(50)"), .tab = 10};
    o.add_column(name);
    dw_object::column content{
        .name = QStringLiteral("draftcontent"), .type = QStringLiteral("char(32766)"), .tab = 20};
    content.edit.multiline = true;
    o.add_column(content);
    dw_object::column time{.name = QStringLiteral("tasktime"), .type = QStringLiteral("datetime"), .tab = 30};
    time.edit.style = dw_edit_style::editmask;
    time.edit.mask = QStringLiteral("hh:mm");
    o.add_column(time);
    dw_object::column volume{.name = QStringLiteral("vsvolume"), .type = QStringLiteral("long"), .tab = 40};
    volume.edit.style = dw_edit_style::editmask;
    volume.edit.mask = QStringLiteral("###");
    volume.edit.spin = QStringLiteral("0~100");
    o.add_column(volume);
    o.place(QStringLiteral("draftname"), {20, 20, 1200, 80});
    o.place(QStringLiteral("draftcontent"), {20, 120, 1200, 240});
    o.place(QStringLiteral("tasktime"), {20, 380, 400, 80});
    o.place(QStringLiteral("vsvolume"), {20, 480, 400, 80});
    return o;
}

// The field that has the keys: the editor a DataWindow placed over its current field, or the control.
QWidget* keys_taker() {
    return QApplication::focusWidget();
}

void set_text(QWidget* w, const QString& t) {
    if (auto* line = qobject_cast<QLineEdit*>(w))
        line->setText(t);
    else if (auto* text = qobject_cast<QPlainTextEdit*>(w))
        text->setPlainText(t);
    else if (auto* em = qobject_cast<pqx_o_em*>(w))
        em->settext(t);
    else if (auto* picker = qobject_cast<QDateEdit*>(w))
        picker->setDate(QDate::fromString(t, QStringLiteral("yyyy-MM-dd")));
}

QString text_of(QWidget* w) {
    if (auto* line = qobject_cast<QLineEdit*>(w))
        return line->displayText();
    if (auto* text = qobject_cast<QPlainTextEdit*>(w))
        return text->toPlainText();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(w))
        return spin->text();
    return QStringLiteral("(no text)");
}

class fields_desktop : public desktop_test {
  protected:
    message_box_recorder boxes;
};

// Every kind of editable field, its whole value selected, takes each way of pasting or dropping with the
// clipboard empty, holding only an image, or only a file list: nothing changes, and nothing ends.
TEST_F(fields_desktop, fields_take_no_paste_or_drop_without_text_on_offer) {
    bc_w_main& m = show_main();
    m.tab_b->setCurrentWidget(m.tab_b->tabpage_bc);
    QPlainTextEdit* speak_box = m.tab_b->tabpage_bc->mle_content;
    speak_box->setEnabled(true);
    speak_box->setReadOnly(false);
    speak_box->setPlainText(QStringLiteral("现在开会"));

    QWidget host;
    host.setWindowTitle(QStringLiteral("字段"));
    auto* layout = new QVBoxLayout(&host);
    auto* sle = new pqx_o_sle(&host);
    sle->setText(QStringLiteral("校园广播"));
    auto* number = new pqx_o_em(&host);
    number->setmask(QStringLiteral("###"));
    number->setspin(true, 0, 100, 1);
    number->settext(QStringLiteral("80"));
    auto* time = new pqx_o_em(&host);
    time->setmask(QStringLiteral("hh:mm"));
    time->settext(QStringLiteral("08:30"));
    auto* picker = new date_picker(&host);
    picker->setDate(QDate(2024, 3, 6));
    auto* dw = new pqx_o_dw(&host);
    dw->set_dataobject(every_kind_form());
    dw->setMinimumHeight(pby(640));
    for (QWidget* w : std::initializer_list<QWidget*>{sle, number, time, picker, dw})
        layout->addWidget(w);
    host.resize(640, 520);
    host.show();
    dw->of_setreadonly(false);
    dw->insertrow(0);
    const auto fill_row = [dw] {
        dw->setitem(1, QStringLiteral("draftname"), QStringLiteral("早操通知"));
        dw->setitem(1, QStringLiteral("draftcontent"), QStringLiteral("请同学们到操场集合"));
        dw->setitem(1, QStringLiteral("tasktime"), QDateTime(QDate(1900, 1, 1), QTime(7, 45)));
        dw->setitem(1, QStringLiteral("vsvolume"), 60);
    };
    fill_row();
    ASSERT_TRUE(active_and_in_front(&host));

    // Each field given the keys with its whole value, as it was at first, selected.
    const auto in_dw = [dw, &host, fill_row](const char* column) {
        return [=, &host] {
            if (QApplication::activeWindow() != &host) {
                host.raise();
                host.activateWindow();
                EXPECT_TRUE(active_and_in_front(&host));
            }
            dw->setFocus();
            // Leaving the field hands the row what it holds; then the row is as it was.
            dw->setcolumn(QString::fromLatin1(column) == QLatin1String("draftname")
                              ? QStringLiteral("vsvolume")
                              : QStringLiteral("draftname"));
            fill_row();
            dw->setcolumn(QString::fromLatin1(column));
            QWidget* editor = keys_taker();
            if (auto* text = qobject_cast<QPlainTextEdit*>(editor))
                text->selectAll();
            return editor;
        };
    };
    const auto control = [](QWidget* w) {
        return [w, first = text_of(w)] {
            set_text(w, first);
            QWidget* top = w->window();
            if (QApplication::activeWindow() != top) {
                top->raise();
                top->activateWindow();
                EXPECT_TRUE(active_and_in_front(top));
            }
            w->setFocus(Qt::TabFocusReason);
            if (auto* line = qobject_cast<QLineEdit*>(w))
                line->selectAll();
            else if (auto* text = qobject_cast<QPlainTextEdit*>(w))
                text->selectAll();
            else if (auto* spin = qobject_cast<QAbstractSpinBox*>(w))
                spin->selectAll();
            return keys_taker();
        };
    };
    const struct {
        const char* name;
        std::function<QWidget*()> reach;
    } fields[] = {
        {"the speak box", control(speak_box)},
        {"a single-line edit", control(sle)},
        {"a number edit mask", control(number)},
        {"a time edit mask", control(time)},
        {"a date picker", control(picker)},
        {"a DataWindow edit", in_dw("draftname")},
        {"a DataWindow text over several lines", in_dw("draftcontent")},
        {"a DataWindow time", in_dw("tasktime")},
        {"a DataWindow spin", in_dw("vsvolume")},
    };
    const struct {
        const char* name;
        offer what;
    } offers[] = {{"an empty clipboard", offer::nothing},
                  {"only an image", offer::image},
                  {"only a file list", offer::files}};
    input_count input;
    for (const auto& f : fields) {
        for (const auto& o : offers) {
            for (const char* way :
                 {"Ctrl+V", "Shift+Insert", "the middle button", "the context menu", "a drop"}) {
                SCOPED_TRACE(std::string(f.name) + ", " + o.name + ", " + way);
                QWidget* field = f.reach();
                ASSERT_NE(field, nullptr);
                const QString before = text_of(field);
                EXPECT_NE(before, QString());
                const QString w = QString::fromLatin1(way);
                // A multi-line edit takes its mouse and drops in its viewport.
                auto* area = qobject_cast<QAbstractScrollArea*>(field);
                QWidget* surface = area ? area->viewport() : field;
                const QPoint at = middle_of(surface);
                if (w == QLatin1String("Ctrl+V") || w == QLatin1String("Shift+Insert")) {
                    offer_on(QClipboard::Clipboard, o.what);
                    xdotool({"key", w == QLatin1String("Ctrl+V") ? "ctrl+v" : "shift+Insert"});
                    input.wait_for(2);
                } else if (w == QLatin1String("the middle button")) {
                    offer_on(QClipboard::Selection, o.what);
                    xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "2"});
                    input.wait_for(1);
                } else if (w == QLatin1String("the context menu")) {
                    offer_on(QClipboard::Clipboard, o.what);
                    const std::optional<bool> paste = paste_item_at(at);
                    EXPECT_NE(paste, std::optional<bool>(true)) << "its paste item can't be chosen";
                } else {
                    drop_on(surface, o.what);
                }
                EXPECT_EQ(text_of(field), before);
            }
        }
    }
    QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
    QGuiApplication::clipboard()->clear(QClipboard::Selection);
}

// Where a control of the main window lies in it, as the program lays it out.
QPoint in_main(bc_w_main& m, QWidget* control, const QPoint& at) {
    return control->mapTo(&m, at);
}

// The installed program, logged in, with the clipboard empty as it is whenever no client owns it: real
// Ctrl+V, Shift+Insert and middle-button presses into the speak box leave it running, and it ends as
// it should, with status 0.
TEST(fields_program, pastes_into_the_speak_box_with_an_empty_clipboard_leave_the_program_running) {
    QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
    QGuiApplication::clipboard()->clear(QClipboard::Selection);
    // A desktop with its notification area, where the program lives.
    QTemporaryDir tray_home;
    QProcess tray;
    QProcessEnvironment tray_env = QProcessEnvironment::systemEnvironment();
    tray_env.insert("HOME", tray_home.path());
    tray.setProcessEnvironment(tray_env);
    tray.start(QStringLiteral("trayer"), {"--edge", "top", "--align", "right", "--widthtype", "request",
                                          "--height", "24", "--SetDockType", "true"});
    ASSERT_TRUE(tray.waitForStarted(5000)) << "trayer (scripts/setup installs it)";
    installed_program program;
    ASSERT_TRUE(program.prepare());
    const QString password =
        QSettings(program.home() + QStringLiteral("/.config/Tolvane/tolvane.ini"), QSettings::IniFormat)
            .value(QStringLiteral("Tolvane/InitialPassword"))
            .toString();
    ASSERT_FALSE(password.isEmpty());

    // The places to click, from the main window laid out here without a database and off the screen.
    QPoint login_at, exit_at, page_at, box_at;
    {
        message_box_recorder boxes;
        // The lists that find no database say so in a window of their own; it is closed at once.
        set_modal_hook([](QWidget* w) { close_with_return(w, QString()); });
        set_connection_probe([](quint32&) { return false; });
        web_view::set_engine_factory([](QWidget*) { return nullptr; });
        bc_w_main m;
        m.install_engines(nullptr, nullptr, nullptr);
        m.setAttribute(Qt::WA_DontShowOnScreen);
        m.show();
        QApplication::processEvents();
        login_at = in_main(m, m.shl_login, m.shl_login->rect().center());
        exit_at = in_main(m, m.shl_logout, m.shl_logout->rect().center());
        QTabBar* tabs = m.tab_b->tabBar();
        page_at = in_main(m, tabs, tabs->tabRect(m.tab_b->indexOf(m.tab_b->tabpage_bc)).center());
        m.tab_b->setCurrentWidget(m.tab_b->tabpage_bc);
        QApplication::processEvents();
        QPlainTextEdit* box = m.tab_b->tabpage_bc->mle_content;
        box_at = in_main(m, box, box->rect().center());
        m.hide();
        web_view::set_engine_factory({});
        set_connection_probe({});
        set_modal_hook({});
    }

    ASSERT_TRUE(program.start());
    const QString window = program.main_window.id;
    const auto click = [&](const QPoint& p, const char* button) {
        xdotool({"mousemove", "--window", window, QString::number(p.x()), QString::number(p.y())});
        xdotool({"click", button});
    };

    // The login window comes up over the main window and takes the password.
    const QList<x_window> before = shown_windows("Tolvane");
    click(login_at, "1");
    x_window login;
    (void)QTest::qWaitFor(
        [&] {
            for (const x_window& w : new_windows(before, "Tolvane"))
                if (w.at.width() > 100)
                    login = w;
            return !login.id.isEmpty();
        },
        5000);
    ASSERT_FALSE(login.id.isEmpty()) << "the login window opens";
    // The keys go where the window manager gives them: to the login window once it is active.
    const auto active = [] {
        QProcess p;
        p.start(QStringLiteral("xdotool"), {"getactivewindow"});
        p.waitForFinished(3000);
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    };
    (void)QTest::qWaitFor([&] { return active() == login.id; }, 5000);
    ASSERT_EQ(active(), login.id) << "the login window takes the keys";
    xdotool({"type", "--delay", "30", password});
    xdotool({"key", "Return"});
    const auto login_shown = [&] { return shown_windows("Tolvane").contains(login); };
    (void)QTest::qWaitFor([&] { return !login_shown(); }, 5000);
    ASSERT_FALSE(login_shown()) << "logged in, the login window is gone";

    click(page_at, "1");
    QTest::qWait(300);
    click(box_at, "1");
    xdotool({"type", "--delay", "30", "abc"});
    for (const char* keys : {"ctrl+a", "ctrl+v", "shift+Insert", "ctrl+a", "Delete", "ctrl+v"})
        xdotool({"key", "--delay", "50", keys});
    click(box_at, "2");
    QTest::qWait(500);
    EXPECT_EQ(program.process.state(), QProcess::Running) << "the pastes ended nothing";

    click(exit_at, "1");
    ASSERT_TRUE(program.process.waitForFinished(5000));
    EXPECT_EQ(program.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.process.exitCode(), 0);
    tray.terminate();
    tray.waitForFinished(3000);
}

}  // namespace
