// Every window and page of the program, laid out as it shows: no caption is cut by its control.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCheckBox>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextBrowser>

#include "every_window_fixture.h"

#include "app/globals.h"
#include "app/password_form.h"
#include "app/program_windows.h"
#include "app/schema.h"
#include "foundation/window_registry.h"
#include "mainwindow/shell/bc_o_tab_b.h"
#include "mainwindow/shell/bc_w_main.h"
#include "mainwindow/shell/tabpage_about.h"
#include "platform/runtime/layout_units.h"
#include "platform/runtime/modal.h"
#include "platform/runtime/runtime_paths.h"
#include "platform/shell/connection_state.h"
#include "platform/shell/web_view.h"
#include "platform/sql/transaction.h"
#include "platform/testkit/test_env.h"
#include "windows/frame/bc_w_view_worktime.h"

namespace {

// Measures captions against the room their controls give them, and checks the windows' icons,
// titles, registration and scrolling. For the caption check, needed_width turns a widget into a
// pixel count with the help of plain and ink, collect_misfits compares that count with the width
// of the visible widgets, and misfits_of repeats the comparison while it switches tab pages.
// Findings are kept as strings, so one failing run lists them together instead of stopping at the
// first. Windows are shown and events processed before anything is measured, because sizes settle
// only then and hidden widgets are skipped.
QString plain(QString caption) {
    // The doubled mark is parked as a control character first, since the next step removes the
    // single ones: "Save && E&xit" ends as "Save & Exit". Without the parking the literal
    // ampersand would vanish and the caption would measure too narrow.
    caption.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    caption.remove(QLatin1Char('&'));
    caption.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return caption;
}

// How far the caption's ink reaches from where it starts: a blank end (the right half of a full-width
// colon) may fall outside the control without cutting anything.
int ink(const QFontMetrics& fm, const QString& text) {
    // QRect::right() is left + width - 1, so 1 is added to get a width counted from the starting
    // point. A glyph box from 2 to 41 gives 42, the 2 blank pixels before it included. The floor
    // of 0 covers text without ink.
    return std::max(0, fm.boundingRect(text).right() + 1);
}

// The width the control needs to show its caption whole; 0 when it shows no caption to measure.
int needed_width(const QWidget* w) {
    // The two classes share only QAbstractButton as their button base, so one branch serves both
    // and this flag later picks the matching style element.
    const bool radio = qobject_cast<const QRadioButton*>(w);
    if (radio || qobject_cast<const QCheckBox*>(w)) {
        const auto* b = static_cast<const QAbstractButton*>(w);
        if (b->text().isEmpty())
            return 0;
        // The caption is drawn beside the indicator, in what is left of the control.
        QStyleOptionButton option;
        // initFrom copies the widget's state, rectangle and font metrics but not its caption,
        // which is why the text is set separately.
        option.initFrom(b);
        option.text = b->text();
        const QRect text = b->style()->subElementRect(
            radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &option, b);
        // Width minus contents is what the indicator and its gap take. A control 100 wide with
        // contents of 80 and ink of 85 needs 20 + 85 = 105 and is reported; with ink of 80 it
        // needs exactly 100 and passes.
        return b->width() - text.width() + ink(b->fontMetrics(), plain(b->text()));
    }
    if (const auto* b = qobject_cast<const QPushButton*>(w)) {
        if (b->text().isEmpty())
            return 0;
        const QStyle* s = b->style();
        // An icon costs its width plus 4 pixels of gap; a button without one adds nothing.
        int icon = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
        return ink(b->fontMetrics(), plain(b->text())) + icon + s->pixelMetric(QStyle::PM_ButtonMargin) +
               2 * s->pixelMetric(QStyle::PM_DefaultFrameWidth);
    }
    if (const auto* l = qobject_cast<const QLabel*>(w)) {
        // Wrapped labels are left out because their text can go on to another line, so one line's
        // width says nothing. Labels with a picture have no caption to measure.
        if (l->text().isEmpty() || l->wordWrap() || !l->pixmap().isNull())
            return 0;
        // Size hint minus text advance leaves the label's own margins and frame, to which the ink
        // is added. With a hint of 64, an advance of 60 and ink of 52, the label needs 4 + 52 =
        // 56, so trailing blank space is not demanded.
        return l->sizeHint().width() - l->fontMetrics().horizontalAdvance(l->text()) +
               ink(l->fontMetrics(), l->text());
    }
    return 0;
}

QString where(const QWidget* w) {
    // Builds the place from the inside out by climbing the parents, so prepending puts the
    // window's class first and the innermost tab last.
    QStringList path;
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (const auto* tabs = qobject_cast<const QTabWidget*>(
                p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr)) {
            // A QTabWidget keeps its pages inside a stacked widget, so a page's grandparent is the
            // tab set. indexOf gives -1 for a widget that sits at that depth but is no page, such
            // as one belonging to the tab bar.
            const int i = tabs->indexOf(const_cast<QWidget*>(p));
            if (i >= 0)
                path.prepend(tabs->tabText(i));
        }
    path.prepend(QString::fromLatin1(w->window()->metaObject()->className()));
    return path.join(QStringLiteral(" › "));
}

// What is cut on the window as it shows now, each once.
void collect_misfits(QWidget* window, QSet<QString>& misfits) {
    // The search goes through all depths but leaves out the window itself. Widgets on a page that
    // is not current are not visible, so the caller has to bring a page up before it can be
    // measured.
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible())
            continue;
        const int needed = needed_width(w);
        // A needed width of 0 can't exceed a real width, so widgets without a measurable caption
        // drop out here with no separate test.
        if (needed > w->width()) {
            QString text = w->property("text").toString();
            // The text holds place, class, caption and both widths. Repeated passes over an
            // unchanged widget therefore build the same string, and the set keeps one copy.
            misfits.insert(QStringLiteral("%1: %2 \"%3\" is %4 px wide, needs %5")
                               .arg(where(w), QString::fromLatin1(w->metaObject()->className()), text)
                               .arg(w->width())
                               .arg(needed));
        }
        // Tab captions are drawn by the bar and are no widgets of their own, so they are measured
        // per index against their tab's rectangle.
        if (auto* bar = qobject_cast<QTabBar*>(w)) {
            const int space = bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
            for (int i = 0; i < bar->count(); ++i) {
                // Uses the same 4-pixel gap as for push buttons. Text of 60, an icon of 16 and
                // style space of 24 need 60 + 20 + 24 = 104, so a tab of 100 is reported.
                const int icon = bar->tabIcon(i).isNull() ? 0 : bar->iconSize().width() + 4;
                const int tab_needed =
                    bar->fontMetrics().horizontalAdvance(plain(bar->tabText(i))) + icon + space;
                if (tab_needed > bar->tabRect(i).width())
                    misfits.insert(QStringLiteral("%1: tab \"%2\" is %3 px wide, needs %4")
                                       .arg(where(w), bar->tabText(i))
                                       .arg(bar->tabRect(i).width())
                                       .arg(tab_needed));
            }
        }
    }
}

// Shows the window and every page of each of its tab sets in turn.
QSet<QString> misfits_of(QWidget* window) {
    QSet<QString> misfits;
    window->show();
    // Lets the pending show and layout events run, so that the widths read next are those on
    // screen.
    QApplication::processEvents();
    collect_misfits(window, misfits);
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
        // Remembered so that the walk through this tab set leaves it on the page it had before.
        const int current = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            // The new page gets its geometry through events; measuring straight after the switch
            // could read old sizes.
            QApplication::processEvents();
            collect_misfits(window, misfits);
        }
        tabs->setCurrentIndex(current);
    }
    window->hide();
    return misfits;
}

using layout_test = every_window_test;

}  // namespace

TEST_F(layout_test, every_caption_of_every_window_and_page_fits_its_control) {
    // The two assertions below keep an empty or half-filled registry from passing, as the loop
    // would then find nothing to complain about.
    const auto& windows = registered_windows();
    // The main window carries the pages; the dialogs of every folder join through the registry.
    ASSERT_TRUE(windows.count(QStringLiteral("bc_w_main")));
    ASSERT_TRUE(windows.count(QStringLiteral("bc_w_login")));
    QStringList all;
    for (const auto& [name, make] : windows) {
        // The window is built for this round and destroyed at its end, before the next one is
        // made.
        std::unique_ptr<QWidget> window = make();
        for (const QString& m : misfits_of(window.get()))
            all << m;
    }
    // A QSet has no fixed order, so sorting keeps the failure text the same from run to run and
    // groups it by window.
    all.sort();
    EXPECT_TRUE(all.isEmpty()) << all.join(QLatin1Char('\n')).toStdString();
}

TEST_F(layout_test, every_window_carries_the_program_icon_and_its_caption_or_the_display_name) {
    gs_sysname = QStringLiteral("校园广播");
    mark_program_windows();
    // Icons are compared as 32-pixel images, which judges what is drawn and not whether two QIcon
    // objects are the same. The null check that follows matters because two null images are equal
    // and would let windows without an icon pass.
    const QImage icon = QApplication::windowIcon().pixmap(32).toImage();
    ASSERT_FALSE(icon.isNull()) << "Broadcast.ico is read";
    QStringList wrong;
    for (const auto& [name, make] : registered_windows()) {
        std::unique_ptr<QWidget> window = make();
        window->show();
        QApplication::processEvents();
        if (window->windowTitle().isEmpty())
            wrong << name + QStringLiteral(": no title");
        // The database-error window carries the stop sign instead.
        if (name != QLatin1String("pqx_w_dberror") && window->windowIcon().pixmap(32).toImage() != icon)
            wrong << name + QStringLiteral(": an icon of its own");
        window->hide();
    }
    // gs_sysname is a global that outlives this test, so it is emptied before the result is
    // judged.
    gs_sysname.clear();
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QLatin1Char('\n')).toStdString();
}

// A window the check could not make would go unchecked: every window class of the sources that can be
// made bare is registered.
TEST(window_registry, holds_every_window_of_the_sources_that_can_be_made_bare) {
    // Captures a class and its first base, and only when the colon follows the name directly and
    // the base is public. A declaration written otherwise is not seen by the scan.
    static const QRegularExpression declared(QStringLiteral(R"(class\s+(\w+)\s*:\s*public\s+(\w+))"));
    const QString root = QString::fromUtf8(TOLVANE_SOURCE_DIR);
    std::map<QString, QString> base_of;
    std::map<QString, QString> header_of;
    for (QDirIterator it(root, {QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        // The path is cut at the root and split, so root/windows/frame/a.h gives windows, frame
        // and a.h. A "tests" folder is skipped at any depth, while the build and dot prefixes
        // count only for the first part.
        const QStringList parts = path.mid(root.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (parts.contains(QLatin1String("tests")) || parts.value(0).startsWith(QLatin1String("build")) ||
            parts.value(0).startsWith(QLatin1Char('.')))
            continue;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(f.readAll());
        for (auto m = declared.globalMatch(text); m.hasNext();) {
            const auto match = m.next();
            base_of[match.captured(1)] = match.captured(2);
            // Keeps the whole header text per class, because the constructor is searched for in it
            // later. Both maps are filled together, so a name found in one has an entry in the
            // other.
            header_of[match.captured(1)] = text;
        }
    }
    QStringList missing;
    int windows = 0;
    for (const auto& [name, text] : header_of) {
        QString base = base_of[name];
        // Climbs the bases until it meets pqx_w_master or a class the scan did not find. If A
        // derives from B and B from pqx_w_master, base goes from B to pqx_w_master and A counts as
        // a window.
        while (base_of.count(base) && base != QLatin1String("pqx_w_master"))
            base = base_of[base];
        // This is a plain text search, so spelling and spacing matter: either a constructor whose
        // parent defaults to nullptr, or one without parameters indented by four spaces.
        const bool bare = text.contains(name + QStringLiteral("(QWidget* parent = nullptr")) ||
                          text.contains(QStringLiteral("    ") + name + QStringLiteral("();"));
        if (base != QLatin1String("pqx_w_master") || !bare)
            continue;
        ++windows;
        if (!registered_windows().count(name))
            missing << name;
    }
    // Without a lower bound, a wrong root or a pattern that matches nothing would leave the
    // missing list empty and pass.
    EXPECT_GT(windows, 10) << "the scan finds the windows";
    EXPECT_TRUE(missing.isEmpty()) << "not registered with TOLVANE_WINDOW: "
                                   << missing.join(QLatin1Char(' ')).toStdString();
}

TEST_F(layout_test, the_about_page_shows_its_local_pages_without_a_sideways_scroll) {
    bc_w_main w;
    w.show();
    // The page has to be the current one: a scroll bar on a hidden page reports itself as not
    // visible, and the check would pass without testing anything.
    w.tab_b->setCurrentWidget(w.tab_b->tabpage_about);
    for (const char* page : {"Broadcast.html", "关于我们.jpg"}) {
        w.tab_b->tabpage_about->ole_web->navigate(runtime_paths::bare_name(QString::fromUtf8(page)));
        QApplication::processEvents();
        EXPECT_FALSE(w.tab_b->tabpage_about->ole_web->viewer()->horizontalScrollBar()->isVisible()) << page;
    }
}

TEST_F(layout_test, the_working_period_editor_shows_its_seven_rows_whole_and_its_time_field_fits_its_cell) {
    bc_w_view_worktime w;
    // The expectations sit inside the hook, so this flag proves at the end that the hook ran.
    bool checked = false;
    set_modal_hook([&](QWidget*) {
        QApplication::processEvents();
        checked = true;
        EXPECT_EQ(w.dw_1->rowcount(), 7);
        EXPECT_FALSE(w.dw_1->verticalScrollBar()->isVisible());
        EXPECT_FALSE(w.dw_1->horizontalScrollBar()->isVisible());
        // Focus, row and column are set first and events processed after, so that the line edit
        // looked up next stands in the begtime cell.
        w.dw_1->setFocus();
        w.dw_1->setrow(1);
        w.dw_1->setcolumn(QStringLiteral("begtime"));
        QApplication::processEvents();
        auto* field = w.dw_1->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(field, nullptr);
        ASSERT_TRUE(field->isVisible());
        EXPECT_TRUE(w.dw_1->viewport()->rect().contains(field->geometry())) << "inside the grid";
        const QFontMetrics fm = field->fontMetrics();
        const QMargins m = field->textMargins();
        // Ink, both text margins and 4 spare pixels must fit: ink of 36 with margins of 2 and 2
        // needs 44 pixels of field.
        EXPECT_LE(ink(fm, field->text()) + m.left() + m.right() + 4, field->width())
            << field->text().toStdString();
        EXPECT_LE(fm.height(), field->height());
        close_with_return(&w, QString());
    });
    open_with_parm(&w);
    EXPECT_TRUE(checked);
}

TEST_F(layout_test, the_about_page_shows_its_last_lines_above_its_pictures_when_scrolled_down) {
    bc_w_main w;
    w.show();
    tabpage_about* about = w.tab_b->tabpage_about;
    w.tab_b->setCurrentWidget(about);
    about->ole_web->navigate(runtime_paths::bare_name(QStringLiteral("Broadcast.html")));
    QApplication::processEvents();
    QTextBrowser* viewer = about->ole_web->viewer();
    // The maximum is read after events have run, since the scroll range depends on the document's
    // layout.
    viewer->verticalScrollBar()->setValue(viewer->verticalScrollBar()->maximum());
    QApplication::processEvents();
    QTextDocument* doc = viewer->document();
    const QRectF last = doc->documentLayout()->blockBoundingRect(doc->lastBlock());
    // The block's bottom is in document coordinates. Subtracting the scroll value gives viewport
    // coordinates, and mapTo turns those into the page's: 900 scrolled by 500 is 400, and a
    // viewport 20 down the page makes it 420.
    const QPoint bottom = viewer->viewport()->mapTo(
        about, QPoint(0, int(last.bottom()) - viewer->verticalScrollBar()->value()));
    // y() is relative to a picture's parent, so the comparison relies on the pictures being direct
    // children of the page.
    for (QWidget* picture : {static_cast<QWidget*>(about->p_9), static_cast<QWidget*>(about->p_3),
                             static_cast<QWidget*>(about->p_7), static_cast<QWidget*>(about->p_6)})
        EXPECT_LE(bottom.y(), picture->y()) << "the last line is under a picture";
}
