/*
 * Builds the grid definition of the user list on the shared user columns, showing three fields;
 * autoid and the nine rights are held in each row without being placed.
 */
#include "windows/frame/bc_d_brow_user.h"

#include "windows/frame/bc_d_user_columns.h"

dw_object bc_d_brow_user() {
    dw_object o(QStringLiteral("bc_d_brow_user"), dw_presentation::grid);
    user_columns::add(o);
    o.add_text(QStringLiteral("compute_1_t"), dw_band::header, {0, 4, 160, 64}, QStringLiteral("行号"));
    o.add_text(QStringLiteral("userid_t"), dw_band::header, {160, 4, 500, 64}, QStringLiteral("用户编码"));
    o.add_text(QStringLiteral("username_t"), dw_band::header, {660, 4, 900, 64}, QStringLiteral("用户姓名"));
    // An expression, not a selected column: the number follows the row's present position.
    o.add_compute(QStringLiteral("compute_1"), dw_band::detail, {0, 8, 160, 64}, QStringLiteral("getrow()"));
    o.place(QStringLiteral("userid"), {160, 8, 500, 64});
    o.place(QStringLiteral("username"), {660, 8, 900, 64});
    return o;
}
