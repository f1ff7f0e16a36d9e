// The page's own texts, in English; the catalogue gives their Japanese.
// The page asks for them by their English (pm_tables hands them over
// translated), so a text is written here once and used by its words there.
#pragma once

#include "core/Messages.h"

namespace page {
// Labels of the option controls.
inline constexpr const char* kScreen = msg::Mark("Screen mode");
inline constexpr const char* kMethod = msg::Mark("Method");
inline constexpr const char* kDither = msg::Mark("Dither");
inline constexpr const char* kColours = msg::Mark("Colours");
inline constexpr const char* kMsx1Palette = msg::Mark("MSX1 palette");
inline constexpr const char* kTileSharing = msg::Mark("Tile sharing");
inline constexpr const char* kFit = msg::Mark("Fit");
inline constexpr const char* kFilter = msg::Mark("Filter");
inline constexpr const char* kAlign = msg::Mark("Align");
inline constexpr const char* kBackground = msg::Mark("Background");
inline constexpr const char* kNames = msg::Mark("Names");
inline constexpr const char* kFormat = msg::Mark("Format");
inline constexpr const char* kLines = msg::Mark("Lines");
inline constexpr const char* kInterlace = msg::Mark("Interlace");
inline constexpr const char* kForceWhite = msg::Mark("Force white");
inline constexpr const char* kMidColours = msg::Mark("Mid colours");
inline constexpr const char* kTiles = msg::Mark("Tiles");
inline constexpr const char* kBlack0 = msg::Mark("Black 0");
inline constexpr const char* kTestBitmap = msg::Mark("BMP out");
inline constexpr const char* kClassicInput = msg::Mark("Classic input");

// Every text the page shows, the labels above among them.
inline constexpr const char* kTexts[] = {
    kScreen,
    kMethod,
    kDither,
    kColours,
    kMsx1Palette,
    kFit,
    kFilter,
    kAlign,
    kBackground,
    kNames,
    kFormat,
    kLines,
    kInterlace,
    kForceWhite,
    kMidColours,
    kTiles,
    kBlack0,
    kTestBitmap,
    kClassicInput,
    msg::Mark("(default)"),
    msg::Mark("Drop files here (several at once)"),
    msg::Mark("Open..."),
    msg::Mark("Clear"),
    msg::Mark("Zoom"),
    msg::Mark("Source"),
    msg::Mark("Palette"),
    msg::Mark("Converting..."),
    msg::Mark("Download all (zip)"),
    msg::Mark("MSX screen pictures from BMP, PNG, JPEG and GIF files"),
    msg::Mark("The pictures never leave this computer: the conversion runs in the page."),
};
}  // namespace page
