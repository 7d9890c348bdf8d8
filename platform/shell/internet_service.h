#pragma once
// Opening a web address in the user's default browser.
#include <QString>
#include <QUrl>
#include <functional>

// 1 when the browser was asked to open the address, -1 when the address is empty or it couldn't be
// handed on. An address without a scheme is taken as a web address ("www.example.com").
qint32 hyperlinktourl(const QString& url);

// Tests: receives the address in place of the desktop; an empty opener restores the desktop's.
using url_opener = std::function<bool(const QUrl& url)>;
void set_url_opener(url_opener opener);
