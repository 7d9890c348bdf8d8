/*
 * Holds the part of the user definition that the list and the form share, and the labels of the
 * rights. The label numbers and the right1 to right9 columns run in step, so a change to one order
 * must be made in the other.
 */
#include "windows/frame/bc_d_user_columns.h"

namespace user_columns {

// Right 1 reads labels[0] and right 9 labels[8]; other numbers give a null string.
QString right_label(int n) {
    static const char* const labels[] = {"歌曲播放", "常用歌曲", "歌曲任务", "歌库列表", "广播播音",
                                         "播音任务", "播音方案", "播音文稿", "系统设置"};
    return n >= 1 && n <= 9 ? QString::fromUtf8(labels[n - 1]) : QString();
}

void add(dw_object& o, const QString& where) {
    o.select = QStringLiteral(
                   "SELECT autoid, userid, username, right1, right2, right3, right4, right5, right6, right7, "
                   "right8, right9 FROM bc_t_user") +
               where;
    o.update_table = QStringLiteral("bc_t_user");
    // Marked as identity besides being the key, unlike taskid, which the bell-task form fills in
    // itself.
    o.add_column({.name = QStringLiteral("autoid"),
                  .type = QStringLiteral("long"),
                  .key = true,
                  .update = true,
                  .identity = true});
    o.add_column({.name = QStringLiteral("userid"), .type = QStringLiteral("char(10)"), .update = true});
    o.add_column({.name = QStringLiteral("username"), .type = QStringLiteral("char(50)"), .update = true});
    for (int n = 1; n <= 9; ++n) {
        dw_object::column& right = o.add_column(
            {.name = QStringLiteral("right%1").arg(n), .type = QStringLiteral("int"), .update = true});
        // A new user starts with all nine rights ticked.
        right.initial = 1;
        right.edit.style = dw_edit_style::checkbox;
    }
}

}  // namespace user_columns
