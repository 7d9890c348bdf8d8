#pragma once
// The program's error log.
#include <QString>
#include <QVariant>

// Appends one record to the file gs_errorlog: a line of 64 "-", the time, the logged-in user's id and
// the nine values, each on a line of its own under its label ("出错要点：…" … "出错行数：…"); then shows
// the record in the error pop-up (added to the one already open). When the file can't be opened or
// written it says so under the title "出错信息" and answers false.
bool bc_f_systemerrlog_output(const QString& as_point, quint16 errornumber, const QString& errortext,
                              const QString& errorwindowmenu, const QString& errorobject,
                              const QString& errorscript, const QString& objectevent,
                              const QVariant& returnvalue, quint16 errorline);

// Unattended notices (platform/runtime/unattended.h) go to this log, under their title as the point.
void use_errorlog_for_unattended();
