// The web engine's view, made by web_view through this one entry when a web address first needs it.
#include <QWebEngineView>

extern "C" __attribute__((visibility("default"))) QWidget* tolvane_web_engine_view(QWidget* parent) {
    return new QWebEngineView(parent);
}
