// The YJK error-diffusion walk in AVX2 lanes gives the plain walk's floats:
// every lane's cost and luminance levels, bit for bit, for groups of every
// kind (the darkest colours and clipped whites, which leave the cube-root
// table, groups whose pixels try levels far apart, both luminance steps and
// both kernels' in-row taps), and the same winner once a best cost stops
// walks early.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>

#include "convert/dither/Dithering.h"
#include "convert/engine/ProcessorFeatures.h"
#include "convert/yjk/YjkDitherKernels.h"
#include "convert/yjk/YjkSlices.h"

namespace {

bool SameFloat(float p, float q) { return std::memcmp(&p, &q, sizeof p) == 0; }

// The pair of least cost, the first among equals, as the dither picks it.
int Winner(const YjkPairResults& results, int count, float bestCost) {
    int winner = -1;
    for (int i = 0; i < count; ++i) {
        if (results.cost[i] < bestCost) {
            bestCost = results.cost[i];
            winner = i;
        }
    }
    return winner;
}

}  // namespace

TEST(YjkDitherWalk, LanesGiveThePlainWalksFloats) {
#if defined(__x86_64__)
    if (!ProcessorHasAvx2()) GTEST_SKIP() << "no AVX2 on this processor";
    std::mt19937 random(31);
    auto unit = [&random] { return static_cast<float>(random() % 100001) / 100000.0f; };
    for (int step : {1, 2}) {
        YjkSlices slices(step);
        const int levels = 32 / step;
        for (int trial = 0; trial < 400; ++trial) {
            YjkDitherGroup g{};
            const int kind = trial % 5;
            for (LinearRgb& c : g.start) {
                switch (kind) {
                    case 0: c = {unit(), unit(), unit()}; break;
                    case 1: c = {unit() * 0.004f, unit() * 0.004f, unit() * 0.02f}; break;  // darkest
                    case 2: c = {1.0f, 1.0f, unit() > 0.5f ? 1.0f : unit()}; break;         // clipped white
                    case 3: c = {0.3f + unit() * 0.05f, 0.2f + unit() * 0.05f, 0.6f + unit() * 0.05f}; break;
                    default: c = {unit() * unit(), unit() * unit(), unit() * unit()}; break;
                }
            }
            g.want0 = OkLabOf(Carried(g.start[0], {}));
            for (int s = 0; s < 4; ++s) {
                // Every fifth group's pixels try levels far apart.
                const int centre = kind == 4 ? static_cast<int>(random() % levels)
                                             : std::min(levels - 1, 3 * levels / 8 + static_cast<int>(random() % 3));
                g.lumaCentre[s] = centre;
                g.lumaFirst[s] = std::max(centre - 2, 0);
                g.lumaLast[s] = std::min(centre + 2, levels - 1);
                g.spanFirst = s == 0 ? g.lumaFirst[s] : std::min(g.spanFirst, g.lumaFirst[s]);
                g.spanLast = s == 0 ? g.lumaLast[s] : std::max(g.spanLast, g.lumaLast[s]);
            }
            const Dither dither = trial % 2 ? Dither::Sierra : Dither::Floyd;
            for (const DiffusionTap& tap : DiffusionTaps(dither)) {
                if (tap.dy != 0) continue;
                g.tapDx[g.tapCount] = tap.dx;
                g.tapWeight[g.tapCount] = tap.weight;
                ++g.tapCount;
            }
            YjkPairLanes lanes{};
            lanes.count = 8;
            lanes.bestCost = std::numeric_limits<float>::max();
            const int j0 = static_cast<int>(random() % 60) - 30, k0 = static_cast<int>(random() % 60) - 30;
            for (int i = 0; i < 8; ++i) {
                lanes.slice[i] = slices.Offset(j0 + i % 3 - 1, k0 + i / 3 - 1);
                lanes.tieWins[i] = true;
            }
            g.slices = slices.Data();
            YjkPairResults plain, avx2;
            WalkYjkPairsPlain(g, lanes, plain);
            WalkYjkPairsAvx2(g, lanes, avx2);
            for (int i = 0; i < 8; ++i) {
                EXPECT_TRUE(SameFloat(plain.cost[i], avx2.cost[i]))
                    << "step " << step << " trial " << trial << " lane " << i << ": " << plain.cost[i] << " against "
                    << avx2.cost[i];
                for (int s = 0; s < 4; ++s)
                    EXPECT_EQ(plain.luma[s][i], avx2.luma[s][i]) << "step " << step << " trial " << trial;
            }
            // With a best cost between the lanes' own, walks stop early in
            // either; the pair that beats it, if any, is the same.
            const int full = Winner(plain, 8, std::numeric_limits<float>::max());
            lanes.bestCost = plain.cost[(full + 1) % 8];
            WalkYjkPairsPlain(g, lanes, plain);
            WalkYjkPairsAvx2(g, lanes, avx2);
            const int winner = Winner(plain, 8, lanes.bestCost);
            ASSERT_EQ(winner, Winner(avx2, 8, lanes.bestCost)) << "step " << step << " trial " << trial;
            if (winner >= 0) {
                EXPECT_TRUE(SameFloat(plain.cost[winner], avx2.cost[winner]));
                for (int s = 0; s < 4; ++s) EXPECT_EQ(plain.luma[s][winner], avx2.luma[s][winner]);
            }
        }
    }
#else
    GTEST_SKIP() << "the AVX2 walk is built on x86-64 only";
#endif
}
