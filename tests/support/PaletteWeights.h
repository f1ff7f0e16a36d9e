// Palette search fixtures: a picture given directly as colour-code weights,
// and the codes the search left in the palette slots.
#pragma once

#include <cstring>
#include <utility>
#include <vector>

#include "convert/CodeTables.h"
#include "convert/PaletteSearch.h"

// Every code not named weighs 0.
inline void SetWeights(const std::vector<std::pair<int, int>>& codeWeights) {
    std::memset(g_codeWeight, 0, sizeof g_codeWeight);
    for (const auto& [code, weight] : codeWeights) g_codeWeight[code] = weight;
}

// Codes of palette slots 0..n-1.
inline std::vector<int> PaletteCodes(int n) {
    std::vector<int> codes;
    for (int slot = 0; slot < n; ++slot) codes.push_back(PaletteSlotCode(slot));
    return codes;
}
