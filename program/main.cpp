// The program's entry: hands control to the application object.
#include <QApplication>
#include <QMainWindow>

#include "platform/runtime/layout_units.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tolvane"));
    install_font_substitutes();
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("Tolvane"));
    w.resize(800, 600);
    w.show();
    return app.exec();
}
