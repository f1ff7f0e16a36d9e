// Scaling a picture of 3 bytes a pixel in linear light with a bicubic
// filter: zimg's resampling between tables of the sRGB curve.
#pragma once

#include <cstdint>
#include <vector>

// The two cubics of the scaling: their B and C.
enum class Cubic {
    Mitchell,    // B = C = 1/3: smooth, no ringing to speak of
    CatmullRom,  // B = 0, C = 1/2: sharper, a little ringing
};

// A part of a picture in source pixels, fractions allowed.
struct SourceArea {
    double left = 0, top = 0, width = 0, height = 0;
};

// The area of the picture from (w x h pixels, red, green, blue, rows one
// after the other) scaled to tw x th. A shrink by a large factor first
// averages blocks of pixels in linear light as the filter asks for their
// rows, so that the rows held stay as few as for a shrink of a few times. Throws std::bad_alloc when the
// library's memory cannot be had, std::runtime_error with the library's
// reason when it refuses the scaling.
std::vector<uint8_t> ResizeInLinearLight(const uint8_t* from, int w, int h, const SourceArea& area, int tw, int th,
                                         Cubic cubic);

// The bytes ResizeInLinearLight takes beside its source and its result, as
// the library's graph for the scaling says, with room for its tables.
uint64_t ResizeWorkBytes(int w, int h, const SourceArea& area, int tw, int th, Cubic cubic);
