// Memory a conversion frees is kept for the next one. Conversions allocate
// their pictures, planes and previews afresh, a few MiB at a time; left to
// itself the C library hands such blocks back to the system on every free,
// and the next conversion pays for fresh zeroed pages again, which in the
// window's live preview and in long batches costs more than the work.
// Called once by each program at start.
#pragma once

#if defined(__GLIBC__)
#include <malloc.h>
#endif

inline void KeepFreedMemoryForReuse() {
#if defined(__GLIBC__)
    constexpr int kLargestBlockFromHeap = 32 << 20;  // the C library's ceiling for this setting
    mallopt(M_MMAP_THRESHOLD, kLargestBlockFromHeap);
    mallopt(M_TRIM_THRESHOLD, 2 * kLargestBlockFromHeap);
#endif
}
