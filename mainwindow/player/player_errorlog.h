#pragma once
// The player's way into the program's error log: one record with the log's nine values.
#include <QString>
#include <QtGlobal>

struct player_errorlog_record {
    QString point{};
    quint32 number = 0;
    QString text{};
    QString windowmenu{};
    QString object{};
    QString script{};
    QString event{};
    QString returnvalue{};
    quint32 line = 0;
};

// Appends the record to the error log.
void player_errorlog(const player_errorlog_record& r);
