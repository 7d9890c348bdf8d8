#pragma once
// The ODBC drivers the driver manager can load by name, and where it looks them up.
#include <QString>
#include <QStringList>

namespace odbc_drivers {

// The driver lists the manager reads: the system's ($ODBCSYSINI/odbcinst.ini, or its own folder when
// that is not set), then the user's (~/.odbcinst.ini).
QStringList lists();

// True when `driver` is registered in one of those lists, or is the path of a driver library that exists.
bool known(const QString& driver);

}  // namespace odbc_drivers
