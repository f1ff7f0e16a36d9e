// The codecs of the layout families, for the registry, and what they share.
#pragma once

#include <cstdint>
#include <vector>

#include "screenfile/VideoMemory.h"

const LayoutCodec& BitmapLayoutCodec();
const LayoutCodec& YjkLayoutCodec();
const LayoutCodec& PatternLayoutCodec();
const LayoutCodec& BlockLayoutCodec();

// The widest line of any mode, in bytes.
inline constexpr int kMaxLineBytes = 256;

// The bytes of line `line` of a page: in place where the page holds them
// all, else copied into spare with the bytes beyond the data as 0.
const uint8_t* LineBytes(const ModeFacts& mode, const std::vector<uint8_t>& page, int line,
                         uint8_t (&spare)[kMaxLineBytes]);
