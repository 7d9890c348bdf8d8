/*
 * Builds the form definition for one user: the shared columns narrowed to one userid, two text
 * fields and a block of three by three check boxes for the rights.
 */
#include "windows/frame/bc_d_view_user.h"

#include "windows/frame/bc_d_user_columns.h"

dw_object bc_d_view_user() {
    dw_object o(QStringLiteral("bc_d_view_user"), dw_presentation::freeform);
    // The row is found by userid but its update key is autoid, so the id itself can be edited and
    // the save still has the key of the stored row.
    user_columns::add(o, QStringLiteral(" WHERE userid = :as_userid"));
    o.arguments = {{QStringLiteral("as_userid"), QStringLiteral("string")}};
    o.set(QStringLiteral("header.height"), QStringLiteral("0"))
        .set(QStringLiteral("detail.height"), QStringLiteral("600"));
    auto& c = o.columns;
    dw_object::column& id = c[o.find_column(QStringLiteral("userid"))];
    id.tag = QStringLiteral("T");
    id.edit.limit = 10;
    id.tab = 10;
    dw_object::column& name = c[o.find_column(QStringLiteral("username"))];
    name.edit.limit = 50;
    name.tab = 20;
    o.add_text(QStringLiteral("userid_t"), dw_band::detail, {60, 40, 300, 64}, QStringLiteral("用户编码："));
    o.place(QStringLiteral("userid"), {370, 32, 500, 76});
    o.add_text(QStringLiteral("username_t"), dw_band::detail, {60, 140, 300, 64},
               QStringLiteral("用户姓名："));
    o.place(QStringLiteral("username"), {370, 132, 760, 76});
    o.add_groupbox(QStringLiteral("gb_rights"), dw_band::detail, {40, 240, 1110, 340},
                   QStringLiteral("用户权限"));
    for (int n = 1; n <= 9; ++n) {
        dw_object::column& right = c[o.find_column(QStringLiteral("right%1").arg(n))];
        // Follows on from the 10 and 20 above: right 1 gets 30, right 9 gets 110.
        right.tab = 20 + n * 10;
        right.edit.checkbox_text = user_columns::right_label(n);
        // Fills row by row, three to a row. Right 5 has column 4 % 3 = 1 and row 4 / 3 = 1, so it
        // stands at x 450, y 400.
        o.place(right.name, {100 + ((n - 1) % 3) * 350, 310 + ((n - 1) / 3) * 90, 330, 64});
    }
    return o;
}
