// Writing outputs where other people can reach the folder, written the way
// each fault was found: links planted at likely temporary names by another
// user, two writers that name their temporary files alike, device nodes,
// pipes and links at the target, and the permission bits of a replaced file.
#include <gtest/gtest.h>

#include <grp.h>
#include <pthread.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "batch/BatchRun.h"
#include "core/Messages.h"
#include "files/FileIO.h"
#include "files/TemporaryFile.h"
#include "support/CliRun.h"
#include "support/QuietHost.h"
#include "support/TestBitmaps.h"
#include "view/ViewScreenFile.h"

namespace fs = std::filesystem;
using testbmp::ReadFile;
using testbmp::ScratchDir;
using testbmp::WriteFile;

namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

// Runs work in a child process and gives its exit status, -1 when it did not exit.
int InChild(const std::function<int()>& work) {
    const pid_t child = fork();
    if (child == 0) _exit(work());
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// Runs work as the unprivileged user nobody in a child process; the test runs as root.
int AsNobody(const std::function<int()>& work) {
    return InChild([&] {
        if (setgroups(0, nullptr) != 0 || setgid(kNoGroup) != 0 || setuid(kNobody) != 0) return 99;
        return work();
    });
}

struct stat LinkStat(const fs::path& path) {
    struct stat info {};
    lstat(path.c_str(), &info);
    return info;
}

const std::vector<uint8_t> kData = {0xFE, 0, 0, 3, 0, 0, 0, 1, 2, 3, 4};

}  // namespace

// Another user plants links at the next few thousand temporary names this
// process would have used, all leading to a file outside the shared folder;
// root then converts a picture there with a test bitmap and views the result.
TEST(SafeWrite, LinksPlantedByAnotherUserRedirectNothing) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to play the other user";
    ScratchDir dir;
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    const fs::path shared = dir / "shared";
    fs::create_directory(shared);
    fs::permissions(shared, fs::perms::all);  // writable by everyone, not sticky
    const fs::path victim = dir / "victim";
    const std::vector<uint8_t> precious = {'p', 'r', 'e', 'c', 'i', 'o', 'u', 's'};
    WriteFile(victim, precious);
    WriteFile(shared / "pic.bmp", testbmp::PhotoLikeBmp(32, 16));

    const std::string pid = std::to_string(getpid());
    ASSERT_EQ(AsNobody([&] {
                  for (int n = 1; n <= 3000; ++n) {
                      const fs::path name = shared / (".pixmill-" + pid + "-" + std::to_string(n) + ".tmp");
                      if (symlink(victim.c_str(), name.c_str()) != 0) return 1;
                  }
                  return 0;
              }),
              0);

    QuietHost host;
    host.options.mode = ScreenMode::Screen5;
    host.testBitmap = true;
    const Engine engine;
    BatchRun run(engine);
    EXPECT_EQ(run.Run({(shared / "pic.bmp").string()}, host), msg::kFinished);
    ViewRequest view;
    view.path = (shared / "pic.S05").string();
    EXPECT_EQ(ViewScreenFile(view).message, "");

    EXPECT_EQ(ReadFile(victim), precious);
    for (const char* output : {"pic.S05", "TEST_pic.bmp", "pic.png"}) {
        EXPECT_TRUE(S_ISREG(LinkStat(shared / output).st_mode)) << output;
    }
    EXPECT_EQ(fs::file_size(shared / "pic.S05"), 0x76A0u + 7);
    size_t links = 0;
    for (const auto& entry : fs::directory_iterator(shared)) links += entry.is_symlink() ? 1 : 0;
    EXPECT_EQ(links, 3000u);
}

// Two runs in separate containers share a folder and both have process id 1:
// each must get its own temporary files and every target its own bytes. The
// two meet before every write, so that their writes overlap.
TEST(SafeWrite, TwoWritersWithTheSameProcessIdKeepTheirOwnBytes) {
    ScratchDir dir;
    constexpr int kWrites = 100;
    void* shared = mmap(nullptr, sizeof(pthread_barrier_t), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    auto* meeting = static_cast<pthread_barrier_t*>(shared);
    pthread_barrierattr_t attributes;
    pthread_barrierattr_init(&attributes);
    pthread_barrierattr_setpshared(&attributes, PTHREAD_PROCESS_SHARED);
    pthread_barrier_init(meeting, &attributes, 2);

    auto startWriter = [&](char tag) {
        const pid_t child = fork();
        if (child != 0) return child;
        // Without a process-id space of its own the writer still meets the other, then gives up.
        const bool own = unshare(CLONE_NEWPID) == 0;
        _exit(InChild([&] {
            const bool first = getpid() == 1;
            const std::vector<uint8_t> bytes(40000, static_cast<uint8_t>(tag));
            int failed = 0;
            for (int i = 0; i < kWrites; ++i) {
                pthread_barrier_wait(meeting);
                if (!own || !first) continue;
                std::string name(1, tag);  // built in steps: GCC 12 warns falsely on a chain of +
                name += std::to_string(i);
                const fs::path target = dir / (name + ".S12");
                if (WriteWholeFile(target.string(), bytes) != "") ++failed;
            }
            return !own ? 77 : !first ? 98 : std::min(failed, 50);
        }));
    };
    const pid_t writers[] = {startWriter('A'), startWriter('B')};
    int statuses[2] = {-1, -1};
    for (int w = 0; w < 2; ++w) {
        int raw = 0;
        if (waitpid(writers[w], &raw, 0) == writers[w] && WIFEXITED(raw)) statuses[w] = WEXITSTATUS(raw);
    }
    pthread_barrier_destroy(meeting);
    munmap(shared, sizeof(pthread_barrier_t));
    if (statuses[0] == 77 || statuses[1] == 77) GTEST_SKIP() << "no separate process-id spaces here";
    EXPECT_EQ(statuses[0], 0);
    EXPECT_EQ(statuses[1], 0);
    size_t files = 0;
    size_t wrong = 0;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        ++files;
        const std::string name = entry.path().filename().string();
        if (ReadFile(entry.path()) != std::vector<uint8_t>(40000, static_cast<uint8_t>(name[0]))) ++wrong;
    }
    EXPECT_EQ(wrong, 0u);
    EXPECT_EQ(files, 2u * kWrites);  // and no temporary file left
}

// Targets that are no regular file are never replaced, nor is what a link
// leads to ever written; a link to a regular file is replaced itself.
TEST(SafeWrite, TargetsThatAreNoRegularFile) {
    const bool root = geteuid() == 0;
    enum class Then { Refused, LinkReplaced };
    const struct Case {
        const char* what;
        std::function<void(const fs::path& dir, const fs::path& target)> make;
        Then then;
        bool needsRoot;
    } cases[] = {
        {"character device",
         [](const fs::path&, const fs::path& t) { mknod(t.c_str(), S_IFCHR | 0666, makedev(1, 3)); }, Then::Refused,
         true},
        {"pipe without a reader", [](const fs::path&, const fs::path& t) { mkfifo(t.c_str(), 0666); }, Then::Refused,
         false},
        {"link to a device, as /dev/stdout is",
         [](const fs::path& d, const fs::path& t) {
             mknod((d / "node").c_str(), S_IFCHR | 0666, makedev(1, 3));
             fs::create_symlink(d / "node", t);
         },
         Then::Refused, true},
        {"link to a pipe",
         [](const fs::path& d, const fs::path& t) {
             mkfifo((d / "pipe").c_str(), 0666);
             fs::create_symlink(d / "pipe", t);
         },
         Then::Refused, false},
        {"link to a folder",
         [](const fs::path& d, const fs::path& t) {
             fs::create_directory(d / "folder");
             fs::create_symlink(d / "folder", t);
         },
         Then::Refused, false},
        {"link to a regular file",
         [](const fs::path& d, const fs::path& t) {
             WriteFile(d / "linked", {9, 9, 9});
             fs::create_symlink(d / "linked", t);
         },
         Then::LinkReplaced, false},
        {"link to nothing", [](const fs::path& d, const fs::path& t) { fs::create_symlink(d / "gone", t); },
         Then::LinkReplaced, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && !root) continue;
        ScratchDir dir;
        const fs::path target = dir / "out.S05";
        c.make(dir.path(), target);
        const struct stat before = LinkStat(target);
        const std::string text = WriteWholeFile(target.string(), kData);
        const struct stat after = LinkStat(target);
        if (c.then == Then::Refused) {
            EXPECT_EQ(text, msg::Fill(msg::kNotRegularFile, target.string()));
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(after.st_mode, before.st_mode);
        } else {
            EXPECT_EQ(text, "");
            EXPECT_TRUE(S_ISREG(after.st_mode));
            EXPECT_EQ(ReadFile(target), kData);
            if (fs::exists(dir / "linked")) {
                EXPECT_EQ(ReadFile(dir / "linked"), std::vector<uint8_t>({9, 9, 9}));
            }
        }
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            EXPECT_EQ(entry.path().filename().string().rfind(".pixmill-", 0), std::string::npos) << entry.path();
        }
    }
}

// pixmill-cli view -o, as root, on a device node, a link to one (what
// /dev/stdout is) and "-", which is standard output.
TEST(SafeWrite, ViewerOutputOnDevicesAndStandardOutput) {
    ScratchDir dir;
    std::vector<uint8_t> screen(7 + 256 * 4, 0x11);
    screen[0] = 0xFE;
    screen[1] = screen[2] = screen[5] = screen[6] = 0;
    screen[3] = 0xFF;
    screen[4] = 0x03;
    WriteFile(dir / "X.S08", screen);
    const std::string source = Quote((dir / "X.S08").string());

    if (geteuid() == 0) {
        ASSERT_EQ(mknod((dir / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
        fs::create_symlink(dir / "null", dir / "stdout");
        for (const char* name : {"null", "stdout"}) {
            SCOPED_TRACE(name);
            const struct stat before = LinkStat(dir / name);
            const CliRun run = RunCli("view -o " + Quote((dir / name).string()) + " " + source, dir);
            EXPECT_EQ(run.status, 1) << run.output;
            EXPECT_NE(run.output.find(msg::Fill(msg::kNotRegularFile, (dir / name).string())), std::string::npos)
                << run.output;
            EXPECT_NE(run.output.find("-o -"), std::string::npos) << run.output;
            const struct stat after = LinkStat(dir / name);
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(after.st_mode, before.st_mode);
        }
    }

    const std::string png = (dir / "piped.png").string();
    const int raw = std::system((std::string(PIXMILL_CLI_PATH) + " view -o - " + source + " > " + Quote(png) + " 2> " +
                                 Quote((dir / "lines").string()))
                                    .c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0);
    const std::vector<uint8_t> bytes = ReadFile(png);
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 4), "PNG");
    const std::vector<uint8_t> lines = ReadFile(dir / "lines");
    EXPECT_NE(std::string(lines.begin(), lines.end()).find(": ok"), std::string::npos);
}

// A replaced file keeps its permission bits (and, written by root, its owner
// and group); a new one gets what the umask leaves; while being written the
// temporary file is its writer's alone.
TEST(SafeWrite, PermissionBits) {
    ScratchDir dir;
    const struct {
        int existing;  // -1: no file yet
        mode_t umask;
        unsigned expected;
    } cases[] = {{0600, 022, 0600}, {0664, 022, 0664}, {0640, 077, 0640},
                 {-1, 022, 0644},   {-1, 027, 0640},   {-1, 077, 0600}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.existing) + " under umask " + std::to_string(c.umask));
        const fs::path target = dir / "out.S08";
        fs::remove(target);
        if (c.existing >= 0) {
            WriteFile(target, {1});
            chmod(target.c_str(), static_cast<mode_t>(c.existing));
        }
        const mode_t saved = umask(c.umask);
        EXPECT_EQ(WriteWholeFile(target.string(), kData), "");
        umask(saved);
        EXPECT_EQ(LinkStat(target).st_mode & 07777, c.expected);
        EXPECT_EQ(ReadFile(target), kData);
    }

    TemporaryFile file;
    ASSERT_TRUE(file.Create((dir / "out.S08").string()));
    EXPECT_EQ(fs::path(file.Name()).parent_path(), dir.path());
    EXPECT_EQ(LinkStat(file.Name()).st_mode, static_cast<mode_t>(S_IFREG | 0600));

    if (geteuid() == 0) {
        const fs::path theirs = dir / "theirs.S08";
        WriteFile(theirs, {1});
        ASSERT_EQ(chown(theirs.c_str(), kNobody, kNoGroup), 0);
        chmod(theirs.c_str(), 0640);
        EXPECT_EQ(WriteWholeFile(theirs.string(), kData), "");
        const struct stat info = LinkStat(theirs);
        EXPECT_EQ(info.st_uid, kNobody);
        EXPECT_EQ(info.st_gid, kNoGroup);
        EXPECT_EQ(info.st_mode & 07777, 0640u);
    }
}
