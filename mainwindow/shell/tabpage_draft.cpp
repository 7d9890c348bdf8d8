#include "mainwindow/shell/tabpage_draft.h"

#include <QLineEdit>

#include "foundation/pqx_o_cb.h"
#include "mainwindow/shell/page_controls.h"

using namespace page_controls;

tabpage_draft::tabpage_draft(QWidget* parent) : QWidget(parent) {
    label(this, QStringLiteral("关键字："), 18, 36, 200, 64);
    sle_content = edit(this, 220, 24, 1000, 84);

    const int y = 1720;
    const int w = 500;
    cb_newdraft = button(this, QStringLiteral("增加文稿"), 18, y, w, 92);
    cb_viewdraft = button(this, QStringLiteral("文稿详情"), 548, y, w, 92);
    cb_editdraft = button(this, QStringLiteral("编辑文稿"), 1078, y, w, 92);
    cb_draft_trybc = button(this, QStringLiteral("文稿试听"), 1608, y, w, 92);
}
