// The one check of a conversion's options.
#include "core/ConvertOptions.h"

#include <algorithm>

#include "core/Messages.h"

std::optional<std::string> Validate(const ConvertOptions& options) {
    // Only pattern tables have cells to share.
    if (options.tiles == TileSharing::Unique && Facts(options.mode).layout != VramLayout::PatternTables)
        return msg::Fill(msg::kTilesModes, std::to_string(Facts(options.mode).number));
    const int n = options.colors;
    if (n == 0) return std::nullopt;
    int fewest = 0, most = 0;
    for (ScreenMode mode : kScreenModes) {
        const ModeFacts& facts = Facts(mode);
        if (facts.maxColors == 0) continue;
        fewest = fewest == 0 ? facts.minColors : std::min(fewest, facts.minColors);
        most = std::max(most, facts.maxColors);
    }
    if (n < fewest || n > most) return msg::Fill(msg::kColorCountOutOfRange, std::to_string(n));
    const ModeFacts& facts = Facts(options.mode);
    if (facts.usesPaletteOptions && (n < facts.minColors || n > facts.maxColors)) {
        return msg::Fill(msg::kModeColorCount, {std::to_string(facts.number), std::to_string(facts.minColors),
                                                std::to_string(facts.maxColors), std::to_string(n)});
    }
    return std::nullopt;
}
