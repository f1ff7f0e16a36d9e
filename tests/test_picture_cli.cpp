// pixmill-cli with pictures of every format and size: the fit options, the
// line that says what was done, the names of the outputs, the refusals.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cli/CommandLine.h"
#include "core/Messages.h"
#include "support/CliRun.h"
#include "support/PictureFiles.h"

namespace fs = std::filesystem;

// A PNG, a JPEG and a GIF of 640 x 480 in every mode, contained (the
// default) and covering the screen; the outputs named after each source.
TEST(PictureCommandLine, PhotosOfEveryFormatConvertInEveryMode) {
    testbmp::ScratchDir dir;
    const testpic::Image photo = testpic::Smooth(640, 480);
    testbmp::WriteFile(dir / "a.png", testpic::WritePng(photo, testpic::PngKind{}));
    testbmp::WriteFile(dir / "b.jpg", testpic::WriteJpeg(photo, testpic::JpegKind{}));
    testbmp::WriteFile(dir / "c.gif", testpic::WriteGif(testpic::Pattern(640, 480, 100), testpic::GifKind{}));
    const std::string files =
        Quote((dir / "a.png").string()) + " " + Quote((dir / "b.jpg").string()) + " " + Quote((dir / "c.gif").string());
    for (const char* fit : {"", "--fit cover "}) {
        for (ScreenMode mode : kScreenModes) {
            const ModeFacts& facts = Facts(mode);
            SCOPED_TRACE(std::string(fit) + "SCREEN " + std::to_string(facts.number));
            const CliRun run = RunCli(std::string(fit) + "-s " + std::to_string(facts.number) + " " + files, dir);
            EXPECT_EQ(run.status, 0) << run.output;
            const std::string scaled = *fit ? ": ok, scaled the middle " : ": ok, scaled 640 x 480 -> ";
            for (const char* name : {"a", "b", "c"}) {
                const std::string source = (dir / name).string() + (name[0] == 'a'   ? ".png"
                                                                    : name[0] == 'b' ? ".jpg"
                                                                                     : ".gif");
                EXPECT_NE(run.output.find(source + scaled), std::string::npos) << run.output;
                EXPECT_TRUE(fs::exists(dir / (std::string(name) + facts.extension))) << name;
            }
        }
    }
}

// --fit none takes a picture the mode takes at its size, and refuses a
// larger one as the classic stage does.
TEST(PictureCommandLine, FitNoneConvertsAtTheSizeGiven) {
    testbmp::ScratchDir dir;
    testbmp::WriteFile(dir / "title.png", testpic::WritePng(testpic::Smooth(64, 40), testpic::PngKind{}));
    CliRun run = RunCli("-s 5 --fit none --test-bmp " + Quote((dir / "title.png").string()), dir);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("title.png: ok\n"), std::string::npos) << run.output;
    EXPECT_TRUE(fs::exists(dir / "title.S05"));
    // The test bitmap shows the picture at twice its size.
    const std::vector<uint8_t> test = testbmp::ReadFile(dir / "TEST_title.bmp");
    ASSERT_GE(test.size(), 54u);
    EXPECT_EQ(testbmp::GetLe32(test, 18), 128u);
    EXPECT_EQ(testbmp::GetLe32(test, 22), 80u);

    testbmp::WriteFile(dir / "wide.png", testpic::WritePng(testpic::Smooth(300, 40), testpic::PngKind{}));
    run = RunCli("-s 5 --fit none " + Quote((dir / "wide.png").string()), dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find(msg::kWidthOver256), std::string::npos) << run.output;
}

TEST(PictureCommandLine, PaddingIsReportedAndDamageRefused) {
    testbmp::ScratchDir dir;
    testbmp::WriteFile(dir / "odd.bmp", testpic::WriteBmp(testpic::Smooth(127, 20), testpic::BmpKind{}));
    CliRun run = RunCli("-s 5 " + Quote((dir / "odd.bmp").string()), dir);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("odd.bmp: ok, padded 127 -> 128"), std::string::npos) << run.output;

    std::vector<uint8_t> cut = testpic::WritePng(testpic::Smooth(64, 40), testpic::PngKind{});
    cut.resize(cut.size() / 2);
    testbmp::WriteFile(dir / "cut.png", cut);
    run = RunCli("-s 5 " + Quote((dir / "cut.png").string()), dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find(msg::Fill(msg::kUnreadablePicture, (dir / "cut.png").string(), "PNG: ")),
              std::string::npos)
        << run.output;
    EXPECT_FALSE(fs::exists(dir / "cut.S05"));
}

TEST(PictureCommandLine, InputOptionsSetTheirValues) {
    const CommandLine line = ParseCommandLine({"--fit", "cover", "--filter=nearest", "--align=top-left", "--background",
                                               "#FF8001", "--classic-input", "pic.png"});
    ASSERT_EQ(line.action, CommandLine::Action::Convert) << line.error;
    const InputOptions& input = line.options.input;
    EXPECT_EQ(input.fit, FitMode::Cover);
    EXPECT_EQ(input.filter, ScaleFilter::Nearest);
    EXPECT_EQ(input.align, Align::TopLeft);
    EXPECT_EQ(ParseCommandLine({"--align", "center", "pic.png"}).options.input.align, Align::Center);
    EXPECT_EQ(input.background, (std::array<uint8_t, 3>{0xFF, 0x80, 0x01}));
    EXPECT_TRUE(input.classic);
    EXPECT_EQ(ParseCommandLine({"pic.png"}).options.input, InputOptions());
    for (const std::vector<std::string>& bad :
         std::vector<std::vector<std::string>>{{"--fit", "fill", "x.png"},
                                               {"--filter", "cubic", "x.png"},
                                               {"--align", "middle", "x.png"},
                                               {"--background", "FF80", "x.png"},
                                               {"--background", "GG0000", "x.png"},
                                               {"x.png", "--fit"}}) {
        EXPECT_EQ(ParseCommandLine(bad).action, CommandLine::Action::Error) << bad[0] << " " << bad[1];
    }
    const std::string usage = UsageText();
    for (const char* option : {"--fit", "--filter", "--align", "--background", "--classic-input"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}
