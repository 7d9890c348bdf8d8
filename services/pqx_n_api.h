#pragma once
// The program's system service: the single-instance check and the activation of the running copy, the
// program's folder, the file move, and system queries and actions. It keeps no state: hold one in a
// local variable for a script. The functions call each other through the virtual table, so a
// descendant that replaces one is used. Actions this system doesn't offer answer as a refused call.
#include <QDateTime>
#include <QString>

#include "platform/runtime/nullable.h"

class QWidget;

// The name of the window property that marks the running copy's main window (set when it opens,
// removed when it closes); the other copies look for it.
extern QString gs_autorunappname;

struct pqx_s_systemtime {
    qint16 wyear = 0;
    qint16 wmonth = 0;
    qint16 wdayofweek = 0;
    qint16 wday = 0;
    qint16 whour = 0;
    qint16 wminute = 0;
    qint16 wsecond = 0;
    qint16 wmilliseconds = 0;
};

class pqx_n_api {
  public:
    static constexpr qint32 wm_close = 16;
    static constexpr qint32 keyeventf_extendedkey = 1;
    static constexpr qint32 keyeventf_keyup = 2;
    static constexpr qint32 ewx_logoff = 0;
    static constexpr qint32 ewx_shutdown = 1;
    static constexpr qint32 ewx_reboot = 2;
    static constexpr qint32 ewx_force = 4;
    static constexpr qint32 error_success = 0;
    static constexpr qint32 error_not_all_assign = 1300;
    static constexpr qint32 token_query = 8;
    static constexpr qint32 token_adjust_privileges = 32;
    static constexpr qint32 se_privilege_enabled = 2;
    static constexpr qint16 sw_hide = 0;
    static constexpr qint16 sw_normal = 1;
    static constexpr qint16 sw_maximize = 3;
    static constexpr qint16 sw_shownoactivate = 4;
    static constexpr qint16 sw_show = 5;
    static constexpr qint16 sw_minimize = 6;
    static constexpr qint16 sw_restore = 9;
    static constexpr qint16 sw_showdefault = 10;
    static constexpr quint32 gw_hwndnext = 2;
    static constexpr quint32 gw_child = 5;

    virtual ~pqx_n_api() = default;

    // The outside library Kestrum; no value (null) when it or its entry is missing.
    virtual nstring zq_getmac(const nlong& ai_cardindex);
    virtual nbool zq_ping(const nstring& as_ipadd, const nlong& ai_timeout);
    virtual nstring zq_localip();

    // No task bar of its own here: does nothing.
    virtual void of_showtask(const nbool& ab_show);
    // Hides the mouse pointer over the program's windows while hidden more often than shown.
    virtual void of_showcursor(const nbool& ab_flag);
    // Another program's window can't be closed from here: false, nothing posted.
    virtual bool of_closeprogram(const nstring& as_window);
    // False when there is no sound device; otherwise plays the file (sound_output.h flags) and answers true.
    virtual bool of_playsound(const nstring& as_filename, const nlong& ai_option);
    virtual QString of_getcomputername();
    // Ending the session or the computer isn't offered: shows "不支持的操作系统!" and does nothing.
    virtual void of_exitwindows(const nlong& ai_type);
    // Key strokes can't be sent to the desktop from here: does nothing.
    virtual void of_keybdevent(const nlong& al_vkcode);
    virtual nbool of_ping(const nstring& as_ipaddr, const nlong& ai_timeout);
    // The computer's name can't be changed from here: false.
    virtual bool of_setcomputername(const nstring& as_name);
    virtual nstring of_getmac(const nlong& ai_index);
    // Splits red + 256 × green + 65536 × blue; a null colour makes all three null.
    virtual void of_longtorgb(const nlong& al_color, nlong& ai_r, nlong& ai_g, nlong& ai_b);
    // There is no Windows system folder: "".
    virtual QString of_getsystemdirectory();
    // 0 unknown, 1 no such folder, 2 removable, 3 fixed, 4 network, 5 CD-ROM, 6 RAM disk: the kind of
    // storage that holds the folder (a null or empty path: the current folder).
    virtual qint32 of_getdrivetype(const nstring& as_diskpath);
    // The running program's file, whole; "" when the system doesn't tell it.
    virtual QString of_getprogrampath();
    virtual QString of_getcurrentdirectory();
    // A handle when this call made the named mutex, -1 when it existed already, 0 for a null or empty
    // name or when none could be made.
    virtual qint32 of_createmutex(const nstring& appname);
    // The same for the application's name, "vexlo".
    virtual qint32 of_createmutex();
    virtual void of_closemutex(const nlong& al_handle);
    virtual QString of_getusername();
    virtual nstring of_getip();
    // There is no Windows folder: "".
    virtual QString of_getwindowsdirectory();
    // The program's folder without a trailing separator, or "".
    virtual QString of_getprogramdirectory();
    // The please-wait box with the message; of_closemessagebox removes it.
    virtual void of_openmessagebox(const nstring& as_message);
    virtual void of_closemessagebox();
    // True when another copy is taken to run already (also when no mutex could be made); false when
    // this call made the program's mutex, which then stays until the process ends.
    virtual bool of_chkprogramrun();
    // Flashes the window's entry on the task bar when ab_flag; true when the window was active before.
    virtual bool of_flashwindow(QWidget* al_handle, const nbool& ab_flag);
    // The program's clock: today's date and the time of day.
    virtual QDateTime of_getsystemtime();
    virtual bool of_setcurrentdirectory(const nstring& as_directory);
    // The system clock isn't the program's to set: false, nothing changed.
    virtual bool of_setsystemtime(const ndatetime& adt_cur);
    // Never replaces an existing file; true when moved.
    virtual bool of_movefile(const nstring& as_old, const nstring& as_new);
    // True when the running copy's marked main window was found and brought to the front. While another
    // copy holds the program's mutex but hasn't marked its window yet (it is still starting), it asks
    // again for a few seconds.
    virtual bool of_autorunapp();

    // Start-up: true when this copy must end because another copy runs on the same data folder; that
    // copy's window has been brought to the front, or, when it never answered, this copy has said so.
    // Two copies never run side by side. When no mutex can be made at all it says why and answers
    // true: nothing would keep a second copy out.
    virtual bool of_secondcopy();

    // Tests: how long of_autorunapp waits for a starting copy's window (3000 ms unless set).
    static void set_activation_wait(int ms);
};
