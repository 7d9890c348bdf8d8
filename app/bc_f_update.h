#pragma once
// The built-in voice schemes: keys 1 to 10 of bc_t_vs with sysflag 1, two for each speech engine (1 to 4
// at volume 100, 5 at volume 80); scheme 2 is "中文激励女声". A missing one is added and a built-in one
// gets its values back; a scheme the operator made under one of these keys stays as it is. Commits on
// sqlca; on a failed statement it shows the database-error window, rolls back and answers false.
bool bc_f_update();
