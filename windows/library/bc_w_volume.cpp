/*
 * Runs a listening session over the song rows of another window. The list shares its rows with the
 * opener's list, so a volume set here is at once in the opener's rows. Moving to another row posts
 * wf_play, which starts the song silently; on_playstate then jumps to the listening point and
 * turns the sound up. The starting_ flag and volume_ carry the state between those two, and
 * step_volume respects them. Arrow keys that reach the window click the buttons, so both ways run
 * the same code. Sharing ends when the window closes, or in the destructor at the latest.
 */
#include "windows/library/bc_w_volume.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <cmath>

#include "foundation/pqx_o_cb.h"
#include "foundation/pqx_o_dw.h"
#include "foundation/pqx_o_em.h"
#include "foundation/window_registry.h"
#include "mainwindow/shell/bc_w_main.h"
#include "mainwindow/shell/main_window.h"
#include "mainwindow/shell/page_controls.h"
#include "platform/datawindow/virtual_key.h"
#include "platform/media/media_player.h"
#include "platform/runtime/layout_units.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/runtime_paths.h"
#include "platform/runtime/modal.h"
#include "platform/runtime/named_event.h"
#include "windows/library/main_player_pause.h"

TOLVANE_WINDOW(bc_w_volume)

using namespace page_controls;

namespace {

constexpr double start_seconds = 30;

// The song list: Up and Down move its row itself; every other key goes on to the window.
class volume_list : public pqx_o_dw {
  public:
    using pqx_o_dw::pqx_o_dw;
    long ue_keydown(int key, uint keyflags) override {
        if (key == 38 || key == 40)
            return 0;
        return pqx_o_dw::ue_keydown(key, keyflags);
    }
};

}  // namespace

bool bc_w_volume::balance(pqx_o_dw* list) {
    bc_w_main* main = main_window();
    // Without a main window there is no broadcast to check, and the pause below is handed a null
    // pointer.
    if (main && main->ib_broadcast) {
        messagebox(QStringLiteral("提示"), QStringLiteral("系统正在广播,不能执行此功能操作!"),
                   mb_icon::exclamation, mb_buttons::ok);
        return false;
    }
    // Declared before w and therefore destroyed after it, so this window's own player is gone
    // before the pause ends.
    main_player_pause pause(main);
    bc_w_volume w;
    open_with_parm(&w, QString(), list);
    return true;
}

bc_w_volume::bc_w_volume(QWidget* parent) : pqx_w_master(parent) {
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("音量均衡"));
    set_frame(true, true, false, false, false);
    set_size(3000, 1640);

    em_volume = new pqx_o_em(this);
    em_volume->setFont(pb_font());
    em_volume->setmask(QStringLiteral("###"));
    em_volume->setspin(true, 0, 100, 1);
    em_volume->settext(QStringLiteral("100"));
    place(em_volume, 2300, 1440, 200, 88);
    cb_all = button(this, QStringLiteral("全置音量为："), 1900, 1430, 390, 112);
    ole_player = new media_player(this);
    ole_player->settings.set_playcount(1);
    ole_player->settings.set_volume(50);
    st_1 =
        label(this, QStringLiteral("提示：此工具主要用于歌曲音量的批量均衡，请使用上下左右光标快捷键操作。"),
              37, 20, 2900, 72);
    set_text_color(st_1, 16711680);
    cb_exit = button(this, QStringLiteral("退出(&C)"), 2560, 1430, 390, 112);
    cb_decvolume = button(this, QStringLiteral("减音量(←)"), 1440, 1430, 390, 112);
    cb_addvolume = button(this, QStringLiteral("加音量(→)"), 1010, 1430, 390, 112);
    cb_next = button(this, QStringLiteral("下一首(↓)"), 580, 1430, 390, 112);
    cb_prior = button(this, QStringLiteral("上一首(↑)"), 150, 1430, 390, 112);
    dw_1 = new volume_list(this);
    dw_1->ib_fullrowselect = true;
    place(dw_1, 60, 140, 2880, 1220);
    gb_1 = group(this, QString(), 37, 100, 2926, 1290);
    gb_1->lower();
    // A clicked button must not take the focus from the list, or the arrow keys would no longer go
    // there.
    for (QWidget* w : std::initializer_list<QWidget*>{cb_all, st_1, cb_exit, cb_decvolume, cb_addvolume,
                                                      cb_next, cb_prior, gb_1})
        w->setFocusPolicy(Qt::NoFocus);
    // Out of the tab order, so that the keys stay with the list; a click into it takes typed digits.
    em_volume->setFocusPolicy(Qt::ClickFocus);
    set_cancel_button(cb_exit);

    connect(cb_exit, &QPushButton::clicked, this, [this] { close(); });
    connect(cb_decvolume, &QPushButton::clicked, this, &bc_w_volume::cb_decvolume_clicked);
    connect(cb_addvolume, &QPushButton::clicked, this, &bc_w_volume::cb_addvolume_clicked);
    connect(cb_all, &QPushButton::clicked, this, &bc_w_volume::cb_all_clicked);
    connect(cb_next, &QPushButton::clicked, this, &bc_w_volume::cb_next_clicked);
    connect(cb_prior, &QPushButton::clicked, this, &bc_w_volume::cb_prior_clicked);
    connect(dw_1, &dw_control::event_rowfocuschanged, this, [this] {
        // on_open moves the row itself while opening_ is set, and that move must stay silent. The
        // call is posted, so wf_play runs after the row change is over and reads the new row.
        if (!opening_)
            post_event(this, "wf_play");
    });
    connect(ole_player, &media_player::playstatechange, this, &bc_w_volume::on_playstate);
}

bc_w_volume::~bc_w_volume() {
    end_sharing();
}

double bc_w_volume::start_of(double duration) {
    // A song of 180 s starts at 30, one of exactly 30 s or of 12 s at 0.
    return duration > start_seconds ? start_seconds : 0;
}

void bc_w_volume::on_open() {
    pqx_w_master::on_open();
    iuo_dw = qobject_cast<pqx_o_dw*>(message().powerobjectparm.data());
    if (!iuo_dw)
        return;
    // The opener's rows themselves, at the opener's current row; no song starts before the row moves.
    opening_ = true;
    const long row = iuo_dw->getrow();
    // The list takes the opener's definition before the rows are shared, since both sides need the
    // same columns.
    dw_1->set_dataobject(iuo_dw->dataobject());
    iuo_dw->sharedata(*dw_1);
    // An empty list has no current row to go to.
    if (row > 0)
        dw_1->setrow(row);
    dw_1->of_selectrow();
    opening_ = false;
    dw_1->setFocus();
}

void bc_w_volume::wf_play() {
    const long row = dw_1->getrow();
    if (row < 1)
        return;
    const QString path =
        runtime_paths::named_path(dw_1->getitemstring(row, QStringLiteral("musicpath")).value_or(QString()));
    const nnumber volume = dw_1->getitemnumber(row, QStringLiteral("playvolume"));
    if (!QFileInfo(path).isFile())
        return;
    ole_player->controls.stop();
    ole_player->set_url(path);
    // A null volume counts as 0. The value waits in volume_ for on_playstate, and it and starting_
    // are both set before play(), so that they are ready however early the playing notification
    // comes.
    volume_ = volume ? int(*volume) : 0;
    // Silent from the start until the length tells where the song is to be heard from.
    starting_ = true;
    ole_player->settings.set_volume(0);
    ole_player->controls.play();
}

void bc_w_volume::on_playstate(int state) {
    // Only the first playing state after wf_play matters; a later one, such as after a resume,
    // must not jump back to the listening point.
    if (state != media_player::playing || !starting_)
        return;
    // Cleared before the seek, so that a playing notification caused by the seek itself isn't
    // taken for another start.
    starting_ = false;
    const double start = start_of(ole_player->duration());
    if (start > 0)
        ole_player->controls.set_currentposition(start);
    // Comes after the seek, so the opening of the song isn't heard. A 200 s song stored at 80
    // jumps to 30 s and then sounds at 80.
    ole_player->settings.set_volume(volume_);
}

void bc_w_volume::step_volume(int step) {
    const long row = dw_1->getrow();
    if (row < 1)
        return;
    // Takes over a volume still being typed into the row, so the step starts from what the user
    // sees.
    dw_1->accepttext();
    // A null volume counts as 0 and fractions are cut off: 62.7 and a step of 5 give 67. The
    // result is then held within 0 to 100, so 98 + 5 ends at 100 and 3 - 5 at 0.
    double v = std::trunc(dw_1->getitemnumber(row, QStringLiteral("playvolume")).value_or(0) + step);
    if (v <= 0)
        v = 0;
    else if (v >= 100)
        v = 100;
    dw_1->setitem(row, QStringLiteral("playvolume"), qint64(v));
    // While a song is starting the player has to stay silent, so only the waiting value changes
    // and on_playstate applies it. A song already playing changes at once, which is what makes
    // balancing by ear possible.
    if (starting_)
        volume_ = int(v);
    else if (ole_player->playstate() == media_player::playing)
        ole_player->settings.set_volume(int(v));
}

void bc_w_volume::cb_decvolume_clicked() {
    step_volume(-5);
}

void bc_w_volume::cb_addvolume_clicked() {
    step_volume(5);
}

void bc_w_volume::cb_all_clicked() {
    dw_1->accepttext();
    bool number = false;
    // The conversion fails for an empty text or one that isn't a whole number, and number then
    // stays false. 0 and 100 are accepted, 101 is refused.
    const int v = em_volume->text().trimmed().toInt(&number);
    // An empty edit is no value: it would silence every song.
    if (!number || v < 0 || v > 100) {
        messagebox(QStringLiteral("提示"), QStringLiteral("值在0-100之间！"), mb_icon::exclamation,
                   mb_buttons::ok);
        return;
    }
    const long n = dw_1->rowcount();
    for (long i = 1; i <= n; ++i)
        dw_1->setitem(i, QStringLiteral("playvolume"), v);
}

// The row move plays the new row's song through the row-focus notification, once.
void bc_w_volume::cb_next_clicked() {
    // Stops at the last row; in an empty list both numbers are 0, which stops here too.
    if (dw_1->getrow() >= dw_1->rowcount())
        return;
    dw_1->scrollnextrow();
}

void bc_w_volume::cb_prior_clicked() {
    // Covers the first row and also 0, the value without a current row.
    if (dw_1->getrow() <= 1)
        return;
    dw_1->scrollpriorrow();
}

long bc_w_volume::key(int key, uint keyflags) {
    pqx_w_master::key(key, keyflags);
    // The codes are the arrow keys: 38 up, 40 down, 37 left, 39 right. Answering 1 marks the key
    // as used here and 0 leaves it to others.
    switch (key) {
        case 38:
            cb_prior->click();
            return 1;
        case 40:
            cb_next->click();
            return 1;
        case 37:
            cb_decvolume->click();
            return 1;
        case 39:
            cb_addvolume->click();
            return 1;
        default:
            return 0;
    }
}

void bc_w_volume::closeEvent(QCloseEvent* e) {
    pqx_w_master::closeEvent(e);
    // The base class may refuse the close; the window then goes on, and its song and the shared
    // rows must stay as they are.
    if (!e->isAccepted())
        return;
    // The window object outlives its closing until balance() returns, so the sound is ended here
    // and not left to the destructor.
    ole_player->set_url(QString());
    ole_player->controls.stop();
    end_sharing();
}

void bc_w_volume::end_sharing() {
    // Runs at closing and again in the destructor. The pointer is null after the first run, or
    // once the opener's list is destroyed, so sharing is never ended twice or on a dead list.
    if (iuo_dw)
        iuo_dw->sharedataoff();
    iuo_dw = nullptr;
}
