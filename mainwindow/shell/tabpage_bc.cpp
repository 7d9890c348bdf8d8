/*
 * Builds the immediate-broadcast page in one constructor: captions, positions and starting states,
 * with no signal connected and no row loaded here. The three frames come first and the controls
 * after them as their siblings, because Qt stacks a later sibling above an earlier one.
 */
#include "mainwindow/shell/tabpage_bc.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>

#include "foundation/pqx_o_cb.h"
#include "mainwindow/shell/bc_o_picture.h"
#include "mainwindow/shell/page_controls.h"
#include "platform/runtime/layout_units.h"

using namespace page_controls;

tabpage_bc::tabpage_bc(QWidget* parent) : QWidget(parent) {
    gb_bc = group(this, QString(), 9, 0, 2117, 150);
    gb_3 = group(this, QStringLiteral("当前正在播音的内容："), 9, 156, 2117, 1000);
    set_text_color(gb_3, 128);
    gb_1 = group(this, QStringLiteral("今日将要执行的播音任务，双击查看任务详情："), 9, 1164, 2117, 660);

    const int w = 400;
    // The five buttons are 400 wide and start 418 apart (32, 450, 868, 1286, 1704), which leaves
    // gaps of 18. The last ends at 2104, inside the frame's right edge at 9 + 2117 = 2126.
    cb_bc_play = button(this, QStringLiteral("立即播送"), 32, 40, w, 92);
    cb_bc_stop = button(this, QStringLiteral("停止播音"), 450, 40, w, 92);
    cb_bc_stop->setEnabled(false);
    cb_bc_outwav = button(this, QStringLiteral("音频导出"), 868, 40, w, 92);
    cb_bc_loaddraft = button(this, QStringLiteral("文稿导入"), 1286, 40, w, 92);
    cb_bc_loadtxt = button(this, QStringLiteral("文本导入"), 1704, 40, w, 92);

    st_6 = label(this, QStringLiteral("播音效果："), 32, 240, 280, 64);
    st_7 = label(this, QStringLiteral("背景音乐："), 840, 240, 280, 64);
    cb_10 = button(this, QStringLiteral("快速呼叫"), 1704, 224, 400, 92);
    cb_10->setEnabled(false);

    st_5 = label(this, QStringLiteral("广播前奏："), 32, 352, 280, 64);
    cbx_ding = checkbox(this, QStringLiteral("启用"), 312, 344, 210, 72);
    cbx_ding->setChecked(true);
    // Radio buttons with the same parent exclude each other, so checking one of the three clears
    // the others.
    rb_qz1 = radio(this, QStringLiteral("前奏1"), 530, 344, 290, 72);
    rb_qz2 = radio(this, QStringLiteral("前奏2"), 830, 344, 290, 72);
    rb_qzzdy = radio(this, QStringLiteral("自定义"), 1130, 344, 320, 72);
    sle_zdy = edit(this, 1460, 340, 540, 80);
    p_2 = picture(this, QStringLiteral("res\\select.bmp"), 2010, 340, 90, 80);

    hpb_1 = new QProgressBar(this);
    place(hpb_1, 32, 440, 2070, 40);
    // QProgressBar ignores a value outside its range, so a level has to be scaled to 0 to 100
    // before it is set.
    hpb_1->setRange(0, 100);
    hpb_1->setValue(0);
    hpb_1->setTextVisible(false);

    dw_ddlb_vs = new bc_o_ddlb_vs(this);
    // move takes pixels, hence pbx and pby; place is given layout units directly. Only the
    // position is set, so both lists keep their own size.
    dw_ddlb_vs->move(pbx(312), pby(228));
    dw_ddlb_bm = new bc_o_ddlb_bm(this);
    dw_ddlb_bm->move(pbx(1120), pby(228));
    dw_bclist = new bc_o_dw(this);
    place(dw_bclist, 32, 1220, 2070, 584);
    dw_bclist->ib_fullrowselect = true;

    mle_content = new QPlainTextEdit(this);
    mle_content->setFont(pb_font());
    place(mle_content, 32, 500, 2070, 636);
    mle_content->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The word being spoken stays marked while another control has the focus.
    QPalette keep = mle_content->palette();
    // keep is a copy of the palette: the inactive colours are overwritten with the active ones and
    // take effect only through setPalette.
    keep.setColor(QPalette::Inactive, QPalette::Highlight, keep.color(QPalette::Active, QPalette::Highlight));
    keep.setColor(QPalette::Inactive, QPalette::HighlightedText,
                  keep.color(QPalette::Active, QPalette::HighlightedText));
    mle_content->setPalette(keep);
}
