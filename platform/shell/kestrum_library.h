#pragma once
// The outside library Kestrum (libKestrum.so), loaded by name on the first call of one of its functions:
// first from the program's own folder, then wherever the system finds a library by its plain name. Text
// crosses as 8-bit text of the Chinese code page. When the library or its entry is missing, a call
// answers no value (nullopt) and last_error() tells why.
#include <QString>
#include <QStringList>
#include <optional>

class kestrum_library {
  public:
    static std::optional<QString> zq_getpy(const QString& value, qint32 flag);
    static std::optional<QString> zq_getmac(qint32 cardindex);
    static std::optional<bool> zq_ping(const QString& address, qint32 timeout);
    static std::optional<QString> zq_localip();

    static QString last_error();
    // Where the library is looked for, in order; tests point it elsewhere. An empty list restores the
    // program's folder and the plain name. Forgets a library loaded before.
    static void set_search_names(const QStringList& names);
};
