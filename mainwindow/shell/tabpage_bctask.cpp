#include "mainwindow/shell/tabpage_bctask.h"

#include <QDateEdit>
#include <QLineEdit>

#include "foundation/pqx_o_cb.h"
#include "mainwindow/shell/page_controls.h"
#include "platform/runtime/runtime_clock.h"

using namespace page_controls;

tabpage_bctask::tabpage_bctask(QWidget* parent) : QWidget(parent) {
    label(this, QStringLiteral("开始日期："), 18, 36, 240, 64);
    dp_bctask_beg = datepicker(this, 260, 24, 420, 84);
    label(this, QStringLiteral("结束日期："), 700, 36, 240, 64);
    dp_bctask_end = datepicker(this, 940, 24, 420, 84);
    const QDate today = runtime_clock::today();
    dp_bctask_beg->setDate(today);
    dp_bctask_end->setDate(today.addDays(7));
    label(this, QStringLiteral("关键字："), 1390, 36, 200, 64);
    sle_bctask = edit(this, 1590, 24, 520, 84);

    const int y = 1720;
    const int w = 400;
    cb_bctask_new = button(this, QStringLiteral("添加任务"), 18, y, w, 92);
    cb_bctask_view = button(this, QStringLiteral("查看任务"), 440, y, w, 92);
    cb_bctask_edit = button(this, QStringLiteral("编辑任务"), 862, y, w, 92);
    cb_bctask_delete = button(this, QStringLiteral("删除任务"), 1284, y, w, 92);
    cb_bctask_stop = button(this, QStringLiteral("停止任务"), 1706, y, w, 92);
}
