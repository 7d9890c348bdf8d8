/*
 * Hands a player_errorlog_record to the program's error log, number and line cut to their low 16
 * bits.
 */
#include "mainwindow/player/player_errorlog.h"

#include "app/bc_f_systemerrlog_output.h"

void player_errorlog(const player_errorlog_record& r) {
    bc_f_systemerrlog_output(r.point, static_cast<quint16>(r.number), r.text, r.windowmenu, r.object, r.script,
                             r.event, r.returnvalue, static_cast<quint16>(r.line));
}
