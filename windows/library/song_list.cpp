/*
 * Works on the rows of a song list through its current row and its musicorder column. Deleting
 * asks first; moving renumbers the rows, exchanges two orders and lets the sort put them in place.
 */
#include "windows/library/song_list.h"

#include "foundation/pqx_o_dw.h"
#include "platform/runtime/message_box.h"

namespace song_list {

namespace {

// Orders equal to the positions, so that orders tied after a delete and an add still exchange.
void number_as_shown(pqx_o_dw& dw) {
    const QString order = QStringLiteral("musicorder");
    // Orders 5, 9, 9, 12 become 1, 2, 3, 4; a row that already has its number is not set again.
    for (long i = 1; i <= dw.rowcount(); ++i)
        if (dw.getitemnumber(i, order) != nnumber(double(i)))
            dw.setitem(i, order, qint64(i));
}

}  // namespace

bool delete_current(pqx_o_dw& dw) {
    const long row = dw.getrow();
    if (row <= 0)
        return false;
    const QString name = dw.getitemstring(row, QStringLiteral("musicname")).value_or(QString());
    if (messagebox(QStringLiteral("询问"), QStringLiteral("确定删除歌曲:") + name + QStringLiteral("吗"),
                   mb_icon::question, mb_buttons::yesno, 1) != 1)
        return false;
    dw.deleterow(row);
    dw.of_selectrow();
    return true;
}

bool delete_all(pqx_o_dw& dw) {
    if (messagebox(QStringLiteral("询问"), QStringLiteral("确定要删除全部歌曲列表吗?"), mb_icon::question,
                   mb_buttons::yesno, 1) != 1)
        return false;
    const long n = dw.rowcount();
    // The rows go to the delete buffer instead of being discarded, so the caller's update can
    // delete them from the table.
    if (n > 0)
        dw.rowsmove(1, n, dw_buffer::primary, dw, 1, dw_buffer::delete_buffer);
    return true;
}

bool move_current(pqx_o_dw& dw, int step) {
    const long r = dw.getrow();
    if (r < 1 || r + step < 1 || r + step > dw.rowcount())
        return false;
    const long m = r + step;
    dw.setredraw(false);
    number_as_shown(dw);
    // With row 3 current and step -1, m is 2: row 3 gets order 2 and row 2 gets order 3. The sort
    // then swaps them, and row m holds the moved song.
    dw.setitem(r, QStringLiteral("musicorder"), qint64(m));
    dw.setitem(m, QStringLiteral("musicorder"), qint64(r));
    dw.sort();
    dw.setrow(m);
    dw.of_selectrow();
    dw.setredraw(true);
    return true;
}

}  // namespace song_list
