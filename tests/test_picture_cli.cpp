// pixmill-cli with pictures of every format and size: the fit options, the
// line that says what was done, the names of the outputs, the refusals.
#include <gtest/gtest.h>
#include <zlib.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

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

namespace {

// A PNG of w x h black pixels of 8-bit RGB: every row deflated alone, so
// that one row's bytes stand for all of them (some 200 bytes a row).
std::vector<uint8_t> BlackPng(uint32_t w, uint32_t h) {
    z_stream z{};
    deflateInit(&z, 9);
    std::vector<uint8_t> row(1 + size_t{w} * 3, 0);
    auto put = [&](int flush) {
        std::vector<uint8_t> out(deflateBound(&z, row.size()) + 64);
        z.next_in = row.data();
        z.avail_in = static_cast<uInt>(row.size());
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        deflate(&z, flush);
        out.resize(out.size() - z.avail_out);
        return out;
    };
    std::vector<uint8_t> stream = put(Z_FULL_FLUSH);  // with the stream's header
    const std::vector<uint8_t> next = put(Z_FULL_FLUSH);
    for (uint32_t y = 1; y < h; ++y) stream.insert(stream.end(), next.begin(), next.end());
    row.clear();
    const std::vector<uint8_t> last = put(Z_FINISH);
    stream.insert(stream.end(), last.begin(), last.end());
    deflateEnd(&z);
    auto chunk = [](const char* type, const std::vector<uint8_t>& data) {
        std::vector<uint8_t> c(12 + data.size());
        for (int i = 0; i < 4; ++i) c[static_cast<size_t>(i)] = static_cast<uint8_t>(data.size() >> (24 - 8 * i));
        std::copy_n(type, 4, c.begin() + 4);
        std::copy(data.begin(), data.end(), c.begin() + 8);
        const uLong crc = crc32(0, c.data() + 4, static_cast<uInt>(4 + data.size()));
        for (size_t i = 0; i < 4; ++i) c[8 + data.size() + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
        return c;
    };
    std::vector<uint8_t> header;
    for (const uint32_t side : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) header.push_back(static_cast<uint8_t>(side >> shift));
    header.insert(header.end(), {8, 2, 0, 0, 0});
    std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (const auto& c : {chunk("IHDR", header), chunk("IDAT", stream), chunk("IEND", {})})
        file.insert(file.end(), c.begin(), c.end());
    return file;
}

// Status and peak resident memory in KiB of one pixmill-cli run.
std::pair<int, long> StatusAndPeak(std::vector<std::string> args) {
    args.insert(args.begin(), PIXMILL_CLI_PATH);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 1);
        dup2(quiet, 2);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status)) return {-1, 0};
    return {WEXITSTATUS(status), usage.ru_maxrss};
}

}  // namespace

// Files of a few hundred kilobytes or a few bytes that declare 65,535 x 2,047
// pixels, read two at a time: the one whose pixels and fitting stay within
// the 512 MiB a file may take is converted, the others are refused, and the
// run as a whole stays under that cap and the program's own memory.
TEST(PictureCommandLine, HugePicturesTakeNoMoreThanOneFilesMemory) {
    testbmp::ScratchDir dir;
    const std::vector<uint8_t> wide = BlackPng(65535, 2047);
    testbmp::WriteFile(dir / "wide.png", wide);
    testbmp::WriteFile(dir / "wide2.png", wide);
    // A canvas of 65535 x 2047 around a frame of one pixel.
    testbmp::WriteFile(dir / "canvas.gif",
                       {'G', 'I',  'F', '8', '9', 'a', 0xFF, 0xFF, 0xFF, 0x07, 0x80, 0, 0, 0,    0,    0, 255, 255,
                        255, 0x2C, 0,   0,   0,   0,   1,    0,    1,    0,    0,    2, 2, 0x4C, 0x01, 0, 0x3B});
    const auto [status, peak] = StatusAndPeak({"-s", "5", "-j", "2", (dir / "wide.png").string(),
                                               (dir / "wide2.png").string(), (dir / "canvas.gif").string()});
    EXPECT_EQ(status, 1);  // the canvas is refused
    EXPECT_TRUE(fs::exists(dir / "wide.S05"));
    EXPECT_TRUE(fs::exists(dir / "wide2.S05"));
    EXPECT_FALSE(fs::exists(dir / "canvas.S05"));
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "peak memory under the sanitizer: " << peak << " KiB";
#elif defined(PIXMILL_UNDER_EMULATOR)
    GTEST_SKIP() << "peak memory under the emulator: " << peak << " KiB";
#else
    std::printf("peak memory: %ld KiB\n", peak);
    // The cap, and 64 MiB for the program, its threads and the files' bytes.
    EXPECT_LT(peak, (512 + 64) * 1024L);
#endif
}
