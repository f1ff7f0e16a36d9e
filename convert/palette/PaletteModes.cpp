// Stage sequence of the palette modes: up to 16 palette colours in SCREEN 5
// (256 x 212) and SCREEN 7 (up to 512 x 424 interlaced over two pages), up to
// 4 in SCREEN 6, whose palette is chosen with the mixes of its colours in view.
#include "convert/palette/PaletteModes.h"

#include "convert/Weights.h"
#include "convert/dither/Dithering.h"
#include "convert/palette/CodeTables.h"
#include "convert/palette/ColorAssignment.h"
#include "convert/palette/DisplayPalette.h"
#include "convert/palette/MixedPaletteSearch.h"
#include "convert/palette/MixingPairs.h"
#include "convert/palette/MixingPatterns.h"
#include "convert/palette/PaletteDither.h"
#include "convert/palette/PaletteSearch.h"
#include "convert/palette/PerceptualPalette.h"
#include "convert/palette/TileStage.h"

Conversion ConvertPaletteMode(const ConvertOptions& options, const Picture& picture, const Engine& engine) {
    const ModeFacts& facts = Facts(options.mode);
    // A mode without a doubled line takes every stage's interlaced branch
    // (4-row tiles, one plane row a line) whatever the option says.
    const bool interlace = facts.PlaneRowsPerLine(options.interlace) == 1;
    const int n = options.ColorCount();
    const int spanLimit = PairSpanLimit(n);
    Conversion result = StartConversion(options.mode, options.interlace, picture, engine.preview);

    // Only the final assignment reads the carry weights: the fast run works
    // them out beside the palette and tile stages, which never touch them.
    // Without intermediate colours nothing is carried: no weights at all.
    std::vector<int> carryWeights;
    const bool avx2 = engine.UseAvx2();
    const Dither dither = options.DitherInUse();
    const bool pixelPairs = IsPairwise(dither);
    const bool carry = dither == Dither::Carry;
    const bool beside = !engine.plainSearch && engine.ThreadCount() > 1 && carry;
    StageBeside weights(beside, [&] {
        if (carry) carryWeights = BuildCarryWeights(picture, true, avx2);
    });
    const TilePatterns patterns = BuildPatterns(interlace);

    if (options.method == PaletteMethod::E) {
        result.palette = CreatePerceptualPalette({picture, n, options.color0Black, options.forceWhite, avx2});
    } else {
        const CodeTables codes{options.method, BuildCodeWeights(picture, options.method)};
        result.palette = facts.mixesInView
                             ? CreateMixedPalette(codes, n, options.color0Black, options.forceWhite, engine)
                             : CreatePalette(codes, n, options.color0Black, options.forceWhite, engine);
    }

    DisplayPalette display;
    BuildDisplayPalette(result.palette, display);
    int pairs[16][16];
    BuildMixingPairs(display, n, pairs);
    TilePlane tiles(picture.Width(), picture.Height());
    BuildTiles({picture, patterns, n, spanLimit, options.tile, interlace, display, pairs}, engine, tiles);

    weights.Wait();
    if (pixelPairs) {
        AssignPaletteColors({picture, carryWeights, tiles, n, interlace, display}, engine, result);
    } else {
        DitherPaletteColors({picture, tiles, n, interlace, display, dither, avx2}, result);
    }
    return result;
}
