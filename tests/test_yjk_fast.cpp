// The fast YJK group search gives the plain search's bytes exactly: random,
// photograph-like, flat and hard-edged pictures of several sizes, both
// modes, intermediate colours off and on, with the AVX-512 encodings, AVX2
// and plain code, with one and several worker threads; and no box bound above
// its candidates.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "convert/Convert.h"
#include "convert/engine/ProcessorFeatures.h"
#include "convert/yjk/YjkBoxes.h"
#include "convert/yjk/YjkKernels.h"
#include "image/BmpDecode.h"
#include "support/TestBitmaps.h"

using testbmp::Rgb;

namespace {

struct TestPicture {
    std::string name;
    int w, h;
    std::vector<uint8_t> bmp;
};

Rgb Clamped(int r, int g, int b) {
    auto c = [](int v) { return v < 0 ? 0 : v > 255 ? 255 : v; };
    return {c(r), c(g), c(b)};
}

std::vector<TestPicture> Pictures() {
    std::vector<TestPicture> list;
    auto add = [&](const std::string& name, int w, int h, const std::function<Rgb(int, int)>& pixel) {
        list.push_back({name, w, h, testbmp::MakeBmp(w, h, pixel)});
    };
    std::mt19937 random(20261215);
    auto any = [&random](int, int) {
        return Rgb{static_cast<int>(random() % 256), static_cast<int>(random() % 256),
                   static_cast<int>(random() % 256)};
    };
    add("random 8x8", 8, 8, any);
    add("random 20x9", 20, 9, any);
    add("random 36x14", 36, 14, any);
    // Few distinct, fully saturated or grey colours: many pairs reach the same
    // exact total, so the lowest candidate number must win every tie.
    const Rgb flat[] = {{0, 0, 0},   {255, 255, 255}, {255, 0, 0},     {0, 255, 0},
                        {0, 0, 255}, {255, 255, 0},   {128, 128, 128}, {0, 255, 255}};
    add("flat blocks 32x12", 32, 12, [&flat](int x, int y) { return flat[(x / 3 + y / 2 * 3) % 8]; });
    add("photo-like 48x20", 48, 20,
        [](int x, int y) { return Clamped(x * 5 + (x * y) % 7, 128 + (y % 9) * 9 - 40, (x + 2 * y) * 4 % 256); });
    std::normal_distribution<double> noise(0.0, 30.0);
    add("noisy gradient 40x16", 40, 16, [&](int x, int y) {
        return Clamped(x * 6 + static_cast<int>(noise(random)), y * 14 + static_cast<int>(noise(random)),
                       200 - x * 3 + static_cast<int>(noise(random)));
    });
    add("hard edges 24x16", 24, 16, [](int x, int y) {
        return (x / 5 + y / 3) % 2 ? Rgb{250, 30 + y * 10, 5} : Rgb{10, 60, 240 - x * 5};
    });
    list.push_back({"benchmark's photograph-like 64x24", 64, 24, testbmp::PhotoLikeBmp(64, 24)});
    return list;
}

}  // namespace

TEST(YjkFast, SameBytesAsThePlainSearch) {
    for (const TestPicture& test : Pictures()) {
        const Picture picture = DecodeBmp(test.bmp, InputLimits(ScreenMode::Screen12, false)).picture;
        for (ScreenMode mode : {ScreenMode::Screen12, ScreenMode::Screen10}) {
            for (bool midColor : {false, true}) {
                ConvertOptions options;
                options.mode = mode;
                options.midColor = midColor;
                Engine plain;
                plain.plainSearch = true;
                const Conversion expected = Convert(options, picture, plain);
                // Every way of running the fast search.
                const struct {
                    VectorLevel vectors;
                    int threads;
                } ways[] = {{VectorLevel::Best, 1},
                            {VectorLevel::Best, 3},
                            {VectorLevel::Avx2, 1},
                            {VectorLevel::Plain, 1},
                            {VectorLevel::Plain, 2}};
                for (const auto& way : ways) {
                    Engine fast;
                    fast.vectors = way.vectors;
                    fast.threads = way.threads;
                    const Conversion result = Convert(options, picture, fast);
                    for (int y = 0; y < test.h; ++y)
                        for (int x = 0; x < test.w; ++x)
                            ASSERT_EQ(result.PlaneAt(y, x), expected.PlaneAt(y, x))
                                << test.name << ", screen " << Facts(mode).number << ", mid " << midColor
                                << ", threads " << way.threads << ", at " << x << "," << y;
                    EXPECT_EQ(result.preview, expected.preview) << test.name;
                }
            }
        }
    }
}

// A box's bound may never exceed the total of any of its candidates, or the
// search could drop the winner; checked against every candidate's exact total
// for random groups, boxes of every side, both masks, with and without carried error.
TEST(YjkBounds, NeverAboveAnyCandidateOfTheBox) {
    std::mt19937 random(77);
    for (int mask : {31, 30}) {
        const YjkTables& tables = YjkTablesFor(mask);
        const YjkBoxRanges* boxes = YjkBoxRangesFor(mask);
        for (int trial = 0; trial < 120; ++trial) {
            YjkGroup g;
            g.tables = &tables;
            for (int k = 0; k < 4; ++k) {
                // Half the groups near one colour, as in a photograph, half anything.
                for (int c = 0; c < 3; ++c)
                    g.colour[k][c] = trial % 2 ? static_cast<int>(random() % 249)
                                               : std::clamp(60 * c + 40 + static_cast<int>(random() % 21) - 10, 0, 248);
                const int contrast = static_cast<int>(random() % 256);
                g.weight[k] = 319 - contrast;
                g.share[k] = 255 - contrast;
            }
            const int odd = static_cast<int>(random() % 2);
            const int order[2][4] = {{0, 1, 2, 3}, {1, 0, 3, 2}};
            for (int s = 0; s < 4; ++s) g.order[s] = order[odd][s];
            g.mask = mask;
            g.carry = trial % 4 < 2;
            PrepareYjkPairs(g);
            for (int side : {16, 8, 4, 2}) {
                const int ja0 = static_cast<int>(random() % (64 / side)) * side;
                const int ka0 = static_cast<int>(random() % (64 / side)) * side;
                int least = INT_MAX;
                for (int ja = ja0; ja < ja0 + side; ++ja)
                    for (int ka = ka0; ka < ka0 + side; ++ka) {
                        YjkCandidates one;
                        one.j[0] = ja - 32;
                        one.k[0] = ka - 32;
                        one.n[0] = YjkCandidateNumber(ja, ka);
                        one.count = 1;
                        YjkBest best = {INT_MAX, INT_MAX, {0, 0, 0, 0}};
                        EvaluateYjkCandidatesPlain(g, one, best);
                        least = std::min(least, best.total);
                    }
                const YjkBoxRanges& box = boxes[YjkBoxIndex(ja0, ka0, side)];
                EXPECT_LE(BoundYjkBoxPlain(g, box, LLONG_MAX), least) << "trial " << trial << " side " << side;
#if defined(__x86_64__)
                if (ProcessorHasAvx2()) {
                    EXPECT_LE(BoundYjkBoxAvx2(g, box, LLONG_MAX), least) << "trial " << trial << " side " << side;
                }
                if (ProcessorHasAvx512()) {
                    EXPECT_EQ(BoundYjkBoxAvx512(g, box, LLONG_MAX), BoundYjkBoxAvx2(g, box, LLONG_MAX))
                        << "trial " << trial << " side " << side;
                }
#endif
            }
        }
    }
}
