/*
 * Lets the user change the time, count, volume and file of one song without touching the database.
 * on_open spreads the parameter over the fields, and cb_ok_clicked checks the edits and packs them
 * into the answer. The caller reads that answer by position, so the order in make_parm is a
 * contract: time 1, count 2, volume 3, path 4. The name is shown but not returned.
 */
#include "windows/musictasks/bc_w_view_playlist.h"

#include <QGroupBox>

#include "foundation/pqx_o_cb.h"
#include "foundation/pqx_o_em.h"
#include "foundation/pqx_o_st.h"
#include "foundation/window_parm.h"
#include "foundation/window_registry.h"
#include "platform/runtime/layout_units.h"
#include "platform/runtime/modal.h"
#include "platform/runtime/named_event.h"
#include "windows/musictasks/song_settings.h"

TOLVANE_WINDOW(bc_w_view_playlist)

using namespace song_settings;

namespace {

// "hh:mm:ss" as the time edit shows it: hours and minutes; "00:00" (none) for an empty field.
QString shown_time(const QString& field) {
    if (field.isEmpty())
        return QStringLiteral("00:00");
    // "08:30:00" becomes "08:30". Text that does not parse is passed on as it is, not replaced by
    // "none".
    const QTime t = QTime::fromString(field, QStringLiteral("hh:mm:ss"));
    return t.isValid() ? t.toString(QStringLiteral("hh:mm")) : field;
}

}  // namespace

bc_w_view_playlist::bc_w_view_playlist(QWidget* parent) : pqx_w_master(parent) {
    setWindowTitle(QStringLiteral("歌曲设置"));
    set_frame(true, true, false, false, false);
    set_size(2135, 1008);

    gb_1 = new QGroupBox(this);
    gb_1->setGeometry(pbrect(30, 16, 2065, 760));
    st_1 = caption(this, QStringLiteral("歌曲名称："), 70, 82, 300);
    st_name = framed(this, 370, 64, 1680, 84);
    st_2 = caption(this, QStringLiteral("定时播放："), 70, 202, 300);
    em_time = time_edit(this, {370, 188, 290, 88});
    st_4 = hint(this, QStringLiteral("(格式：HH:MM)"), 670, 202, 420);
    st_3 = caption(this, QStringLiteral("播放次数："), 1090, 202, 270);
    em_times = number_edit(this, "##", 1, 99, {1360, 188, 150, 88});
    st_6 = caption(this, QStringLiteral("播放音量："), 1530, 202, 270);
    em_volume = number_edit(this, "###", 0, 100, {1800, 188, 200, 88});
    st_7 = caption(this, QStringLiteral("歌曲路径："), 70, 340, 300);
    st_path = framed(this, 370, 308, 1680, 160);
    st_5 = hint(this,
                QStringLiteral("提示： 上午8点30分,则输入08:30，晚上9点30分,输入21:30,输入00:00则不定时。"),
                70, 510, 1980);
    st_5->setWordWrap(true);
    st_5->resize(st_5->width(), pby(140));
    cb_path = button(this, QStringLiteral("歌曲路径(&P)"), {40, 808, 420, 112});
    // A click on the path button leaves the focus in the edit where the user was typing.
    cb_path->setFocusPolicy(Qt::NoFocus);
    cb_ok = button(this, QStringLiteral("确定(&O)"), {1290, 808, 390, 112});
    cb_cancel = button(this, QStringLiteral("取消(&C)"), {1700, 808, 390, 112}, true);
    gb_1->lower();

    setTabOrder(em_time, em_times);
    setTabOrder(em_times, em_volume);
    setTabOrder(em_volume, cb_ok);
    setTabOrder(cb_ok, cb_cancel);
    set_cancel_button(cb_cancel);
    // These strings must match the names of the Q_INVOKABLE methods, since trigger_event finds the
    // handler by name.
    connect(cb_path, &QPushButton::clicked, this, [this] { trigger_event(this, "cb_path_clicked"); });
    connect(cb_ok, &QPushButton::clicked, this, [this] { trigger_event(this, "cb_ok_clicked"); });
    connect(cb_cancel, &QPushButton::clicked, this, [this] { trigger_event(this, "cb_cancel_clicked"); });
}

void bc_w_view_playlist::on_open() {
    pqx_w_master::on_open();
    // Name and path are shown as they are stored, blanks and "#" included.
    st_name->setText(parm_field(is_parm, 1));
    // The parameter fields count from 1: name 1, time 2, count 3, volume 4, path 5.
    // cb_edit_clicked in bc_w_view_playtask packs them in this order.
    em_time->settext(shown_time(wf_getparm(2)));
    em_times->settext(wf_getparm(3));
    em_volume->settext(wf_getparm(4));
    st_path->setText(parm_field(is_parm, 5));
    em_time->setFocus();
}

void bc_w_view_playlist::cb_path_clicked() {
    // The chosen path goes into st_path only, so Cancel drops it with the rest.
    choose_song_into(this, st_path);
}

void bc_w_view_playlist::cb_ok_clicked() {
    // The checks run from left to right and stop at the first refusal, which leaves the window
    // open. The limits repeat those given to number_edit in the constructor.
    if (!in_range(em_times, 1, 99, QStringLiteral("播放次数必须在1-99之间!")) ||
        !in_range(em_volume, 0, 100, QStringLiteral("播放音量必须在0-100之间!")) || !time_accepted(em_time))
        return;
    close_with_return(this,
                      make_parm({em_time->text(), em_times->text(), em_volume->text(), st_path->text()}));
}

void bc_w_view_playlist::cb_cancel_clicked() {
    // bc_w_view_playtask takes an empty answer as "change nothing".
    close_with_return(this, QString());
}
