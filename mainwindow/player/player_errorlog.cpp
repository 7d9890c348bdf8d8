#include "mainwindow/player/player_errorlog.h"

#include <QDebug>

void player_errorlog(const player_errorlog_record& r) {
    // Stands in for the application's error log until that lands; the record is already complete.
    qWarning().noquote() << r.point << r.number << r.text << r.windowmenu << r.object << r.script << r.event
                         << r.returnvalue << r.line;
}
