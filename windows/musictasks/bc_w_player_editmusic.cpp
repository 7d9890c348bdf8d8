/*
 * Edits one song and writes it straight to bc_t_playlist. The base song_line_window brings the
 * common fields; the constructor adds the time edit and arranges them all. OK checks the entries,
 * then compares a fixed time with those of the other songs, and only then calls save for the row
 * il_id.
 */
#include "windows/musictasks/bc_w_player_editmusic.h"

#include <QGroupBox>
#include <QLineEdit>

#include "foundation/pqx_o_cb.h"
#include "foundation/pqx_o_em.h"
#include "foundation/pqx_o_st.h"
#include "foundation/window_registry.h"
#include "platform/runtime/layout_units.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/nullable.h"
#include "platform/sql/transaction.h"
#include "windows/musictasks/song_settings.h"

TOLVANE_WINDOW(bc_w_player_editmusic)

using namespace song_settings;

// The 4 matches the place of the play count in the parameter: musicid 1, name 2, time 3, count 4.
// bc_w_view_hotmusic has no time and passes 3.
bc_w_player_editmusic::bc_w_player_editmusic(QWidget* parent)
    : song_line_window(parent, QStringLiteral("播放次数："), QStringLiteral("播放音量："), 4) {
    set_size(2135, 1008);
    gb_1->setGeometry(pbrect(30, 16, 2065, 760));
    st_1->move(pbx(70), pby(82));
    sle_name->setGeometry(pbrect(370, 64, 1680, 84));
    st_2 = caption(this, QStringLiteral("播放时间："), 70, 202, 300);
    em_time = time_edit(this, {370, 188, 290, 88});
    st_4 = hint(this, QStringLiteral("(格式：HH:MM)"), 670, 202, 420);
    st_3->setGeometry(pbrect(1090, 202, 270, 64));
    em_times->setGeometry(pbrect(1360, 188, 150, 88));
    st_6->setGeometry(pbrect(1530, 202, 270, 64));
    em_volume->setGeometry(pbrect(1800, 188, 200, 88));
    st_7->move(pbx(70), pby(340));
    st_path->setGeometry(pbrect(370, 308, 1680, 190));
    st_5 = hint(this,
                QStringLiteral("提示： 上午8点30分,则输入08:30，晚上9点30分,输入21:30,输入00:00则不定时。"),
                70, 530, 1980);
    st_5->setWordWrap(true);
    st_5->resize(st_5->width(), pby(140));
    place_buttons(808, {sle_name, em_times, em_time, em_volume});
}

void bc_w_player_editmusic::on_open() {
    song_line_window::on_open();
    // A song without a fixed time may come with an empty field: the edit shows its "none".
    const QString time = wf_getparm(3);
    em_time->settext(time.isEmpty() ? QStringLiteral("00:00") : time);
    em_time->setFocus();
}

void bc_w_player_editmusic::cb_ok_clicked() {
    const QString name = trim_blanks(sle_name->text());
    // The time is looked at only after the other entries have passed, so one refusal is dealt with
    // at a time.
    if (!entries_accepted() || !time_accepted(em_time))
        return;
    // No value means no fixed time: the clash check is skipped and playtime is stored as null.
    const std::optional<QTime> time = song_time_of(em_time->text());
    if (time) {
        // il_id goes along so that the song's own stored time does not count as a clash when it is
        // saved again unchanged.
        const std::optional<long> clashes = fixed_time_clashes(sqlca(), *time, il_id);
        // A count that failed proves nothing: the time is not taken on trust.
        if (!clashes) {
            messagebox(QStringLiteral("提示"), QStringLiteral("歌曲时间设定失败!"), mb_icon::exclamation,
                       mb_buttons::ok);
            return;
        }
        if (*clashes != 0) {
            messagebox(QStringLiteral("提示"),
                       QStringLiteral("此时间段已有设置，定时播放间隔时间应>= 1分钟!"), mb_icon::exclamation,
                       mb_buttons::ok);
            return;
        }
    }
    // The values are bound by position, so their order must follow the question marks, with il_id
    // last for the where clause. The name is stored without its outer blanks.
    save(
        QStringLiteral("update bc_t_playlist set musicname = ?, playtime = ?, playtimes = ?, playvolume = ?, "
                       "musicpath = ? where musicid = ?"),
        {name, time ? bind_time(*time) : bind_value(ndatetime()), qint64(number_of(em_times->text())),
         qint64(number_of(em_volume->text())), st_path->text(), il_id});
}
