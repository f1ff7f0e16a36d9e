// The YJK converter: the group search or the dithers over YJK groups.
#include "convert/yjk/ScreenYjk.h"

#include "convert/dither/Dithering.h"
#include "convert/yjk/YjkDither.h"
#include "convert/yjk/YjkSearch.h"
#include "convert/yjk/YjkTables.h"

Conversion ConvertYjkMode(const ConvertOptions& options, const Picture& picture, const Engine& engine) {
    const ModeFacts& facts = Facts(options.mode);
    Conversion result = StartConversion(options.mode, false, picture, engine.preview);
    const Dither dither = options.DitherInUse();
    if (!IsPairwise(dither)) {
        DitherYjkGroups({picture, facts.YjkLumaStep(), dither, engine.UseAvx2()}, result);
        return result;
    }
    const YjkJob job = {facts.YjkLumaMask(), picture, dither == Dither::Carry};
    if (engine.plainSearch) {
        SearchGroupsPlain(job, result);
    } else {
        SearchGroupsFast(job, engine, result);
    }
    return result;
}
