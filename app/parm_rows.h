#pragma once
// Rows of the parameter table bc_t_parm on sqlca.
#include <QString>

#include "platform/runtime/nullable.h"

namespace parm_rows {

inline constexpr qint32 version = 1;
inline constexpr qint32 chinese_name = 3;
inline constexpr qint32 english_name = 4;
inline constexpr qint32 path_rebase = 9;

// The row's value; no value when the row is missing or the read failed (sqlca's code tells which).
nstring read(qint32 parmid);
// Stores the value, adding the row when it is missing, without committing. On false sqlca holds the
// failed statement's outcome.
bool write(qint32 parmid, const QString& value);

}  // namespace parm_rows
