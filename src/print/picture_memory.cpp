#include "print/picture_memory.h"

#include <mutex>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void keepLargePictureMemoryForReuse()
{
#if defined(__GLIBC__)
    static std::once_flag once;
    std::call_once(once, [] {
        // Blocks below 128 MB (a 4096 × 4096 picture is 64 MB) come from the heap and go back to it;
        // the heap returns memory to the system only once 256 MB lie free at its top.
        mallopt(M_MMAP_THRESHOLD, 128 << 20);
        mallopt(M_TRIM_THRESHOLD, 256 << 20);
    });
#endif
}
