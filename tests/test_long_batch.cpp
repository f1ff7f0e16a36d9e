// A long batch: 2,000 small pictures hold at most one work block at any time,
// none at the end, and the command line's memory does not grow with the
// number of files.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "batch/BatchRun.h"
#include "batch/FileIO.h"
#include "batch/Messages.h"
#include "batch/Options.h"
#include "support/TestBitmaps.h"

namespace fs = std::filesystem;
using testbmp::ScratchDir;
using testbmp::WriteFile;

namespace {

constexpr int kLongRun = 2000;
constexpr int kScreens[] = {5, 6, 7, 8, 10, 12};

// Watches the registry at every point the batch hands control out, and
// changes the mode between files as a user may while the batch pumps.
class WatchingHost : public CBatchHost {
   public:
    explicit WatchingHost(bool cycling) : m_cycling(cycling) {}
    void DrawPreview() override {
        // Right after the conversion: the source file's block, nothing more.
        heldAfterConversion = std::max(heldAfterConversion, g_nWorkBlocks);
        if (g_nWorkBlocks != 1) ++conversionsNotHoldingOneBlock;
    }
    bool IsNoTestBitmapChecked() override { return false; }
    void PumpWaitingMessages() override {
        heldBetweenFiles = std::max(heldBetweenFiles, g_nWorkBlocks);
        if (m_cycling) g_nScreen = kScreens[++m_turn % 6];
    }
    void ShowRunMessage(const CString& text) override { shown.push_back(text.Str()); }
    void ReportFile(int, const CString& text) override {
        if (!text.IsEmpty()) failures.push_back(text.Str());
        heldBetweenFiles = std::max(heldBetweenFiles, g_nWorkBlocks);
    }

    int heldAfterConversion = 0;
    int heldBetweenFiles = 0;
    int conversionsNotHoldingOneBlock = 0;
    std::vector<std::string> shown;
    std::vector<std::string> failures;

   private:
    bool m_cycling;
    int m_turn = 0;
};

std::string NumberedName(const char* prefix, int number, const char* extension) {
    std::string name = prefix;
    name += std::to_string(number);
    name += extension;
    return name;
}

// Peak resident memory in KiB of one pixmill-cli run over the given files;
// -1 when it did not finish with status 0.
long PeakMemoryOfCommandLine(const std::vector<std::string>& files) {
    std::vector<std::string> args = {PIXMILL_CLI_PATH, "-s", "8", "--test-bmp"};
    args.insert(args.end(), files.begin(), files.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 1);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child) return -1;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return usage.ru_maxrss;
}

// Lists count copies of a small picture in dir, runs the batch and checks the
// registry at every hand-out; with cycling, each file is in the next mode.
void RunWatched(int count, bool cycling) {
    ScratchDir dir;
    ResetOptions();
    WorkAlloc(0);
    g_nScreen = cycling ? kScreens[0] : 8;
    g_nFiles = count;
    const std::vector<uint8_t> picture = testbmp::PhotoLikeBmp(16, 8);
    int expectedFiles = 0;
    for (int i = 0; i < count; ++i) {
        const fs::path path = dir / NumberedName("p", i, ".bmp");
        WriteFile(path, picture);
        g_fileNames[i] = CString(path.string());
        const int screen = cycling ? kScreens[i % 6] : 8;
        // The source, its test bitmap and one screen file, or an interlaced pair.
        expectedFiles += screen == 6 || screen == 7 ? 4 : 3;
    }

    WatchingHost host(cycling);
    EXPECT_EQ(RunBatch(host), msg::kFinished);
    EXPECT_TRUE(host.failures.empty()) << host.failures.front();
    EXPECT_EQ(host.shown, std::vector<std::string>{msg::kFinished});
    EXPECT_EQ(host.heldAfterConversion, 1);
    EXPECT_EQ(host.conversionsNotHoldingOneBlock, 0);
    EXPECT_EQ(host.heldBetweenFiles, 0);
    EXPECT_EQ(g_nWorkBlocks, 0);
    EXPECT_EQ(g_bBusy, 0);
    size_t made = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.path())) ++made;
    EXPECT_EQ(made, static_cast<size_t>(expectedFiles));
    ResetOptions();
}

}  // namespace

TEST(LongBatch, AtMostOneWorkBlockAtAnyTimeAndNoneAtTheEnd) { RunWatched(kLongRun, false); }

// The same through every converter, the mode changing between files.
TEST(LongBatch, EveryModeHoldsOneBlockPerConversion) { RunWatched(18, true); }

// The command line over 2,000 pictures peaks no higher than over 20, but for
// the list of names: a block, preview or file image kept per picture would
// show as megabytes.
TEST(LongBatch, CommandLineMemoryStaysFlat) {
    ScratchDir dir;
    const std::vector<uint8_t> picture = testbmp::PhotoLikeBmp(64, 32);
    std::vector<std::string> files;
    for (int i = 0; i < kLongRun; ++i) {
        files.push_back((dir / NumberedName("p", i, ".bmp")).string());
        WriteFile(files.back(), picture);
    }
    const long few = PeakMemoryOfCommandLine(std::vector<std::string>(files.begin(), files.begin() + 20));
    const long many = PeakMemoryOfCommandLine(files);
    ASSERT_GT(few, 0);
    ASSERT_GT(many, 0);
    EXPECT_TRUE(fs::exists(dir / NumberedName("p", kLongRun - 1, ".S08")));
    EXPECT_TRUE(fs::exists(dir / NumberedName("TEST_p", kLongRun - 1, ".bmp")));
#if defined(__SANITIZE_ADDRESS__)
    // Freed memory waits in the sanitizer's quarantine, so its peak grows by design.
    GTEST_SKIP() << "peak memory: " << few << " KiB for 20 files, " << many << " KiB for " << kLongRun;
#else
    std::printf("peak memory: %ld KiB for 20 files, %ld KiB for %d\n", few, many, kLongRun);
    EXPECT_LT(many - few, 2048) << "KiB more for " << kLongRun << " files than for 20";
#endif
}
