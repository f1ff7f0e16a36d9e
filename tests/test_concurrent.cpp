// Conversions share nothing: two conversions of different pictures running
// at the same time in one process, in each mode family and with the newer
// palette method and dithers, give the bytes each gives alone, with several
// threads inside each as well.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "convert/Convert.h"
#include "image/BmpDecode.h"
#include "screenfile/ScreenFiles.h"
#include "screenfile/TestBitmap.h"
#include "support/TestBitmaps.h"

namespace {

// The limits passed to the decoder come from the mode and interlace in options, so both must be
// set before this is called.
Picture Decoded(const std::vector<uint8_t>& bmp, const ConvertOptions& options) {
    DecodedBmp decoded = DecodeBmp(bmp, InputLimits(options.mode, options.interlace));
    // ASSERT_EQ can't be used in a function that returns a value, so a refused picture is reported
    // here and the test still goes on with whatever picture came back.
    EXPECT_EQ(decoded.refusal, "");
    return decoded.picture;
}

// Every byte a conversion leads to: the screen files and the test bitmap.
std::vector<std::vector<uint8_t>> Outputs(const Conversion& conversion) {
    // Comparisons are by position: screen files in the order they were built, then the test bitmap
    // last.
    std::vector<std::vector<uint8_t>> outputs;
    for (const ScreenFile& file : BuildScreenFiles(conversion)) outputs.push_back(file.bytes);
    outputs.push_back(BuildTestBitmap(conversion));
    return outputs;
}

}  // namespace

TEST(Concurrent, TwoConversionsAtOnceGiveTheBytesOfEachAlone) {
    struct Case {
        ScreenMode mode;
        bool midColor, tile;
        int w, h;
        // Rows that stop after the height take these two defaults; the last four rows name both.
        PaletteMethod method = PaletteMethod::A;
        Dither dither = Dither::FromMidColor;
    } cases[] = {
        {ScreenMode::Screen5, true, true, 64, 48},
        {ScreenMode::Screen6, true, false, 128, 64},
        {ScreenMode::Screen7, false, true, 96, 80},
        {ScreenMode::Screen8, true, false, 64, 64},
        {ScreenMode::Screen12, true, false, 32, 24},
        {ScreenMode::Screen7, false, true, 96, 80, PaletteMethod::E, Dither::Floyd},
        {ScreenMode::Screen6, false, false, 128, 64, PaletteMethod::E, Dither::Bayer8},
        {ScreenMode::Screen8, false, false, 64, 64, PaletteMethod::A, Dither::Sierra},
        {ScreenMode::Screen10, false, false, 32, 24, PaletteMethod::A, Dither::Floyd},
    };
    for (const Case& c : cases) {
        ConvertOptions options;
        options.mode = c.mode;
        options.midColor = c.midColor;
        options.tile = c.tile;
        options.method = c.method;
        options.dither = c.dither;
        const Picture first = Decoded(testbmp::PhotoLikeBmp(c.w, c.h, 1), options);
        // The second picture differs in size as well, 72x56 beside 64x48 in the first case.
        const Picture second = Decoded(testbmp::PhotoLikeBmp(c.w + 8, c.h + 8, 2), options);
        Engine engine;
        // The runs alone use this same engine, so the other conversion is the only thing that
        // changes later.
        engine.threads = 3;
        const auto firstAlone = Outputs(Convert(options, first, engine));
        const auto secondAlone = Outputs(Convert(options, second, engine));
        // If both gave equal bytes, results swapped between the two conversions would go
        // unnoticed.
        ASSERT_NE(firstAlone, secondAlone);
        // How far the two runs overlap is up to the scheduler, so each pair gets three tries.
        for (int round = 0; round < 3; ++round) {
            std::vector<std::vector<uint8_t>> firstTogether, secondTogether;
            // Each thread writes only its own result, while options and engine are shared by
            // reference.
            std::thread other([&] { secondTogether = Outputs(Convert(options, second, engine)); });
            firstTogether = Outputs(Convert(options, first, engine));
            // The join must come before the comparisons, since secondTogether is complete only
            // then.
            other.join();
            EXPECT_EQ(firstTogether, firstAlone) << Facts(c.mode).number;
            EXPECT_EQ(secondTogether, secondAlone) << Facts(c.mode).number;
        }
    }
}
