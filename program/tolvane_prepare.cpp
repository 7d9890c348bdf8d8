// Prepares the embedded default installation for this user; run by scripts/run before the program.
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

#include "app/installation.h"
#include "platform/runtime/runtime_paths.h"
#include "platform/runtime/settings.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int at = args.indexOf(QStringLiteral("--source"));
    // The build puts the data a new installation brings beside the program's folder.
    const QString source =
        (at >= 0 && at + 1 < args.size())
            ? args[at + 1]
            : QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../data"));
    const auto result = installation::prepare(source, runtime_paths::default_data_folder());
    if (!result.ok) {
        QTextStream(stderr) << "tolvane-prepare: " << result.message << "\n";
        return 1;
    }
    if (!result.new_password.isEmpty()) {
        QTextStream(stdout)
            << QStringLiteral("用户 Admin 的初始密码：%1\n（只显示这一次；它保存在 %2 中，仅本用户可读。）\n")
                   .arg(result.new_password, settings::file());
    }
    return 0;
}
