// The pairs' walk in plain code, one pair after another: the reference the
// vector version follows, and the one a processor without AVX2 runs.
#include <limits>

#include "convert/dither/Dithering.h"
#include "convert/yjk/YjkDitherKernels.h"

void WalkYjkPairsPlain(const YjkDitherGroup& g, const YjkPairLanes& lanes, YjkPairResults& out) {
    for (int i = 0; i < lanes.count; ++i) {
        const float* slice = g.slices + lanes.slice[i];
        LinearRgb carried[4] = {g.start[0], g.start[1], g.start[2], g.start[3]};
        float cost = 0;
        for (int s = 0; s < 4; ++s) {
            if (!(cost < lanes.bestCost || (cost == lanes.bestCost && lanes.tieWins[i]))) break;
            const LinearRgb target = Carried(carried[s], {});
            const OkLab want = s == 0 ? g.want0 : OkLabOf(target);
            // The luminance nearest the target in OKLab, among the few around its estimate.
            int luma = g.lumaCentre[s];
            float bestDistance = std::numeric_limits<float>::max();
            for (int u = g.lumaFirst[s]; u <= g.lumaLast[s]; ++u) {
                const float d =
                    OkDistance2(want, {slice[kYjkSliceL + u], slice[kYjkSliceA + u], slice[kYjkSliceB + u]});
                if (d < bestDistance) {
                    bestDistance = d;
                    luma = u;
                }
            }
            out.luma[s][i] = luma;
            const float dl = want.l - slice[kYjkSliceL + luma], da = want.a - slice[kYjkSliceA + luma],
                        db = want.b - slice[kYjkSliceB + luma];
            cost += dl * dl + kYjkChromaWeight * (da * da + db * db);
            const LinearRgb shown = {slice[kYjkSliceRed + luma], slice[kYjkSliceGreen + luma],
                                     slice[kYjkSliceBlue + luma]};
            const LinearRgb error = YjkPassedOn(Difference(target, shown));
            for (int t = 0; t < g.tapCount; ++t) {
                if (s + g.tapDx[t] >= 4) continue;
                LinearRgb& to = carried[s + g.tapDx[t]];
                to.r += error.r * g.tapWeight[t];
                to.g += error.g * g.tapWeight[t];
                to.b += error.b * g.tapWeight[t];
            }
        }
        out.cost[i] = cost;
    }
}
