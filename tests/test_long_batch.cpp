// A long batch: 2,000 small pictures all converted and written, options
// read afresh for every file, and the command line's memory does not grow
// with the number of files.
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
#include "core/Messages.h"
#include "support/TestBitmaps.h"

namespace fs = std::filesystem;
using testbmp::ScratchDir;
using testbmp::WriteFile;

namespace {

constexpr int kLongRun = 2000;
// Changes the mode between files as a user may while the batch pumps, and
// notes the mode of every conversion shown.
class WatchingHost : public BatchHost {
   public:
    explicit WatchingHost(bool cycling) : m_cycling(cycling) {
        m_options.mode = cycling ? kScreenModes[0] : ScreenMode::Screen8;
    }
    ConvertOptions Options() override { return m_options; }
    bool WantsTestBitmap() override { return true; }
    void ShowPreview(const Conversion& conversion) override { modes.push_back(conversion.mode); }
    void PumpWaitingMessages() override {
        if (m_cycling) m_options.mode = kScreenModes[++m_turn % 6];
    }
    bool TakeStopRequest() override { return false; }
    void ShowRunMessage(const std::string& text) override { shown.push_back(text); }
    void ReportFile(size_t, const std::string& text) override {
        if (!text.empty()) failures.push_back(text);
    }

    std::vector<ScreenMode> modes;
    std::vector<std::string> shown;
    std::vector<std::string> failures;

   private:
    ConvertOptions m_options;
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

// Lists count copies of a small picture in dir and runs the batch; with
// cycling, each file is in the next mode, starting from the first.
void RunWatched(int count, bool cycling) {
    ScratchDir dir;
    const std::vector<uint8_t> picture = testbmp::PhotoLikeBmp(16, 8);
    std::vector<std::string> files;
    std::vector<ScreenMode> expectedModes;
    int expectedFiles = 0;
    for (int i = 0; i < count; ++i) {
        const fs::path path = dir / NumberedName("p", i, ".bmp");
        WriteFile(path, picture);
        files.push_back(path.string());
        const ScreenMode mode = cycling ? kScreenModes[i % 6] : ScreenMode::Screen8;
        expectedModes.push_back(mode);
        // The source, its test bitmap and one screen file, or an interlaced pair.
        expectedFiles += Facts(mode).usesInterlace ? 4 : 3;
    }

    const Engine engine;
    BatchRun run(engine);
    WatchingHost host(cycling);
    EXPECT_EQ(run.Run(files, host), msg::kFinished);
    EXPECT_TRUE(host.failures.empty()) << host.failures.front();
    EXPECT_EQ(host.shown, std::vector<std::string>{msg::kFinished});
    EXPECT_EQ(host.modes, expectedModes);
    EXPECT_FALSE(run.Busy());
    size_t made = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.path())) ++made;
    EXPECT_EQ(made, static_cast<size_t>(expectedFiles));
}

}  // namespace

TEST(LongBatch, EveryFileConvertedAndWritten) { RunWatched(kLongRun, false); }

// Every converter in turn, the mode changing between files.
TEST(LongBatch, OptionsAreReadForEveryFile) { RunWatched(18, true); }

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
    // Each the lower of two runs: how far threads' buffers overlap moves a
    // run's peak by a megabyte either way, a copy kept per picture never.
    const std::vector<std::string> first(files.begin(), files.begin() + 20);
    const long few = std::min(PeakMemoryOfCommandLine(first), PeakMemoryOfCommandLine(first));
    const long many = std::min(PeakMemoryOfCommandLine(files), PeakMemoryOfCommandLine(files));
    ASSERT_GT(few, 0);
    ASSERT_GT(many, 0);
    EXPECT_TRUE(fs::exists(dir / NumberedName("p", kLongRun - 1, ".S08")));
    EXPECT_TRUE(fs::exists(dir / NumberedName("TEST_p", kLongRun - 1, ".bmp")));
#if defined(__SANITIZE_ADDRESS__)
    // Freed memory waits in the sanitizer's quarantine, so its peak grows by design.
    GTEST_SKIP() << "peak memory: " << few << " KiB for 20 files, " << many << " KiB for " << kLongRun;
#elif defined(PIXMILL_UNDER_EMULATOR)
    // The emulator's translated code and per-thread state grow with the run
    // and count in the peak: only a native run measures the program's own.
    GTEST_SKIP() << "peak memory under the emulator: " << few << " KiB for 20 files, " << many << " KiB for "
                 << kLongRun;
#else
    std::printf("peak memory: %ld KiB for 20 files, %ld KiB for %d\n", few, many, kLongRun);
    EXPECT_LT(many - few, 2048) << "KiB more for " << kLongRun << " files than for 20";
#endif
}
