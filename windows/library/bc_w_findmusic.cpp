/*
 * Searches the rows of a list that belongs to another window, one hit per press of the search
 * button. open_on passes the list through the message object, on_open picks it up, and
 * cb_ok_clicked looks from il_row onwards for the condition that wf_getcondition builds. il_row
 * and ib_find carry the search from one press to the next; a changed name or tick resets both.
 */
#include "windows/library/bc_w_findmusic.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>

#include "foundation/pqx_o_cb.h"
#include "foundation/pqx_o_dw.h"
#include "foundation/pqx_o_sle.h"
#include "foundation/window_registry.h"
#include "mainwindow/shell/page_controls.h"
#include "platform/datawindow/dw_expression.h"
#include "platform/runtime/layout_units.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/modal.h"

TOLVANE_WINDOW(bc_w_findmusic)

using namespace page_controls;

bc_w_findmusic::bc_w_findmusic(QWidget* parent) : pqx_w_master(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("歌曲搜索"));
    set_frame(true, true, true, false, false);
    set_size(1600, 520);

    gb_1 = group(this, QString(), 37, 8, 1517, 260);
    st_1 = label(this, QStringLiteral("歌曲名称："), 90, 100, 300, 64);
    sle_name = new pqx_o_sle(this);
    sle_name->setFont(pb_font());
    place(sle_name, 390, 88, 680, 88);
    cbx_all = checkbox(this, QStringLiteral("全歌名匹配"), 1100, 96, 440, 72);
    cb_ok = button(this, QStringLiteral("查找(&F)"), 800, 300, 350, 112);
    cb_cancel = button(this, QStringLiteral("取消(&C)"), 1190, 300, 350, 112);
    cb_ok->setDefault(true);
    gb_1->lower();
    st_1->setFocusPolicy(Qt::NoFocus);
    gb_1->setFocusPolicy(Qt::NoFocus);
    setTabOrder(sle_name, cbx_all);
    setTabOrder(cbx_all, cb_ok);
    setTabOrder(cb_ok, cb_cancel);
    set_cancel_button(cb_cancel);
    sle_name->ib_entertab = true;
    cbx_all->installEventFilter(this);

    connect(cb_ok, &QPushButton::clicked, this, &bc_w_findmusic::cb_ok_clicked);
    connect(cb_cancel, &QPushButton::clicked, this, [this] { close(); });
    // Leaving the field after typing a new name starts the search over. Further clicks on the
    // button don't touch the field, so they go on from il_row.
    connect(sle_name, &QLineEdit::editingFinished, this, &bc_w_findmusic::reset);
    connect(cbx_all, &QCheckBox::clicked, this, &bc_w_findmusic::reset);
}

bc_w_findmusic* bc_w_findmusic::open_on(QWidget* owner, pqx_o_dw* list) {
    return static_cast<bc_w_findmusic*>(open_modeless(
        owner, QStringLiteral("bc_w_findmusic"), [] { return new bc_w_findmusic; }, QString(), list, list));
}

void bc_w_findmusic::on_open() {
    pqx_w_master::on_open();
    // Taken from the message object at once, before the opening of another window can replace its
    // contents. The QPointer becomes null if the list is destroyed, and cb_ok_clicked then treats
    // the search as having no hit.
    iuo_dw = qobject_cast<pqx_o_dw*>(message().powerobjectparm.data());
    sle_name->setFocus();
}

QString bc_w_findmusic::wf_getcondition() const {
    const QString text = sle_name->text().trimmed();
    if (text.isEmpty())
        return QString();
    // The name is a literal: a quote in it is a character to find; % and _ keep their meaning in like.
    if (cbx_all->isChecked())
        return QStringLiteral("MusicName = ") + dw_expression::literal(text);
    // Typing abc gives the pattern %abc%, which matches the text anywhere in the name.
    return QStringLiteral("MusicName Like ") +
           dw_expression::literal(QLatin1Char('%') + text + QLatin1Char('%'));
}

void bc_w_findmusic::cb_ok_clicked() {
    const QString condition = wf_getcondition();
    if (condition.isEmpty()) {
        messagebox(QStringLiteral("提示"), QStringLiteral("请输入歌曲名称!"), mb_icon::exclamation,
                   mb_buttons::ok);
        sle_name->setFocus();
        return;
    }
    // The end is one past the last row because find, as in PowerBuilder, searches backwards when
    // the end lies before the start. After a hit in row 10 of 10, il_row is 11: an end of 10 would
    // find row 10 again, while 11 to 11 finds nothing.
    const long hit = iuo_dw ? iuo_dw->find(condition, il_row, iuo_dw->rowcount() + 1) : 0;
    if (hit > 0) {
        il_row = hit + 1;
        ib_find = true;
        iuo_dw->scrolltorow(hit);
        iuo_dw->of_selectrow();
        return;
    }
    if (ib_find) {
        // With hits in rows 3 and 8, the presses go to 3, to 8, then to this message, and the next
        // one starts again at 3.
        il_row = 1;
        messagebox(QStringLiteral("信息"), QStringLiteral("歌曲搜索完毕!"), mb_icon::information,
                   mb_buttons::ok);
    } else {
        messagebox(QStringLiteral("提示"), QStringLiteral("没有搜索到符合条件的歌曲!"), mb_icon::exclamation,
                   mb_buttons::ok);
    }
}

void bc_w_findmusic::reset() {
    ib_find = false;
    il_row = 1;
}

bool bc_w_findmusic::eventFilter(QObject* watched, QEvent* e) {
    // Enter on the tick box moves on, as Tab does, instead of searching.
    if (watched == cbx_all && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return pqx_w_master::eventFilter(watched, e);
}
