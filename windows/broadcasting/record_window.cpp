/*
 * Holds the steps the record windows repeat: finding the next key, reading the form's key, showing
 * the form in its frame and making buttons. show_form has to run before the window asks for its
 * record, because it connects the retrieve event that loads dw_1.
 */
#include "windows/broadcasting/record_window.h"

#include <QGroupBox>
#include <QPushButton>

#include "foundation/pqx_o_cb.h"
#include "foundation/pqx_o_dw.h"
#include "foundation/pqx_w_dwview.h"
#include "platform/runtime/layout_units.h"
#include "platform/runtime/nullable.h"
#include "platform/sql/transaction.h"

namespace record_window {

qint32 next_key(const char* table, const char* column) {
    nlong largest;
    sqlca().select_into(
        QStringLiteral("select max(%1) from %2").arg(QString::fromLatin1(column), QString::fromLatin1(table)),
        {}, {largest});
    // max over no rows is null, which leaves largest empty and gives 1; a largest key of 7 gives
    // 8.
    return largest.value_or(0) + 1;
}

QString key_of(pqx_o_dw* form, const char* column) {
    if (form->rowcount() < 1)
        return QString();
    return QString::number(form->getitem(1, QString::fromLatin1(column)).toLongLong());
}

void put_cursor(pqx_o_dw* form, const char* column) {
    form->setcolumn(QString::fromLatin1(column));
    form->setFocus();
}

void show_form(pqx_w_dwview* window, const dw_object& form, const QRect& frame, const QRect& at) {
    window->gb_1->setGeometry(pbrect(frame.x(), frame.y(), frame.width(), frame.height()));
    window->dw_1->setGeometry(pbrect(at.x(), at.y(), at.width(), at.height()));
    window->dw_1->set_dataobject(form);
    // The parameter is read when the event fires, not when it is connected. In "#1E#24#3" field 2
    // is 4, so record 4 is loaded. The window as context ends the connection when it is destroyed.
    QObject::connect(window->dw_1, &pqx_o_dw::event_ue_retrieve, window,
                     [window] { window->dw_1->retrieve({window->wf_getparm(2).toInt()}); });
}

pqx_o_cb* edit_button(pqx_w_dwview* window, const QString& text) {
    auto* b = new pqx_o_cb(window);
    b->setText(text);
    // Copies the save button's place as it is now; a later move of cb_save isn't followed.
    b->setGeometry(window->cb_save->geometry());
    b->hide();
    return b;
}

pqx_o_cb* row_button(QWidget* parent, const QString& text, int x, int y, int width, int height) {
    auto* b = new pqx_o_cb(parent);
    b->setText(text);
    b->setGeometry(pbrect(x, y, width, height));
    b->setCursor(Qt::PointingHandCursor);
    // Without focus on a click, the cursor stays in the form's current field.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

}  // namespace record_window
