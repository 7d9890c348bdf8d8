/*
 * Checks a record form after its load and, when it holds no row, disables its save button before
 * the message appears.
 */
#include "windows/library/record_gone.h"

#include <QPushButton>

#include "foundation/pqx_o_dw.h"
#include "foundation/pqx_w_dwview.h"
#include "platform/runtime/message_box.h"

bool disable_save_when_gone(pqx_w_dwview& w) {
    if (w.dw_1->rowcount() > 0)
        return false;
    w.cb_save->setEnabled(false);
    messagebox(QStringLiteral("提示"), QStringLiteral("此记录已经不存在,不能保存!"), mb_icon::exclamation,
               mb_buttons::ok);
    return true;
}
