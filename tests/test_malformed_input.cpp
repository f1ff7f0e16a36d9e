// Hostile and broken source files: every one gets a message instead of a
// crash, a hang or a read outside the file (the sanitizer build watches the
// reads: the file's bytes are exactly as long as the file), in every mode,
// through the classic input stage alone and through a whole conversion with
// it (pictures of every format: tests/test_picture_input.cpp).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <climits>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "batch/BatchRun.h"
#include "core/Messages.h"
#include "files/FileIO.h"
#include "files/SourcePath.h"
#include "image/BmpDecode.h"
#include "support/TestBitmaps.h"

namespace fs = std::filesystem;
using testbmp::MakeBmp;
using testbmp::PutLe16;
using testbmp::PutLe32;
using testbmp::Rgb;
using testbmp::ScratchDir;
using testbmp::WriteFile;

namespace {

// The message of each limit set: SCREEN 5, SCREEN 6/7 interlaced, SCREEN 6/7
// not interlaced, SCREEN 8, SCREEN 10/12.
struct Expected {
    const char* s5;
    const char* s67Interlaced;
    const char* s67Single;
    const char* s8;
    const char* s1012;
};
Expected All(const char* text) { return {text, text, text, text, text}; }

struct Mode {
    const char* name;
    ScreenMode mode;
    bool interlace;
    const char* Expected::*message;
};

const Mode kModes[] = {
    {"S5", ScreenMode::Screen5, true, &Expected::s5},
    {"S6_interlaced", ScreenMode::Screen6, true, &Expected::s67Interlaced},
    {"S6_single", ScreenMode::Screen6, false, &Expected::s67Single},
    {"S7_interlaced", ScreenMode::Screen7, true, &Expected::s67Interlaced},
    {"S7_single", ScreenMode::Screen7, false, &Expected::s67Single},
    {"S8", ScreenMode::Screen8, true, &Expected::s8},
    {"S10", ScreenMode::Screen10, true, &Expected::s1012},
    {"S12", ScreenMode::Screen12, true, &Expected::s1012},
};

// A correct 16 x 8 picture, 438 bytes: the base the broken files are made from.
std::vector<uint8_t> Good() {
    return MakeBmp(16, 8, [](int x, int y) { return Rgb{x * 15, y * 30, 128}; });
}

std::vector<uint8_t> WithField(std::vector<uint8_t> file, size_t at, uint32_t value) {
    PutLe32(file, at, value);
    return file;
}

std::vector<uint8_t> CutTo(size_t length) {
    std::vector<uint8_t> file = Good();
    file.resize(length);
    return file;
}

// A 16 x 8 header over the pixel data of another depth or an encoding.
std::vector<uint8_t> OtherFormat(int bits, uint32_t compression, size_t paletteBytes, size_t pixelBytes) {
    std::vector<uint8_t> file = Good();
    file.resize(54);
    file.resize(54 + paletteBytes + pixelBytes, 0x42);
    PutLe32(file, 2, static_cast<uint32_t>(file.size()));
    PutLe32(file, 10, static_cast<uint32_t>(54 + paletteBytes));
    PutLe16(file, 28, static_cast<unsigned>(bits));
    PutLe32(file, 30, compression);
    PutLe32(file, 34, static_cast<uint32_t>(pixelBytes));
    return file;
}

// Makes the case's file in dir and gives the path to list.
using Maker = std::function<std::string(const fs::path& dir)>;

Maker Bytes(std::vector<uint8_t> bytes, std::string name = "case.bmp") {
    return [bytes, name](const fs::path& dir) {
        WriteFile(dir / name, bytes);
        return (dir / name).string();
    };
}

struct Case {
    const char* what;
    Maker make;
    Expected expected;
};

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        // Too short for a header or its pixels. An empty file gets no block
        // to be read into.
        {"an empty file", Bytes({}), All(msg::kNoMemory)},
        {"6 bytes", Bytes(CutTo(6)), All(msg::kBadFormat)},
        {"53 bytes, one short of the header", Bytes(CutTo(53)), All(msg::kBadFormat)},
        {"the header alone", Bytes(CutTo(54)), All(msg::kBadFormat)},
        {"the last pixel byte missing", Bytes(CutTo(437)), All(msg::kBadFormat)},
        // Pixel-data offsets that put the rows outside the file.
        {"offset at the end of the file", Bytes(WithField(Good(), 10, 438)), All(msg::kBadFormat)},
        {"offset one byte too far", Bytes(WithField(Good(), 10, 55)), All(msg::kBadFormat)},
        {"offset negative as a signed number", Bytes(WithField(Good(), 10, 0x80000000u)), All(msg::kBadFormat)},
        {"offset 0xFFFFFFFF", Bytes(WithField(Good(), 10, 0xFFFFFFFFu)), All(msg::kBadFormat)},
        {"offset that wraps with the pixel size", Bytes(WithField(Good(), 10, 0xFFFFFF00u)), All(msg::kBadFormat)},
        // Widths and heights out of every range.
        {"width 0", Bytes(WithField(Good(), 18, 0)), All(msg::kTooSmall)},
        {"width -8", Bytes(WithField(Good(), 18, static_cast<uint32_t>(-8))), All(msg::kTooSmall)},
        {"width -6", Bytes(WithField(Good(), 18, static_cast<uint32_t>(-6))), All(msg::kWidthNotMultipleOf4)},
        {"width INT_MIN", Bytes(WithField(Good(), 18, 0x80000000u)), All(msg::kTooSmall)},
        {"width 0x7FFFFFFC",
         Bytes(WithField(Good(), 18, 0x7FFFFFFCu)),
         {msg::kWidthOver256, msg::kWidthOver512, msg::kWidthOver512, msg::kWidthOver256, msg::kWidthOver256}},
        {"top-down, height -8", Bytes(WithField(Good(), 22, static_cast<uint32_t>(-8))), All(msg::kTooSmall)},
        {"height INT_MIN", Bytes(WithField(Good(), 22, 0x80000000u)), All(msg::kTooSmall)},
        {"height INT_MAX",
         Bytes(WithField(Good(), 22, 0x7FFFFFFFu)),
         {msg::kHeightOver212, msg::kHeightOver424, msg::kHeightOver212, msg::kHeightOver256, msg::kHeightOver256}},
        {"width and height 0x40000000, product wraps to 0",
         Bytes(WithField(WithField(Good(), 18, 0x40000000u), 22, 0x40000000u)),
         {msg::kWidthOver256, msg::kWidthOver512, msg::kWidthOver512, msg::kWidthOver256, msg::kWidthOver256}},
        // Other depths and encodings, each with the data size it really has.
        {"8 bits a pixel with a colour table", Bytes(OtherFormat(8, 0, 1024, 16 * 8)), All(msg::kBadFormat)},
        {"16 bits a pixel", Bytes(OtherFormat(16, 0, 0, 16 * 8 * 2)), All(msg::kBadFormat)},
        {"32 bits a pixel", Bytes(OtherFormat(32, 0, 0, 16 * 8 * 4)), All(msg::kBadFormat)},
        {"run-length encoded, 8 bits", Bytes(OtherFormat(8, 1, 1024, 40)), All(msg::kBadFormat)},
        {"run-length encoded, 4 bits", Bytes(OtherFormat(4, 2, 64, 30)), All(msg::kBadFormat)},
        // SCREEN 8 looks at the size alone; a 24-bit size passes whatever the fields say.
        {"24-bit data marked as bit fields",
         Bytes(WithField(Good(), 30, 3)),
         {msg::kBadFormat, msg::kBadFormat, msg::kBadFormat, "", msg::kBadFormat}},
        // Things that are not readable picture files.
        {"a missing file", [](const fs::path& dir) { return (dir / "gone.bmp").string(); }, All(msg::kFileNotFound)},
        {"a folder named like a picture",
         [](const fs::path& dir) {
             fs::create_directory(dir / "folder.bmp");
             return (dir / "folder.bmp").string();
         },
         All(msg::kCannotOpen)},
        {"a pipe named like a picture, with no writer",
         [](const fs::path& dir) {
             const fs::path pipe = dir / "pipe.bmp";
             if (::mkfifo(pipe.c_str(), 0600) != 0) std::abort();
             return pipe.string();
         },
         All(msg::kCannotOpen)},
        {"a folder part that is a file",
         [](const fs::path& dir) {
             WriteFile(dir / "file.bmp", Good());
             return (dir / "file.bmp" / "inner.bmp").string();
         },
         All(msg::kCannotOpen)},
        {"a name longer than the system allows",
         [](const fs::path& dir) { return (dir / (std::string(300, 'n') + ".bmp")).string(); }, All(msg::kCannotOpen)},
        {"a link to nowhere",
         [](const fs::path& dir) {
             fs::create_symlink(dir / "nowhere.bmp", dir / "link.bmp");
             return (dir / "link.bmp").string();
         },
         All(msg::kFileNotFound)},
        {"a link to itself",
         [](const fs::path& dir) {
             fs::create_symlink(dir / "loop.bmp", dir / "loop.bmp");
             return (dir / "loop.bmp").string();
         },
         All(msg::kCannotOpen)},
        {"a link to a good picture",
         [](const fs::path& dir) {
             WriteFile(dir / "real.bmp", Good());
             fs::create_symlink(dir / "real.bmp", dir / "link.bmp");
             return (dir / "link.bmp").string();
         },
         All("")},
        {"a file too long for the block's length",
         [](const fs::path& dir) {
             // Sparse: takes no room on the disk.
             const fs::path huge = dir / "huge.bmp";
             WriteFile(huge, Good());
             fs::resize_file(huge, 3ull << 30);
             return huge.string();
         },
         All(msg::kNoMemory)},
        // Names.
        {"no extension", Bytes(Good(), "picture"), All(msg::kNotBmp)},
        {"a further extension after .bmp", Bytes(Good(), "picture.bmp.png"), All(msg::kNotBmp)},
        {"a name shorter than an extension", Bytes(Good(), "bmp"), All(msg::kNotBmp)},
        {"an empty name", [](const fs::path&) { return std::string(); }, All(msg::kNotBmp)},
        {"trailing blanks, read by the real name", Bytes(Good(), "blank.BMP \t "), All("")},
        {"multibyte characters", Bytes(Good(), "夕焼けの絵.Bmp"), All("")},
        {"a full-width extension", Bytes(Good(), "絵.ｂｍｐ"), All(msg::kNotBmp)},
        {"a multibyte character after .bmp", Bytes(Good(), "絵.bmp写"), All(msg::kNotBmp)},
    };
    return cases;
}

// The input stage alone: the name test, the read and the bitmap checks.
std::string InputStage(const std::string& path, const SourceLimits& limits) {
    if (!HasBmpExtension(path)) return msg::kNotBmp;
    std::vector<uint8_t> bytes;
    const std::string text = ReadWholeFile(path, bytes);
    if (!text.empty()) return text;
    return DecodeBmp(bytes, limits).refusal;
}

class MalformedInput : public ::testing::TestWithParam<Mode> {
   protected:
    ConvertOptions Options() const {
        ConvertOptions options;
        options.mode = GetParam().mode;
        options.interlace = GetParam().interlace;
        options.input.classic = true;
        return options;
    }
};

}  // namespace

TEST_P(MalformedInput, InputStageGivesEachCaseItsMessage) {
    const Mode& mode = GetParam();
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        EXPECT_EQ(InputStage(c.make(dir.path()), InputLimits(mode.mode, mode.interlace)), c.expected.*mode.message);
    }
}

// A whole conversion gives the same message, and a refused file no result.
TEST_P(MalformedInput, ConversionGivesEachCaseItsMessage) {
    const Mode& mode = GetParam();
    const Engine engine;
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        const char* expected = c.expected.*mode.message;
        const FileConversion converted = ConvertFile(c.make(dir.path()), Options(), engine);
        EXPECT_EQ(converted.message, expected);
        EXPECT_EQ(converted.conversion.has_value(), *expected == '\0');
    }
}

INSTANTIATE_TEST_SUITE_P(EveryMode, MalformedInput, ::testing::ValuesIn(kModes),
                         [](const ::testing::TestParamInfo<Mode>& info) { return std::string(info.param.name); });
