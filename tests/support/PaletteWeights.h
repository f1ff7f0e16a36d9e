// Palette search fixtures: a picture given directly as colour-code weights,
// the palette a search makes of them and the codes in its slots.
#pragma once

#include <utility>
#include <vector>

#include "convert/palette/CodeTables.h"
#include "convert/palette/MixedPaletteSearch.h"
#include "convert/palette/PaletteSearch.h"

// Codes of palette slots 0..n-1.
inline std::vector<int> PaletteCodesOf(const PaletteLevels& palette, int n) {
    std::vector<int> codes;
    for (int slot = 0; slot < n; ++slot) codes.push_back(PaletteSlotCode(palette, slot));
    return codes;
}

class PaletteFixture {
   protected:
    // Every code not named weighs 0.
    void SetWeights(const std::vector<std::pair<int, int>>& codeWeights) {
        m_tables.weight.fill(0);
        for (const auto& [code, weight] : codeWeights) m_tables.weight[code] = weight;
    }
    void CreatePalette(int n, bool color0Black, bool forceWhite) {
        m_palette = ::CreatePalette(m_tables, n, color0Black, forceWhite, m_engine);
    }
    void CreateMixedPalette(int n, bool color0Black, bool forceWhite) {
        m_palette = ::CreateMixedPalette(m_tables, n, color0Black, forceWhite, m_engine);
    }
    std::vector<int> PaletteCodes(int n) const { return PaletteCodesOf(m_palette, n); }

    CodeTables m_tables{PaletteMethod::A, {}};
    PaletteLevels m_palette{};
    Engine m_engine;
};
