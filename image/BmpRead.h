// Bitmaps of every kind a viewer shows: 1, 2, 4 and 8 bits with a colour
// table, 16, 24 and 32 bits, run-length encoded 4 and 8-bit rows (with
// their end-of-line, end-of-picture and skip codes), colour masks with or
// without alpha, rows stored bottom-up or top-down, and the OS/2 and
// Windows headers of every version. The classic input stage's reader is
// image/BmpDecode.h; this one decodes the rest.
#pragma once

#include <cstdint>
#include <span>

#include "image/DecodedImage.h"

// The picture of a bitmap file's bytes, or why there is none: an unknown
// header, depth or compression, fields that contradict each other or the
// file's length, runs or skips that leave the picture, colour numbers
// beyond the colour table, masks that are not one run of bits each, a size
// over the cap. Pixels that run-length codes skip, or that a cut-off run-
// length file never reaches, come out transparent.
Decoded ReadBmp(std::span<const uint8_t> bytes, const DecodeRequest& request = {});
