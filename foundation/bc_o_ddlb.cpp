#include "foundation/bc_o_ddlb.h"

#include <cmath>

#include "platform/runtime/layout_units.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/named_event.h"
#include "platform/sql/transaction.h"

bc_o_ddlb::bc_o_ddlb(QWidget* parent, const dw_object& object, const QString& column, int default_id,
                     int width, int height)
    : pqx_o_dw(parent), column_(column), default_id_(default_id) {
    set_dataobject(object);
    resize(pbx(width), pby(height));
    setFrameStyle(QFrame::NoFrame);
    // One row in a box of its own size: a scroll bar would only cover the name.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void bc_o_ddlb::constructor() {
    pqx_o_dw::constructor();
    reset();
    of_setreadonly(false);
    setrow(insertrow(0));
    post_event(this, "of_refresh");
}

void bc_o_ddlb::of_refresh() {
    datastore* list = getchild(column_);
    if (!list) {
        messagebox(QStringLiteral("错误"), QStringLiteral("取子窗口失败!"), mb_icon::stopsign);
        return;
    }
    list->settransobject(sqlca());
    list->retrieve();
    // A choice still being edited would otherwise come back over the default.
    accepttext();
    setitem(1, column_, default_id_);
    accepttext();
}

nlong bc_o_ddlb::of_getid() {
    accepttext();
    if (rowcount() <= 0)
        return 0;
    const nnumber id = getitemnumber(1, column_);
    if (!id)
        return std::nullopt;
    return static_cast<qint32>(std::trunc(*id));
}
