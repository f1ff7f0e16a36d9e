// Word lists for the help and the refusals.
#include "core/Choices.h"

#include <algorithm>

#include "core/Messages.h"

std::string WordList(std::span<const char* const> words) {
    std::string list;
    for (size_t i = 0; i < words.size(); ++i) {
        if (i > 0) list += msg::Tr(i + 1 == words.size() ? msg::Mark(" or ") : msg::Mark(", "));
        list += words[i];
    }
    return list;
}

std::string ModeWord(ScreenMode mode) { return std::to_string(Facts(mode).number); }

std::optional<ScreenMode> FindModeWord(const std::string& word) {
    for (ScreenMode mode : kTypedModes) {
        if (word == ModeWord(mode)) return mode;
    }
    return std::nullopt;
}

std::string ModeWordList() {
    std::string words[kTypedModes.size()];
    const char* list[kTypedModes.size()];
    for (size_t i = 0; i < kTypedModes.size(); ++i) {
        words[i] = ModeWord(kTypedModes[i]);
        list[i] = words[i].c_str();
    }
    return WordList(list);
}

namespace {

struct BestSet {
    ScreenMode mode;
    PaletteMethod method;
    Dither dither;
    bool tile;
};

// From the quality benchmark's means (README, picture quality).
constexpr BestSet kBestSets[] = {
    {ScreenMode::Screen5, PaletteMethod::E, Dither::Floyd, false},
    {ScreenMode::Screen6, PaletteMethod::E, Dither::Floyd, false},
    {ScreenMode::Screen7, PaletteMethod::E, Dither::Floyd, false},
    {ScreenMode::Screen8, PaletteMethod::A, Dither::Floyd, false},
    {ScreenMode::Screen10, PaletteMethod::A, Dither::Floyd, false},
    {ScreenMode::Screen12, PaletteMethod::A, Dither::Floyd, false},
};

}  // namespace

void ApplyBestSet(ConvertOptions& options, const GivenOptions& given) {
    for (const BestSet& best : kBestSets) {
        if (best.mode != options.mode) continue;
        if (!given.method) options.method = best.method;
        if (!given.dither) options.dither = best.dither;
        if (!given.tile) options.tile = best.tile;
    }
}

bool HasBestSet(ScreenMode mode) {
    return std::any_of(std::begin(kBestSets), std::end(kBestSets),
                       [mode](const BestSet& best) { return best.mode == mode; });
}

std::optional<std::array<uint8_t, 3>> ParseBackground(const std::string& text) {
    const std::string hex = !text.empty() && text[0] == '#' ? text.substr(1) : text;
    if (hex.size() != 6 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return std::nullopt;
    std::array<uint8_t, 3> colour{};
    for (size_t c = 0; c < 3; ++c) colour[c] = static_cast<uint8_t>(std::stoi(hex.substr(2 * c, 2), nullptr, 16));
    return colour;
}

std::string BackgroundWord(const std::array<uint8_t, 3>& colour) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string word;
    for (uint8_t level : colour) {
        word += kDigits[level >> 4];
        word += kDigits[level & 15];
    }
    return word;
}
