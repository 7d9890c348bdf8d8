/*
 * Saves a record form together with its caller's further writes, closing the window only when the
 * whole unit succeeded.
 */
#include "windows/frame/unit_save.h"

#include "foundation/pqx_o_dw.h"
#include "foundation/pqx_w_dwview.h"
#include "platform/runtime/modal.h"
#include "windows/library/library_save.h"

bool save_record(pqx_w_dwview& w, const std::function<bool()>& more) {
    // `more` runs after the form's update, so it can look up the row just written.
    if (!w.dw_1->of_check() || !run_in_unit([&] { return w.dw_1->of_update() && (!more || more()); }))
        return false;
    w.dw_1->of_resetupdate();
    w.ib_edit = false;
    close_with_return(&w, QStringLiteral("T"));
    return true;
}
