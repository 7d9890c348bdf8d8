#include "app/globals.h"

#include "app/pqx_n_des.h"
#include "platform/runtime/ini_file.h"
#include "platform/runtime/runtime_paths.h"
#include "platform/runtime/settings.h"
#include "services/uo_external_func.h"

QString gs_syspath;
QString gs_sysname;
QString gs_errorlog;
QString gs_dbversion = QStringLiteral("5.0");
QString gs_sysversion = QStringLiteral("V50612.0402");
QString gs_userid;
QString gs_username;
bool gb_login = false;
bool gb_right1 = false;
bool gb_right2 = false;
bool gb_right3 = false;
bool gb_right4 = false;
bool gb_right5 = false;
bool gb_right6 = false;
bool gb_right7 = false;
bool gb_right8 = false;
bool gb_right9 = false;
bool gb_autotray = false;
QString gs_regchnname;
QString gs_regengname;

QString is_appname;
QString is_company;
QString is_address;
QString is_call;
QString is_http;
QString is_myname;
QString is_qq;

QString gs_tel;
QString gs_myname;
QString gs_company;
QString gs_http;
QString ls_httpxz;
QString gs_defaultsysname;

uo_external_func gefunc;

void read_deployment_settings() {
    gs_tel = settings::get(QStringLiteral("ContactTelephone"));
    gs_myname = settings::get(QStringLiteral("ContactPerson"));
    gs_company = settings::get(QStringLiteral("Company"));
    gs_http = settings::get(QStringLiteral("ProductWebAddress"));
    ls_httpxz = settings::get(QStringLiteral("EngineDownloadAddress"));
    gs_defaultsysname = guo_des.of_sysname();
}

QString oem_text(const QString& key) {
    return profilestring(runtime_paths::bare_name(QStringLiteral("oem.ini")), QStringLiteral("oem"), key,
                         QString());
}

void read_oem_branding(bool with_qq) {
    is_appname = oem_text(QStringLiteral("软件名"));
    is_company = oem_text(QStringLiteral("公司名"));
    is_address = oem_text(QStringLiteral("地址"));
    is_call = oem_text(QStringLiteral("电话"));
    is_http = oem_text(QStringLiteral("网址"));
    is_myname = oem_text(QStringLiteral("联系人"));
    if (with_qq)
        is_qq = oem_text(QStringLiteral("QQ"));
}
