// Fixed memory blocks on the C heap.
#include "platform/GlobalMemory.h"

#include <cstdlib>

HGLOBAL GlobalAlloc(unsigned /*flags*/, size_t bytes) { return bytes ? std::malloc(bytes) : nullptr; }

HGLOBAL GlobalFree(HGLOBAL block) {
    std::free(block);
    return nullptr;
}
