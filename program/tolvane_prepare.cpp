// Prepares the embedded default installation for this user; run by scripts/run before the program.
#include <QCoreApplication>
#include <QTextStream>

#include "app/installation.h"
#include "platform/runtime/runtime_paths.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int at = args.indexOf(QStringLiteral("--source"));
    const QString source = (at >= 0 && at + 1 < args.size()) ? args[at + 1] : QString();
    const auto result = installation::prepare(source, runtime_paths::default_data_folder());
    if (!result.ok) {
        QTextStream(stderr) << "tolvane-prepare: " << result.message << "\n";
        return 1;
    }
    return 0;
}
