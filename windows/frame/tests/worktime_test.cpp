/*
 * Opens the working-period editor modally, acts in it through a callback and compares the stored
 * periods before and after. open_editor returns the window's answer and records in left_open
 * whether the window was still showing when the callback ended. Together these tell a completed
 * save ("T", closed) from a cancel (empty, closed) and a refused save (empty, still open).
 */
#include <gtest/gtest.h>

#include "foundation/pqx_o_cb.h"
#include "foundation/pqx_o_dw.h"
#include "foundation/pqx_w_dberror.h"
#include "platform/runtime/modal.h"
#include "platform/sql/transaction.h"
#include "windows/frame/bc_w_view_worktime.h"
#include "windows/frame/tests/frame_fixture.h"

namespace {

class worktime_test : public frame_fixture {
  protected:
    QString open_editor(const std::function<void(bc_w_view_worktime&)>& inside) {
        bc_w_view_worktime window;
        // Put at the front so that it serves the editor itself, ahead of handlers queued for
        // windows opened from it.
        modal_handlers.push_front([&](QWidget*) {
            inside(window);
            // Read before the handler returns, while the window's state is still the one the
            // callback left.
            left_open = window.isVisible();
        });
        return open_with_parm(&window);
    }
    std::pair<QTime, QTime> period(int day) {
        ndatetime begin, end;
        sqlca().select_into(QStringLiteral("select begtime, endtime from bc_t_work where workid = ?"), {day},
                            {begin, end});
        // A null column becomes an invalid QTime, so a period without times can still be compared
        // before and after.
        return {begin ? begin->time() : QTime(), end ? end->time() : QTime()};
    }
    bool left_open = false;
};

TEST_F(worktime_test, PeriodsAreSavedAsEnteredAcrossMidnightToo) {
    const auto before = period(2);
    EXPECT_EQ(open_editor([](bc_w_view_worktime& e) {
                  ASSERT_EQ(e.dw_1->rowcount(), 7);
                  EXPECT_EQ(e.dw_1->getitemstring(1, QStringLiteral("workname")).value_or(""), "星期一");
                  EXPECT_FALSE(e.dw_1->of_getreadonly());
                  // 22:00 to 06:30 ends earlier in the day than it begins, and the save must
                  // accept it as it stands.
                  e.dw_1->setitem(1, QStringLiteral("begtime"), QDateTime(QDate(1900, 1, 1), QTime(22, 0)));
                  e.dw_1->setitem(1, QStringLiteral("endtime"), QDateTime(QDate(1900, 1, 1), QTime(6, 30)));
                  e.cb_save->click();
              }),
              "T");
    EXPECT_EQ(period(1), std::make_pair(QTime(22, 0), QTime(6, 30)));
    // Tuesday's unchanged period shows that the save touched no more than the edited row.
    EXPECT_EQ(period(2), before);
}

TEST_F(worktime_test, CancelWritesNothingAndAsksNothing) {
    const auto before = period(1);
    EXPECT_EQ(open_editor([](bc_w_view_worktime& e) {
                  e.dw_1->setitem(1, QStringLiteral("begtime"), QDateTime(QDate(1900, 1, 1), QTime(3, 0)));
                  e.cb_cancel->click();
              }),
              "");
    EXPECT_EQ(period(1), before);
    EXPECT_TRUE(boxes.calls.empty());
}

TEST_F(worktime_test, AFailedSaveKeepsTheWindowOpenWithTheEdits) {
    refuse_updates(QStringLiteral("bc_t_work"));
    QString kept;
    EXPECT_EQ(
        open_editor([&](bc_w_view_worktime& e) {
            e.dw_1->setitem(1, QStringLiteral("begtime"), QDateTime(QDate(1900, 1, 1), QTime(3, 0)));
            // Queued before the save, whose failed update opens the error window inside the click.
            modal_handlers.push_back([](QWidget* d) { EXPECT_NE(qobject_cast<pqx_w_dberror*>(d), nullptr); });
            e.cb_save->click();
            kept = e.dw_1->getitemdatetime(1, QStringLiteral("begtime"))->toString("hh:mm");
        }),
        "");
    EXPECT_TRUE(left_open);
    EXPECT_EQ(kept, "03:00");
    // An empty queue proves that the error window did open and used up its handler.
    EXPECT_TRUE(modal_handlers.empty());
}

TEST_F(worktime_test, AfterAnIdleLogOutNothingIsSaved) {
    const auto before = period(1);
    EXPECT_EQ(open_editor([this](bc_w_view_worktime& e) {
                  e.dw_1->setitem(1, QStringLiteral("begtime"), QDateTime(QDate(1900, 1, 1), QTime(3, 0)));
                  // Logging out after the edit leaves the session check as the reason for the
                  // refusal.
                  log_out();
                  e.cb_save->click();
              }),
              "");
    EXPECT_TRUE(left_open);
    EXPECT_EQ(period(1), before);
}

}  // namespace
