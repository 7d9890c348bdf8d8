#include "mainwindow/shell/tabpage_playtask.h"

#include <QDateEdit>

#include "foundation/pqx_o_cb.h"
#include "mainwindow/shell/page_controls.h"
#include "platform/runtime/runtime_clock.h"

using namespace page_controls;

tabpage_playtask::tabpage_playtask(QWidget* parent) : QWidget(parent) {
    label(this, QStringLiteral("开始日期："), 18, 36, 240, 64);
    dp_beg = datepicker(this, 260, 24, 420, 84);
    label(this, QStringLiteral("结束日期："), 700, 36, 240, 64);
    dp_end = datepicker(this, 940, 24, 420, 84);
    const QDate today = runtime_clock::today();
    dp_beg->setDate(today);
    dp_end->setDate(today.addDays(7));

    const int y = 1724;
    const int w = 440;
    cb_plsytask_new = button(this, QStringLiteral("添加任务"), 18, y, w, 92);
    cb_playtask_view = button(this, QStringLiteral("查看任务"), 478, y, w, 92);
    cb_playtask_edit = button(this, QStringLiteral("编辑任务"), 938, y, w, 92);
}
