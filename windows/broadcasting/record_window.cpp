#include "windows/broadcasting/record_window.h"

#include "foundation/pqx_o_cb.h"
#include "foundation/pqx_o_dw.h"
#include "platform/runtime/layout_units.h"
#include "platform/runtime/nullable.h"
#include "platform/sql/transaction.h"

namespace record_window {

qint32 next_key(const char* table, const char* column) {
    nlong largest;
    sqlca().select_into(
        QStringLiteral("select max(%1) from %2").arg(QString::fromLatin1(column), QString::fromLatin1(table)),
        {}, {largest});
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

pqx_o_cb* row_button(QWidget* parent, const QString& text, int x, int y, int width, int height) {
    auto* b = new pqx_o_cb(parent);
    b->setText(text);
    b->setGeometry(pbrect(x, y, width, height));
    b->setCursor(Qt::PointingHandCursor);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

}  // namespace record_window
