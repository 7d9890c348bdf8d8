#include "app/nvo_dbconnect.h"

#include <QPointer>

#include "app/bc_w_companyname.h"
#include "app/bc_w_splash.h"
#include "app/globals.h"
#include "app/installation.h"
#include "app/parm_rows.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/modal.h"
#include "platform/runtime/registry_store.h"
#include "platform/runtime/runtime_paths.h"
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

bool nvo_dbconnect::of_connectdb() {
    of_setsyspath();

    transaction& t = sqlca();
    installation::set_login(t);
    if (!t.connect()) {
        tell(QStringLiteral("数据库连接失败,请检查DSN是否存在Tolvanedata，错误信息:") + t.sqlerrtext);
        return false;
    }
    const nstring stored_version = parm_rows::read(parm_rows::version);
    // A file that is locked, damaged or no database at all is not another version of it.
    if (!t.sqlcode || *t.sqlcode < 0) {
        const QString driver_text = t.sqlerrtext;
        t.disconnect();
        tell(QStringLiteral("数据库连接失败,请检查DSN是否存在Tolvanedata，错误信息:") + driver_text);
        return false;
    }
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
