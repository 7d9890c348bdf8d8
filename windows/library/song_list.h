#pragma once
// Commands that the song lists (the library's, a music task's) run on their own rows alike. They change
// only the rows; the caller stores them.
class pqx_o_dw;

namespace song_list {

// Asks "确定删除歌曲:<name>吗" and deletes the current row on Yes; true when it was deleted.
bool delete_current(pqx_o_dw& dw);
// Asks "确定要删除全部歌曲列表吗?" (also for an empty list) and deletes every row on Yes; true then.
bool delete_all(pqx_o_dw& dw);
// Exchanges the current row with the one `step` (-1 up, 1 down) away, which becomes current and
// highlighted; musicorder then numbers the rows 1 to n as shown. False when the row can't move.
bool move_current(pqx_o_dw& dw, int step);

}  // namespace song_list
