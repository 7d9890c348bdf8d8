// The web engine's view, made by web_view through this one entry when a web address first needs it.
#include <QTimer>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

// Pages' console messages are the pages' own business, not the program's output.
class quiet_page : public QWebEnginePage {
  public:
    using QWebEnginePage::QWebEnginePage;

  protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&) override {}
};

// A page that can't be reached is told in Chinese, with a way to try again and a way back to the last
// page shown, in place of the engine's own error page.
class engine_view : public QWebEngineView {
  public:
    explicit engine_view(QWidget* parent) : QWebEngineView(parent) {
        setPage(new quiet_page(this));
        settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
        connect(page(), &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
            if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus && !showing_notice_)
                last_shown_ = info.url();
            else if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus &&
                     info.errorDomain() != QWebEngineLoadingInfo::HttpStatusCodeDomain &&
                     info.errorCode() != aborted)
                // Not inside the engine's own report of the failure, and not over a page asked for since.
                QTimer::singleShot(0, this, [this, url = info.url()] {
                    if (!loading_)
                        show_unreachable(url);
                });
            loading_ = info.status() == QWebEngineLoadingInfo::LoadStartedStatus;
            if (info.status() != QWebEngineLoadingInfo::LoadStartedStatus)
                showing_notice_ = false;
        });
    }

  private:
    void show_unreachable(const QUrl& url) {
        const QString address = url.toDisplayString().toHtmlEscaped();
        QString html = QStringLiteral(
                           "<!DOCTYPE html><html lang=\"zh-CN\"><head><meta charset=\"utf-8\"><title>无法打开网页"
                           "</title><style>body{font-family:\"WenQuanYi Micro Hei\",sans-serif;margin:32px;"
                           "color:#233}a{margin-right:24px}</style></head><body><h3>无法打开网页</h3>"
                           "<p>%1</p><p>本机可能没有连接互联网，或者这个网站暂时不能访问。请检查网络连接后再试。</p>"
                           "<p><a href=\"%2\">重新打开</a>")
                           .arg(address, url.toString(QUrl::FullyEncoded).toHtmlEscaped());
        if (!last_shown_.isEmpty() && last_shown_ != url)
            html += QStringLiteral("<a href=\"%1\">返回</a>")
                        .arg(last_shown_.toString(QUrl::FullyEncoded).toHtmlEscaped());
        html += QStringLiteral("</p></body></html>");
        showing_notice_ = true;
        // Based on the last page shown, so that its link back may lead to a local page as well.
        setHtml(html, last_shown_.isEmpty() ? url : last_shown_);
    }

    // The engine's code of a load given up for another one.
    static constexpr int aborted = -3;

    QUrl last_shown_;
    bool showing_notice_ = false;
    bool loading_ = false;
};

}  // namespace

extern "C" __attribute__((visibility("default"))) QWidget* tolvane_web_engine_view(QWidget* parent) {
    return new engine_view(parent);
}
