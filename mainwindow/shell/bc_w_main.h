#pragma once
// The main window: the two tab sets with their pages, the frame, the hidden day lists, the two media
// players, the timing objects of the three schedulers and the state they share. It sits in the
// notification area, hides instead of closing until exit is chosen, and logs users in and out.
//
// The clock, broadcast and player engines install themselves with install_engines() before the window
// opens; the window's events and functions of their names forward to them and do nothing (answering
// false or 0) while none is installed. Lists whose retrieve an engine or a page owns are bc_o_dw
// controls: the owner sets the control's retrieve body and DataWindow object; dw_playlist's retrieve
// forwards to player_engine::dw_playlist_ue_retrieve().
#include <QHash>
#include <QIcon>
#include <QLabel>
#include <QString>
#include <QTimer>
#include <array>
#include <functional>

#include "foundation/pqx_n_timing.h"
#include "foundation/pqx_w_master.h"
#include "mainwindow/shell/bc_o_dw.h"
#include "mainwindow/shell/bc_o_picture.h"
#include "mainwindow/shell/bc_o_shl.h"
#include "mainwindow/shell/bc_o_tab_b.h"
#include "mainwindow/shell/bc_o_tab_m.h"
#include "mainwindow/shell/bc_w_main_engines.h"
#include "platform/media/media_player.h"
#include "platform/shell/tray_icon.h"

class bc_w_main : public pqx_w_master {
    Q_OBJECT
  public:
    explicit bc_w_main(QWidget* parent = nullptr);
    ~bc_w_main() override;

    // Engines, not owned; any may be null. Set before the window opens.
    void install_engines(clock_engine* clock, broadcast_engine* broadcast, player_engine* player);
    clock_engine* clock() const { return clock_; }
    broadcast_engine* broadcast() const { return broadcast_; }
    player_engine* player() const { return player_; }

    // Timing objects of the bell, broadcast and player schedulers: none until ue_init_ling,
    // ue_init_broadcast and ue_init_player create them (owned by the window once created; the close
    // handler stops and destroys them).
    pqx_n_timing* iuo_player = nullptr;
    pqx_n_timing* iuo_broadcast = nullptr;
    pqx_n_timing* iuo_ling = nullptr;
    // Date "yyyymmdd" of the last daily reload of the day lists; empty forces a reload.
    QString is_refreshflag;
    // Working-period text and flag.
    QString is_worktime;
    bool ib_work = true;
    // Task switches (rows 7, 6 and 5 of bc_t_parm).
    bool ib_lingtask = false;
    bool ib_broadcasttask = true;
    bool ib_musictask = true;
    // A text is being spoken; the prelude is playing; the running broadcast's background-music choice
    // and its volume.
    bool ib_broadcast = false;
    bool ib_ding = false;
    qint32 il_bmid = 0;
    qint32 ii_bmvolume = 10;
    // A bell is ringing; the minute of the last bell.
    bool ib_ling = false;
    QString is_lingtime;
    // Exit was chosen: the next close shuts down instead of hiding.
    bool ib_rightmenuexit = false;
    // The current song and playlist.
    qint32 il_musicid = 0;
    QString is_musicname;
    QString is_musicpath;
    qint32 ii_musicvolume = 100;
    qint32 ii_playmode = 1;  // 0 random, 1 sequential
    qint32 ii_relativevolume = 100;
    qint32 il_playtaskid = -1;  // music task of the current playlist, 0 the default playlist
    QString is_playtaskname;
    qint32 il_currow = 0;

    // Frame controls.
    QLabel* st_time;           // the clock label
    QLabel* st_status;         // the status line across the bottom
    QLabel* st_player_status;  // the player's status line
    QLabel* st_playmode;       // "随机" or "顺序"
    QLabel* st_user;           // "登录用户：" and the logged-in user's name
    bc_o_shl* shl_login;
    bc_o_shl* shl_password;
    bc_o_shl* shl_translate;
    bc_o_shl* shl_1;
    bc_o_shl* shl_logout;
    bc_o_picture* p_1;
    bc_o_picture* p_4;
    // The band across the top of the window, behind the share pictures.
    bc_o_picture* p_band;
    bc_o_tab_b* tab_b;
    bc_o_tab_m* tab_m;
    // The invisible day lists of bells, music tasks and broadcast tasks; the clock engine owns them.
    bc_o_dw* dw_lingtask_today;
    bc_o_dw* dw_playtask_today;
    bc_o_dw* dw_bctask_today;
    // Bells (play count 1, volume 100, no automatic start) and songs with background music.
    media_player* ole_ling;
    media_player* ole_player;

    // The window's icon file (found by bare name); "" for the one it starts with.
    QString Icon() const { return icon_; }
    void set_icon(const QString& file);
    // The one-second window timer, started by ue_init; each tick calls the clock engine's timer().
    QTimer* window_timer() { return &timer_; }
    // Whether the icon is in the notification area.
    bool in_tray() const { return tray_added_; }

    // Events of the window.
    void on_open() override;
    int closequery() override;
    // sizetype 1: minimised.
    Q_INVOKABLE long on_resize(ulong sizetype, int newwidth, int newheight);
    // The shutdown after exit was chosen.
    Q_INVOKABLE void on_close();
    Q_INVOKABLE void ue_init();
    Q_INVOKABLE void ue_state();
    // The version line of the about page: the version label and the organisation's Chinese name.
    void wf_setversion();
    // The tray icon's mouse messages (bound to message 1098).
    Q_INVOKABLE qint32 ue_trayevent(uint wparam, int lparam);
    // The window timer's tick.
    Q_INVOKABLE void timer();
    // The system clock was set (message 30).
    Q_INVOKABLE qint32 ue_timechange(uint wparam, int lparam);
    // Logs in when nobody is logged in, else logs out (asking first when ab_msg); true when a user is
    // logged in afterwards.
    bool wf_login(bool ab_msg);
    void wf_removefromtray();

    // Clock and bells.
    void wf_setwork();
    void wf_setstatus(const QString& as_text, const QString& as_color);
    Q_INVOKABLE void ue_init_ling();
    Q_INVOKABLE void ue_ling();
    void wf_ling_play(qint32 al_taskid);
    void wf_ling_stop();
    void wf_ling_linglist();
    bool bell_pending() const { return clock_ && clock_->bell_pending(); }

    // Broadcasting.
    Q_INVOKABLE void ue_init_broadcast();
    void wf_broadcast_bclist();
    Q_INVOKABLE void ue_broadcast();
    void wf_broadcast_play(const QString& as_content, qint32 al_vsid, qint32 al_bmid, bool ab_ding,
                           bool ab_msg);
    void wf_broadcast_stop();
    void wf_broadcast_playbm();
    void wf_broadcast_end();
    void wf_broadcast_outwav(const QString& as_content, qint32 al_vsid);
    // Speech notifications (tts_open is given this window).
    Q_INVOKABLE qint32 ue_tts_event_processmessage(uint wparam, int lparam);
    Q_INVOKABLE qint32 ue_tts_event_streamstart(uint wparam, int lparam);
    Q_INVOKABLE qint32 ue_tts_event_streamend(uint wparam, int lparam);
    Q_INVOKABLE qint32 ue_tts_event_boundary(uint wparam, int lparam);
    Q_INVOKABLE qint32 ue_tts_event_audiolevel(uint wparam, int lparam);

    // Music.
    Q_INVOKABLE void ue_init_player();
    Q_INVOKABLE void ue_player();
    void wf_player_play(qint32 al_musicid);
    void wf_player_play(const QString& as_name, const QString& as_path, qint32 ai_volume, qint32 ai_times);
    void wf_player_playlist();
    void wf_player_setplayflag();
    void wf_player_setstatus(const QString& as_text, const QString& as_color);
    void wf_player_stop();
    qint32 wf_player_getnextmusic();
    bool wf_player_checktime(qint32 al_musicid);

    // The playlist events that the music pages supply and the song pop-up menu triggers by name.
    struct music_events {
        std::function<void()> ue_music_addfile;
        std::function<void()> ue_music_adddir;
        std::function<void()> ue_music_addmusic;
        std::function<void()> ue_music_deletesingle;
        std::function<void()> ue_music_deleteall;
        std::function<qint32(const QString& as_path)> wf_getfile;
        std::function<void()> wf_player_setmusicorder;
    };
    music_events music;
    Q_INVOKABLE void ue_music_addfile();
    Q_INVOKABLE void ue_music_adddir();
    Q_INVOKABLE void ue_music_addmusic();
    Q_INVOKABLE void ue_music_deletesingle();
    Q_INVOKABLE void ue_music_deleteall();
    qint32 wf_getfile(const QString& as_path);
    void wf_player_setmusicorder();

    // Shows the window again from the tray, restored.
    void show_again();
    void setVisible(bool visible) override;

    static constexpr quint32 tray_message = 1098;
    static constexpr quint32 wm_timechange = 30;
    static constexpr ulong size_minimized = 1;
    // The items of the tray menu.
    enum : qint32 { menu_login = 1, menu_tray = 2, menu_exit = 3 };

  signals:
    // The close handler has shut everything down; the program ends.
    void shut_down();

  protected:
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

  private:
    void build_frame();
    void shl_password_clicked();
    void show_branding();
    void add_to_tray();
    void free_tray_icon();
    void read_switches();
    void read_prelude();
    void log_out();
    void load_rights(qint32 autoid);
    void set_rights(const std::array<bool, 9>& granted);
    qint32 tray_menu();
    void toggle_tray_option();
    void hide_to_tray();

    clock_engine* clock_ = nullptr;
    broadcast_engine* broadcast_ = nullptr;
    player_engine* player_ = nullptr;
    QTimer timer_;
    QString icon_;
    QHash<QString, QIcon> icons_;
    notifyicondata tray_;
    bool tray_added_ = false;
    bool skip_show_ = false;
};
