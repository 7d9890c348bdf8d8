// A copy of the program as far as its single-instance start-up goes, for the tests that need two processes.
//   first [mark]   takes the program's mutex; marks a hidden window at once, or on "mark" from stdin;
//                  prints "activated" when a second copy brought the window to the front
//   second <ms>    prints "checking", runs the start-up check with that much wait, prints "ends" or "runs";
//                  a message box on the way is printed as "box <text>" and answered
//   path           prints the program's path and folder
#include <unistd.h>
#include <QApplication>
#include <QSocketNotifier>
#include <QWidget>
#include <cstdio>

#include "platform/runtime/message_box.h"
#include "platform/shell/window_mark.h"
#include "services/pqx_n_api.h"

namespace {

void say(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString mode = args.value(1);
    pqx_n_api api;

    if (mode == QLatin1String("path")) {
        say(api.of_getprogrampath());
        say(api.of_getprogramdirectory());
        return 0;
    }
    if (mode == QLatin1String("second")) {
        pqx_n_api::set_activation_wait(args.value(2).toInt());
        set_message_box_responder([](const message_box_call& box) {
            say(QStringLiteral("box ") + box.text);
            return 1;
        });
        say(QStringLiteral("checking"));
        say(api.of_secondcopy() ? QStringLiteral("ends") : QStringLiteral("runs"));
        return 0;
    }
    if (mode != QLatin1String("first"))
        return 2;

    if (api.of_chkprogramrun()) {
        say(QStringLiteral("second"));
        return 3;
    }
    QWidget window;
    window.showMinimized();
    window.hide();
    auto mark = [&] {
        say(setprop(&window, gs_autorunappname, 1) ? QStringLiteral("marked") : QStringLiteral("unmarked"));
        if (auto* m = window_mark::of(&window, gs_autorunappname))
            QObject::connect(m, &window_mark::activated, &app, [&] {
                say(QStringLiteral("activated %1")
                        .arg(window.isVisible() && !window.isMinimized() ? "shown" : "hidden"));
                app.quit();
            });
    };
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char line[64] = {};
        const ssize_t n = ::read(STDIN_FILENO, line, sizeof line - 1);
        if (n <= 0)
            app.quit();
        if (QByteArray(line).startsWith("mark"))
            mark();
    });
    if (args.value(2) == QLatin1String("mark"))
        mark();
    say(QStringLiteral("ready"));
    return app.exec();
}
