// Faults while writing screen files and test bitmaps: the run ends with the
// create message, every file written before the fault stays, a file of the
// same name that was there before is left exactly as it was, and nothing
// half-written or temporary is left in the folder.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "batch/BatchRun.h"
#include "core/Messages.h"
#include "support/QuietHost.h"
#include "support/TestBitmaps.h"
#include "support/WriteFailure.h"

namespace fs = std::filesystem;
using testbmp::ReadFile;
using testbmp::ScratchDir;
using testbmp::WriteFile;

namespace {

using Folder = std::map<std::string, std::vector<uint8_t>>;

// Every entry of a folder with its bytes; a subfolder is listed with no bytes.
Folder Contents(const fs::path& dir) {
    Folder folder;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        folder[name] = entry.is_regular_file() ? ReadFile(entry.path()) : std::vector<uint8_t>();
    }
    return folder;
}

enum class Fault { UnwritableFolder, FullDisk, FailingClose };

// A SCREEN 8 run that shows nothing, with or without test bitmaps.
QuietHost Host(bool testBitmap) {
    QuietHost host;
    host.options.mode = ScreenMode::Screen8;
    host.testBitmap = testBitmap;
    return host;
}

class WriteFaults : public ::testing::Test {
   protected:
    // Runs a batch over the sources in dir, the planned faults striking its files.
    std::string RunOver(const fs::path& dir, const std::vector<std::string>& sources, QuietHost& host) {
        std::vector<std::string> files;
        for (const std::string& source : sources) files.push_back((dir / source).string());
        BatchRun run(m_engine);
        run.faults = &m_faults;
        return run.Run(files, host);
    }
    // Plans the fault for the write of the given number (0: the next one).
    void PlanFault(Fault fault, int write);

    FileFaults m_faults;
    Engine m_engine;
};

const char* FaultName(Fault fault) {
    switch (fault) {
        case Fault::UnwritableFolder: return "unwritable folder";
        case Fault::FullDisk: return "full disk";
        case Fault::FailingClose: return "failing close";
    }
    return "";
}

void WriteFaults::PlanFault(Fault fault, int write) {
    m_faults = {};
    switch (fault) {
        case Fault::UnwritableFolder: m_faults.failOpenForWrite = write; break;
        case Fault::FullDisk: m_faults.shortWrite = write; break;
        case Fault::FailingClose: m_faults.failClose = write; break;
    }
}

// What the message says of each fault.
const char* FaultReason(Fault fault) {
    switch (fault) {
        case Fault::UnwritableFolder: return msg::kWhyPermissionDenied;
        case Fault::FullDisk: return msg::kWhyDiskFull;
        case Fault::FailingClose: return msg::kWhyInputOutput;
    }
    return "";
}

constexpr Fault kFaults[] = {Fault::UnwritableFolder, Fault::FullDisk, Fault::FailingClose};

}  // namespace

// A batch of three pictures with test bitmaps writes six files in this order;
// the fault strikes each of them in turn. Outputs of the second picture exist
// from an earlier run and must survive a fault on them untouched.
TEST_F(WriteFaults, BatchKeepsEarlierFilesAndOldFilesOfTheSameName) {
    const std::vector<std::string> sources = {"a.bmp", "b.bmp", "c.bmp"};
    const std::vector<std::string> writes = {"a.S08", "TEST_a.bmp", "b.S08", "TEST_b.bmp", "c.S08", "TEST_c.bmp"};
    const Folder old = {{"b.S08", std::vector<uint8_t>(300, 0x5A)}, {"TEST_b.bmp", std::vector<uint8_t>(77, 0xA5)}};

    // What a run without faults writes, to compare the kept files with.
    ScratchDir clean;
    for (size_t i = 0; i < sources.size(); ++i) {
        WriteFile(clean / sources[i], testbmp::PhotoLikeBmp(16, 8 + 4 * static_cast<int>(i), static_cast<unsigned>(i)));
    }
    QuietHost cleanHost = Host(true);
    ASSERT_EQ(RunOver(clean.path(), sources, cleanHost), msg::kFinished);
    const Folder written = Contents(clean.path());

    for (Fault fault : kFaults) {
        for (size_t k = 0; k < writes.size(); ++k) {
            SCOPED_TRACE(std::string(FaultName(fault)) + " on " + writes[k]);
            ScratchDir dir;
            Folder expected;
            for (const std::string& source : sources) {
                WriteFile(dir / source, written.at(source));
                expected[source] = written.at(source);
            }
            for (const auto& [name, bytes] : old) {
                WriteFile(dir / name, bytes);
                expected[name] = bytes;
            }
            for (size_t j = 0; j < k; ++j) expected[writes[j]] = written.at(writes[j]);

            QuietHost host = Host(true);
            PlanFault(fault, static_cast<int>(k));
            const std::string text = CannotCreate((dir / writes[k]).string(), FaultReason(fault));
            EXPECT_EQ(RunOver(dir.path(), sources, host), text);
            EXPECT_EQ(host.message, text);
            EXPECT_EQ(Contents(dir.path()), expected);
        }
    }
}

// SCREEN 6 and 7 interlace pairs, written straight from a conversion filled by hand.
// A fault on the first file means the second is not attempted; a fault on the
// second keeps the finished first file and never a half-written second.
TEST_F(WriteFaults, InterlacePairKeepsTheFirstFileAndNeverAHalfSecond) {
    struct Pair {
        int screen;
        const char* first;
        const char* second;
        size_t fileSize;
    } pairs[] = {{6, "pic.S60", "pic.S61", 30351}, {7, "pic.S70", "pic.S71", 64167}};

    for (const Pair& pair : pairs) {
        Conversion conversion = StartConversion(*ModeFromNumber(pair.screen), true, Picture(512, 424));
        for (size_t i = 0; i < conversion.plane.size(); ++i)
            conversion.plane[i] = static_cast<uint8_t>((i * 7 + i / 512) % 4);
        for (int c = 0; c < 16; ++c) conversion.palette[c] = {c % 8, (c + 3) % 8, 7 - c % 8};
        ScratchDir clean;
        ASSERT_EQ(WriteScreenFiles((clean / "pic.bmp").string(), conversion), "");
        const Folder written = Contents(clean.path());
        ASSERT_EQ(written.at(pair.first).size(), pair.fileSize);
        ASSERT_EQ(written.at(pair.second).size(), pair.fileSize);

        for (Fault fault : kFaults) {
            for (int failing = 0; failing < 2; ++failing) {
                for (bool oldPair : {false, true}) {
                    SCOPED_TRACE(std::string(FaultName(fault)) + " on " + (failing ? pair.second : pair.first) +
                                 (oldPair ? ", an older pair present" : ""));
                    ScratchDir dir;
                    Folder expected;
                    if (oldPair) {
                        for (const char* name : {pair.first, pair.second}) {
                            const std::vector<uint8_t> stale(pair.fileSize / 3, static_cast<uint8_t>(name[6]));
                            WriteFile(dir / name, stale);
                            expected[name] = stale;
                        }
                    }
                    if (failing == 1) expected[pair.first] = written.at(pair.first);

                    PlanFault(fault, failing);
                    EXPECT_EQ(WriteScreenFiles((dir / "pic.bmp").string(), conversion, &m_faults),
                              CannotCreate((dir / (failing ? pair.second : pair.first)).string(), FaultReason(fault)));
                    EXPECT_EQ(Contents(dir.path()), expected);
                }
            }
        }
    }
}

// Real conditions that refuse a file, without the seam.
TEST_F(WriteFaults, TargetsThatCannotBeCreated) {
    ScratchDir dir;
    const std::vector<uint8_t> picture = testbmp::PhotoLikeBmp(16, 8);
    WriteFile(dir / "a.bmp", picture);
    WriteFile(dir / "b.bmp", picture);
    // The second picture's screen file name is taken by a folder with a file in it.
    fs::create_directory(dir / "b.S08");
    WriteFile(dir / "b.S08" / "inside", {1, 2, 3});
    QuietHost host = Host(false);
    EXPECT_EQ(RunOver(dir.path(), {"a.bmp", "b.bmp"}, host), CannotCreate((dir / "b.S08").string(), msg::kWhyIsFolder));
    Folder folder = Contents(dir.path());
    EXPECT_EQ(folder.size(), 4u);  // a.bmp, b.bmp, a.S08, the folder
    EXPECT_EQ(folder["a.S08"].size(), 256u * 8 + 7);
    EXPECT_EQ(ReadFile(dir / "b.S08" / "inside"), std::vector<uint8_t>({1, 2, 3}));

    // A folder part of the path that is a file.
    const uint8_t data[] = {7};
    EXPECT_EQ(WriteWholeFile((dir / "a.bmp" / "x.S08").string(), data),
              CannotCreate((dir / "a.bmp" / "x.S08").string(), msg::kWhyNoFolder));
    EXPECT_EQ(ReadFile(dir / "a.bmp"), picture);
}

// A file size limit makes the system refuse bytes past it, as a full disk
// does: the 2,055-byte screen file fits, the 6,198-byte test bitmap does not.
TEST_F(WriteFaults, RealShortWriteLeavesTheOldTestBitmap) {
    ScratchDir dir;
    WriteFile(dir / "wide.bmp", testbmp::PhotoLikeBmp(64, 8));
    const std::vector<uint8_t> oldTest(500, 0x33);
    WriteFile(dir / "TEST_wide.bmp", oldTest);

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 4096;
    const auto savedSignal = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    QuietHost host = Host(true);
    const std::string text = RunOver(dir.path(), {"wide.bmp"}, host);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedSignal);

    EXPECT_EQ(text, CannotCreate((dir / "TEST_wide.bmp").string(), msg::kWhyFileTooLarge));
    Folder folder = Contents(dir.path());
    EXPECT_EQ(folder.size(), 3u);
    EXPECT_EQ(folder["wide.S08"].size(), 2055u);
    EXPECT_EQ(folder["TEST_wide.bmp"], oldTest);
}

// The temporary file must not make a name that fits the folder too long.
TEST_F(WriteFaults, LongestNameIsStillWritten) {
    ScratchDir dir;
    const std::string name = std::string(251, 'n') + ".bmp";  // 255 bytes, the usual longest name
    WriteFile(dir / name, testbmp::PhotoLikeBmp(16, 8));
    QuietHost host = Host(false);
    EXPECT_EQ(RunOver(dir.path(), {name}, host), msg::kFinished);
    EXPECT_EQ(ReadFile(dir / (std::string(251, 'n') + ".S08")).size(), 256u * 8 + 7);
    EXPECT_EQ(Contents(dir.path()).size(), 2u);
}
