#pragma once
// Today's weekday from the runtime clock: 1 Monday ... 7 Sunday.
int pqx_f_getweek();
