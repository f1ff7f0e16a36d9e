// Faults while reading a source: a file that comes up short after it was
// opened, or that is gone or replaced by the time it is converted, gets its
// message, holds no block afterwards, and the next conversion works.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "batch/BatchRun.h"
#include "batch/Dispatch.h"
#include "batch/FileIO.h"
#include "batch/Messages.h"
#include "batch/Options.h"
#include "platform/CFile.h"
#include "support/TestBitmaps.h"

namespace fs = std::filesystem;
using testbmp::ScratchDir;
using testbmp::WriteFile;

namespace {

class QuietHost : public CBatchHost {
   public:
    void DrawPreview() override {}
    bool IsNoTestBitmapChecked() override { return true; }
    void PumpWaitingMessages() override {}
    void ShowRunMessage(const CString&) override {}
};

class ReadFaults : public ::testing::Test {
   protected:
    void SetUp() override {
        ResetOptions();
        g_fileFaults = {};
        WorkAlloc(0);
    }
    void TearDown() override {
        g_fileFaults = {};
        WorkAlloc(0);
        ResetOptions();
    }
};

}  // namespace

TEST_F(ReadFaults, ShortReadInEveryModeThenTheSameFileConverts) {
    ScratchDir dir;
    WriteFile(dir / "pic.bmp", testbmp::PhotoLikeBmp(32, 16));
    g_fileNames[0] = CString((dir / "pic.bmp").string());
    g_nFiles = 1;
    for (int screen : {5, 6, 7, 8, 10, 12}) {
        SCOPED_TRACE("SCREEN " + std::to_string(screen));
        g_nScreen = screen;
        const CString probe = ConvertFile(0);
        WorkAlloc(0);
        if (!probe.IsEmpty()) {
            ADD_FAILURE() << "the picture itself is refused: " << probe.GetString();
            continue;
        }
        g_fileFaults.shortRead = 0;
        EXPECT_EQ(ConvertFile(0), msg::kReadError);
        EXPECT_LE(g_nWorkBlocks, 1);
        WorkAlloc(0);
        EXPECT_EQ(ConvertFile(0), "");
        EXPECT_EQ(g_nWorkBlocks, 1);
        WorkAlloc(0);
    }
}

// The second of three files comes up short: the first keeps its output, the
// run ends with the read message and holds nothing; the next run converts all.
TEST_F(ReadFaults, BatchEndsAtTheShortFileAndTheNextRunWorks) {
    ScratchDir dir;
    const std::vector<std::string> names = {"a", "b", "c"};
    g_nFiles = 3;
    for (int i = 0; i < 3; ++i) {
        WriteFile(dir / (names[i] + ".bmp"), testbmp::PhotoLikeBmp(16, 8, static_cast<unsigned>(i)));
        g_fileNames[i] = CString((dir / (names[i] + ".bmp")).string());
    }
    g_nScreen = 8;
    QuietHost host;
    g_fileFaults.shortRead = 1;
    EXPECT_EQ(RunBatch(host), msg::kReadError);
    EXPECT_EQ(g_nWorkBlocks, 0);
    EXPECT_EQ(g_bBusy, 0);
    EXPECT_TRUE(fs::exists(dir / "a.S08"));
    EXPECT_FALSE(fs::exists(dir / "b.S08"));
    EXPECT_FALSE(fs::exists(dir / "c.S08"));

    EXPECT_EQ(RunBatch(host), msg::kFinished);
    for (const std::string& name : names) EXPECT_TRUE(fs::exists(dir / (name + ".S08"))) << name;
    EXPECT_EQ(g_nWorkBlocks, 0);
}

// Between being listed and being converted the file disappears or a folder
// takes its name: the open message, then the restored file converts.
TEST_F(ReadFaults, FileGoneOrReplacedAfterListing) {
    ScratchDir dir;
    const fs::path path = dir / "pic.bmp";
    const std::vector<uint8_t> picture = testbmp::PhotoLikeBmp(16, 8);
    g_fileNames[0] = CString(path.string());
    g_nFiles = 1;
    g_nScreen = 8;

    fs::remove(path);
    EXPECT_EQ(ConvertFile(0), msg::kFileNotFound);
    fs::create_directory(path);
    EXPECT_EQ(ConvertFile(0), msg::kCannotOpen);
    EXPECT_EQ(g_nWorkBlocks, 0);
    fs::remove(path);
    WriteFile(path, picture);
    EXPECT_EQ(ConvertFile(0), "");
    WorkAlloc(0);
}
