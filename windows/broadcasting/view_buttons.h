#pragma once
// The edit button that the broadcast-task, draft and voice-scheme windows show in view mode.
#include <QString>
#include <functional>

class QWidget;
class pqx_w_dwview;

namespace view_buttons {

// Closes `viewer` without an answer and, for a user holding the record's right, opens `editor` (taken
// over) in edit mode on the viewed record's `key`; after a save runs `saved`, the follow-up of the page
// that lists these records.
void edit_viewed(pqx_w_dwview* viewer, bool right, pqx_w_dwview* editor, const QString& key,
                 const std::function<void()>& saved);

}  // namespace view_buttons
