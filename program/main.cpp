// The program's entry: hands control to the application object. The command line is not used.
#include <QApplication>

#include "platform/runtime/layout_units.h"
#include "program/vexlo.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tolvane"));
    install_font_substitutes();
    vexlo application;
    return application.run();
}
