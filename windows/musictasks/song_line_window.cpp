/*
 * Builds the common controls of a song-line dialog, fills them from the opening parameter and
 * carries the result to the database. The constructor creates the controls without a place; a
 * descendant lays them out and calls place_buttons for the button row. on_open then reads the
 * stored line into the fields. Clicks reach the handlers by name, and cb_ok_clicked belongs to the
 * descendant, which has entries_accepted for the checks and save for the UPDATE.
 */
#include "windows/musictasks/song_line_window.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>

#include "foundation/pqx_o_cb.h"
#include "foundation/pqx_o_em.h"
#include "foundation/pqx_o_st.h"
#include "foundation/window_parm.h"
#include "platform/runtime/layout_units.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/modal.h"
#include "platform/runtime/named_event.h"
#include "platform/runtime/text_limit.h"
#include "windows/library/bc_d_library.h"
#include "windows/musictasks/song_settings.h"

using namespace song_settings;

// times_field is the 1-based position of the play count in the opening parameter; the volume and
// the path follow it. With times_field 3 they are read from fields 3, 4 and 5.
song_line_window::song_line_window(QWidget* parent, const QString& times_caption,
                                   const QString& volume_caption, int times_field)
    : pqx_w_master(parent), times_field_(times_field) {
    setWindowTitle(QStringLiteral("歌曲设置"));
    set_frame(true, true, false, false, false);

    gb_1 = new QGroupBox(this);
    st_1 = caption(this, QStringLiteral("歌曲名称："), 0, 0, 300);
    sle_name = new QLineEdit(this);
    sle_name->setFont(pb_font());
    // The column holds no more; a longer name could not be stored whole.
    limit_characters(sle_name, music_name_limit);
    st_3 = caption(this, times_caption, 0, 0, 290);
    // The empty rectangle leaves the edit unplaced until the descendant sets its geometry. The
    // range here matches the one entries_accepted checks, so change both together.
    em_times = number_edit(this, "##", 1, 99, {});
    em_times->settext(QStringLiteral("1"));
    st_6 = caption(this, volume_caption, 0, 0, 290);
    em_volume = number_edit(this, "###", 0, 100, {});
    em_volume->settext(QStringLiteral("1"));
    st_7 = caption(this, QStringLiteral("歌曲路径："), 0, 0, 300);
    st_path = framed(this, 0, 0, 0, 0);
    cb_select = button(this, QStringLiteral("歌曲路径(&S)"), {});
    cb_ok = button(this, QStringLiteral("确定(&O)"), {});
    cb_cancel = button(this, QStringLiteral("取消(&C)"), {}, true);
    // The group box has to lie beneath its siblings, or it would cover them and take their clicks.
    gb_1->lower();
    set_cancel_button(cb_cancel);
    // The handler is named in a string, so renaming one of these methods means changing the text
    // here as well; the compiler will not notice.
    connect(cb_select, &QPushButton::clicked, this, [this] { trigger_event(this, "cb_select_clicked"); });
    connect(cb_ok, &QPushButton::clicked, this, [this] { trigger_event(this, "cb_ok_clicked"); });
    connect(cb_cancel, &QPushButton::clicked, this, [this] { trigger_event(this, "cb_cancel_clicked"); });
}

void song_line_window::on_open() {
    pqx_w_master::on_open();
    // Text that is no number gives 0 without any error.
    il_id = wf_getparm(1).toLongLong();
    // Name and path as stored, blanks and "#" included.
    sle_name->setText(parm_field(is_parm, 2));
    em_times->settext(wf_getparm(times_field_));
    em_volume->settext(wf_getparm(times_field_ + 1));
    st_path->setText(parm_field(is_parm, times_field_ + 2));
}

void song_line_window::cb_select_clicked() {
    choose_song_into(this, st_path);
}

// Each setTabOrder call puts its second widget right after its first, so the pairs must be linked
// in chain order. Fields a and b give a, b, OK, Cancel, file button. The list needs at least one
// field, because OK is linked to the last of them.
void song_line_window::place_buttons(int y, std::initializer_list<QWidget*> fields) {
    cb_select->setGeometry(pbrect(40, y, 420, 112));
    cb_ok->setGeometry(pbrect(1290, y, 390, 112));
    cb_cancel->setGeometry(pbrect(1700, y, 390, 112));
    QWidget* before = nullptr;
    for (QWidget* w : fields) {
        if (before)
            setTabOrder(before, w);
        before = w;
    }
    setTabOrder(before, cb_ok);
    setTabOrder(cb_ok, cb_cancel);
    setTabOrder(cb_cancel, cb_select);
}

// The first refusal ends the checks, so the operator sees one message at a time.
bool song_line_window::entries_accepted() {
    if (!in_range(em_times, 1, 99, QStringLiteral("播放次数必须在1-99之间!")) ||
        !in_range(em_volume, 0, 100, QStringLiteral("音量必须在0-100之间!")))
        return false;
    // A folder is no song file.
    if (!QFileInfo(st_path->text()).isFile()) {
        // An empty path ends here too, since it names no file.
        messagebox(QStringLiteral("提示"), QStringLiteral("歌曲文件不存在,请重新选择!"), mb_icon::exclamation,
                   mb_buttons::ok);
        return false;
    }
    return true;
}

// A failure needs no message here: store_song has already shown one, and the entries stay for
// another try.
void song_line_window::save(const QString& update, const QVariantList& params) {
    if (store_song(update, params))
        close_with_return(this, QStringLiteral("T"));
}

void song_line_window::cb_cancel_clicked() {
    close_with_return(this, QString());
}
