#include "app/nvo_dbconnect.h"

#include <QEventLoop>
#include <QLabel>
#include <QPointer>
#include <QTimer>

#include "app/bc_w_companyname.h"
#include "app/bc_w_splash.h"
#include "app/globals.h"
#include "app/installation.h"
#include "app/parm_rows.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/modal.h"
#include "platform/runtime/registry_store.h"
#include "platform/runtime/runtime_clock.h"
#include "platform/runtime/runtime_paths.h"
#include "platform/runtime/termination.h"
#include "platform/sql/transaction.h"
#include "services/pqx_n_api.h"

nvo_dbconnect guo_dbconnect;

namespace {

// The splash is top-most and would cover what the user must read or answer: it steps aside meanwhile.
class splash_aside {
  public:
    splash_aside() : splash_(bc_w_splash::current()) {
        if (splash_ && splash_->isVisible())
            splash_->hide();
        else
            splash_ = nullptr;
    }
    ~splash_aside() {
        if (splash_)
            splash_->show();
    }
    splash_aside(const splash_aside&) = delete;
    splash_aside& operator=(const splash_aside&) = delete;

  private:
    QPointer<bc_w_splash> splash_;
};

void tell(const QString& text) {
    splash_aside aside;
    messagebox(gs_sysname, text, mb_icon::stopsign);
}

std::function<void(int)>& busy_wait() {
    static std::function<void(int)> wait;
    return wait;
}

void pass_time(int ms) {
    if (busy_wait()) {
        busy_wait()(ms);
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The splash's line while the database is waited for.
void say_on_splash(const QString& text) {
    if (bc_w_splash* splash = bc_w_splash::current())
        splash->st_msg->setText(text);
}

// Connects when not connected and reads the stored version; false with the failure in t.
bool reach(transaction& t, nstring& stored_version) {
    if (!t.is_connected() && !t.connect())
        return false;
    stored_version = parm_rows::read(parm_rows::version);
    // A file that is locked, damaged or no database at all is not another version of it.
    return t.sqlcode && *t.sqlcode >= 0;
}

}  // namespace

void nvo_dbconnect::of_setsyspath() {
    QString folder;
    if (registryget(installation::syspath_key, QStringLiteral("SYSPath"), folder) != 1 || folder.isEmpty())
        folder = pqx_n_api().of_getprogramdirectory();
    while (folder.size() > 1 && (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))))
        folder.chop(1);
    gs_syspath = folder;
    runtime_paths::set_data_folder(gs_syspath);
    gs_errorlog = runtime_paths::join_path(gs_syspath, QStringLiteral("SystemError.Log"));
}

void nvo_dbconnect::set_busy_wait(std::function<void(int ms)> wait) {
    busy_wait() = std::move(wait);
}

bool nvo_dbconnect::of_connectdb() {
    of_setsyspath();

    transaction& t = sqlca();
    installation::set_login(t);
    nstring stored_version;
    // Another program (a backup, a sync tool) may hold the database for a moment: that is no failure yet.
    const qint64 give_up = runtime_clock::monotonic_ms() + busy_limit_ms;
    const QString starting = bc_w_splash::current() ? bc_w_splash::current()->st_msg->text() : QString();
    bool waited = false;
    while (!reach(t, stored_version)) {
        // The session ends meanwhile: no failure to tell, the program ends.
        if (termination_requested()) {
            t.disconnect();
            return false;
        }
        if (!t.busy() || runtime_clock::monotonic_ms() >= give_up) {
            const QString driver_text = t.sqlerrtext;
            t.disconnect();
            if (waited)
                say_on_splash(starting);
            tell(QStringLiteral("数据库连接失败,请检查DSN是否存在Tolvanedata，错误信息:") + driver_text);
            return false;
        }
        waited = true;
        say_on_splash(
            QStringLiteral("数据库正被其他程序占用，正在等待（最多%1秒）……").arg(busy_limit_ms / 1000));
        pass_time(busy_retry_ms);
    }
    if (waited)
        say_on_splash(starting);
    const QString version = text_or_empty(stored_version);

    read_oem_branding();
    if (!is_appname.isEmpty())
        gs_sysname = is_appname;

    if (version != gs_dbversion) {
        tell(QStringLiteral("数据库版本（%1）与本程序要求的版本（%2）不一致，请重新安装本系统！")
                 .arg(version.isEmpty() ? QStringLiteral("无") : version, gs_dbversion));
        return false;
    }

    gs_regchnname = text_or_empty(trim_blanks(parm_rows::read(parm_rows::chinese_name)));
    gs_regengname = text_or_empty(trim_blanks(parm_rows::read(parm_rows::english_name)));
    if (gs_regchnname.isEmpty()) {
        splash_aside aside;
        bc_w_companyname w;
        if (open_with_parm(&w) != QLatin1String("T"))
            return false;
    }
    return true;
}
