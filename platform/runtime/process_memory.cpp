#include "platform/runtime/process_memory.h"

#include <malloc.h>

#include <chrono>
#include <thread>

void share_one_heap() {
    mallopt(M_ARENA_MAX, 1);
    // Decoder and speech buffers come and go with each sound: blocks this big are mapped on their own and
    // unmapped when freed. A fixed threshold keeps glibc from raising it after the first such free and
    // placing them in the heap from then on.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    // The free pages inside the heap, which the heap's own trimming at its top never reaches.
    std::thread([] {
        for (;;) {
            std::this_thread::sleep_for(std::chrono::seconds(5));
            malloc_trim(0);
        }
    }).detach();
}
