// pixmill-cli end to end: options, exit statuses, the files it leaves.
#include <gtest/gtest.h>

#include <filesystem>

#include "batch/Messages.h"
#include "batch/Options.h"
#include "cli/CommandLine.h"
#include "cli/ViewCommand.h"
#include "support/CliRun.h"
#include "support/TestBitmaps.h"

TEST(CommandLine, ConvertsBesideEachSourceAndSaysSo) {
    testbmp::ScratchDir dir;
    const auto a = dir / "a.bmp";
    const auto b = dir / "写真 b.BMP";
    testbmp::WriteFile(a, testbmp::PhotoLikeBmp(64, 32));
    testbmp::WriteFile(b, testbmp::FlatBmp(16, 8, {128, 128, 128}));
    const CliRun run = RunCli("-s 8 --mid-color --test-bmp " + Quote(a.string()) + " " + Quote(b.string()), dir);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find(a.string() + ": ok"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(msg::kFinished), std::string::npos);
    EXPECT_EQ(std::filesystem::file_size(dir / "a.S08"), 256u * 32 + 7);
    EXPECT_EQ(std::filesystem::file_size(dir / "TEST_a.bmp"), 54u + 128 * 64 * 3);
    const std::vector<uint8_t> grey = testbmp::ReadFile(dir / "写真 b.S08");
    ASSERT_EQ(grey.size(), 256u * 8 + 7);
    EXPECT_EQ(grey[7], 0x92);
    EXPECT_EQ(grey[8], 0x6E);
}

TEST(CommandLine, TrailingBlanksAreReadByTheRealNameButNotNamedAfter) {
    testbmp::ScratchDir dir;
    const auto source = dir / "a.Bmp  ";
    testbmp::WriteFile(source, testbmp::FlatBmp(16, 8, {0, 0, 0}));
    const CliRun run = RunCli("-s 8 " + Quote(source.string()), dir);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(std::filesystem::exists(dir / "a.S08"));
}

TEST(CommandLine, ConversionErrorExitsWithOne) {
    testbmp::ScratchDir dir;
    testbmp::WriteFile(dir / "narrow.bmp", testbmp::FlatBmp(6, 8, {0, 0, 0}));
    const CliRun run = RunCli("-s 8 " + Quote((dir / "narrow.bmp").string()), dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find(msg::kWidthNotMultipleOf4), std::string::npos) << run.output;
    EXPECT_FALSE(std::filesystem::exists(dir / "narrow.S08"));
}

TEST(CommandLine, BadUsageExitsWithTwoAndTheUsage) {
    testbmp::ScratchDir dir;
    for (const char* args :
         {"", "-s 9 x.bmp", "-s", "--bogus x.bmp", "-c 17 x.bmp", "-s 6 -c 5 x.bmp", "-m E x.bmp", "-c 1 x.bmp"}) {
        const CliRun run = RunCli(args, dir);
        EXPECT_EQ(run.status, 2) << args;
        EXPECT_NE(run.output.find("Usage: pixmill-cli"), std::string::npos) << args;
    }
    EXPECT_EQ(RunCli("--help", dir).status, 0);
    EXPECT_NE(RunCli("--version", dir).output.find("pixmill-cli "), std::string::npos);
}

TEST(CommandLine, OptionsSetTheirValues) {
    const CommandLine line = ParseCommandLine({"-s", "6", "--no-interlace", "--force-white", "--mid-color", "--tile",
                                               "--no-black0", "-c", "3", "-m", "c", "--test-bmp", "pic.bmp"});
    ASSERT_EQ(line.action, CommandLine::Action::Convert) << line.error;
    EXPECT_EQ(g_nScreen, 6);
    EXPECT_EQ(g_bInterlace, 0);
    EXPECT_EQ(g_bForceWhite, 1);
    EXPECT_EQ(g_bMidColor, 1);
    EXPECT_EQ(g_bTile, 1);
    EXPECT_EQ(g_bColor0Black, 0);
    EXPECT_EQ(g_nColors6, 3);
    EXPECT_EQ(g_nColors, 16);
    EXPECT_EQ(g_nPaletteMethod, 2);
    EXPECT_TRUE(line.testBitmap);
    EXPECT_EQ(line.files, std::vector<std::string>({"pic.bmp"}));

    ParseCommandLine({"--screen=5", "--colors=7", "x.bmp"});
    EXPECT_EQ(g_nScreen, 5);
    EXPECT_EQ(g_nColors, 7);
    // Defaults are the window's start values.
    ParseCommandLine({"x.bmp"});
    EXPECT_EQ(g_nScreen, 7);
    EXPECT_EQ(g_bInterlace, 1);
    EXPECT_EQ(g_bColor0Black, 1);
    EXPECT_EQ(g_nColors, 16);
    EXPECT_EQ(g_nColors6, 4);
}

TEST(CommandLine, BothCommandsReadTheirWordsAlike) {
    const CommandLine convert = ParseCommandLine({"--screen", "12", "-", "--", "-odd.bmp", "--", "--tile"});
    ASSERT_EQ(convert.action, CommandLine::Action::Convert) << convert.error;
    EXPECT_EQ(g_nScreen, 12);
    EXPECT_EQ(g_bTile, 0);
    EXPECT_EQ(convert.files, (std::vector<std::string>{"-", "-odd.bmp", "--", "--tile"}));

    const ViewCommandLine view = ParseViewCommandLine({"--screen=10", "--scale", "1", "--", "-odd.SCA", "-s"});
    ASSERT_EQ(view.action, ViewCommandLine::Action::View) << view.error;
    EXPECT_EQ(view.screen, 10);
    EXPECT_EQ(view.scale, 1);
    EXPECT_EQ(view.files, (std::vector<std::string>{"-odd.SCA", "-s"}));

    EXPECT_EQ(ParseCommandLine({"x.bmp", "--method"}).error, "option --method needs a value");
    EXPECT_EQ(ParseViewCommandLine({"x.S05", "-o"}).error, "option -o needs a value");
    EXPECT_EQ(ParseViewCommandLine({"--screen=", "x.S05"}).error, "screen mode must be 5, 6, 7, 8, 10 or 12, not ");
}
