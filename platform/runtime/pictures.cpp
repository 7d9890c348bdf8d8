/*
 * Turns a picture's name into a resource or file path and loads the pixmap from there.
 */
#include "platform/runtime/pictures.h"

#include <QFile>

#include "platform/runtime/runtime_paths.h"

namespace pictures {

QString path_of(const QString& name) {
    QString n = name;
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (n.startsWith(QLatin1String("res/"), Qt::CaseInsensitive)) {
        // The prefix matches in any letter case but is rewritten: "RES\a.png" becomes
        // ":/res/a.png".
        const QString carried = QStringLiteral(":/res/") + n.mid(4);
        if (QFile::exists(carried))
            return carried;
    }
    return runtime_paths::bare_name(n);
}

QPixmap load(const QString& name) {
    if (name.isEmpty())
        return {};
    return QPixmap(path_of(name));
}

}  // namespace pictures
