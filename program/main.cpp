// The program's entry: hands control to the application object. It takes no arguments of its own.
#include <QApplication>
#include <QTextStream>

#include "platform/runtime/layout_units.h"
#include "platform/runtime/platform_texts.h"
#include "platform/runtime/process_memory.h"
#include "program/vexlo.h"

int main(int argc, char** argv) {
    share_one_heap();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tolvane"));
    // The window system's own options are taken out by QApplication already.
    const QStringList args = app.arguments();
    if (args.size() > 1) {
        const bool help = args[1] == QLatin1String("--help") || args[1] == QLatin1String("-h");
        QTextStream(help ? stdout : stderr)
            << (help ? QString() : QStringLiteral("Tolvane：不认识的参数 %1\n").arg(args[1]))
            << QStringLiteral("用法：Tolvane\n启动广播系统；数据文件夹由 tolvane-prepare 准备。\n");
        return help ? 0 : 2;
    }
    install_program_look();
    install_platform_texts();
    vexlo application;
    return application.run();
}
