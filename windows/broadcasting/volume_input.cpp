/*
 * Checks a typed volume and closes the window with the text itself, not the parsed number, as its
 * answer.
 */
#include "windows/broadcasting/volume_input.h"

#include "app/globals.h"
#include "foundation/pqx_o_em.h"
#include "foundation/pqx_w_master.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/modal.h"
#include "platform/runtime/nullable.h"

bool answer_volume(pqx_w_master* window, pqx_o_em* edit, const QString& refusal) {
    const QString typed = edit->text();
    const qint64 volume = trim_blanks(typed).toLongLong();
    // Blanks are trimmed only for the check: " 7 " is tested as 7 but handed on as typed, while
    // "101" and "-1" are refused.
    if (volume < 0 || volume > 100) {
        messagebox(gs_sysname, refusal, mb_icon::exclamation, mb_buttons::ok);
        edit->setFocus();
        return false;
    }
    return close_with_return(window, typed);
}
