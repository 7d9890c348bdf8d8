#include "platform/runtime/process_memory.h"

#include <malloc.h>

void share_one_heap() {
    mallopt(M_ARENA_MAX, 1);
}
