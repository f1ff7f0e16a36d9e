// Whole-file reading and writing and the work-block registry.
#include <gtest/gtest.h>

#include <filesystem>

#include "batch/FileIO.h"
#include "batch/Messages.h"
#include "support/TestBitmaps.h"

using testbmp::ReadFile;
using testbmp::ScratchDir;
using testbmp::WriteFile;

namespace {

size_t FilesIn(const std::filesystem::path& dir) {
    size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir)) ++n;
    return n;
}

}  // namespace

TEST(WorkAlloc, RecordsBlocksAndReleasesThemAll) {
    WorkAlloc(0);
    EXPECT_EQ(WorkAlloc(0), nullptr);  // releasing nothing is harmless
    void* first = WorkAlloc(10);
    void* second = WorkAlloc(20);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(g_nWorkBlocks, 2);
    EXPECT_EQ(g_workBlocks[0], first);
    EXPECT_EQ(g_workBlocks[1], second);
    EXPECT_EQ(WorkAlloc(0), nullptr);
    EXPECT_EQ(g_nWorkBlocks, 0);
    EXPECT_EQ(g_workBlocks[0], nullptr);
}

TEST(WorkAlloc, RefusesBlocksBeyondTheRegistry) {
    WorkAlloc(0);
    for (int i = 0; i < kMaxWorkBlocks; ++i) ASSERT_NE(WorkAlloc(1), nullptr);
    EXPECT_EQ(WorkAlloc(1), nullptr);
    EXPECT_EQ(g_nWorkBlocks, kMaxWorkBlocks);
    WorkAlloc(0);
    EXPECT_EQ(g_nWorkBlocks, 0);
}

TEST(ReadWholeFile, GivesTheBytesFollowedByZeroedExtraBytes) {
    ScratchDir dir;
    std::vector<uint8_t> bytes(100);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i + 1);
    WriteFile(dir / "data.bin", bytes);
    WorkAlloc(0);
    uint8_t* block = nullptr;
    int length = 0;
    EXPECT_EQ(ReadWholeFile((dir / "data.bin").string(), 3, block, length), "");
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(length, 100);
    EXPECT_EQ(std::vector<uint8_t>(block, block + 100), bytes);
    EXPECT_EQ(block[100] | block[101] | block[102], 0);
    EXPECT_EQ(g_nWorkBlocks, 1);
    WorkAlloc(0);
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
        // An empty file asks for a 0-byte block, which is the release request.
        {(dir / "empty.bmp").string(), msg::kNoMemory},
    };
    for (const Case& c : cases) {
        WorkAlloc(0);
        WorkAlloc(5);
        uint8_t* block = reinterpret_cast<uint8_t*>(1);
        int length = -1;
        EXPECT_EQ(ReadWholeFile(c.path, 0, block, length), c.message) << c.path;
        EXPECT_EQ(block, nullptr);
    }
    EXPECT_EQ(g_nWorkBlocks, 0);  // the empty file's request released the earlier block
}

TEST(WriteWholeFile, ReplacesAnExistingLongerFileExactly) {
    ScratchDir dir;
    WriteFile(dir / "out.S05", std::vector<uint8_t>(1000, 0xAA));
    const uint8_t data[] = {1, 2, 3};
    EXPECT_EQ(WriteWholeFile((dir / "out.S05").string(), data, sizeof data), "");
    EXPECT_EQ(ReadFile(dir / "out.S05"), std::vector<uint8_t>({1, 2, 3}));
    EXPECT_EQ(FilesIn(dir.path()), 1u);  // no temporary file left
}

TEST(WriteWholeFile, FailureLeavesTheTargetAndNoTemporaryFile) {
    ScratchDir dir;
    // A folder where the file should go cannot be replaced by a file.
    std::filesystem::create_directory(dir / "taken.S08");
    const uint8_t data[] = {9};
    EXPECT_EQ(WriteWholeFile((dir / "taken.S08").string(), data, 1), msg::kCannotCreate);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "taken.S08"));
    EXPECT_EQ(FilesIn(dir.path()), 1u);
    // A folder that does not exist.
    EXPECT_EQ(WriteWholeFile((dir / "no" / "such.S08").string(), data, 1), msg::kCannotCreate);
}
