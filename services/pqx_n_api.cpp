/*
 * Answers the program's requests to the system: instance check, sounds, folders, drive kinds,
 * names, addresses, pointer and clock. Requests that have no counterpart here give a fixed answer
 * or do nothing. The instance check is the part with shared state: of_secondcopy tries for the
 * named mutex, of_autorunapp then tries to raise the holder's window, and mutex_held_elsewhere
 * lets this copy take over when the holder has ended. own_mutex remembers the handle through all
 * of this.
 */
#include "services/pqx_n_api.h"

#include <pwd.h>
#include <unistd.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QSysInfo>
#include <QThread>
#include <QWidget>
#include <cmath>

#include "platform/runtime/message_box.h"
#include "platform/runtime/runtime_clock.h"
#include "platform/shell/file_move.h"
#include "platform/shell/instance_folder.h"
#include "platform/shell/kestrum_library.h"
#include "platform/shell/named_mutex.h"
#include "platform/shell/native_path.h"
#include "platform/shell/system_folders.h"
#include "platform/shell/wait_box.h"
#include "platform/shell/window_mark.h"
#include "services/pqx_n_string.h"
#include "services/sound_output.h"

// The mark a later copy searches for; the running copy's main window has to carry the same name or
// it can't be found.
QString gs_autorunappname = QStringLiteral("Broadcast");

namespace {

// Names both the mutex and the note read back in of_autorunapp, so the two uses must stay the
// same.
const QString application_name = QStringLiteral("vexlo");

// Milliseconds a second copy keeps trying to reach the running one's window.
int activation_wait_ms = 3000;

// The program's mutex while this process holds it (the handle of_chkprogramrun made).
qint32 own_mutex = 0;

// Times the pointer was hidden more often than shown.
int cursor_hidden = 0;

QString blanks_off(const QString& s) {
    return *pqx_n_string().of_trim(s);
}

// Keeps the program's mutex for the rest of the process and tells later copies, whatever their
// environment, where this copy's window mark will be.
void hold(qint32 mutex) {
    // Callers pass only handles above 0, because 0 in own_mutex means that none is held.
    own_mutex = mutex;
    write_mutex_note(mutex, instance_folder());
}

// Whether another process holds the program's mutex. When none does, this process takes it.
bool mutex_held_elsewhere(pqx_n_api& api) {
    // A mutex held by this process isn't held elsewhere, and after a takeover this makes a
    // repeated call answer false without creating it again.
    if (own_mutex != 0)
        return false;
    const qint32 mutex = api.of_createmutex();
    if (mutex > 0)
        hold(mutex);
    // No mutex at all: nothing would keep a second copy out, so this one counts as running elsewhere.
    return mutex <= 0;
}

// Setting the clock is refused: the program's own clock is its only one.
bool setlocaltime(const pqx_s_systemtime& /*lpsystemtime*/) {
    return false;
}

// For "/dev/sda1" the name "sda1" is looked up under /sys/class/block. A partition has no
// "removable" file of its own, so the second path reads the disk's. The first file that opens
// decides; a device outside /dev counts as fixed.
bool is_removable(const QByteArray& device) {
    if (!device.startsWith("/dev/"))
        return false;
    const QString block = QStringLiteral("/sys/class/block/") + QString::fromLocal8Bit(device.mid(5));
    // A partition tells it through its disk, one folder up.
    for (const QString& file :
         {block + QStringLiteral("/removable"), block + QStringLiteral("/../removable")}) {
        // The entries in /sys/class/block are links. Resolving them first makes ".." lead from the
        // partition to its disk and not back to the list of devices.
        QFile f(QFileInfo(file).canonicalFilePath());
        if (f.open(QIODevice::ReadOnly))
            return f.readAll().trimmed() == "1";
    }
    return false;
}

}  // namespace

nstring pqx_n_api::zq_getmac(const nlong& ai_cardindex) {
    if (!ai_cardindex)
        return std::nullopt;
    return kestrum_library::zq_getmac(*ai_cardindex);
}

nbool pqx_n_api::zq_ping(const nstring& as_ipadd, const nlong& ai_timeout) {
    if (!as_ipadd || !ai_timeout)
        return std::nullopt;
    return kestrum_library::zq_ping(*as_ipadd, *ai_timeout);
}

nstring pqx_n_api::zq_localip() {
    return kestrum_library::zq_localip();
}

void pqx_n_api::of_showtask(const nbool& /*ab_show*/) {}

// Calls nest: hide, hide, show, show takes the counter through 1, 2, 1, 0, with the blank cursor
// set once at the first and removed once at the last. A show without a hide before it changes
// nothing, and a null flag hides.
void pqx_n_api::of_showcursor(const nbool& ab_flag) {
    if (ab_flag.value_or(false)) {
        if (cursor_hidden > 0 && --cursor_hidden == 0)
            QGuiApplication::restoreOverrideCursor();
    } else if (cursor_hidden++ == 0) {
        QGuiApplication::setOverrideCursor(Qt::BlankCursor);
    }
}

bool pqx_n_api::of_closeprogram(const nstring& /*as_window*/) {
    return false;
}

// True says that an output device exists, not that the sound was played. A null option counts as
// 0.
bool pqx_n_api::of_playsound(const nstring& as_filename, const nlong& ai_option) {
    if (::waveoutgetnumdevs() == 0)
        return false;
    sndplaysound(as_filename, static_cast<quint16>(ai_option.value_or(0)));
    return true;
}

QString pqx_n_api::of_getcomputername() {
    return blanks_off(QSysInfo::machineHostName());
}

// The type is ignored: the session isn't ended, the user only gets the error box.
void pqx_n_api::of_exitwindows(const nlong& /*ai_type*/) {
    messagebox(QStringLiteral("错误"), QStringLiteral("不支持的操作系统!"), mb_icon::stopsign,
               mb_buttons::ok);
}

void pqx_n_api::of_keybdevent(const nlong& /*al_vkcode*/) {}

nbool pqx_n_api::of_ping(const nstring& as_ipaddr, const nlong& ai_timeout) {
    return zq_ping(as_ipaddr, ai_timeout);
}

bool pqx_n_api::of_setcomputername(const nstring& /*as_name*/) {
    return false;
}

nstring pqx_n_api::of_getmac(const nlong& ai_index) {
    return zq_getmac(ai_index);
}

// Takes a colour apart as blue * 65536 + green * 256 + red. For 660510 blue is 10 (655360), green
// is 20 (5120 of the remaining 5150) and red is the last 30. A null colour makes all three parts
// null.
void pqx_n_api::of_longtorgb(const nlong& al_color, nlong& ai_r, nlong& ai_g, nlong& ai_b) {
    if (!al_color) {
        ai_r = ai_g = ai_b = std::nullopt;
        return;
    }
    const double color = *al_color;
    const qint16 b = static_cast<qint16>(std::trunc(color / 65536));
    const qint16 g = static_cast<qint16>(std::trunc((color - b * 65536.0) / 256));
    const qint16 r = static_cast<qint16>(color - b * 65536.0 - g * 256.0);
    ai_b = b;
    ai_g = g;
    ai_r = r;
}

QString pqx_n_api::of_getsystemdirectory() {
    // The call writes into a buffer of 256 blanks, so the unused rest has to be trimmed off
    // afterwards.
    QString buffer(256, u' ');
    if (getsystemdirectory(buffer, 256) == 0)
        return QString();
    return blanks_off(buffer);
}

// The kind of drive behind a folder: 0 unknown, 1 not a folder, 2 removable, 3 fixed, 4 network, 5
// optical disc, 6 in memory. A null or empty path means the current folder. The file system type
// is tried first and the device last, so a disc in a removable drive gives 5, not 2.
qint32 pqx_n_api::of_getdrivetype(const nstring& as_diskpath) {
    const QString path =
        as_diskpath && !as_diskpath->isEmpty() ? native_path(*as_diskpath) : QDir::currentPath();
    if (!QFileInfo(path).isDir())
        return 1;
    const QStorageInfo storage(path);
    if (!storage.isValid())
        return 0;
    const QString type = QString::fromLatin1(storage.fileSystemType()).toLower();
    static const QStringList network{"nfs",   "nfs4",        "cifs",      "smb3", "smbfs",
                                     "sshfs", "fuse.sshfs",  "9p",        "afs",  "ncpfs",
                                     "davfs", "fuse.davfs2", "glusterfs", "ceph"};
    if (network.contains(type))
        return 4;
    if (type == QLatin1String("iso9660") || type == QLatin1String("udf"))
        return 5;
    if (type == QLatin1String("tmpfs") || type == QLatin1String("ramfs"))
        return 6;
    if (is_removable(storage.device()))
        return 2;
    return 3;
}

QString pqx_n_api::of_getprogrampath() {
    return getmodulefilename();
}

QString pqx_n_api::of_getcurrentdirectory() {
    return QDir::currentPath();
}

// Gives a handle above 0 when the mutex is now this process's, -1 when it already existed, and 0
// for a null or empty name. Callers also treat 0 as a mutex that couldn't be made.
qint32 pqx_n_api::of_createmutex(const nstring& appname) {
    if (!appname || appname->isEmpty())
        return 0;
    const qint32 handle = createmutex(0, true, *appname);
    // The error is read straight after creating, before another call can change it. The handle to
    // the existing mutex is closed so that this process doesn't keep it open.
    if (getlasterror() == error_already_exists) {
        closehandle(handle);
        return -1;
    }
    return handle;
}

qint32 pqx_n_api::of_createmutex() {
    return of_createmutex(application_name);
}

void pqx_n_api::of_closemutex(const nlong& al_handle) {
    if (!al_handle)
        return;
    closehandle(*al_handle);
    // Forgetting the handle lets a later check try for the mutex again instead of believing it is
    // still held.
    if (*al_handle == own_mutex)
        own_mutex = 0;
}

// Asks the user database for the effective user and falls back to the USER variable. getpwuid_r
// can return 0 and still find no entry, so the result pointer is checked as well.
QString pqx_n_api::of_getusername() {
    QByteArray buffer(16384, '\0');
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_name)
        return blanks_off(QString::fromLocal8Bit(found->pw_name));
    return blanks_off(qEnvironmentVariable("USER"));
}

nstring pqx_n_api::of_getip() {
    const nstring ip = zq_localip();
    if (!ip)
        return std::nullopt;
    return blanks_off(*ip);
}

QString pqx_n_api::of_getwindowsdirectory() {
    return QString();
}

// Cuts the program's path at its last slash, leaving the slash out: "/opt/app/vexlo" gives
// "/opt/app". A path without a slash, or with only the leading one, gives an empty string.
QString pqx_n_api::of_getprogramdirectory() {
    const QString name = of_getprogrampath();
    for (qsizetype length = name.size(); length >= 1; --length)
        if (name[length - 1] == u'/')
            return name.left(length - 1);
    return QString();
}

void pqx_n_api::of_openmessagebox(const nstring& as_message) {
    openbox(QStringLiteral("res/wait.avi"), as_message.value_or(QString()));
}

void pqx_n_api::of_closemessagebox() {
    delbox();
}

// True also when the mutex couldn't be made at all, so a start that can't be checked counts as
// already running. On false this process now holds the mutex.
bool pqx_n_api::of_chkprogramrun() {
    const qint32 mutex = of_createmutex();
    if (mutex <= 0)
        return true;
    hold(mutex);
    return false;
}

bool pqx_n_api::of_flashwindow(QWidget* al_handle, const nbool& ab_flag) {
    if (!al_handle)
        return false;
    // Read before the alert, because the result tells how the window stood when the call came. A
    // null flag asks for no alert.
    const bool was_active = al_handle->isActiveWindow();
    if (ab_flag.value_or(false))
        QApplication::alert(al_handle);
    return was_active;
}

QDateTime pqx_n_api::of_getsystemtime() {
    return runtime_clock::now();
}

bool pqx_n_api::of_setcurrentdirectory(const nstring& as_directory) {
    return as_directory && !as_directory->isEmpty() && QDir::setCurrent(native_path(*as_directory));
}

// A valid time is split into its fields, but setlocaltime refuses it, so the caller gets false
// either way.
bool pqx_n_api::of_setsystemtime(const ndatetime& adt_cur) {
    if (!adt_cur || !adt_cur->isValid())
        return false;
    pqx_s_systemtime systime;
    const QDate d = adt_cur->date();
    const QTime t = adt_cur->time();
    systime.wyear = static_cast<qint16>(d.year());
    systime.wmonth = static_cast<qint16>(d.month());
    systime.wday = static_cast<qint16>(d.day());
    systime.whour = static_cast<qint16>(t.hour());
    systime.wminute = static_cast<qint16>(t.minute());
    systime.wsecond = static_cast<qint16>(t.second());
    return setlocaltime(systime);
}

bool pqx_n_api::of_movefile(const nstring& as_old, const nstring& as_new) {
    return as_old && as_new && movefile(*as_old, *as_new);
}

// True once the other copy's window was activated. False has two meanings, the wait ran out or
// this process has taken the mutex over, so the caller has to ask mutex_held_elsewhere which one
// it was. The window is tried before the deadline is looked at, so even a wait of 0 makes one
// attempt.
bool pqx_n_api::of_autorunapp() {
    const QDeadlineTimer deadline(activation_wait_ms);
    // The note is read anew in each round, since a copy that is still starting may write it after
    // the first look.
    for (;;) {
        // The running copy's window mark is where that copy said, in its own instance folder.
        const QString where = read_mutex_note(application_name);
        if (activate_marked_window(gs_autorunappname, 1000, where.isEmpty() ? instance_folder() : where) != 0)
            return true;
        // A copy that holds the mutex is still starting until it marks its window. When it has ended
        // meanwhile, this copy takes the mutex and is the running one.
        if (deadline.hasExpired() || !mutex_held_elsewhere(*this))
            return false;
        QThread::msleep(100);
    }
}

// Decides whether this copy has to end. False leaves it holding the mutex, taken either at once or
// after the other copy ended during the wait; true means the other window was raised or a box has
// told the user why not.
bool pqx_n_api::of_secondcopy() {
    const qint32 mutex = of_createmutex();
    if (mutex > 0) {
        hold(mutex);
        return false;
    }
    // 0 isn't the same as taken (-1): no mutex could be made, so there is no other copy to look
    // for and only the message remains.
    if (mutex == 0) {
        messagebox(
            QStringLiteral("提示"),
            QStringLiteral("不能在数据文件夹 %1 中建立程序运行标记，无法确认程序是否已在运行，程序退出！")
                .arg(mutex_folder()),
            mb_icon::stopsign);
        return true;
    }
    if (of_autorunapp())
        return true;
    // The other copy ended meanwhile: this one runs.
    if (!mutex_held_elsewhere(*this))
        return false;
    // Reached when the wait ran out while another process still held the mutex without showing a
    // window.
    messagebox(
        QStringLiteral("提示"),
        QStringLiteral("数据文件夹 %1 正由另一个运行中的程序使用，但它没有回应，无法显示它的窗口，程序退出！")
            .arg(mutex_folder()),
        mb_icon::stopsign);
    return true;
}

// Takes effect with the next of_autorunapp, which fixes its deadline on entry.
void pqx_n_api::set_activation_wait(int ms) {
    activation_wait_ms = ms;
}
