// The batch loop: one closing message per run, stop requests, the first error
// ends the run, the test-bitmap choice read per file, blocks released.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "batch/BatchRun.h"
#include "batch/FileIO.h"
#include "batch/Messages.h"
#include "batch/Options.h"
#include "batch/WorkArea.h"
#include "support/TestBitmaps.h"

namespace {

class RecordingHost : public CBatchHost {
   public:
    void DrawPreview() override {
        ++previews;
        maxBlocksSeen = std::max(maxBlocksSeen, g_nWorkBlocks);
        lastPreviewPixel = g_previewBmp[2];
    }
    bool IsNoTestBitmapChecked() override { return noTestBitmap; }
    void PumpWaitingMessages() override {
        ++pumps;
        if (onPump) onPump(pumps);
    }
    void ShowRunMessage(const CString& text) override { messages.push_back(text.Str()); }
    void ReportFile(int nFile, const CString& text) override { reports.emplace_back(nFile, text.Str()); }

    bool noTestBitmap = true;
    std::function<void(int)> onPump;
    int previews = 0, pumps = 0, maxBlocksSeen = 0;
    int lastPreviewPixel = -1;
    std::vector<std::string> messages;
    std::vector<std::pair<int, std::string>> reports;
};

class BatchRun : public ::testing::Test {
   protected:
    void SetUp() override {
        ResetOptions();
        g_nScreen = 8;
        g_bBusy = g_bStop = 0;
    }
    void TearDown() override {
        ResetOptions();
        g_nFiles = 0;
    }
    // Lists files named "fN.bmp"; a null colour makes a file that fails its checks.
    void List(const std::vector<int>& reds) {
        g_nFiles = static_cast<int>(reds.size());
        for (size_t i = 0; i < reds.size(); ++i) {
            std::string name = "f";  // built in steps: GCC 12 warns falsely on "f" + to_string(i)
            name += std::to_string(i);
            const auto path = m_dir / (name + ".bmp");
            testbmp::WriteFile(
                path, reds[i] < 0 ? testbmp::FlatBmp(6, 8, {0, 0, 0}) : testbmp::FlatBmp(16, 8, {reds[i], 0, 0}));
            g_fileNames[i] = path.string();
        }
    }
    bool Exists(const std::string& name) { return std::filesystem::exists(m_dir / name); }
    testbmp::ScratchDir m_dir;
};

}  // namespace

TEST_F(BatchRun, EmptyListSaysSoAndWritesNothing) {
    g_nFiles = 0;
    RecordingHost host;
    EXPECT_EQ(RunBatch(host), msg::kNoFiles);
    EXPECT_EQ(host.messages, std::vector<std::string>({msg::kNoFiles}));
    EXPECT_EQ(g_bBusy, 0);
}

TEST_F(BatchRun, ConvertsEveryFileAndEndsWithOneMessage) {
    List({255, 0, 145});
    RecordingHost host;
    EXPECT_EQ(RunBatch(host), msg::kFinished);
    EXPECT_EQ(host.messages.size(), 1u);
    EXPECT_TRUE(Exists("f0.S08") && Exists("f1.S08") && Exists("f2.S08"));
    EXPECT_FALSE(Exists("TEST_f0.bmp"));
    EXPECT_EQ(host.previews, 3);
    EXPECT_EQ(host.lastPreviewPixel, 145);  // the preview shows the last file converted
    EXPECT_EQ(host.maxBlocksSeen, 1);
    EXPECT_EQ(g_nWorkBlocks, 0);
}

TEST_F(BatchRun, FirstErrorEndsTheRunAndLaterFilesAreNotTouched) {
    List({255, -1, 255});
    RecordingHost host;
    EXPECT_EQ(RunBatch(host), msg::kWidthNotMultipleOf4);
    EXPECT_EQ(host.messages, std::vector<std::string>({msg::kWidthNotMultipleOf4}));
    EXPECT_TRUE(Exists("f0.S08"));
    EXPECT_FALSE(Exists("f1.S08"));
    EXPECT_FALSE(Exists("f2.S08"));
    ASSERT_EQ(host.reports.size(), 2u);
    EXPECT_EQ(host.reports[1], std::make_pair(1, std::string(msg::kWidthNotMultipleOf4)));
    EXPECT_EQ(g_nWorkBlocks, 0);
    EXPECT_EQ(g_bBusy, 0);
}

TEST_F(BatchRun, StopRequestEndsTheRunBeforeTheNextFile) {
    List({255, 255, 255});
    RecordingHost host;
    host.onPump = [](int pump) {
        if (pump == 1) g_bStop = 1;
    };
    EXPECT_EQ(RunBatch(host), msg::kStopped);
    EXPECT_EQ(g_bStop, 0);
    EXPECT_TRUE(Exists("f0.S08"));
    EXPECT_FALSE(Exists("f1.S08"));
}

TEST_F(BatchRun, StopDuringTheLastFileIsNotActedOn) {
    List({255, 255});
    RecordingHost host;
    host.onPump = [](int pump) {
        if (pump == 2) g_bStop = 1;
    };
    EXPECT_EQ(RunBatch(host), msg::kFinished);
    g_bStop = 0;
}

TEST_F(BatchRun, TestBitmapChoiceIsReadForEveryFile) {
    List({255, 255, 255});
    RecordingHost host;
    host.onPump = [&host](int pump) {
        if (pump == 1) host.noTestBitmap = false;
    };
    EXPECT_EQ(RunBatch(host), msg::kFinished);
    EXPECT_FALSE(Exists("TEST_f0.bmp"));
    EXPECT_TRUE(Exists("TEST_f1.bmp"));
    EXPECT_TRUE(Exists("TEST_f2.bmp"));
}

TEST_F(BatchRun, SecondRunWhileBusyIsRefusedSilently) {
    List({255, 255});
    RecordingHost host;
    int nested = 0;
    host.onPump = [&](int) {
        RecordingHost inner;
        EXPECT_EQ(RunBatch(inner), "");
        nested += static_cast<int>(inner.messages.size());
    };
    EXPECT_EQ(RunBatch(host), msg::kFinished);
    EXPECT_EQ(nested, 0);
    EXPECT_EQ(host.messages.size(), 1u);
}

TEST_F(BatchRun, WriteFailureEndsTheRunWithItsMessage) {
    List({255, 255});
    std::filesystem::create_directory(m_dir / "f1.S08");  // the output name is taken by a folder
    RecordingHost host;
    EXPECT_EQ(RunBatch(host), msg::kCannotCreate);
    EXPECT_TRUE(std::filesystem::is_regular_file(m_dir / "f0.S08"));
    EXPECT_EQ(g_nWorkBlocks, 0);
}
