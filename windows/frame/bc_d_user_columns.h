#pragma once
// The columns of bc_t_user that the user list and the user form hold: the key, the id, the name and the
// nine rights. The password stays out: it is written only through its hashed form, by the row's key.
#include "platform/datawindow/dw_object.h"

namespace user_columns {

// Selects the columns (with `where` appended) and adds them; saves to bc_t_user by autoid.
void add(dw_object& o, const QString& where = {});
// The label of right 1 to 9 ("歌曲播放" … "系统设置").
QString right_label(int n);

}  // namespace user_columns
