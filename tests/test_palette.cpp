// Palette creation: code weights and distances by method, the slot search
// with its pass-0 rule and tie rule, 64-bit costs, colour 0 black, white last
// and force white.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "convert/engine/Engine.h"
#include "convert/palette/PerceptualKernels.h"
#include "convert/palette/PerceptualPalette.h"
#include "support/PaletteWeights.h"

namespace {

bool SlotsBeyondAreZero(const PaletteLevels& palette, int n) {
    for (int slot = n; slot < 16; ++slot) {
        if (palette[slot][0] || palette[slot][1] || palette[slot][2]) return false;
    }
    return true;
}

constexpr PaletteMethod kMethods[] = {PaletteMethod::A, PaletteMethod::B, PaletteMethod::C, PaletteMethod::D};

constexpr int kRed = 7 * 64;  // (7, 0, 0)
constexpr int kPaleCyan = MakeCode(6, 7, 7);
constexpr int kDarkRed = MakeCode(2, 0, 0);
constexpr int kGreen3 = MakeCode(0, 3, 0);
constexpr int kBlue5 = MakeCode(0, 0, 5);

}  // namespace

TEST(CodeWeights, CountsAreReshapedByMethod) {
    const struct {
        int count;
        int weight[4];  // methods A, B, C, D
    } cases[] = {
        {0, {0, 0, 0, 0}},
        {1, {1, 69, 100, 1}},
        {2, {2, 349, 141, 2}},
        {100, {100, 2302, 1000, 100}},
        {217088, {217088, 6144, 46592, 217088}},  // 512 x 424, every pixel the same code
    };
    for (const auto& c : cases) {
        for (int method = 0; method < 4; ++method) {
            EXPECT_EQ(CodeWeightOfCount(c.count, kMethods[method]), c.weight[method])
                << c.count << " method " << method;
        }
    }
}

TEST(CodeWeights, PixelsCountByTheirLevelsOfEightSteps) {
    Picture picture(4, 1);
    for (int x = 0; x < 3; ++x) picture.Set(0, x, 255, 31, 32);
    const CodeWeights a = BuildCodeWeights(picture, PaletteMethod::A);
    EXPECT_EQ(a[MakeCode(7, 0, 1)], 3);
    EXPECT_EQ(a[0], 1);  // the fourth pixel is black
    const CodeWeights c = BuildCodeWeights(picture, PaletteMethod::C);
    EXPECT_EQ(c[MakeCode(7, 0, 1)], 173);
    EXPECT_EQ(c[1], 0);
}

TEST(CodeDistances, FourthPowersOrAbsoluteValues) {
    const struct {
        int a, b;
        int fourthPowers, absolute;
    } cases[] = {
        {0, 0, 0, 0},
        {0, kWhiteCode, 7203, 21},
        {MakeCode(1, 2, 3), MakeCode(3, 2, 0), 16 + 81, 5},
        {MakeCode(3, 2, 0), MakeCode(1, 2, 3), 16 + 81, 5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CodeDistances(PaletteMethod::A)[c.a][c.b], c.fourthPowers);
        EXPECT_EQ(CodeDistances(PaletteMethod::C)[c.a][c.b], c.fourthPowers);
        EXPECT_EQ(CodeDistances(PaletteMethod::D)[c.a][c.b], c.absolute);
        for (PaletteMethod method : kMethods)
            EXPECT_EQ(CodeDistance(method, c.a, c.b), CodeDistances(method)[c.a][c.b]);
    }
}

TEST(SlotCodesCost, ExceedsThirtyTwoBits) {
    CodeTables tables{PaletteMethod::B, {}};
    tables.weight.fill(6144);
    const int black[16] = {};
    // Every code against black: 3 x 64 x (0 + 1 + 16 + ... + 2401) = 897,792.
    EXPECT_EQ(SlotCodesCost(tables, black, 1, INT64_MAX), int64_t{6144} * 897792);
}

class PaletteSearch : public ::testing::Test, public PaletteFixture {};

TEST_F(PaletteSearch, TwoCodesFillTwoSlotsAndTheRestStayBlack) {
    SetWeights({{MakeCode(1, 4, 4), 500}, {MakeCode(4, 5, 4), 300}});
    CreatePalette(4, false, false);
    std::vector<int> codes = PaletteCodes(4);
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(codes, (std::vector<int>{0, 0, MakeCode(1, 4, 4), MakeCode(4, 5, 4)}));
    EXPECT_TRUE(SlotsBeyondAreZero(m_palette, 4));
}

TEST_F(PaletteSearch, EqualCostsGoToTheLowestCode) {
    SetWeights({});  // every candidate costs 0
    CreatePalette(16, false, false);
    EXPECT_EQ(PaletteCodes(16), std::vector<int>(16, 0));
}

TEST_F(PaletteSearch, FirstPassChoosesEachSlotAgainstTheSlotsBeforeIt) {
    // Alone, slot 0 settles near the heavy black; slot 1 then takes the red,
    // and the next pass moves slot 0 onto black. Judged against the unchosen
    // (black) slot 1, slot 0 would have taken the red instead.
    SetWeights({{0, 1000}, {kRed, 10}});
    CreatePalette(2, false, false);
    EXPECT_EQ(PaletteCodes(2), (std::vector<int>{0, kRed}));
}

TEST_F(PaletteSearch, ColourZeroBlackWhateverThePicture) {
    SetWeights({{kWhiteCode, 100}});
    CreatePalette(2, true, false);
    EXPECT_EQ(PaletteCodes(2), (std::vector<int>{0, kWhiteCode}));
    SetWeights({{kWhiteCode, 100}, {kRed, 50}});
    CreatePalette(2, true, false);
    EXPECT_EQ(PaletteCodes(2), (std::vector<int>{0, MakeCode(7, 4, 4)}));  // between red and white
    CreatePalette(3, true, false);
    EXPECT_EQ(PaletteCodes(3), (std::vector<int>{0, kRed, kWhiteCode}));
    EXPECT_TRUE(SlotsBeyondAreZero(m_palette, 3));
}

TEST(WhiteLast, LastWhiteSlotSwapsLevelsWithTheLastSlot) {
    const struct {
        std::vector<int> before, after;
    } cases[] = {
        {{0, kWhiteCode, kRed, kBlue5}, {0, kBlue5, kRed, kWhiteCode}},
        {{kWhiteCode, kRed, kBlue5}, {kWhiteCode, kRed, kBlue5}},  // white in slot 0 stays
        {{0, kRed, kWhiteCode}, {0, kRed, kWhiteCode}},
        {{0, kWhiteCode, kWhiteCode, kRed}, {0, kWhiteCode, kRed, kWhiteCode}},  // the last white moves
        {{0, kRed, kBlue5}, {0, kRed, kBlue5}},
    };
    for (const auto& c : cases) {
        PaletteLevels palette{};
        const int n = static_cast<int>(c.before.size());
        for (int slot = 0; slot < n; ++slot) SetPaletteSlotCode(palette, slot, c.before[slot]);
        EXPECT_EQ(MoveWhiteLast(palette, n), (c.before != std::vector<int>{0, kRed, kBlue5}));
        EXPECT_EQ(PaletteCodesOf(palette, n), c.after);
    }
}

TEST_F(PaletteSearch, ChosenWhiteEndsInTheLastSlot) {
    // Pass 0 gives white to slot 1, before the red; white last moves it.
    SetWeights({{kWhiteCode, 1000}, {kRed, 10}});
    CreatePalette(3, true, false);
    EXPECT_EQ(PaletteCodes(3), (std::vector<int>{0, kRed, kWhiteCode}));
}

TEST_F(PaletteSearch, ForceWhiteTakesTheLastSlotAndTheOthersKnowIt) {
    // Without force white the pale cyan earns a slot; with white forced it is
    // served by white, and the two free slots go to the colours far from
    // black and white.
    SetWeights({{kPaleCyan, 1000}, {kDarkRed, 100}, {kGreen3, 100}, {kBlue5, 100}});
    CreatePalette(4, true, false);
    std::vector<int> plain = PaletteCodes(4);
    EXPECT_NE(std::find(plain.begin(), plain.end(), kPaleCyan), plain.end());

    CreatePalette(4, true, true);
    std::vector<int> forced = PaletteCodes(4);
    EXPECT_EQ(forced[0], 0);
    EXPECT_EQ(forced[3], kWhiteCode);
    std::sort(forced.begin() + 1, forced.begin() + 3);
    EXPECT_EQ(forced, (std::vector<int>{0, kBlue5, kGreen3, kWhiteCode}));
}

TEST_F(PaletteSearch, ForcedWhiteCountsOnlyFromTheSecondPass) {
    // In the first pass of the forced search the slots are chosen against the
    // slots before them, not yet against white; judged with white from the
    // start, slots 1 and 2 would settle on (2, 3, 0) and (4, 0, 0) instead.
    SetWeights({{MakeCode(4, 0, 0), 100}, {MakeCode(2, 3, 0), 81}, {MakeCode(4, 6, 7), 80}});
    CreatePalette(4, true, true);
    EXPECT_EQ(PaletteCodes(4), (std::vector<int>{0, MakeCode(4, 6, 7), MakeCode(3, 1, 0), kWhiteCode}));
}

TEST_F(PaletteSearch, ForceWhiteWithWhiteChosenChangesNothing) {
    SetWeights({{kWhiteCode, 1000}, {kRed, 10}, {kBlue5, 40}});
    CreatePalette(4, true, false);
    const std::vector<int> plain = PaletteCodes(4);
    CreatePalette(4, true, true);
    EXPECT_EQ(PaletteCodes(4), plain);
    EXPECT_EQ(plain[3], kWhiteCode);
}

TEST_F(PaletteSearch, ForceWhiteWithTwoColoursIsBlackAndWhite) {
    SetWeights({{kRed, 100}});
    CreatePalette(2, true, true);
    EXPECT_EQ(PaletteCodes(2), (std::vector<int>{0, kWhiteCode}));
    CreatePalette(2, false, true);
    EXPECT_EQ(PaletteCodes(2), (std::vector<int>{kRed, kWhiteCode}));
}

// Method E's judging in AVX2 lanes and in plain code choose the same codes:
// pictures of fewer bins than one block of the judging, of two colours (slots
// on equal codes, candidates of equal cost), of noise that fills every bin,
// and of four slots or fewer (the finer bins).
TEST(PerceptualPalette, VectorAndPlainJudgingChooseTheSameCodes) {
    const bool avx2 = Engine().UseAvx2();
    if (!avx2) GTEST_SKIP() << "no AVX2 on this processor";
    unsigned seed = 31;
    auto random = [&seed] {
        seed = seed * 1103515245 + 12345;
        return static_cast<int>(seed >> 16 & 255);
    };
    const struct {
        const char* what;
        int n;
        bool black0, forceWhite;
        int kind;  // 0 two colours, 1 five colours and a grey ramp, 2 noise, 3 ramps
    } cases[] = {
        {"two colours in sixteen slots", 16, true, false, 0},
        {"few bins", 7, false, true, 1},
        {"noise", 16, true, false, 2},
        {"noise, four slots", 4, false, false, 2},
        {"ramps", 12, true, true, 3},
        {"ramps, three slots", 3, true, false, 3},
    };
    for (const auto& c : cases) {
        Picture picture(96, 64);
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 96; ++x) {
                static constexpr int kFive[5][3] = {
                    {200, 30, 40}, {20, 180, 60}, {30, 40, 220}, {240, 240, 20}, {90, 0, 90}};
                if (c.kind == 0) {
                    picture.Set(y, x, x < 48 ? 250 : 10, 120, x < 48 ? 10 : 250);
                } else if (c.kind == 1) {
                    const int* k = kFive[(x / 12 + y / 16) % 5];
                    if (y >= 48)
                        picture.Set(y, x, x * 2, x * 2, x * 2);
                    else
                        picture.Set(y, x, k[0], k[1], k[2]);
                } else if (c.kind == 2) {
                    picture.Set(y, x, random(), random(), random());
                } else {
                    picture.Set(y, x, x * 255 / 95, y * 255 / 63, (x + y) * 255 / 158);
                }
            }
        }
        EXPECT_EQ(CreatePerceptualPalette({picture, c.n, c.black0, c.forceWhite, true}),
                  CreatePerceptualPalette({picture, c.n, c.black0, c.forceWhite, false}))
            << c.what;
    }
}

// Method E gathers a picture's colours run by run: a pixel that differs
// from its run in one channel only, anywhere in a group of pixels compared
// at once or last in the picture, still counts as its own colour, while
// the alpha byte counts for nothing.
TEST(PerceptualPalette, GatheringKeepsEveryColourOfARun) {
    constexpr int kWidth = 32, kHeight = 4;
    const auto grey = [] {
        Picture picture(kWidth, kHeight);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) picture.Set(y, x, 40, 40, 40);
        }
        return picture;
    };
    const PaletteLevels plain = CreatePerceptualPalette({grey(), 2, false, false, false});
    for (int channel = 0; channel < 3; ++channel) {
        for (const int at : {1, 2, 3, 4, 5, 7, 37, kWidth * kHeight - 1}) {
            Picture picture = grey();
            picture.At(at / kWidth, at % kWidth)[channel] = 250;
            const PaletteLevels palette = CreatePerceptualPalette({picture, 2, false, false, false});
            EXPECT_TRUE(palette[0][channel] >= 6 || palette[1][channel] >= 6)
                << "channel " << channel << ", pixel " << at;
        }
    }
    Picture seeThrough = grey();
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) seeThrough.At(y, x)[3] = static_cast<uint8_t>(x * 37 + y);
    }
    EXPECT_EQ(CreatePerceptualPalette({seeThrough, 2, false, false, false}), plain);
}

// Method E's kernels: the judging skips a mix for a block of bins only when it
// lowers none of them, and the reach kernels agree with their plain twins, a
// mix of one colour with itself included. Two tight clusters far apart in
// one block each, partners near, far and between, some bins already well served.
TEST(PerceptualPalette, KernelsSkipOnlyMixesThatCannotHelp) {
    using namespace perceptual;
    constexpr size_t kCount = 2 * kBlock;
    BinLanes bins;
    for (std::vector<float>* v : {&bins.l, &bins.a, &bins.b, &bins.tint, &bins.plusTint, &bins.without})
        v->assign(kCount, 0.0f);
    for (size_t i = 0; i < kCount; ++i) {
        const bool dark = i < kBlock;
        const float jitter = static_cast<float>(i % 7) * 0.002f;
        bins.l[i] = (dark ? 0.3f : 0.9f) + jitter;
        bins.a[i] = (dark ? 0.05f : -0.1f) - jitter;
        bins.b[i] = (dark ? 0.05f : 0.1f) + jitter * 0.5f;
        bins.tint[i] = i % 3 == 0 ? 0.0f : 0.5f;
        bins.plusTint[i] = 1 + bins.tint[i];
        // The dark cluster is served well already: far mixes cannot help it.
        bins.without[i] = dark || i % 5 == 0 ? 1e-4f : 0.02f;
    }
    BoundBlocks(bins, kCount);
    const float cl = 0.33f, ca = 0.04f, cb = 0.06f, contrast = 0.15f;
    // The last partner's colours lie a little clear of the bright cluster's
    // box, yet near enough to serve its poorly served bins.
    const float others[][3] = {{0.31f, 0.05f, 0.04f}, {0.6f, 0.0f, 0.0f}, {0.1f, 0.3f, -0.3f}, {0.85f, -0.04f, 0.1f}};
    std::vector<MixPartner> partners;
    for (const auto& o : others) partners.push_back(PartnerOf(cl, ca, cb, o[0], o[1], o[2]));
    const CandidateJob job{bins, cl, ca, cb, partners.data(), partners.size(), contrast};

    std::vector<float> want(kCount);
    for (size_t i = 0; i < kCount; ++i) {
        const float pl = bins.l[i] - cl, pa = bins.a[i] - ca, pb = bins.b[i] - cb;
        const float chroma = pa * pa + pb * pb;
        float best = std::min(pl * pl + bins.plusTint[i] * chroma, bins.without[i]);
        for (const MixPartner& p : partners) {
            const float t = std::clamp((pl * p.el + pa * p.ea + pb * p.eb) / p.span, 0.0f, 1.0f);
            const float dl = pl - t * p.el, da = pa - t * p.ea, db = pb - t * p.eb;
            const float ta = pa - p.ea, tb = pb - p.eb;
            best = std::min(best, dl * dl + da * da + db * db + contrast * t * (1 - t) * p.span +
                                      bins.tint[i] * ((1 - t) * chroma + t * (ta * ta + tb * tb)));
        }
        want[i] = best;
    }
    std::vector<float> plain(kCount), vector(kCount);
    const bool avx2 = Engine().UseAvx2();
    for (size_t first = 0; first < kCount; first += kBlock) {
        ReachBlockPlain(job, first, plain.data());
#if defined(__x86_64__)
        if (avx2) ReachBlockAvx2(job, first, vector.data());
#endif
    }
    // The reference is built here without the kernels' ordering guarantees,
    // so it may differ in the last places; a wrongly skipped mix is far more.
    for (size_t i = 0; i < kCount; ++i) EXPECT_NEAR(plain[i], want[i], 1e-6f + 1e-5f * want[i]) << "bin " << i;
    if (avx2) {
        EXPECT_EQ(vector, plain);
    }

    std::vector<float> neutrality(kCount);
    for (size_t i = 0; i < kCount; ++i) neutrality[i] = static_cast<float>(i % 4) / 3;
    const ReachBins reachBins{bins.l.data(), bins.a.data(), bins.b.data(), neutrality.data(), kCount};
    const Colour c{0.4f, 0.1f, -0.05f}, d{0.8f, -0.2f, 0.15f};
    for (const Colour& other : {d, c}) {
        ReachMixPlain(reachBins, c, other, contrast, plain.data());
#if defined(__x86_64__)
        if (avx2) ReachMixAvx2(reachBins, c, other, contrast, vector.data());
#endif
        if (avx2) {
            EXPECT_EQ(vector, plain);
        }
    }
    ReachAlonePlain(reachBins, c, plain.data());
#if defined(__x86_64__)
    if (avx2) ReachAloneAvx2(reachBins, c, vector.data());
#endif
    if (avx2) {
        EXPECT_EQ(vector, plain);
    }
}

// The nearest of what the other slots reach, bin by bin: the least of each
// column of the rows, with a tail shorter than a vector, and the largest
// float where no slot reaches anything.
TEST(PerceptualPalette, NearestOfRowsTakesEachColumnsLeast) {
    using namespace perceptual;
    constexpr size_t kBins = 19;
    std::vector<std::vector<float>> rows(3, std::vector<float>(kBins));
    for (size_t i = 0; i < kBins; ++i) {
        rows[0][i] = static_cast<float>((i * 7) % 5);
        rows[1][i] = static_cast<float>((i * 3) % 4) + 0.5f;
        rows[2][i] = i == kBins - 1 ? 0.25f : 9.0f;
    }
    const float* pointers[] = {rows[0].data(), rows[1].data(), rows[2].data()};
    for (const size_t count : {size_t{0}, size_t{1}, size_t{3}}) {
        std::vector<float> want(kBins, std::numeric_limits<float>::max());
        for (size_t r = 0; r < count; ++r) {
            for (size_t i = 0; i < kBins; ++i) want[i] = std::min(want[i], rows[r][i]);
        }
        std::vector<float> plain(kBins), vector(kBins);
        NearestOfRowsPlain(pointers, count, kBins, plain.data());
        EXPECT_EQ(plain, want) << count << " rows";
#if defined(__x86_64__)
        if (Engine().UseAvx2()) {
            NearestOfRowsAvx2(pointers, count, kBins, vector.data());
            EXPECT_EQ(vector, want) << count << " rows";
        }
#endif
    }
}

// The k-means seeds' step: each bin's nearest distance drops to the new
// centre's where that is nearer, and the farthest bin, weighted, is the
// first of equally far ones, wherever it falls in a vector.
TEST(PerceptualPalette, SeedsTakeTheFirstFarthestBin) {
    using namespace perceptual;
    constexpr size_t kPadded = 24;
    std::vector<float> l(kPadded, 0.0f), a(kPadded, 0.0f), b(kPadded, 0.0f), root(kPadded, 0.0f);
    for (size_t i = 0; i < 21; ++i) {
        l[i] = static_cast<float>(i % 4) * 0.25f;
        a[i] = static_cast<float>(i % 3) * 0.1f - 0.1f;
        root[i] = 1.0f;
    }
    const float centre[3] = {0.25f, 0.0f, 0.0f};
    for (const float before : {std::numeric_limits<float>::max(), 0.3f}) {
        std::vector<float> want(kPadded, before);
        size_t wantPick = 0;
        float top = -1;
        for (size_t i = 0; i < kPadded; ++i) {
            const float dl = l[i] - centre[0], da = a[i] - centre[1], db = b[i] - centre[2];
            want[i] = std::min(want[i], dl * dl + da * da + db * db);
            if (want[i] * root[i] > top) {
                top = want[i] * root[i];
                wantPick = i;
            }
        }
        std::vector<float> plain(kPadded, before), vector(kPadded, before);
        EXPECT_EQ(NearerAndFarthestPlain({l.data(), a.data(), b.data()}, kPadded, centre, plain.data(), root.data()),
                  wantPick);
        EXPECT_EQ(plain, want);
#if defined(__x86_64__)
        if (Engine().UseAvx2()) {
            EXPECT_EQ(
                NearerAndFarthestAvx2({l.data(), a.data(), b.data()}, kPadded, centre, vector.data(), root.data()),
                wantPick);
            EXPECT_EQ(vector, want);
        }
#endif
    }
}
