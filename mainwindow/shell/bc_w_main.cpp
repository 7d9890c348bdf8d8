/*
 * Assembles the main window and connects it to three engines: clock_, broadcast_ and player_. The
 * forwarding methods towards the end do nothing, or return 0 or false, while their engine is
 * absent, so install_engines has to run before on_open if the ue_init_ calls are to reach the
 * engines. The window itself keeps the login, nine rights, the tray icon and the task switches;
 * ue_state translates login, rights and playing state into enabled pages and buttons and has to
 * follow a change of them. An ordinary close only hides the window; a real exit sets
 * ib_rightmenuexit first and ends in on_close.
 */
#include "mainwindow/shell/bc_w_main.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <array>

#include "app/globals.h"
#include "foundation/pqx_n_timing.h"
#include "foundation/window_registry.h"
#include "mainwindow/shell/autorun.h"
#include "mainwindow/shell/bc_o_picture.h"
#include "mainwindow/shell/bc_o_shl.h"
#include "mainwindow/shell/bc_o_tab_b.h"
#include "mainwindow/shell/bc_o_tab_m.h"
#include "mainwindow/shell/bc_w_downengine.h"
#include "mainwindow/shell/bc_w_login.h"
#include "mainwindow/shell/bc_w_userpassword.h"
#include "mainwindow/shell/main_window.h"
#include "mainwindow/shell/page_controls.h"
#include "mainwindow/shell/switch_rows.h"
#include "mainwindow/shell/tabpage_about.h"
#include "mainwindow/shell/tabpage_bc.h"
#include "mainwindow/shell/tabpage_draft.h"
#include "mainwindow/shell/tabpage_music.h"
#include "mainwindow/shell/tabpage_player.h"
#include "mainwindow/shell/tabpage_sys.h"
#include "mainwindow/shell/tabpage_vs.h"
#include "mainwindow/shell/voice_probe.h"
#include "platform/media/media_player.h"
#include "platform/runtime/ini_file.h"
#include "platform/runtime/layout_units.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/modal.h"
#include "platform/runtime/runtime_clock.h"
#include "platform/runtime/runtime_paths.h"
#include "platform/runtime/unattended.h"
#include "platform/shell/connection_state.h"
#include "platform/shell/popup_menu.h"
#include "platform/shell/web_view.h"
#include "platform/shell/window_mark.h"
#include "platform/shell/window_message.h"
#include "platform/speech/tts.h"
#include "platform/sql/transaction.h"
#include "services/pqx_n_api.h"

TOLVANE_WINDOW(bc_w_main)

using namespace page_controls;

bc_w_main::bc_w_main(QWidget* parent) : pqx_w_master(parent) {
    setWindowTitle(gs_sysname);
    set_top_window();
    // Every control has its fixed place: a larger window would only show empty space.
    set_frame(true, true, true, false, false);
    ole_ling = new media_player(this);
    ole_ling->settings.set_playcount(1);
    ole_ling->settings.set_volume(100);
    ole_player = new media_player(this);
    build_frame();
    // The handlers are named as text, so the compiler won't notice when ue_trayevent or
    // ue_timechange is renamed.
    bind_message(this, tray_message, "ue_trayevent");
    bind_message(this, wm_timechange, "ue_timechange");
    // Qt's default coarse timer may be off by 5 percent, which is 50 ms on a tick of one second.
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &bc_w_main::timer);
    // Comes last, so whoever finds the window through the registration finds its controls and
    // players already built.
    register_main_window(this);
}

bc_w_main::~bc_w_main() {
    unregister_main_window(this);
}

void bc_w_main::build_frame() {
    st_time = label(this, QString(), 18, 28, 1600, 64);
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

    st_player_status = label(this, QStringLiteral("欢迎使用Vexlo播音专家"), 18, 2060, 1420, 64);
    // The banner is created before p_1 and p_4 because they lie on top of it: it covers y 96 to
    // 448 and they start at 376. Created later, it would hide them.
    p_band = new bc_o_picture(this);
    place(p_band, 9, 96, 3630, 352);
    p_band->set_picturename(QStringLiteral("res\\banner.png"));
    p_1 = picture(this, QStringLiteral("res\\QQweibo.gif"), 992, 376, 73, 64);
    p_1->setToolTip(QStringLiteral("分享到腾讯微博"));
    // Follows the placing inside picture(), so the picture's own size replaces the 73 by 64 given
    // there.
    p_1->set_originalsize(true);
    p_4 = picture(this, QStringLiteral("res\\sina.gif"), 1088, 376, 73, 64);
    p_4->setToolTip(QStringLiteral("分享到新浪微博"));
    p_4->set_originalsize(true);
    st_playmode = label(this, QString(), 18, 2140, 400, 64);

    tab_m = new bc_o_tab_m(this);
    place(tab_m, 9, 460, 1440, 1580);
    tab_b = new bc_o_tab_b(this);
    place(tab_b, 1470, 460, 2170, 1960);

    st_status = label(this, QString(), 9, 2436, 3630, 72);

    // These three lists are never laid out here; they stay hidden and serve as holders of rows.
    // The loop runs over the addresses of the members in order to assign them.
    for (bc_o_dw** list : {&dw_lingtask_today, &dw_playtask_today, &dw_bctask_today}) {
        *list = new bc_o_dw(this);
        (*list)->hide();
    }
    // player_ is tested when the body runs, not now: the engines are installed after construction.
    tab_m->tabpage_player->dw_playlist->retrieve_body = [this] {
        if (player_)
            player_->dw_playlist_ue_retrieve();
    };

    connect(shl_login, &bc_o_shl::clicked, this, [this] { wf_login(true); });
    connect(shl_password, &bc_o_shl::clicked, this, &bc_w_main::shl_password_clicked);
    connect(shl_logout, &bc_o_shl::clicked, this, [this] {
        // The flag has to be set before close(), since closequery reads it to tell an exit from a
        // mere hiding.
        ib_rightmenuexit = true;
        close();
    });
}

void bc_w_main::shl_password_clicked() {
    // Changing a password needs a login. The emitted click runs wf_login to its end before
    // returning, so gb_login is tested anew below; after a cancelled login nothing more happens.
    if (!gb_login)
        emit shl_login->clicked();
    if (gb_login) {
        bc_w_userpassword password;
        open_with_parm(&password);
    }
}

// Keeps plain pointers and takes no ownership. The engines have to live at least until on_close,
// which still stops them through these pointers. A null pointer is allowed and turns the matching
// forwards off.
void bc_w_main::install_engines(clock_engine* clock, broadcast_engine* broadcast, player_engine* player) {
    clock_ = clock;
    broadcast_ = broadcast;
    player_ = player;
}

void bc_w_main::set_icon(const QString& file) {
    icon_ = file;
    // A branded window flips between two icons every second: each file is loaded once.
    const QString path = runtime_paths::bare_name(file);
    // The cache is keyed by the resolved path. insert returns the position of the new entry, so
    // loaded is valid on both ways to setWindowIcon.
    auto loaded = icons_.constFind(path);
    if (loaded == icons_.constEnd())
        loaded = icons_.insert(path, QIcon(path));
    setWindowIcon(*loaded);
}

void bc_w_main::on_open() {
    pqx_w_master::on_open();
    // Marks the window with a property under the program's autorun name; on_close removes it
    // again.
    setprop(this, gs_autorunappname, 1);
    set_size(3650, 2520);
    ue_init();
}

// The order matters: add_to_tray and read_switches supply tray_added_ and gb_autotray for the last
// step, and ue_state comes after the engines have set up their state.
void bc_w_main::ue_init() {
    show_branding();
    add_to_tray();
    tab_b->tabpage_sys->cbx_autorun->setChecked(autorun::is_on());
    read_switches();
    read_prelude();
    is_refreshflag.clear();
    // The first tick comes at the next second of the clock, as every later one does.
    timer_.start(runtime_clock::delay_past_boundary(runtime_clock::now(), 1000));
    ue_init_player();
    ue_init_broadcast();
    ue_init_ling();
    ue_state();
    // The hint is the main window's own and comes up once that is shown, so it lands in front of it.
    if (!voice_probe::any_installed())
        QTimer::singleShot(0, this, [this] { open_popup(new bc_w_downengine(this)); });
    // Starting in the tray needs an icon there to come back by. When on_open runs before the
    // window is first shown there is nothing to hide yet, so skip_show_ makes setVisible swallow
    // that first show.
    if (gb_autotray && tray_added_) {
        if (isVisible())
            hide();
        else
            skip_show_ = true;
    }
}

// A non-empty is_appname marks a branded program: links and buttons that belong to the default
// brand are hidden or disabled, and the translation link gets a neutral text.
void bc_w_main::show_branding() {
    setWindowTitle(gs_sysname);
    tabpage_sys* sys = tab_b->tabpage_sys;
    if (!is_appname.isEmpty()) {
        // The casts give the braced list one element type; without them the range of different
        // classes would not compile.
        for (QWidget* w : {static_cast<QWidget*>(shl_1), static_cast<QWidget*>(p_4),
                           static_cast<QWidget*>(p_1), static_cast<QWidget*>(sys->cb_6),
                           static_cast<QWidget*>(sys->cb_7), static_cast<QWidget*>(sys->cb_update)})
            w->hide();
        sys->cb_2->setEnabled(false);
        sys->cb_3->setEnabled(false);
        shl_translate->setText(QStringLiteral("中英翻译"));
    }
    tabpage_about* about = tab_b->tabpage_about;
    // A program branded with the default name still gets the default about page.
    if (!is_appname.isEmpty() && is_appname != QStringLiteral("Vexlo播音专家")) {
        about->ole_web->navigate(
            runtime_paths::join_path(gs_syspath, QStringLiteral("Res/oem/关于我们.jpg")));
        about->p_3->hide();
    } else {
        quint32 flags = 0;
        // Both pages are local files; the connection only decides which of the two is opened.
        const bool online = internetgetconnectedstate(flags, 0) != 0;
        about->ole_web->navigate(runtime_paths::join_path(
            gs_syspath, online ? QStringLiteral("Broadcast.html") : QStringLiteral("关于我们.jpg")));
    }
    wf_setversion();
}

void bc_w_main::wf_setversion() {
    // The two-argument arg replaces both markers in one pass, so a "%2" inside the version text
    // would stay as it is.
    tab_b->tabpage_about->st_sysversion->setText(
        QStringLiteral("当前版本：%1    授权单位：%2").arg(gs_sysversion, gs_regchnname));
}

void bc_w_main::add_to_tray() {
    // A second call must not add a second icon or lose the handle of the first.
    if (tray_added_)
        return;
    tray_ = notifyicondata();
    tray_.hwnd = this;
    // The window and this number together identify the icon when wf_removefromtray deletes it.
    tray_.uid = 1;
    tray_.uflags = nif_message | nif_icon | nif_tip;
    // The same message number that the constructor binds to ue_trayevent, which is how clicks on
    // the icon arrive.
    tray_.ucallbackmessage = tray_message;
    tray_.hicon = loadimage(0, QStringLiteral("Broadcast.ico"), image_icon, 0, 0, lr_loadfromfile);
    tray_.sztip = gs_sysname;
    tray_added_ = shell_notifyicon(nim_add, tray_) != 0;
    // When the icon could not be added its handle is released at once; the window then minimizes
    // instead of hiding.
    if (!tray_added_)
        free_tray_icon();
}

void bc_w_main::free_tray_icon() {
    if (tray_.hicon != 0)
        destroyicon(tray_.hicon);
    // Zero marks the handle as released, so a repeated call does not destroy it twice.
    tray_.hicon = 0;
}

// Loads each switch into its variable and shows it in its check box, so the two agree from the
// start.
void bc_w_main::read_switches() {
    ib_musictask = switch_rows::read(switch_rows::music_tasks);
    ib_broadcasttask = switch_rows::read(switch_rows::broadcast_tasks);
    ib_lingtask = switch_rows::read(switch_rows::bell_tasks);
    gb_autotray = switch_rows::read(switch_rows::tray_option);
    tabpage_sys* sys = tab_b->tabpage_sys;
    sys->cbx_musictask->setChecked(ib_musictask);
    sys->cbx_broadcasttask->setChecked(ib_broadcasttask);
    sys->cbx_lingtask->setChecked(ib_lingtask);
    sys->cbx_tray->setChecked(gb_autotray);
}

void bc_w_main::read_prelude() {
    tabpage_bc* bc = tab_b->tabpage_bc;
    const QString file = runtime_paths::bare_name(QStringLiteral("qelsys.ini"));
    const QString app = QStringLiteral("App");
    // The default of 1 means that a missing file or key counts as switched on.
    const bool ding = profileint(file, app, QStringLiteral("Playding"), 1) == 1;
    bc->cbx_ding->setChecked(ding);
    bc->sle_zdy->setEnabled(false);
    bc->p_2->setEnabled(false);
    if (!ding) {
        bc->rb_qz1->setEnabled(false);
        bc->rb_qz2->setEnabled(false);
        bc->rb_qzzdy->setEnabled(false);
    } else {
        const int choice = profileint(file, app, QStringLiteral("qzxx"), 1);
        QRadioButton* const radios[] = {bc->rb_qz1, bc->rb_qz2, bc->rb_qzzdy};
        for (int i = 0; i < 3; ++i) {
            // Unticking by code needs the group's exclusivity off for a moment.
            radios[i]->setAutoExclusive(false);
            // Choice 2 ticks the second button, where i is 1; a value outside 1 to 3 leaves all
            // three unticked.
            radios[i]->setChecked(choice == i + 1);
            radios[i]->setAutoExclusive(true);
        }
    }
    bc->sle_zdy->setText(profilestring(file, app, QStringLiteral("Playdingzdylj"), QString()));
}

// Recomputes the enabled state from scratch, so it can be called at any time and as often as
// needed.
void bc_w_main::ue_state() {
    const bool in = gb_login;
    const bool rights[] = {gb_right1, gb_right2, gb_right3, gb_right4, gb_right5,
                           gb_right6, gb_right7, gb_right8, gb_right9};
    // Rights are numbered from 1: may(5) reads rights[4], which is gb_right5. Without a login the
    // answer is false for each of them.
    const auto may = [&](int right) { return in && rights[right - 1]; };

    // This page and the about page stay open to everyone, which is why wf_login returns to them.
    tab_m->set_page_enabled(tab_m->tabpage_player, true);
    tab_m->set_page_enabled(tab_m->tabpage_hotlist, may(2));
    tab_m->set_page_enabled(tab_m->tabpage_playtask, may(3));
    tab_m->set_page_enabled(tab_m->tabpage_music, may(4));
    tab_b->set_page_enabled(tab_b->tabpage_bc, may(5));
    tab_b->set_page_enabled(tab_b->tabpage_bctask, may(6));
    tab_b->set_page_enabled(tab_b->tabpage_vs, may(7));
    tab_b->set_page_enabled(tab_b->tabpage_draft, may(8));
    tab_b->set_page_enabled(tab_b->tabpage_sys, may(9));
    tab_b->set_page_enabled(tab_b->tabpage_about, true);

    // The playlist can be edited only while the default list, task 0, is loaded; with a task's
    // list the buttons are off even for a logged-in user.
    const bool default_list = in && il_playtaskid == 0;
    tabpage_player* player = tab_m->tabpage_player;
    for (QWidget* b : {player->cb_player_new, player->cb_player_delete, player->cb_player_edit,
                       player->cb_player_up, player->cb_player_down, player->cb_player_find,
                       player->cb_player_playmode, player->cb_player_setvolume})
        b->setEnabled(default_list);
    tab_m->tabpage_music->cb_music_nowplay->setEnabled(may(1));
    tab_m->tabpage_music->cb_music_addtotask->setEnabled(default_list);
    tab_b->tabpage_vs->cb_vs_try->setEnabled(may(5));
    tab_b->tabpage_vs->cb_bmmusic_try->setEnabled(may(1));
    tab_b->tabpage_draft->cb_draft_trybc->setEnabled(may(5));

    tabpage_bc* bc = tab_b->tabpage_bc;
    // While a broadcast runs it can only be stopped: the buttons that start, export or load text
    // are off and the text is locked.
    for (QWidget* b : {bc->cb_bc_play, bc->cb_bc_outwav, bc->cb_bc_loaddraft, bc->cb_bc_loadtxt})
        b->setEnabled(!ib_broadcast);
    bc->cb_bc_stop->setEnabled(ib_broadcast);
    bc->mle_content->setReadOnly(ib_broadcast);
}

// Works as a toggle: it opens the login dialog when nobody is logged in and logs out otherwise.
// The result is the login state afterwards.
bool bc_w_main::wf_login(bool ab_msg) {
    if (!gb_login) {
        // The window may be in the tray; it is brought back so that the dialog does not appear
        // alone.
        show_again();
        bc_w_login login;
        const QString result = open_with_parm(&login);
        if (result.trimmed() == QLatin1String("T")) {
            gb_login = true;
            shl_login->setText(QStringLiteral("注销登录"));
            st_user->setText(QStringLiteral("登录用户：") + gs_username);
            // The dialog lives on the stack and is still in scope here, so the key of the verified
            // row can be read from it.
            load_rights(login.verified_autoid());
        } else {
            log_out();
        }
    } else {
        // Button 1 is yes. Any other answer keeps the login, hence the result true; with ab_msg
        // false nobody is asked.
        if (ab_msg && messagebox(gs_sysname, QStringLiteral("注销登录后将不可操作系统，您确定注销登录吗？"),
                                 mb_icon::question, mb_buttons::yesno, 1) != 1)
            return true;
        log_out();
    }
    // Both tab controls go to an always enabled page before ue_state disables others. Qt would
    // otherwise pick a neighbour itself when the current page is disabled.
    tab_m->SelectTab(1);
    tab_b->SelectTab(6);
    ue_state();
    return gb_login;
}

void bc_w_main::log_out() {
    gb_login = false;
    gs_userid.clear();
    shl_login->setText(QStringLiteral("用户登录"));
    st_user->clear();
    // The empty braces make an array of nine false values.
    set_rights({});
}

// Reads the rights by the key of the row that was verified. A failed query or a missing row leaves
// granted all false, so the user is logged in without rights.
void bc_w_main::load_rights(qint32 autoid) {
    std::array<nlong, 9> r;
    const bool ok = sqlca().select_into(
        QStringLiteral("select right1, right2, right3, right4, right5, right6, right7, right8, right9 "
                       "from bc_t_user where autoid = ?"),
        {autoid}, {r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8]});
    std::array<bool, 9> granted{};
    if (ok && sqlca().sqlcode == 0)
        for (size_t i = 0; i < r.size(); ++i)
            granted[i] = r[i] && *r[i] == 1;
    set_rights(granted);
}

void bc_w_main::set_rights(const std::array<bool, 9>& granted) {
    // The position in this table is the right's number less one and has to match the column order
    // in load_rights and the table in ue_state.
    bool* const rights[] = {&gb_right1, &gb_right2, &gb_right3, &gb_right4, &gb_right5,
                            &gb_right6, &gb_right7, &gb_right8, &gb_right9};
    for (size_t i = 0; i < granted.size(); ++i)
        *rights[i] = granted[i];
}

// For a tray icon lparam carries the mouse message: a left press brings the window back, a right
// release opens the menu.
qint32 bc_w_main::ue_trayevent(uint, int lparam) {
    if (lparam == wm_lbuttondown) {
        show_again();
    } else if (lparam == wm_rbuttonup) {
        switch (tray_menu()) {
            case menu_login:
                wf_login(true);
                break;
            case menu_tray:
                toggle_tray_option();
                break;
            case menu_exit:
                ib_rightmenuexit = true;
                close();
                break;
            // Reached when the menu is dismissed without a choice.
            default:
                break;
        }
    }
    return 0;
}

qint32 bc_w_main::tray_menu() {
    const qint32 menu = createpopupmenu();
    appendmenu(menu, mf_string, menu_login,
               gb_login ? QStringLiteral("注销登录") : QStringLiteral("用户登录"));
    appendmenu(menu, mf_string | (gb_autotray ? mf_checked : 0), menu_tray, QStringLiteral("任务栏图标"));
    appendmenu(menu, mf_separator, 0, QString());
    appendmenu(menu, mf_string, menu_exit, QStringLiteral("退出系统"));
    pqx_s_point at;
    getcursorpos(at);
    // tpm_returncmd makes the call wait and return the chosen item's number, so the menu can be
    // destroyed right afterwards.
    const qint32 chosen = trackpopupmenu(menu, tpm_returncmd, at.x, at.y, 0, this, 0);
    destroymenu(menu);
    return chosen;
}

// Keeps three places in step: the variable, the check box on the settings page and the stored
// switch.
void bc_w_main::toggle_tray_option() {
    gb_autotray = !gb_autotray;
    tab_b->tabpage_sys->cbx_tray->setChecked(gb_autotray);
    switch_rows::store(switch_rows::tray_option, gb_autotray);
}

void bc_w_main::timer() {
    // The guard needs its name: an unnamed temporary would end on this line instead of lasting for
    // the whole tick.
    const unattended_scope nobody_waits;
    // The clock engine keeps each tick on its second; without one the ticks come a second apart.
    if (!clock_ && timer_.isActive())
        timer_.setInterval(1000);
    // Comes before the clock engine's work, so that a lost connection can be restored before a
    // task needs it.
    sqlca().keep_connected();
    if (clock_)
        clock_->timer();
}

qint32 bc_w_main::ue_timechange(uint, int) {
    // Ticks were aimed at the seconds of the old clock, so the engine has to learn of the change.
    if (clock_)
        clock_->time_changed();
    return 0;
}

// Can be called repeatedly: the flag and the zeroed handle turn a second call into a no-op.
void bc_w_main::wf_removefromtray() {
    if (tray_added_)
        shell_notifyicon(nim_delete, tray_);
    tray_added_ = false;
    free_tray_icon();
}

// An already hidden window is left alone; minimizing it would bring it back onto the taskbar.
void bc_w_main::hide_to_tray() {
    // Without a notification area a hidden window could not be reached again.
    if (tray_added_)
        hide();
    else if (isVisible())
        showMinimized();
}

void bc_w_main::show_again() {
    // Cleared first, because setVisible would otherwise swallow the very show requested here.
    skip_show_ = false;
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

void bc_w_main::setVisible(bool visible) {
    // The window that starts in the tray stays hidden when its opener shows it.
    if (visible && skip_show_) {
        // Holds for one show only; the next request makes the window visible.
        skip_show_ = false;
        return;
    }
    pqx_w_master::setVisible(visible);
}

long bc_w_main::on_resize(ulong sizetype, int, int) {
    // Minimizing sends the window to the tray only if the option is on and the icon exists;
    // otherwise it stays on the taskbar.
    if (sizetype == size_minimized && gb_autotray && tray_added_)
        hide();
    return 0;
}

int bc_w_main::closequery() {
    pqx_w_master::closequery();
    // Only the exit link and the tray menu set this flag. Without it the window is put away and
    // the result 2 refuses the close.
    if (!ib_rightmenuexit) {
        hide_to_tray();
        return 2;
    }
    return 0;
}

void bc_w_main::on_close() {
    // The timing objects are stopped before the engines below, so that none of their events starts
    // something new in between.
    if (iuo_player)
        iuo_player->Stop();
    if (iuo_broadcast)
        iuo_broadcast->Stop();
    for (pqx_n_timing** timing : {&iuo_player, &iuo_broadcast, &iuo_ling}) {
        // Deleting a null pointer has no effect, so timings that were not created need no test.
        delete *timing;
        *timing = nullptr;
    }
    // Goes through the forwards, so a missing engine is skipped. Speech is stopped before
    // tts_close takes its engine away.
    wf_broadcast_stop();
    wf_player_stop();
    wf_ling_stop();
    tts_close();
    wf_removefromtray();
    removeprop(this, gs_autorunappname);
    // The window is gone for the rest of the program: nothing ticks any more.
    timer_.stop();
    // Sent last, when the players are stopped and the tray icon is gone, so a receiver may end the
    // program.
    emit shut_down();
}

void bc_w_main::changeEvent(QEvent* e) {
    pqx_w_master::changeEvent(e);
    // Only minimizing is passed on, and only after the ancestor has dealt with the event.
    if (e->type() == QEvent::WindowStateChange && isMinimized())
        on_resize(size_minimized, width(), height());
}

void bc_w_main::closeEvent(QCloseEvent* e) {
    pqx_w_master::closeEvent(e);
    // The ancestor decides whether the close goes through; a refused one must not shut the engines
    // down.
    if (e->isAccepted())
        on_close();
}

// Clock and bells.
void bc_w_main::wf_setwork() {
    // These methods give pages and other callers one address for the work, whichever engine does
    // it. The test lets them run before install_engines or without a clock engine.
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
    // Without an engine the message is answered with 0, as in the other speech events below.
    return broadcast_ ? broadcast_->ue_tts_event_processmessage(wparam, lparam) : 0;
}
qint32 bc_w_main::ue_tts_event_streamstart(uint wparam, int lparam) {
    return broadcast_ ? broadcast_->ue_tts_event_streamstart(wparam, lparam) : 0;
}
qint32 bc_w_main::ue_tts_event_streamend(uint wparam, int lparam) {
    // Covers the whole handling of the stream's end, like the guard in timer().
    const unattended_scope nobody_waits;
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
    // This overload plays a file by name and path with its own volume and repeat count; the one
    // above takes the number of a music entry.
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
    // Without an engine no entry passes the time check.
    return player_ ? player_->wf_player_checktime(al_musicid) : false;
}

// Playlist events of the music pages.
void bc_w_main::ue_music_addfile() {
    // The playlist events go to callables held in music, not to player_. Each is tested first
    // because it may not be set.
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
    // The result is 0 while no callable is set.
    return music.wf_getfile ? music.wf_getfile(as_path) : 0;
}
void bc_w_main::wf_player_setmusicorder() {
    // Despite its prefix this one belongs to the callables in music, so installing a player engine
    // alone does not make it work.
    if (music.wf_player_setmusicorder)
        music.wf_player_setmusicorder();
}
