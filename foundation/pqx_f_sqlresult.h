#pragma once
// Checks the last embedded statement on sqlca: true for result code 0; otherwise shows the
// database-error window with the code and the driver's text, waits until it is closed and answers
// false. It neither commits nor rolls back.
bool pqx_f_sqlresult();
