// The fast YJK group search gives the plain search's bytes exactly: random,
// photograph-like, flat and hard-edged pictures of several sizes, both
// modes, intermediate colours off and on, with AVX2 and plain code, with
// one and several worker threads; and no box bound above its candidates.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "batch/FileIO.h"
#include "batch/Options.h"
#include "batch/WorkArea.h"
#include "convert/Converters.h"
#include "convert/ProcessorFeatures.h"
#include "convert/YjkBoxes.h"
#include "convert/YjkKernels.h"
#include "convert/YjkSearch.h"
#include "convert/YjkTables.h"
#include "support/TestBitmaps.h"

using testbmp::Rgb;

namespace {

struct Picture {
    std::string name;
    int w, h;
    std::vector<uint8_t> bmp;
};

Rgb Clamped(int r, int g, int b) {
    auto c = [](int v) { return v < 0 ? 0 : v > 255 ? 255 : v; };
    return {c(r), c(g), c(b)};
}

std::vector<Picture> Pictures() {
    std::vector<Picture> list;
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

class YjkFast : public ::testing::Test {
   protected:
    void TearDown() override {
        WorkAlloc(0);
        ResetOptions();
        g_bYjkPlainSearch = 0;
        g_nYjkVectorBits = 256;
        g_nYjkThreads = 0;
    }
    testbmp::ScratchDir m_dir;
};

}  // namespace

TEST_F(YjkFast, SameBytesAsThePlainSearch) {
    static uint8_t fast[kIndexPlaneBytes];
    for (const Picture& picture : Pictures()) {
        testbmp::WriteFile(m_dir / "pic.bmp", picture.bmp);
        g_fileNames[0] = (m_dir / "pic.bmp").string();
        for (int screen : {12, 10}) {
            for (int midColor : {0, 1}) {
                g_nScreen = screen;
                g_bMidColor = midColor;
                // Every way of running the fast search, then the plain search on
                // the same tables, which the conversion leaves in place.
                const struct { int vectorBits, threads; } ways[] = {{256, 1}, {256, 3}, {0, 1}, {0, 2}};
                std::vector<std::vector<uint8_t>> results;
                for (const auto& way : ways) {
                    g_nYjkVectorBits = way.vectorBits;
                    g_nYjkThreads = way.threads;
                    ASSERT_EQ(ConvertS10S12(0), "") << picture.name;
                    WorkAlloc(0);
                    results.emplace_back(g_indexPlane, g_indexPlane + kIndexPlaneBytes);
                }
                SearchGroupsPlain(picture.w, picture.h);
                for (size_t i = 0; i < results.size(); ++i) {
                    std::memcpy(fast, results[i].data(), sizeof fast);
                    for (int y = 0; y < picture.h; ++y)
                        for (int x = 0; x < picture.w; ++x)
                            ASSERT_EQ(fast[256 * y + x], g_indexPlane[256 * y + x])
                                << picture.name << ", screen " << screen << ", mid " << midColor << ", way " << i
                                << ", at " << x << "," << y;
                }
            }
        }
    }
}

TEST_F(YjkFast, PlainSwitchRunsTheWholeConversionThePlainWay) {
    testbmp::WriteFile(m_dir / "pic.bmp", testbmp::PhotoLikeBmp(32, 10, 5));
    g_fileNames[0] = (m_dir / "pic.bmp").string();
    g_nScreen = 12;
    g_bMidColor = 1;
    ASSERT_EQ(ConvertS10S12(0), "");
    const std::vector<uint8_t> fastPlane(g_indexPlane, g_indexPlane + kIndexPlaneBytes);
    const std::vector<uint8_t> fastPreview(g_previewBmp, g_previewBmp + kPreviewBytes);
    WorkAlloc(0);
    g_bYjkPlainSearch = 1;
    ASSERT_EQ(ConvertS10S12(0), "");
    EXPECT_TRUE(std::equal(fastPlane.begin(), fastPlane.end(), g_indexPlane));
    EXPECT_TRUE(std::equal(fastPreview.begin(), fastPreview.end(), g_previewBmp));
}

// A box's bound may never exceed the total of any of its candidates, or the
// search could drop the winner; checked against every candidate's exact total
// for random groups, boxes of every side, both masks, with and without carried error.
TEST(YjkBounds, NeverAboveAnyCandidateOfTheBox) {
    std::mt19937 random(77);
    for (int mask : {31, 30}) {
        BuildYjkTables(mask);
        BuildYjkBoxRanges(mask);
        for (int trial = 0; trial < 120; ++trial) {
            YjkGroup g;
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
                const YjkBoxRanges& box = g_yjkBoxRanges[YjkBoxIndex(ja0, ka0, side)];
                EXPECT_LE(BoundYjkBoxPlain(g, box, LLONG_MAX), least) << "trial " << trial << " side " << side;
                if (ProcessorHasAvx2()) {
                    EXPECT_LE(BoundYjkBoxAvx2(g, box, LLONG_MAX), least) << "trial " << trial << " side " << side;
                }
            }
        }
    }
}
