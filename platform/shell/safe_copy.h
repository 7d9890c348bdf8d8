#pragma once
// Copying a file into place without ever leaving a half-written or lost target.
#include <QString>

enum class copy_result { copied, same_file, exists, failed };
// Copies through a temporary file in the target's folder and a rename; a failed copy leaves any old
// target untouched. Source and target the same file: same_file, nothing touched. A different file
// already at `target`: exists (nothing touched) unless `replace` is true.
copy_result safe_copy(const QString& source, const QString& target, bool replace = false);
