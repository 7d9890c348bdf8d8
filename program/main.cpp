// The program's entry: hands control to the application object. It takes no arguments of its own.
#include <QApplication>
#include <QTextStream>
#include <cstring>
#include <optional>

#include "platform/runtime/layout_units.h"
#include "platform/runtime/paste_guard.h"
#include "platform/runtime/platform_texts.h"
#include "platform/runtime/process_memory.h"
#include "platform/runtime/termination.h"
#include "program/vexlo.h"

namespace {

// The window system's own options, which QApplication takes out of the command line; the first group
// takes a value. Known here so that help and mistakes are answered before a display is needed.
bool is_window_system_option(const char* arg, bool& takes_value) {
    static const char* const with_value[] = {
        "platform",    "platformpluginpath", "platformtheme", "plugin",  "qwindowgeometry",
        "qwindowicon", "qwindowtitle",       "session",       "display", "geometry",
        "style",       "stylesheet",         "name",          "title",   "visual"};
    static const char* const alone[] = {"reverse", "widgetcount", "nograb", "dograb", "testability"};
    if (arg[0] != '-')
        return false;
    const char* name = arg[1] == '-' ? arg + 2 : arg + 1;
    takes_value = false;
    if (std::strncmp(name, "qmljsdebugger=", 14) == 0)
        return true;
    for (const char* o : alone)
        if (std::strcmp(name, o) == 0)
            return true;
    for (const char* o : with_value)
        if (std::strcmp(name, o) == 0)
            return takes_value = true;
    return false;
}

// The exit code when the command line is answered without starting: 0 for help, 2 for a mistake.
std::optional<int> answer_arguments(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        bool takes_value;
        if (is_window_system_option(argv[i], takes_value)) {
            i += takes_value;
            continue;
        }
        const QString arg = QString::fromLocal8Bit(argv[i]);
        const bool help = arg == QLatin1String("--help") || arg == QLatin1String("-h");
        QTextStream(help ? stdout : stderr)
            << (help ? QString() : QStringLiteral("Tolvane：不认识的参数 %1\n").arg(arg))
            << QStringLiteral("用法：Tolvane\n启动广播系统；数据文件夹由 tolvane-prepare 准备。\n");
        return help ? 0 : 2;
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    catch_termination();
    if (const std::optional<int> answered = answer_arguments(argc, argv))
        return *answered;
    share_one_heap();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tolvane"));
    install_program_look();
    install_paste_guard();
    install_platform_texts();
    vexlo application;
    end_program(application.run());
}
