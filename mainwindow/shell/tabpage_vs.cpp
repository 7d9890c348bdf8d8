#include "mainwindow/shell/tabpage_vs.h"

#include "foundation/pqx_o_cb.h"
#include "mainwindow/shell/page_controls.h"

using namespace page_controls;

tabpage_vs::tabpage_vs(QWidget* parent) : QWidget(parent) {
    const int y = 800;
    const int w = 400;
    cb_vs_new = button(this, QStringLiteral("增加效果"), 18, y, w, 92);
    cb_vs_view = button(this, QStringLiteral("查看效果"), 440, y, w, 92);
    cb_vs_edit = button(this, QStringLiteral("编辑效果"), 862, y, w, 92);
    cb_vs_delete = button(this, QStringLiteral("删除效果"), 1284, y, w, 92);
    cb_vs_try = button(this, QStringLiteral("效果试听"), 1706, y, w, 92);
    cb_bmmusic_try = button(this, QStringLiteral("音乐试听"), 1706, 1720, w, 92);
}
