#pragma once
// What the three song-settings dialogs share: their fields, the checks of the play count, volume and
// fixed time, the choice of another song file, and the one-row update of a song line.
#include <QRect>
#include <QString>
#include <QTime>
#include <QVariantList>
#include <optional>

class QLabel;
class QWidget;
class pqx_o_cb;
class pqx_o_em;
class pqx_o_st;
class transaction;

namespace song_settings {

// Controls placed in layout units. A caption label; a framed, read-only text (plain, wrapped); a red hint.
pqx_o_st* caption(QWidget* parent, const QString& text, int x, int y, int width);
pqx_o_st* framed(QWidget* parent, int x, int y, int width, int height);
pqx_o_st* hint(QWidget* parent, const QString& text, int x, int y, int width);
// A number edit of `mask` with spin buttons from `min` to `max`; Enter in it does not move on.
pqx_o_em* number_edit(QWidget* parent, const char* mask, int min, int max, const QRect& at);
// The "hh:mm" edit of a fixed time, with spin buttons.
pqx_o_em* time_edit(QWidget* parent, const QRect& at);
// A button with the hand pointer; Enter clicks it only when `enter_clicks`.
pqx_o_cb* button(QWidget* parent, const QString& text, const QRect& at, bool enter_clicks = false);

// The fixed time for a time text that passed valid_time: none for "00:00" (so midnight can't be a
// fixed time), else its hours and minutes with seconds 00.
std::optional<QTime> song_time_of(const QString& text);
// "00:00" or a time of day "hh:mm".
bool valid_time(const QString& text);
// The edit's text as a whole number; a text that holds none reads as 0.
long number_of(const QString& text);

// Whether the edit's number lies in [min, max]; otherwise `refusal` under "提示", the focus on the edit.
bool in_range(pqx_o_em* edit, long min, long max, const QString& refusal);
// Whether the time edit holds a valid time; otherwise the operator is told and the edit takes the focus.
bool time_accepted(pqx_o_em* em_time);

// Shows in `st_path` the song file chosen in the file dialog, after the file-type check (which may
// rename it on disk); a cancelled or refused choice leaves it as it was.
void choose_song_into(QWidget* parent, pqx_o_st* st_path);

// The number of stored song lines other than `musicid` whose fixed time lies within 30 seconds of
// `time`, in every list; none when the count failed.
std::optional<long> fixed_time_clashes(transaction& t, const QTime& time, qint64 musicid);

// Runs one UPDATE of a song line in a unit of work: committed only when it changed exactly one row.
// Any failure is rolled back and told as "歌曲时间设定失败!". True when committed.
bool store_song(const QString& update, const QVariantList& params);

}  // namespace song_settings
