// Prepares the embedded default installation for this user; run by scripts/run before the program.
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

#include "app/installation.h"
#include "platform/runtime/runtime_paths.h"
#include "platform/runtime/settings.h"

namespace {

// The text is stored as UTF-8 bytes, so it goes through fromUtf8 wherever it is printed.
const char usage[] =
    "用法：tolvane-prepare [--source <文件夹>]\n"
    "为当前用户准备 Tolvane 的数据文件夹、数据源和数据库（已有的不改动）。\n"
    "  --source <文件夹>  新安装带来的数据所在的文件夹（默认：程序文件夹旁的 data）\n"
    "  --help             显示本说明\n";

}  // namespace

// Exit codes for the calling script: 0 when prepared or when help was asked for, 1 when preparing
// failed, 2 for a wrong argument. Nothing is prepared before all arguments have been read.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The build puts the data a new installation brings beside the program's folder.
    QString source = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../data"));
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--help") || args[i] == QLatin1String("-h")) {
            QTextStream(stdout) << QString::fromUtf8(usage);
            return 0;
        }
        // The folder is taken with ++i so the loop doesn't read it as an option; of several, the
        // last counts. A "--source" at the very end has no folder after it and falls through to
        // the error below.
        if (args[i] == QLatin1String("--source") && i + 1 < args.size()) {
            source = args[++i];
            continue;
        }
        QTextStream(stderr) << (args[i] == QLatin1String("--source")
                                    ? QStringLiteral("tolvane-prepare：--source 后缺少文件夹\n")
                                    : QStringLiteral("tolvane-prepare：不认识的参数 %1\n").arg(args[i]))
                            << QString::fromUtf8(usage);
        return 2;
    }
    const auto result = installation::prepare(source, runtime_paths::default_data_folder());
    if (!result.ok) {
        QTextStream(stderr) << "tolvane-prepare: " << result.message << "\n";
        return 1;
    }
    // The password goes to standard output and errors go to standard error, so a caller can tell
    // them apart.
    if (!result.new_password.isEmpty()) {
        QTextStream(stdout)
            << QStringLiteral("用户 Admin 的初始密码：%1\n（只显示这一次；它保存在 %2 中，仅本用户可读。）\n")
                   .arg(result.new_password, settings::file());
    }
    return 0;
}
