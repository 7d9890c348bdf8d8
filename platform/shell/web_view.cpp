#include "platform/shell/web_view.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QLoggingCategory>
#include <QOpenGLContext>
#include <QStackedLayout>
#include <QTextBrowser>

#include "platform/runtime/runtime_paths.h"
#include "platform/shell/internet_service.h"
#include "platform/shell/native_path.h"

// Exported by Qt GUI and declared only in its internal headers.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace {

// Adds `flag` to the web engine's command line unless it is there.
void add_engine_flag(const QString& flag) {
    const QString flags = qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.split(QLatin1Char(' '), Qt::SkipEmptyParts).contains(flag))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", (flags + QLatin1Char(' ') + flag).trimmed().toUtf8());
}

void drop_message(QtMsgType, const QMessageLogContext&, const QString&) {}

// The web engine renders only into a GL context shared application-wide. Qt makes that context at
// start-up when asked before the application exists, which costs every run some 50 MB of GL driver
// whether a web address is ever shown or not; so it is made here, just before the engine first loads.
// Windows that show the engine need the attribute as well. It is set late on purpose, so Qt's warning
// that it comes late is dropped.
void prepare_engine() {
    if (!QOpenGLContext::globalShareContext()) {
        const QtMessageHandler previous = qInstallMessageHandler(drop_message);
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        qInstallMessageHandler(previous);
        auto* context = new QOpenGLContext(qApp);
        context->create();
        qt_gl_set_global_share_context(context);
    }
    // A normal session writes nothing on standard error: neither the engine's report of its GL set-up
    // nor Chromium's own log below its fatal errors.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
    add_engine_flag(QStringLiteral("--log-level=3"));
    // Chromium's sandbox refuses to start as root.
    if (geteuid() == 0)
        add_engine_flag(QStringLiteral("--no-sandbox"));
}

web_view::engine_factory& factory() {
    static web_view::engine_factory f;
    return f;
}

QWidget* module_engine(QWidget* parent) {
    using make_view = QWidget* (*)(QWidget*);
    static make_view make = [] {
        prepare_engine();
        for (const QString& name :
             {QCoreApplication::applicationDirPath() + QStringLiteral("/libtolvane_webengine.so"),
              QStringLiteral("libtolvane_webengine.so")}) {
            QLibrary module(name);
            if (module.load())
                return reinterpret_cast<make_view>(module.resolve("tolvane_web_engine_view"));
        }
        return make_view(nullptr);
    }();
    return make ? make(parent) : nullptr;
}

bool is_picture(const QString& suffix) {
    static const QStringList pictures{"jpg", "jpeg", "png", "gif", "bmp", "ico"};
    return pictures.contains(suffix, Qt::CaseInsensitive);
}

bool runs_scripts(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) && f.readAll().toLower().contains("<script");
}

QUrl address_of(const QString& text) {
    const QString t = text.trimmed();
    if (t.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        return QUrl(t);
    const QString path = native_path(t);
    if (QDir::isAbsolutePath(path))
        return QUrl::fromLocalFile(path);
    return QUrl::fromUserInput(t, runtime_paths::data_folder());
}

}  // namespace

web_view::web_view(QWidget* parent)
    : QWidget(parent), stack_(new QStackedLayout(this)), viewer_(new QTextBrowser(this)) {
    stack_->setContentsMargins(0, 0, 0, 0);
    viewer_->setOpenLinks(false);
    viewer_->setFrameShape(QFrame::NoFrame);
    stack_->addWidget(viewer_);
    // The focus given to the control goes to the page it shows.
    setFocusProxy(viewer_);
    connect(viewer_, &QTextBrowser::anchorClicked, this,
            [this](const QUrl& link) { navigate(viewer_->source().resolved(link).toString()); });
}

QWidget* web_view::current() const {
    return stack_->currentWidget();
}

void web_view::set_engine_factory(engine_factory f) {
    factory() = std::move(f);
}

void web_view::navigate(const QString& url) {
    // No address: the page shown stays.
    if (url.trimmed().isEmpty())
        return;
    const QUrl address = address_of(url);
    if (!address.isValid() || address.isEmpty()) {
        show_notice(QStringLiteral("无法打开网页：") + url);
        return;
    }
    url_ = address;
    if (address.isLocalFile()) {
        show_local(address);
    } else if (address.scheme() == QLatin1String("http") || address.scheme() == QLatin1String("https")) {
        show_remote(address);
    } else {
        hyperlinktourl(address.toString());
    }
}

void web_view::show_page(QWidget* page) {
    QWidget* focus = window()->focusWidget();
    const bool had = focus && (focus == this || isAncestorOf(focus));
    stack_->setCurrentWidget(page);
    setFocusProxy(page);
    if (had)
        page->setFocus();
}

void web_view::show_local(const QUrl& url) {
    const QString file = url.toLocalFile();
    const QFileInfo info(file);
    if (!info.isFile()) {
        show_notice(QStringLiteral("找不到网页：") + QDir::toNativeSeparators(file));
        return;
    }
    const QString suffix = info.suffix().toLower();
    if ((suffix == QLatin1String("html") || suffix == QLatin1String("htm")) && runs_scripts(file)) {
        show_remote(url);
        return;
    }
    if (is_picture(suffix)) {
        viewer_->setSource(QUrl());
        viewer_->setHtml(QStringLiteral("<div align=\"center\"><img src=\"%1\"></div>")
                             .arg(url.toString().toHtmlEscaped()));
    } else {
        viewer_->setSource(url);
    }
    show_page(viewer_);
}

void web_view::show_remote(const QUrl& url) {
    if (!engine_) {
        engine_ = factory() ? factory()(this) : module_engine(this);
        if (!engine_) {
            show_notice(QStringLiteral("本机缺少网页组件，无法显示网页：") + url.toDisplayString());
            return;
        }
        stack_->addWidget(engine_);
    }
    engine_->setProperty("url", url);
    show_page(engine_);
}

void web_view::show_notice(const QString& text) {
    viewer_->setSource(QUrl());
    viewer_->setPlainText(text);
    show_page(viewer_);
}
