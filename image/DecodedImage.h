// A picture as a decoder gives it, before it is fitted to a mode, and the
// memory every decoder keeps within.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Picture.h"

class MemoryClaim;

// What reading one picture file may take: its decoded pixels, the working
// memory of the decoding library and the fitting to the screen together.
// Declared sizes are checked against it before anything of that size is
// allocated; files read side by side share it (image/MemoryBudget.h).
constexpr size_t kDecodeMemoryCap = size_t{512} << 20;
// Longest side a decoder takes.
constexpr int kMaxDecodedSide = 65535;

struct DecodedImage {
    int width = 0;
    int height = 0;
    // Bytes a pixel: 3 (red, green, blue) for a picture without
    // transparency, 4 with alpha (255: opaque).
    int channels = 4;
    // The pixels, top row first.
    std::vector<uint8_t, DefaultInitAllocator<uint8_t>> rgba;
    // The picture's own size, when the decoder gave it smaller (a JPEG
    // decoded at a fraction of its size); else width and height.
    int fullWidth = 0;
    int fullHeight = 0;

    uint8_t* Pixel(int x, int y) { return rgba.data() + (static_cast<size_t>(y) * width + x) * channels; }
    const uint8_t* Pixel(int x, int y) const { return rgba.data() + (static_cast<size_t>(y) * width + x) * channels; }
};

// A decoder's answer: an empty reason and the picture, or why there is none.
struct Decoded {
    std::string reason;
    DecodedImage image;
};

// A size in pixels.
struct PixelSize {
    int w = 0;
    int h = 0;
};

// What the picture is decoded for. A decoder that can decode a picture
// smaller (a JPEG at 1/2, 1/4 or 1/8) may do so when the picture is to be
// shrunk anyway, keeping at least leastSize(w, h) pixels each way for a
// picture that shows w x h upright, so that the last step is still the
// scaling filter's. Empty: the full size.
struct DecodeRequest {
    std::function<PixelSize(int w, int h)> leastSize;
    // Bytes the fitting of a decoded w x h picture takes beside it. Empty: none.
    std::function<size_t(int w, int h)> fitBytes;
    // Where the file's memory is taken from. None: the cap is checked alone.
    MemoryClaim* claim = nullptr;
};

// Empty when a decoded w x h picture of channels bytes a pixel, workingBytes
// of the library's own memory and the fitting together stay within the cap
// and are taken from the request's claim (waiting while other files hold
// it); else the reason the picture is refused.
std::string ClaimDecodeMemory(const DecodeRequest& request, int64_t w, int64_t h, int channels,
                              uint64_t workingBytes = 0);

// A picture of w x h pixels of channels bytes whose every byte the decoder
// writes (its memory claimed with ClaimDecodeMemory first).
DecodedImage UnwrittenImage(int w, int h, int channels = 4);
