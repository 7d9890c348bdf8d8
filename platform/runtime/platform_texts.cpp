/*
 * Loads Qt's Chinese texts and installs them once for the application; a failed load keeps
 * nothing, so the next call tries again.
 */
#include "platform/runtime/platform_texts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool install_platform_texts() {
    static QTranslator* translator = nullptr;
    if (translator)
        return true;
    auto* t = new QTranslator(QCoreApplication::instance());
    if (!t->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    translator = t;
    return true;
}
