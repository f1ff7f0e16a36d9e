// A decoded picture made into one a mode takes: laid over the background
// colour, scaled to the screen when it is larger than the mode takes, and
// padded to a width of a multiple of 4 pixels and at least 8 x 8.
#pragma once

#include <string>

#include "core/InputOptions.h"
#include "core/Picture.h"
#include "core/ScreenMode.h"
#include "image/DecodedImage.h"

// What a mode gives a picture.
struct FitFrame {
    int maxWidth = 0;  // the largest picture the mode takes as it is
    int maxHeight = 0;
    int screenWidth = 0;  // what the screen shows: a scaled picture fills at most this
    int screenHeight = 0;
    double pixelAspect = 1;  // a screen pixel's width over its height
};

// The frame of a mode; interlace doubles the lines of SCREEN 6 and 7 and
// halves their height.
FitFrame FrameFor(ScreenMode mode, bool interlace);

struct FittedPicture {
    std::string refusal;  // for a picture too large with FitMode::None: the classic message
    Picture picture;
    std::string note;  // what was done, e.g. "scaled 640 x 480 -> 247 x 212, padded 247 -> 248"; empty: nothing
};

// The picture as the mode takes it. A picture within the mode's limits is
// never scaled, only padded with the background colour on the right and
// at the bottom.
FittedPicture FitPicture(DecodedImage image, const FitFrame& frame, const InputOptions& input);

// What the picture is decoded for when it is fitted to frame with input's
// fit and filter: a picture to be shrunk may be decoded smaller, never
// below the size its kept region is scaled to.
DecodeRequest FitRequest(const FitFrame& frame, const InputOptions& input);

// A 24-bit bitmap header for a picture that brings none of its own: what
// its test bitmap is written behind.
std::array<uint8_t, kBmpHeaderBytes> PlainBmpHeader();
