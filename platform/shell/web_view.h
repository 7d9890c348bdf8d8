#pragma once
// A browser control. Local pages and pictures show in a light viewer; web addresses, and local pages that
// run scripts, in the web engine, which is loaded and made on the first such address only, so a window
// that never shows one doesn't carry it.
#include <QUrl>
#include <QWidget>
#include <functional>

class QStackedLayout;
class QTextBrowser;

class web_view : public QWidget {
    Q_OBJECT
  public:
    explicit web_view(QWidget* parent = nullptr);

    // A web address ("http://...", "www.example.com"), a local file path ("\" or "/") or a file URL.
    // Nothing is answered; an empty address changes nothing, one that can't be shown leaves a message in
    // the view.
    void navigate(const QString& url);

    QUrl url() const { return url_; }
    QTextBrowser* viewer() const { return viewer_; }
    // The web engine's view; nullptr until a web address needed it.
    QWidget* engine() const { return engine_; }
    // What the view shows now: the viewer or the engine.
    QWidget* current() const;

    // Tests: makes the engine's view in place of the web engine module (nullptr: no engine). The view
    // is given each address through its "url" property. An empty factory restores the module.
    using engine_factory = std::function<QWidget*(QWidget* parent)>;
    static void set_engine_factory(engine_factory factory);

  private:
    // Shows `page` in the view; the focus the view held goes with it.
    void show_page(QWidget* page);
    void show_local(const QUrl& url);
    void show_remote(const QUrl& url);
    void show_notice(const QString& text);

    QStackedLayout* stack_;
    QTextBrowser* viewer_;
    QWidget* engine_ = nullptr;
    QUrl url_;
};
