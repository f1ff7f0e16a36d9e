// GlobalAlloc and GlobalFree: fixed memory blocks for the work-block registry.
#pragma once

#include <cstddef>

using HGLOBAL = void*;
constexpr unsigned GMEM_FIXED = 0x0000;

// Returns a block of bytes (contents not initialised), or null when none is given.
HGLOBAL GlobalAlloc(unsigned flags, size_t bytes);
// Releases a block; null is ignored. Returns null as the original does on success.
HGLOBAL GlobalFree(HGLOBAL block);
