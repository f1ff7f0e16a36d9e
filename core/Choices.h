// The choices a user makes by name: each value's command-line word (also what
// the settings file keeps), its caption in the window (English, translated
// through the catalogue) and the number older settings files kept for it.
// The command line's help, parsing and errors, the window's controls and its
// settings are all made from these tables, so a word is written once.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "core/ConvertOptions.h"
#include "core/Messages.h"
#include "core/ScreenColors.h"

template <typename T>
struct Choice {
    T value;
    const char* word;     // on the command line and in the settings file
    const char* caption;  // in the window; English, the catalogue's msgid
    int savedNumber;      // what settings files kept before they kept words; -1: never saved so
    bool typed = true;    // false: the window's alone, no command-line word offered
};

// The choices of one option and the settings key that keeps it.
template <typename T>
struct ChoiceSet {
    const char* key;
    std::span<const Choice<T>> choices;
};

namespace choice_tables {
inline constexpr Choice<PaletteMethod> kMethods[] = {
    {PaletteMethod::A, "A", "A", 0}, {PaletteMethod::B, "B", "B", 1}, {PaletteMethod::C, "C", "C", 2},
    {PaletteMethod::D, "D", "D", 3}, {PaletteMethod::E, "E", "E", 4},
};

inline constexpr Choice<Dither> kDithers[] = {
    {Dither::FromMidColor, "mid-color", msg::Mark("As mid colours"), 0, false},
    {Dither::None, "none", msg::Mark("None"), 1},
    {Dither::Carry, "carry", msg::Mark("Carry (mid colours)"), 2},
    {Dither::Floyd, "floyd", "Floyd-Steinberg", 3},
    {Dither::Sierra, "sierra", "Sierra", 4},
    {Dither::Bayer4, "bayer4", "Bayer 4x4", 5},
    {Dither::Bayer8, "bayer8", "Bayer 8x8", 6},
};

inline constexpr Choice<FitMode> kFits[] = {
    {FitMode::Contain, "contain", msg::Mark("Contain"), -1},
    {FitMode::Cover, "cover", msg::Mark("Cover"), -1},
    {FitMode::Stretch, "stretch", msg::Mark("Stretch"), -1},
    {FitMode::None, "none", msg::Mark("Refuse"), -1},
};

inline constexpr Choice<ScaleFilter> kFilters[] = {
    {ScaleFilter::Smooth, "smooth", msg::Mark("Smooth"), -1},
    {ScaleFilter::Sharp, "sharp", msg::Mark("Sharp"), -1},
    {ScaleFilter::Box, "box", msg::Mark("Box"), -1},
    {ScaleFilter::Nearest, "nearest", msg::Mark("Nearest (pixel art)"), -1},
};

inline constexpr Choice<Align> kAligns[] = {
    {Align::Center, "center", msg::Mark("Centre"), -1},
    {Align::TopLeft, "top-left", msg::Mark("Top left"), -1},
};

inline constexpr Choice<Msx1Palette> kMsx1Palettes[] = {
    {Msx1Palette::Msx2, "msx2", "MSX2", -1},
    {Msx1Palette::Tms9918, "tms9918", "TMS9918", -1},
    {Msx1Palette::Toshiba, "toshiba", "Toshiba", -1},
    {Msx1Palette::Classic, "classic", msg::Mark("Classic"), -1},
    {Msx1Palette::Picture, "picture", msg::Mark("Chosen for the picture (MSX2)"), -1},
};

inline constexpr Choice<TileSharing> kTiles[] = {
    {TileSharing::EachCell, "each", msg::Mark("A tile for each cell"), -1},
    {TileSharing::Unique, "unique", msg::Mark("Identical tiles shared"), -1},
};
}  // namespace choice_tables

inline constexpr ChoiceSet<PaletteMethod> kMethodChoices = {"Method", choice_tables::kMethods};
inline constexpr ChoiceSet<Dither> kDitherChoices = {"Dither", choice_tables::kDithers};
inline constexpr ChoiceSet<FitMode> kFitChoices = {"Fit", choice_tables::kFits};
inline constexpr ChoiceSet<ScaleFilter> kFilterChoices = {"Filter", choice_tables::kFilters};
inline constexpr ChoiceSet<Align> kAlignChoices = {"Align", choice_tables::kAligns};
inline constexpr ChoiceSet<Msx1Palette> kMsx1PaletteChoices = {"Msx1Palette", choice_tables::kMsx1Palettes};
inline constexpr ChoiceSet<TileSharing> kTileChoices = {"Tiles", choice_tables::kTiles};

// The choice of a word; letter case is ignored where ignoreCase asks.
template <typename T>
const Choice<T>* FindWord(const ChoiceSet<T>& set, const std::string& word, bool ignoreCase = false) {
    for (const Choice<T>& c : set.choices) {
        std::string mine = c.word;
        std::string given = word;
        if (ignoreCase) {
            for (char& ch : mine) ch = (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
            for (char& ch : given) ch = (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
        }
        if (mine == given) return &c;
    }
    return nullptr;
}

// The choice of a value (every value has one).
template <typename T>
const Choice<T>& ChoiceOf(const ChoiceSet<T>& set, T value) {
    for (const Choice<T>& c : set.choices) {
        if (c.value == value) return c;
    }
    return set.choices.front();
}

template <typename T>
const char* WordOf(const ChoiceSet<T>& set, T value) {
    return ChoiceOf(set, value).word;
}

// The options a user gave by name; the best set leaves those as they are.
struct GivenOptions {
    bool method = false;
    bool dither = false;  // --dither, or --mid-color / --no-mid-color, which decide the dither too
    bool tile = false;
};

// The option set that measures closest to the picture in each bitmap mode
// (blurred in linear light, over the quality pictures): method, dither and
// tiles, set on every one of them the user did not give. The pattern modes
// and the options it does not name are left as they are.
void ApplyBestSet(ConvertOptions& options, const GivenOptions& given);
// Whether the mode has a best set (the pattern modes have none).
bool HasBestSet(ScreenMode mode);

// A screen mode's word is its number, as MSX BASIC names it; the settings
// keep it under kModeKey.
inline constexpr const char* kModeKey = "Screen";
std::string ModeWord(ScreenMode mode);
// The modes the command line takes, by number: the MSX1 pattern modes, then
// the bitmap modes (the window offers the latter).
inline constexpr std::array<ScreenMode, kPatternModes.size() + kScreenModes.size()> kTypedModes = {
    kPatternModes[0], kPatternModes[1], kPatternModes[2], kScreenModes[0], kScreenModes[1],
    kScreenModes[2],  kScreenModes[3],  kScreenModes[4],  kScreenModes[5]};
std::optional<ScreenMode> FindModeWord(const std::string& word);
std::string ModeWordList();
// Where a mode stands in kScreenModes.
inline size_t ModeIndex(ScreenMode mode) {
    size_t i = 0;
    while (i + 1 < kScreenModes.size() && kScreenModes[i] != mode) ++i;
    return i;
}

// The command-line words as a list to read: "a, b or c" ("or" in the user's language).
std::string WordList(std::span<const char* const> words);

template <typename T>
std::string WordList(const ChoiceSet<T>& set) {
    const char* words[16];
    size_t n = 0;
    for (const Choice<T>& c : set.choices) {
        if (c.typed && n < std::size(words)) words[n++] = c.word;
    }
    return WordList(std::span<const char* const>(words, n));
}

// A background colour as typed: RRGGBB in hexadecimal, a leading '#'
// allowed; none for any other text.
std::optional<std::array<uint8_t, 3>> ParseBackground(const std::string& text);
// A background colour as RRGGBB, upper-case, as the settings keep it.
std::string BackgroundWord(const std::array<uint8_t, 3>& colour);
