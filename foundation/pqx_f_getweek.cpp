/*
 * Hands on the runtime clock's weekday without converting it.
 */
#include "foundation/pqx_f_getweek.h"

#include "platform/runtime/runtime_clock.h"

int pqx_f_getweek() {
    return runtime_clock::weekday();
}
