#include "mainwindow/shell/bc_w_main.h"

#include <QCloseEvent>
#include <QLabel>

#include "foundation/pqx_n_timing.h"
#include "mainwindow/shell/bc_o_picture.h"
#include "mainwindow/shell/bc_o_shl.h"
#include "mainwindow/shell/bc_o_tab_b.h"
#include "mainwindow/shell/bc_o_tab_m.h"
#include "mainwindow/shell/globals.h"
#include "mainwindow/shell/page_controls.h"
#include "platform/media/media_player.h"
#include "platform/runtime/layout_units.h"
#include "platform/runtime/runtime_paths.h"

using namespace page_controls;

bc_w_main::bc_w_main(QWidget* parent) : pqx_w_master(parent) {
    setWindowTitle(gs_sysname);
    ole_ling = new media_player(this);
    ole_ling->settings.set_playcount(1);
    ole_ling->settings.set_volume(100);
    ole_player = new media_player(this);
    build_frame();
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (clock_)
            clock_->timer();
    });
}

bc_w_main::~bc_w_main() = default;

void bc_w_main::build_frame() {
    st_time = label(this, QString(), 18, 28, 1200, 64);
    st_user = label(this, QString(), 1640, 28, 580, 64);
    shl_login = new bc_o_shl(QStringLiteral("用户登录"), this);
    place(shl_login, 2231, 28, 270, 64);
    shl_password = new bc_o_shl(QStringLiteral("密码修改"), this);
    place(shl_password, 2505, 28, 270, 64);
    shl_translate = new bc_o_shl(QStringLiteral("Vexlo翻译"), this);
    place(shl_translate, 2779, 28, 270, 64);
    shl_1 = new bc_o_shl(QStringLiteral("Vexlo在线"), this);
    place(shl_1, 3054, 28, 270, 64);
    shl_logout = new bc_o_shl(QStringLiteral("退出系统"), this);
    place(shl_logout, 3328, 28, 270, 64);

    st_player_status = label(this, QStringLiteral("欢迎使用Vexlo播音专家"), 18, 376, 940, 64);
    p_1 = picture(this, QStringLiteral("res\\QQweibo.gif"), 992, 376, 73, 64);
    p_1->setToolTip(QStringLiteral("分享到腾讯微博"));
    p_4 = picture(this, QStringLiteral("res\\sina.gif"), 1088, 376, 73, 64);
    p_4->setToolTip(QStringLiteral("分享到新浪微博"));
    st_playmode = label(this, QString(), 1200, 376, 260, 64);

    tab_m = new bc_o_tab_m(this);
    place(tab_m, 9, 460, 1470, 1960);
    tab_b = new bc_o_tab_b(this);
    place(tab_b, 1490, 460, 2150, 1960);

    st_status = label(this, QString(), 9, 2436, 3630, 72);
}

void bc_w_main::install_engines(clock_engine* clock, broadcast_engine* broadcast, player_engine* player) {
    clock_ = clock;
    broadcast_ = broadcast;
    player_ = player;
}

void bc_w_main::set_icon(const QString& file) {
    icon_ = file;
    setWindowIcon(QIcon(runtime_paths::bare_name(file)));
}

void bc_w_main::on_open() {
    pqx_w_master::on_open();
}

int bc_w_main::closequery() {
    return 0;
}

long bc_w_main::on_resize(ulong, int, int) {
    return 0;
}

void bc_w_main::on_close() {}

void bc_w_main::ue_init() {}

void bc_w_main::ue_state() {}

qint32 bc_w_main::ue_trayevent(uint, int) {
    return 0;
}

qint32 bc_w_main::ue_timechange(uint, int) {
    if (clock_)
        clock_->time_changed();
    return 0;
}

bool bc_w_main::wf_login(bool) {
    return gb_login;
}

void bc_w_main::wf_removefromtray() {}

void bc_w_main::changeEvent(QEvent* e) {
    pqx_w_master::changeEvent(e);
}

void bc_w_main::closeEvent(QCloseEvent* e) {
    pqx_w_master::closeEvent(e);
}

void bc_w_main::show_again() {}

// Clock and bells.
void bc_w_main::wf_setwork() {
    if (clock_)
        clock_->wf_setwork();
}
void bc_w_main::wf_setstatus(const QString& as_text, const QString& as_color) {
    if (clock_)
        clock_->wf_setstatus(as_text, as_color);
}
void bc_w_main::ue_init_ling() {
    if (clock_)
        clock_->ue_init_ling();
}
void bc_w_main::ue_ling() {
    if (clock_)
        clock_->ue_ling();
}
void bc_w_main::wf_ling_play(qint32 al_taskid) {
    if (clock_)
        clock_->wf_ling_play(al_taskid);
}
void bc_w_main::wf_ling_stop() {
    if (clock_)
        clock_->wf_ling_stop();
}
void bc_w_main::wf_ling_linglist() {
    if (clock_)
        clock_->wf_ling_linglist();
}

// Broadcasting.
void bc_w_main::ue_init_broadcast() {
    if (broadcast_)
        broadcast_->ue_init_broadcast();
}
void bc_w_main::wf_broadcast_bclist() {
    if (broadcast_)
        broadcast_->wf_broadcast_bclist();
}
void bc_w_main::ue_broadcast() {
    if (broadcast_)
        broadcast_->ue_broadcast();
}
void bc_w_main::wf_broadcast_play(const QString& as_content, qint32 al_vsid, qint32 al_bmid, bool ab_ding,
                                  bool ab_msg) {
    if (broadcast_)
        broadcast_->wf_broadcast_play(as_content, al_vsid, al_bmid, ab_ding, ab_msg);
}
void bc_w_main::wf_broadcast_stop() {
    if (broadcast_)
        broadcast_->wf_broadcast_stop();
}
void bc_w_main::wf_broadcast_playbm() {
    if (broadcast_)
        broadcast_->wf_broadcast_playbm();
}
void bc_w_main::wf_broadcast_end() {
    if (broadcast_)
        broadcast_->wf_broadcast_end();
}
void bc_w_main::wf_broadcast_outwav(const QString& as_content, qint32 al_vsid) {
    if (broadcast_)
        broadcast_->wf_broadcast_outwav(as_content, al_vsid);
}
qint32 bc_w_main::ue_tts_event_processmessage(uint wparam, int lparam) {
    return broadcast_ ? broadcast_->ue_tts_event_processmessage(wparam, lparam) : 0;
}
qint32 bc_w_main::ue_tts_event_streamstart(uint wparam, int lparam) {
    return broadcast_ ? broadcast_->ue_tts_event_streamstart(wparam, lparam) : 0;
}
qint32 bc_w_main::ue_tts_event_streamend(uint wparam, int lparam) {
    return broadcast_ ? broadcast_->ue_tts_event_streamend(wparam, lparam) : 0;
}
qint32 bc_w_main::ue_tts_event_boundary(uint wparam, int lparam) {
    return broadcast_ ? broadcast_->ue_tts_event_boundary(wparam, lparam) : 0;
}
qint32 bc_w_main::ue_tts_event_audiolevel(uint wparam, int lparam) {
    return broadcast_ ? broadcast_->ue_tts_event_audiolevel(wparam, lparam) : 0;
}

// Music.
void bc_w_main::ue_init_player() {
    if (player_)
        player_->ue_init_player();
}
void bc_w_main::ue_player() {
    if (player_)
        player_->ue_player();
}
void bc_w_main::wf_player_play(qint32 al_musicid) {
    if (player_)
        player_->wf_player_play(al_musicid);
}
void bc_w_main::wf_player_play(const QString& as_name, const QString& as_path, qint32 ai_volume,
                               qint32 ai_times) {
    if (player_)
        player_->wf_player_play(as_name, as_path, ai_volume, ai_times);
}
void bc_w_main::wf_player_playlist() {
    if (player_)
        player_->wf_player_playlist();
}
void bc_w_main::wf_player_setplayflag() {
    if (player_)
        player_->wf_player_setplayflag();
}
void bc_w_main::wf_player_setstatus(const QString& as_text, const QString& as_color) {
    if (player_)
        player_->wf_player_setstatus(as_text, as_color);
}
void bc_w_main::wf_player_stop() {
    if (player_)
        player_->wf_player_stop();
}
qint32 bc_w_main::wf_player_getnextmusic() {
    return player_ ? player_->wf_player_getnextmusic() : 0;
}
bool bc_w_main::wf_player_checktime(qint32 al_musicid) {
    return player_ ? player_->wf_player_checktime(al_musicid) : false;
}

// Playlist events of the music pages.
void bc_w_main::ue_music_addfile() {
    if (music.ue_music_addfile)
        music.ue_music_addfile();
}
void bc_w_main::ue_music_adddir() {
    if (music.ue_music_adddir)
        music.ue_music_adddir();
}
void bc_w_main::ue_music_addmusic() {
    if (music.ue_music_addmusic)
        music.ue_music_addmusic();
}
void bc_w_main::ue_music_deletesingle() {
    if (music.ue_music_deletesingle)
        music.ue_music_deletesingle();
}
void bc_w_main::ue_music_deleteall() {
    if (music.ue_music_deleteall)
        music.ue_music_deleteall();
}
qint32 bc_w_main::wf_getfile(const QString& as_path) {
    return music.wf_getfile ? music.wf_getfile(as_path) : 0;
}
void bc_w_main::wf_player_setmusicorder() {
    if (music.wf_player_setmusicorder)
        music.wf_player_setmusicorder();
}
