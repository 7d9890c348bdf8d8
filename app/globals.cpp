/*
 * Defines the program's global variables and fills two groups of them, the deployment values and
 * the branding texts. Branding goes through oem_text, which remembers each text it has looked up
 * and forgets them all when the signature of oem.ini changes. Repeated reads thus cost one stat
 * call per key while the file stays the same.
 */
#include "app/globals.h"

#include <sys/stat.h>

#include <QFile>
#include <QHash>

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

// Until this has run these globals are empty, so it must come before the code that shows them.
void read_deployment_settings() {
    gs_tel = settings::get(QStringLiteral("ContactTelephone"));
    gs_myname = settings::get(QStringLiteral("ContactPerson"));
    gs_company = settings::get(QStringLiteral("Company"));
    gs_http = settings::get(QStringLiteral("ProductWebAddress"));
    ls_httpxz = settings::get(QStringLiteral("EngineDownloadAddress"));
    gs_defaultsysname = guo_des.of_sysname();
}

namespace {

// What tells that a file changed without reading it: the timer asks for the branding every second.
struct file_signature {
    QString path;
    bool exists = false;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 mtime_ns = 0;
    bool operator==(const file_signature&) const = default;
};

file_signature signature_of(const QString& path) {
    // When stat fails, only the path is set and exists stays false, so a file that vanishes or
    // comes back counts as changed.
    file_signature sig{path};
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return sig;
    sig.exists = true;
    // A file replaced by another of equal size and time still differs by its inode.
    sig.inode = st.st_ino;
    sig.size = st.st_size;
    // Seconds and nanoseconds in one number: 5 s and 20 ns give 5000000020. Two writes within the
    // same second can so be told apart.
    sig.mtime_ns = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return sig;
}

}  // namespace

QString oem_text(const QString& key) {
    // These statics are shared by all calls without a lock, so calls must come from one thread.
    // The first call finds an empty path in read_from and so takes the file as changed.
    static file_signature read_from;
    static QHash<QString, QString> texts;
    const file_signature now = signature_of(runtime_paths::bare_name(QStringLiteral("oem.ini")));
    if (!(now == read_from)) {
        // The signature was taken before any text is read, so a change made during the reading is
        // noticed at the next call.
        read_from = now;
        texts.clear();
    }
    const auto known = texts.constFind(key);
    if (known != texts.constEnd())
        return *known;
    const QString text = now.exists ? profilestring(now.path, QStringLiteral("oem"), key, QString()) : QString();
    // An empty answer is kept too, so a missing key or file doesn't cause a new search on every
    // tick.
    texts.insert(key, text);
    return text;
}

void read_oem_branding(bool with_qq) {
    is_appname = oem_text(QStringLiteral("软件名"));
    is_company = oem_text(QStringLiteral("公司名"));
    is_address = oem_text(QStringLiteral("地址"));
    is_call = oem_text(QStringLiteral("电话"));
    is_http = oem_text(QStringLiteral("网址"));
    is_myname = oem_text(QStringLiteral("联系人"));
    // Without with_qq, is_qq keeps its earlier value; it is not cleared.
    if (with_qq)
        is_qq = oem_text(QStringLiteral("QQ"));
}
