// Whole-file reading and writing.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/Messages.h"
#include "files/FileIO.h"
#include "support/TestBitmaps.h"
#include "support/WriteFailure.h"

using testbmp::ReadFile;
using testbmp::ScratchDir;
using testbmp::WriteFile;

namespace {

// Counts the entries directly inside the folder, subfolders included, without descending into
// them. The write tests compare the result with 1, so a temporary file left beside the target
// would make it 2.
size_t FilesIn(const std::filesystem::path& dir) {
    size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir)) ++n;
    return n;
}

}  // namespace

TEST(ReadWholeFile, GivesTheBytes) {
    ScratchDir dir;
    std::vector<uint8_t> bytes(100);
    // The values run from 1 to 100 without a repeat, so a shifted, reordered or shortened read
    // cannot compare equal.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i + 1);
    WriteFile(dir / "data.bin", bytes);
    std::vector<uint8_t> read;
    // An empty message means success.
    EXPECT_EQ(ReadWholeFile((dir / "data.bin").string(), read), "");
    EXPECT_EQ(read, bytes);
}

TEST(ReadFileBytes, CutsOrRefusesALongerFile) {
    ScratchDir dir;
    WriteFile(dir / "data.bin", std::vector<uint8_t>(100, 7));
    std::vector<uint8_t> read;
    // With the flag false, a limit of 40 cuts the 100-byte file to its first 40 bytes and still
    // reports Read. With it true, a limit of 99 refuses the file, while 100, exactly its size, is
    // accepted.
    EXPECT_EQ(ReadFileBytes((dir / "data.bin").string(), 40, false, read), ReadStatus::Read);
    EXPECT_EQ(read, std::vector<uint8_t>(40, 7));
    EXPECT_EQ(ReadFileBytes((dir / "data.bin").string(), 99, true, read), ReadStatus::TooLarge);
    EXPECT_EQ(ReadFileBytes((dir / "data.bin").string(), 100, true, read), ReadStatus::Read);
    // The vector is reused from the calls above, so a size of 100 also shows that reading replaces
    // old contents instead of appending to them.
    EXPECT_EQ(read.size(), 100u);
}

TEST(ReadWholeFile, ReportsEachFailure) {
    ScratchDir dir;
    WriteFile(dir / "empty.bmp", {});
    std::filesystem::create_directory(dir / "folder.bmp");
    struct Case {
        std::string path;
        const char* message;
    } cases[] = {
        {(dir / "missing.bmp").string(), msg::kFileNotFound},
        {(dir / "folder.bmp").string(), msg::kCannotOpen},
        // An empty file gets no block to be read into.
        {(dir / "empty.bmp").string(), msg::kNoMemory},
    };
    for (const Case& c : cases) {
        // Starts with five bytes so that the check for empty below proves a failed read clears
        // what the caller passed in.
        std::vector<uint8_t> read(5, 1);
        EXPECT_EQ(ReadWholeFile(c.path, read), c.message) << c.path;
        EXPECT_TRUE(read.empty());
    }
}

TEST(WriteWholeFile, ReplacesAnExistingLongerFileExactly) {
    ScratchDir dir;
    // The old file is far longer than the new data, so a write that did not truncate would leave a
    // tail of 0xAA bytes.
    WriteFile(dir / "out.S05", std::vector<uint8_t>(1000, 0xAA));
    const uint8_t data[] = {1, 2, 3};
    EXPECT_EQ(WriteWholeFile((dir / "out.S05").string(), data), "");
    EXPECT_EQ(ReadFile(dir / "out.S05"), std::vector<uint8_t>({1, 2, 3}));
    EXPECT_EQ(FilesIn(dir.path()), 1u);  // no temporary file left
}

TEST(WriteWholeFile, FailureLeavesTheTargetAndNoTemporaryFile) {
    ScratchDir dir;
    // A folder where the file should go cannot be replaced by a file.
    std::filesystem::create_directory(dir / "taken.S08");
    const uint8_t data[] = {9};
    EXPECT_EQ(WriteWholeFile((dir / "taken.S08").string(), data),
              CannotCreate((dir / "taken.S08").string(), msg::kWhyIsFolder));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "taken.S08"));
    // The one entry is the folder taken.S08 itself.
    EXPECT_EQ(FilesIn(dir.path()), 1u);
    // A folder that does not exist.
    EXPECT_EQ(WriteWholeFile((dir / "no" / "such.S08").string(), data),
              CannotCreate((dir / "no" / "such.S08").string(), msg::kWhyNoFolder));
}
