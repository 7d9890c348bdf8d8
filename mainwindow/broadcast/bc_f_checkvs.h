#pragma once
// Whether the voice of speech engine ai_id is installed; numbers other than 1 to 5 pass. First it
// refreshes is_http, is_appname and gs_sysname from "oem.ini". When the voice is missing and
// ab_message is true it asks whether to open the voice-download page (ls_httpxz) and opens it in the
// web browser on Yes; the answer is false either way.
#include <QtGlobal>

bool bc_f_checkvs(qint32 ai_id, bool ab_message);
