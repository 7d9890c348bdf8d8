/*
 * Trims the text, turns it into a URL and passes it to the opener if one is set, else to the
 * desktop; blank or invalid text is handed to neither.
 */
#include "platform/shell/internet_service.h"

#include <QDesktopServices>

namespace {

url_opener& opener() {
    static url_opener o;
    return o;
}

}  // namespace

qint32 hyperlinktourl(const QString& url) {
    const QString text = url.trimmed();
    if (text.isEmpty())
        return -1;
    const QUrl address = QUrl::fromUserInput(text);
    if (!address.isValid())
        return -1;
    const bool opened = opener() ? opener()(address) : QDesktopServices::openUrl(address);
    return opened ? 1 : -1;
}

void set_url_opener(url_opener o) {
    opener() = std::move(o);
}
