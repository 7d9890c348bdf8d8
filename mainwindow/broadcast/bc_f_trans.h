#pragma once
// Expands the macros of a broadcast text: "%Name" (the organisation's name), "%Date", "%Time" and
// "%Week" (read from the runtime clock as each is reached). as_language "CHN" gives the Chinese forms,
// anything else the English ones. Matched case-sensitively; an inserted value is not searched again
// for its own macro.
#include <QString>

QString bc_f_trans(const QString& as_content, const QString& as_language);
