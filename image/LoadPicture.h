// The input stage: a source file's bytes to the picture a mode takes.
// A 24-bit bitmap the classic input stage takes goes through it untouched;
// any other picture is decoded and fitted (image/FitPicture.h).
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "core/InputOptions.h"
#include "core/Picture.h"
#include "core/ScreenMode.h"
#include "image/FitPicture.h"

struct LoadedPicture {
    std::string refusal;  // the message for the user; empty when the picture was made
    Picture picture;
    std::string note;  // what was done to make it fit; empty when nothing was
};

// True for a bitmap the classic input stage takes as it is: a Windows
// header, 24 bits a pixel, no compression, within the limits.
bool IsClassicBitmap(std::span<const uint8_t> bytes, const SourceLimits& limits);

// The picture of a file's bytes for a mode; name is the file's name as the
// messages give it. input.classic is the caller's (it also keeps the
// classic ".bmp" name test): here every picture is read.
LoadedPicture LoadPicture(std::span<const uint8_t> bytes, const std::string& name, ScreenMode mode, bool interlace,
                          const InputOptions& input);
