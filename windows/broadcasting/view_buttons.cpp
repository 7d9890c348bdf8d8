/*
 * Passes from a record shown in view mode to its editor and runs the follow-up only when the
 * editor returns an answer that is not blank.
 */
#include "windows/broadcasting/view_buttons.h"

#include <memory>

#include "foundation/pqx_w_dwview.h"
#include "foundation/window_parm.h"
#include "platform/runtime/modal.h"

namespace view_buttons {

void edit_viewed(pqx_w_dwview* viewer, bool right, pqx_w_dwview* editor, const QString& key,
                 const std::function<void()>& saved) {
    // Owned before the first return, so a refused close or a missing right still destroys the
    // editor.
    std::unique_ptr<pqx_w_dwview> owned(editor);
    if (!viewer->close() || !right)
        return;
    if (!open_with_parm(owned.get(), make_parm({QStringLiteral("E"), key})).trimmed().isEmpty() && saved)
        saved();
}

}  // namespace view_buttons
