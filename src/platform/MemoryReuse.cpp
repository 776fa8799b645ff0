#include "platform/MemoryReuse.h"

#include <malloc.h>

namespace brindle::memoryReuse {

void keepFreedMemoryForReuse()
{
    // Measured with 15 jobs making 200 players: without these, a quarter of
    // the jobs' waits were page faults queued behind another thread's map
    // change; the peak resident set grows by about 4 MB.
    mallopt(M_MMAP_THRESHOLD, 8 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    mallopt(M_TOP_PAD, 16 << 20);
}

} // namespace brindle::memoryReuse
