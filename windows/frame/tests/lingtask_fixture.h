#pragma once
// The bell timetable opened over a main window with the clock engine, its record windows driven in turn.
#include <QPushButton>
#include <functional>

#include "foundation/pqx_o_cb.h"
#include "foundation/pqx_o_dw.h"
#include "foundation/pqx_w_dberror.h"
#include "platform/runtime/modal.h"
#include "platform/sql/transaction.h"
#include "windows/frame/bc_w_lingtask.h"
#include "windows/frame/bc_w_view_lingtask.h"
#include "windows/frame/tests/frame_fixture.h"

class lingtask_test : public frame_fixture {
  protected:
    // Opens the timetable; `inside` acts in it, then it is closed.
    void timetable(const std::function<void(bc_w_lingtask&)>& inside) {
        bc_w_lingtask window;
        modal_handlers.push_front([&](QWidget*) { inside(window); });
        open_with_parm(&window);
    }
    // The next record window: fills in what is given and saves; a save that left it open is counted.
    void next_record(const QString& name, const QTime& at, QString* title = nullptr) {
        modal_handlers.push_back([=, this](QWidget* rw) {
            auto& form = *qobject_cast<bc_w_view_lingtask*>(rw)->dw_1;
            if (title)
                *title = rw->windowTitle();
            if (!name.isNull())
                form.setitem(1, QStringLiteral("taskname"), name);
            if (at.isValid())
                form.setitem(1, QStringLiteral("tasktime"), QDateTime(QDate(2026, 3, 2), at));
            qobject_cast<bc_w_view_lingtask*>(rw)->cb_save->click();
            saves_left_open += rw->isVisible();
        });
    }
    // Closes a database-error window when one opens.
    void expect_dberror() {
        modal_handlers.push_back([this](QWidget* e) {
            EXPECT_NE(qobject_cast<pqx_w_dberror*>(e), nullptr);
            ++dberrors;
        });
    }
    QStringList stored_names() {
        QStringList names;
        sql_cursor c(sqlca());
        c.open(QStringLiteral("select taskname from bc_t_lingtask order by taskid"));
        QString n;
        while (c.fetch({n}) == 0)
            names << n;
        return names;
    }
    QDateTime db_time(qint32 id) {
        ndatetime at;
        sqlca().select_into(QStringLiteral("select tasktime from bc_t_lingtask where taskid = ?"), {id},
                            {at});
        return at.value_or(QDateTime());
    }
    int saves_left_open = 0;
    int dberrors = 0;
};
