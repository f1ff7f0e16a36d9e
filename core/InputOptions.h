// How a source file becomes the picture a mode takes: the classic input stage
// (a 24-bit bitmap within the mode's limits, taken as it is), or any picture
// decoded, laid over a background colour and fitted to the screen.
#pragma once

#include <array>
#include <cstdint>

// What is done to a picture larger than the mode takes.
enum class FitMode {
    Contain,  // scaled to show all of it; the rest of the screen stays colour 0
    Cover,    // scaled to fill the screen; what overflows is cut off both sides
    Stretch,  // scaled to fill the screen, its shape given up
    None,     // refused, as the classic input stage refuses it
};

// How the pixels of a scaled picture are made.
enum class ScaleFilter {
    Smooth,   // Mitchell; Catmull-Rom for a picture only enlarged
    Sharp,    // Catmull-Rom both ways
    Box,      // the average of the source pixels a pixel covers
    Nearest,  // the source pixel under each pixel's centre: for pixel art
};

// Where a picture that contain leaves smaller than the screen lies on it.
enum class Align {
    Center,   // in the middle, the screen around it the background colour
    TopLeft,  // at the top left, the rest of the screen colour 0
};

struct InputOptions {
    bool classic = false;  // the classic input stage alone, nothing adapted
    FitMode fit = FitMode::Contain;
    ScaleFilter filter = ScaleFilter::Smooth;
    Align align = Align::Center;
    std::array<uint8_t, 3> background{};  // red, green, blue under transparent pixels

    friend bool operator==(const InputOptions&, const InputOptions&) = default;
};
