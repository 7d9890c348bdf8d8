// Dates and pastes in a record window on a real desktop, with real clicks, keys and the X clipboard: a
// year typed after the clicks that bring a date field and pick its year is the year taken, one outside
// the program's range is refused with a message, and a paste of characters outside the basic plane as
// long as a one-line field's limit is kept whole.
#include <QApplication>
#include <QClipboard>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>

#include "foundation/pqx_o_dw.h"
#include "platform/runtime/modal.h"
#include "platform/runtime/nullable.h"
#include "platform/sql/transaction.h"
#include "program/tests/desktop_fixture.h"
#include "windows/broadcasting/bc_w_view_bctask.h"

namespace {

class fields2_desktop : public desktop_test {
  protected:
    void SetUp() override {
        desktop_test::SetUp();
        QSqlQuery q(sqlca().database());
        ASSERT_TRUE(q.exec(QStringLiteral(
            "insert into bc_t_bctask values (3, '课间操', '请做操', '2024-03-01 00:00:00', "
            "'2024-03-09 00:00:00', '1900-01-01 08:00:00', '1900-01-01 09:00:00', 10, 1, 1, 1, 1, 1, 1, 1, "
            "0, 1, 0, 0, 0, 5, 0)")));
        sqlca().commit();
    }

    // Opens the task in its window, shown and in front, where `inside` acts as a person does.
    void in_task_window(const std::function<void(bc_w_view_bctask&)>& inside) {
        bc_w_view_bctask w;
        set_modal_hook([&](QWidget* shown) {
            if (shown != &w) {
                close_with_return(shown, QString());
                return;
            }
            EXPECT_TRUE(active_and_in_front(&w));
            inside(w);
            // Whatever was typed: the window goes without asking to save it.
            set_return(&w, QString());
            w.hide();
        });
        open_with_parm(&w, QStringLiteral("#1E#23#3"));
        set_modal_hook({});
    }

    message_box_recorder boxes;
};

// Where the character `at` of a date field's text lies on the screen; the field is left again, so that
// a click there is the one that brings it.
QPoint date_on_screen(pqx_o_dw* dw, const QString& column, int at, const QString& other) {
    dw->setcolumn(column);
    QPoint p;
    if (auto* date = dw->findChild<QDateTimeEdit*>()) {
        auto* text = date->findChild<QLineEdit*>();
        text->setCursorPosition(at);
        p = text->mapToGlobal(text->inputMethodQuery(Qt::ImCursorRectangle).toRect().center() + QPoint(2, 0));
    }
    dw->setcolumn(other);
    return p;
}

QString date_in_row(pqx_o_dw* dw, const char* column) {
    return dw->getitemdatetime(1, QString::fromLatin1(column))
        .value_or(QDateTime())
        .date()
        .toString(Qt::ISODate);
}

TEST_F(fields2_desktop, a_year_typed_after_real_clicks_is_taken_and_one_outside_the_range_refused) {
    in_task_window([&](bc_w_view_bctask& w) {
        const QString topic = QStringLiteral("tasktopic");
        // A click on the day brings the field, a second one picks the year.
        const QPoint day = date_on_screen(w.dw_1, QStringLiteral("begdate"), 9, topic);
        const QPoint year = date_on_screen(w.dw_1, QStringLiteral("begdate"), 1, topic);
        click_at(day);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return qobject_cast<QDateTimeEdit*>(QApplication::focusWidget()); }));
        click_at(year);
        xdotool({"type", "--delay", "30", "2020"});
        xdotool({"key", "Tab"});
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return date_in_row(w.dw_1, "begdate") == QLatin1String("2020-03-01");
        })) << date_in_row(w.dw_1, "begdate").toStdString();
        EXPECT_TRUE(boxes.calls.empty());

        // The end's year, after the one click that brings the field: 3000 is refused.
        click_at(date_on_screen(w.dw_1, QStringLiteral("enddate"), 2, topic));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return qobject_cast<QDateTimeEdit*>(QApplication::focusWidget()); }));
        xdotool({"type", "--delay", "30", "3000"});
        xdotool({"key", "Return"});
        EXPECT_TRUE(QTest::qWaitFor([&] { return !boxes.calls.empty(); }));
        if (!boxes.calls.empty()) {
            EXPECT_EQ(boxes.last().text, QStringLiteral("日期必须在1800-01-01至2999-12-31之间,请重新输入!"));
        }
        EXPECT_EQ(date_in_row(w.dw_1, "enddate"), QStringLiteral("2024-03-09"));
        auto* end = qobject_cast<QDateTimeEdit*>(QApplication::focusWidget());
        ASSERT_NE(end, nullptr) << "the field keeps the keys";
        EXPECT_EQ(end->text(), QStringLiteral("2024-03-09"));
    });
}

TEST_F(fields2_desktop, a_paste_with_the_keys_keeps_characters_outside_the_basic_plane_whole) {
    const QString faces = QString::fromUcs4(U"\U0001F600", 1).repeated(50);
    in_task_window([&](bc_w_view_bctask& w) {
        w.dw_1->setcolumn(QStringLiteral("tasktopic"));
        auto* topic = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(topic, nullptr);
        topic->selectAll();
        QGuiApplication::clipboard()->setText(faces);
        xdotool({"key", "ctrl+v"});
        EXPECT_TRUE(QTest::qWaitFor([&] { return topic->text() == faces; }));
        EXPECT_EQ(topic->text(), faces);
        EXPECT_EQ(w.dw_1->accepttext(), 1);
        EXPECT_EQ(text_length(w.dw_1->getitemstring(1, QStringLiteral("tasktopic")).value_or(QString())), 50);
    });
    QGuiApplication::clipboard()->clear();
}

}  // namespace
