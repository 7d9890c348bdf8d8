#pragma once
// The "#1…#2…#n" opening string of a window. Every opener builds it with make_parm and the window reads it
// with parm_field (pqx_w_master::wf_getparm). Values come back unchanged whatever they hold ("#3", "#",
// "", blanks): a "#" inside a value is written "##", so no value can end a field early. Values without
// any "#" read as the plain form, e.g. make_parm({"E", "12"}) == "#1E#212#3". Markers are two
// characters, so fields 1 to 8 can be read.
#include <QString>
#include <QStringList>

QString make_parm(const QStringList& fields);
// Field `pos` (1-based; a hand-spelled "#0" is field 0) of a string made by make_parm (or spelled by hand): the text between the first
// marker "#pos" and the next marker "#pos+1", unescaped; empty when either marker is absent.
QString parm_field(const QString& parm, int pos);
