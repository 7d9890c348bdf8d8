#include "platform/sql/odbc_drivers.h"

#include <QDir>
#include <QFileInfo>

#include "platform/runtime/ini_file.h"

namespace odbc_drivers {

QStringList lists() {
    // As the manager finds them; asking its library instead makes it hold on to what it read of the ini
    // files, so that a later change of $ODBCINI in this process goes unseen.
    return {qEnvironmentVariable("ODBCSYSINI", QStringLiteral(ODBC_SYSCONFDIR)) + QLatin1Char('/') +
                qEnvironmentVariable("ODBCINSTINI", QStringLiteral("odbcinst.ini")),
            QDir::homePath() + QStringLiteral("/.odbcinst.ini")};
}

bool known(const QString& driver) {
    const QString name = driver.trimmed();
    if (name.isEmpty())
        return false;
    if (name.contains(QLatin1Char('/')))
        return QFileInfo(name).isFile();
    for (const QString& list : lists())
        if (!profilestring(list, name, QStringLiteral("Driver"), QString()).trimmed().isEmpty())
            return true;
    return false;
}

}  // namespace odbc_drivers
