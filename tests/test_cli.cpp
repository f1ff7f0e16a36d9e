// pixmill-cli end to end: options, exit statuses, the files it leaves, stop
// signals and a standard output that fails.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>

#include "cli/CommandLine.h"
#include "cli/ViewCommand.h"
#include "core/Choices.h"
#include "core/Messages.h"
#include "support/CliRun.h"
#include "support/TestBitmaps.h"

TEST(CommandLine, ConvertsBesideEachSourceAndSaysSo) {
    testbmp::ScratchDir dir;
    const auto a = dir / "a.bmp";
    const auto b = dir / "写真 b.BMP";
    testbmp::WriteFile(a, testbmp::PhotoLikeBmp(64, 32));
    testbmp::WriteFile(b, testbmp::FlatBmp(16, 8, {128, 128, 128}));
    const CliRun run = RunCli("-s 8 --mid-color --test-bmp " + Quote(a.string()) + " " + Quote(b.string()), dir);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find(a.string() + ": ok"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(msg::kFinished), std::string::npos);
    EXPECT_EQ(std::filesystem::file_size(dir / "a.S08"), 256u * 32 + 7);
    EXPECT_EQ(std::filesystem::file_size(dir / "TEST_a.bmp"), 54u + 128 * 64 * 3);
    const std::vector<uint8_t> grey = testbmp::ReadFile(dir / "写真 b.S08");
    ASSERT_EQ(grey.size(), 256u * 8 + 7);
    EXPECT_EQ(grey[7], 0x92);
    EXPECT_EQ(grey[8], 0x6E);
}

TEST(CommandLine, TrailingBlanksAreReadByTheRealNameButNotNamedAfter) {
    testbmp::ScratchDir dir;
    const auto source = dir / "a.Bmp  ";
    testbmp::WriteFile(source, testbmp::FlatBmp(16, 8, {0, 0, 0}));
    const CliRun run = RunCli("-s 8 " + Quote(source.string()), dir);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(std::filesystem::exists(dir / "a.S08"));
}

TEST(CommandLine, ConversionErrorExitsWithOne) {
    testbmp::ScratchDir dir;
    testbmp::WriteFile(dir / "narrow.bmp", testbmp::FlatBmp(6, 8, {0, 0, 0}));
    const CliRun run = RunCli("-s 8 --classic-input " + Quote((dir / "narrow.bmp").string()), dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find(msg::kWidthNotMultipleOf4), std::string::npos) << run.output;
    EXPECT_FALSE(std::filesystem::exists(dir / "narrow.S08"));
}

// By default the first failure ends the run; --keep-going converts the rest,
// prints each failure and still exits with one.
TEST(CommandLine, KeepGoingConvertsPastAFailure) {
    struct Case {
        const char* flag;
        bool lastWritten;
    };
    for (const Case& c : {Case{"", false}, Case{"--keep-going ", true}}) {
        testbmp::ScratchDir dir;
        testbmp::WriteFile(dir / "a.bmp", testbmp::FlatBmp(16, 8, {0, 0, 0}));
        testbmp::WriteFile(dir / "broken.png", {'n', 'o', 't'});
        testbmp::WriteFile(dir / "c.bmp", testbmp::FlatBmp(16, 8, {255, 255, 255}));
        const CliRun run = RunCli(std::string("-s 8 -j 1 ") + c.flag + Quote((dir / "a.bmp").string()) + " " +
                                      Quote((dir / "broken.png").string()) + " " + Quote((dir / "c.bmp").string()),
                                  dir);
        EXPECT_EQ(run.status, 1) << c.flag << run.output;
        EXPECT_TRUE(std::filesystem::exists(dir / "a.S08")) << c.flag;
        EXPECT_EQ(std::filesystem::exists(dir / "c.S08"), c.lastWritten) << c.flag;
        EXPECT_NE(run.output.find(msg::Fill(msg::kNotAPicture, (dir / "broken.png").string())), std::string::npos)
            << run.output;
        const bool counted = run.output.find(msg::Fill(msg::kFinishedWithFailures, "1", "3")) != std::string::npos;
        EXPECT_EQ(counted, c.lastWritten) << run.output;
    }
}

// Bad usage: what was wrong on one line, then where the help is; status 2.
TEST(CommandLine, BadUsageExitsWithTwoAndPointsToTheHelp) {
    testbmp::ScratchDir dir;
    for (const char* args :
         {"", "-s 9 x.bmp", "-s", "--bogus x.bmp", "-c 17 x.bmp", "-s 6 -c 5 x.bmp", "-m F x.bmp", "-c 1 x.bmp",
          "--dither fs x.bmp", "--dither x.bmp", "-j 0 x.bmp", "--jobs=257 x.bmp", "-j two x.bmp"}) {
        const CliRun run = RunCli(args, dir);
        EXPECT_EQ(run.status, 2) << args;
        EXPECT_TRUE(run.output.starts_with("pixmill-cli: ")) << args << ": " << run.output;
        EXPECT_TRUE(run.output.ends_with("\ntry 'pixmill-cli --help'\n")) << args << ": " << run.output;
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 2) << args << ": " << run.output;
    }
    const CliRun view = RunCli("view --scale 3 x.S08", dir);
    EXPECT_EQ(view.status, 2);
    EXPECT_EQ(view.output, "pixmill-cli view: scale must be 1 or 2, not 3\ntry 'pixmill-cli view --help'\n");
    EXPECT_EQ(RunCli("--help", dir).status, 0);
    EXPECT_NE(RunCli("--version", dir).output.find("pixmill-cli "), std::string::npos);
}

TEST(CommandLine, OptionsSetTheirValues) {
    const CommandLine line = ParseCommandLine({"-s", "6", "--no-interlace", "--force-white", "--mid-color", "--tile",
                                               "--no-black0", "-c", "3", "-m", "c", "--test-bmp", "pic.bmp"});
    ASSERT_EQ(line.action, CommandLine::Action::Convert) << line.error;
    const ConvertOptions& o = line.options;
    EXPECT_EQ(o.mode, ScreenMode::Screen6);
    EXPECT_FALSE(o.interlace);
    EXPECT_TRUE(o.forceWhite);
    EXPECT_TRUE(o.midColor);
    EXPECT_TRUE(o.tile);
    EXPECT_FALSE(o.color0Black);
    EXPECT_EQ(o.ColorCount(), 3);
    EXPECT_EQ(o.method, PaletteMethod::C);
    EXPECT_TRUE(line.testBitmap);
    EXPECT_EQ(line.files, std::vector<std::string>({"pic.bmp"}));

    const ConvertOptions five =
        ParseCommandLine({"--screen=5", "--colors=7", "-m", "e", "--dither=bayer8", "x.bmp"}).options;
    EXPECT_EQ(five.mode, ScreenMode::Screen5);
    EXPECT_EQ(five.colors, 7);
    EXPECT_EQ(five.method, PaletteMethod::E);
    EXPECT_EQ(five.dither, Dither::Bayer8);
    EXPECT_EQ(ParseCommandLine({"--jobs", "3", "x.bmp"}).jobs, 3);
    EXPECT_EQ(ParseCommandLine({"x.bmp"}).jobs, 0);  // one per core
    // Defaults are the window's start values.
    EXPECT_EQ(ParseCommandLine({"x.bmp"}).options, ConvertOptions());
    const ConvertOptions start = ParseCommandLine({"x.bmp"}).options;
    EXPECT_EQ(start.mode, ScreenMode::Screen7);
    EXPECT_TRUE(start.interlace);
    EXPECT_TRUE(start.color0Black);
    EXPECT_EQ(start.ColorCount(), 16);
    ConvertOptions six = start;
    six.mode = ScreenMode::Screen6;
    EXPECT_EQ(six.ColorCount(), 4);
    EXPECT_EQ(start.dither, Dither::FromMidColor);
}

// --best fills in the mode's best method, dither and tiles wherever the user
// gave none, whatever the order of the options; what the user gave wins, and
// --mid-color or --no-mid-color counts as a dither given.
TEST(CommandLine, BestSetLetsGivenOptionsWin) {
    auto bestOf = [](ScreenMode mode) {
        ConvertOptions o;
        o.mode = mode;
        ApplyBestSet(o, {});
        return o;
    };
    // The set differs from the classic default where a new method or dither measures closer.
    const ConvertOptions five = bestOf(ScreenMode::Screen5);
    EXPECT_EQ(five.method, PaletteMethod::E);
    EXPECT_EQ(five.dither, Dither::Floyd);
    EXPECT_EQ(bestOf(ScreenMode::Screen8).dither, Dither::Floyd);
    ConvertOptions two;
    two.mode = ScreenMode::Screen2;
    EXPECT_EQ(bestOf(ScreenMode::Screen2), two);  // the pattern modes are left alone

    struct Case {
        std::vector<std::string> args;
        ScreenMode mode;
        std::optional<PaletteMethod> method;  // given, else the best set's
        std::optional<Dither> dither;
        std::optional<bool> tile;
    };
    const Case cases[] = {
        {{"-s", "5", "--best"}, ScreenMode::Screen5, {}, {}, {}},
        {{"--best", "-s", "8"}, ScreenMode::Screen8, {}, {}, {}},
        {{"--best", "-s", "12"}, ScreenMode::Screen12, {}, {}, {}},
        {{"--best", "-s", "5", "-m", "B", "--dither", "none", "--tile"},
         ScreenMode::Screen5,
         PaletteMethod::B,
         Dither::None,
         true},
        {{"-s", "7", "--dither", "bayer8", "--best"}, ScreenMode::Screen7, {}, Dither::Bayer8, {}},
        {{"-s", "6", "--best", "--mid-color"}, ScreenMode::Screen6, {}, Dither::FromMidColor, {}},
        {{"-s", "6", "--no-mid-color", "--best", "--no-tile"}, ScreenMode::Screen6, {}, Dither::FromMidColor, false},
        {{"-m", "c", "--best", "-s", "10"}, ScreenMode::Screen10, PaletteMethod::C, {}, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.push_back("x.bmp");
        const CommandLine line = ParseCommandLine(args);
        ASSERT_EQ(line.action, CommandLine::Action::Convert) << line.error;
        const ConvertOptions best = bestOf(c.mode);
        std::string what;
        for (const std::string& a : c.args) what += a + " ";
        EXPECT_EQ(line.options.method, c.method.value_or(best.method)) << what;
        EXPECT_EQ(line.options.dither, c.dither.value_or(best.dither)) << what;
        EXPECT_EQ(line.options.tile, c.tile.value_or(best.tile)) << what;
    }
    // Nothing else moves: colours, interlace and slot 0 keep what was given or their default.
    ConvertOptions expected = five;
    expected.colors = 8;
    expected.color0Black = false;
    EXPECT_EQ(ParseCommandLine({"-s", "5", "-c", "8", "--no-black0", "--best", "x.bmp"}).options, expected);
}

// Every word of a choice table is read as its value, named in the help and
// in the refusal of a word that is none of them; a word the window alone
// keeps is refused.
TEST(CommandLine, ChoiceWordsComeFromTheirTables) {
    const std::string usage = UsageText();
    auto check = [&](const std::string& option, auto set, auto valueOf) {
        for (const auto& choice : set.choices) {
            const CommandLine line = ParseCommandLine({option, choice.word, "x.png"});
            if (!choice.typed) {
                EXPECT_EQ(line.action, CommandLine::Action::Error) << option << " " << choice.word;
                continue;
            }
            ASSERT_EQ(line.action, CommandLine::Action::Convert) << option << " " << choice.word << ": " << line.error;
            EXPECT_EQ(valueOf(line), choice.value) << option << " " << choice.word;
            EXPECT_NE(usage.find(choice.word), std::string::npos) << choice.word;
        }
        const CommandLine bad = ParseCommandLine({option, "nosuch", "x.png"});
        ASSERT_EQ(bad.action, CommandLine::Action::Error) << option;
        EXPECT_NE(bad.error.find(WordList(set)), std::string::npos) << bad.error;
        EXPECT_NE(bad.error.find("nosuch"), std::string::npos) << bad.error;
    };
    check("--method", kMethodChoices, [](const CommandLine& l) { return l.options.method; });
    check("--dither", kDitherChoices, [](const CommandLine& l) { return l.options.dither; });
    check("--fit", kFitChoices, [](const CommandLine& l) { return l.options.input.fit; });
    check("--filter", kFilterChoices, [](const CommandLine& l) { return l.options.input.filter; });
    check("--names", kNameSetChoices, [](const CommandLine& l) { return l.outputs.names; });
    for (const OutputFormat& format : OutputFormats()) {
        const CommandLine line = ParseCommandLine({"--format", format.word, "--lines", "8", "x.png"});
        EXPECT_EQ(line.action, format.takesLines ? CommandLine::Action::Convert : CommandLine::Action::Error)
            << format.word;
        EXPECT_EQ(ParseCommandLine({"--format", format.word, "x.png"}).outputs.format, format.format);
    }
    // The words read in one place: what the help and the refusals say.
    EXPECT_NE(usage.find("none, carry, floyd, sierra, bayer4 or bayer8 (default carry with --mid-color, none without"),
              std::string::npos);
    EXPECT_NE(usage.find("palette creation method A, B, C, D or E (default A; E: chosen by eye"), std::string::npos);
    EXPECT_NE(usage.find("contain (default) shows all of it"), std::string::npos);
    EXPECT_NE(usage.find("raw, c, asm: the first N lines"), std::string::npos);
    EXPECT_EQ(ParseCommandLine({"--dither", "x", "a.png"}).error,
              "dither must be none, carry, floyd, sierra, bayer4 or bayer8, not x");
    EXPECT_EQ(ParseCommandLine({"--format", "bsave", "--lines", "8", "a.png"}).error,
              "--lines goes with --format raw, c or asm");
}

// One check of the colour count, whichever front end asks, with the mode
// given before or after the count.
TEST(CommandLine, ColourCountsAreCheckedWithTheirMode) {
    const struct {
        ScreenMode mode;
        int colors;
        const char* refusal;  // empty: taken
    } cases[] = {
        {ScreenMode::Screen7, 0, ""},  // the mode's own count
        {ScreenMode::Screen5, 2, ""},
        {ScreenMode::Screen7, 16, ""},
        {ScreenMode::Screen6, 4, ""},
        {ScreenMode::Screen6, 5, "SCREEN 6 shows 2..4 colours, not 5"},
        {ScreenMode::Screen6, 16, "SCREEN 6 shows 2..4 colours, not 16"},
        {ScreenMode::Screen5, 1, "number of colours must be 2..16 (2..4 for SCREEN 6), not 1"},
        {ScreenMode::Screen7, 17, "number of colours must be 2..16 (2..4 for SCREEN 6), not 17"},
        {ScreenMode::Screen8, 17, "number of colours must be 2..16 (2..4 for SCREEN 6), not 17"},
        {ScreenMode::Screen12, -3, "number of colours must be 2..16 (2..4 for SCREEN 6), not -3"},
        {ScreenMode::Screen8, 9, ""},  // not used, but a count
    };
    for (const auto& c : cases) {
        ConvertOptions options;
        options.mode = c.mode;
        options.colors = c.colors;
        const std::string number = std::to_string(Facts(c.mode).number);
        EXPECT_EQ(Validate(options).value_or(""), c.refusal) << number << " " << c.colors;
        if (c.colors < 1) continue;
        for (const auto& args : {std::vector<std::string>{"-s", number, "-c", std::to_string(c.colors), "x.png"},
                                 std::vector<std::string>{"-c", std::to_string(c.colors), "-s", number, "x.png"}}) {
            const CommandLine line = ParseCommandLine(args);
            EXPECT_EQ(line.error, c.refusal) << number << " " << c.colors;
            if (*c.refusal == '\0') {
                EXPECT_EQ(line.options.colors, c.colors);
            }
        }
    }
    for (const char* text : {"0", "abc", "", "1234567"}) {
        EXPECT_EQ(ParseCommandLine({"-c", text, "x.png"}).error,
                  std::string("number of colours must be 2..16 (2..4 for SCREEN 6), not ") + text);
    }
}

TEST(CommandLine, BothCommandsReadTheirWordsAlike) {
    const CommandLine convert = ParseCommandLine({"--screen", "12", "-", "--", "-odd.bmp", "--", "--tile"});
    ASSERT_EQ(convert.action, CommandLine::Action::Convert) << convert.error;
    EXPECT_EQ(convert.options.mode, ScreenMode::Screen12);
    EXPECT_FALSE(convert.options.tile);
    EXPECT_EQ(convert.files, (std::vector<std::string>{"-", "-odd.bmp", "--", "--tile"}));

    const ViewCommandLine view = ParseViewCommandLine({"--screen=10", "--scale", "1", "--", "-odd.SCA", "-s"});
    ASSERT_EQ(view.action, ViewCommandLine::Action::View) << view.error;
    EXPECT_EQ(view.screen, ScreenMode::Screen10);
    EXPECT_EQ(view.scale, 1);
    EXPECT_EQ(view.files, (std::vector<std::string>{"-odd.SCA", "-s"}));

    EXPECT_EQ(ParseCommandLine({"x.bmp", "--method"}).error, "option --method needs a value");
    EXPECT_EQ(ParseViewCommandLine({"x.S05", "-o"}).error, "option -o needs a value");
    EXPECT_EQ(ParseViewCommandLine({"--screen=", "x.S05"}).error,
              "screen mode must be 2, 3, 4, 5, 6, 7, 8, 10 or 12, not ");
}

namespace {

struct StoppedRun {
    int status = -1;  // the exit status, -1 when it did not exit
    std::string output;
    bool signalled = false;  // the signal went out before the run ended
};

// Runs pixmill-cli over a long list and sends it the signal once it reports
// its first file; standard output and error come through one pipe.
StoppedRun StopMidRun(std::vector<std::string> args, int signal) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return {};
    args.insert(args.begin(), PIXMILL_CLI_PATH);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[1], 1);
        dup2(pipeEnds[1], 2);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    StoppedRun run;
    char buffer[4096];
    ssize_t got;
    while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0) {
        run.output.append(buffer, static_cast<size_t>(got));
        if (!run.signalled && run.output.find(": ok") != std::string::npos) {
            run.signalled = kill(child, signal) == 0;
        }
    }
    close(pipeEnds[0]);
    int raw = 0;
    if (waitpid(child, &raw, 0) == child && WIFEXITED(raw)) run.status = WEXITSTATUS(raw);
    return run;
}

}  // namespace

// SIGINT, SIGTERM and SIGHUP in the middle of a converter or viewer run: the
// file in hand is finished, nothing later is started, nothing half-written or
// temporary is left, and the status is 1.
TEST(CommandLine, StopSignalsEndTheRunAfterTheFileInHand) {
    constexpr int kFiles = 300;
    for (bool viewer : {false, true}) {
        for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
            SCOPED_TRACE(std::string(viewer ? "viewer, " : "converter, ") + strsignal(signal));
            testbmp::ScratchDir dir;
            std::vector<std::string> args =
                viewer ? std::vector<std::string>{"view"} : std::vector<std::string>{"-s", "8"};
            const std::vector<uint8_t> picture = testbmp::PhotoLikeBmp(64, 32);
            std::vector<uint8_t> screen(7 + 256 * 32, 0x6D);  // SCREEN 8: FE, start 0, end, run 0, pixels
            screen[0] = 0xFE;
            testbmp::PutLe16(screen, 1, 0);
            testbmp::PutLe16(screen, 3, 256 * 32 - 1);
            testbmp::PutLe16(screen, 5, 0);
            for (int i = 0; i < kFiles; ++i) {
                std::string name = "p";  // built in steps: GCC 12 warns falsely on "p" + to_string(i)
                name += std::to_string(i);
                args.push_back((dir / (name + (viewer ? ".S08" : ".bmp"))).string());
                testbmp::WriteFile(args.back(), viewer ? screen : picture);
            }
            const StoppedRun run = StopMidRun(args, signal);
            ASSERT_TRUE(run.signalled) << run.output;
            EXPECT_EQ(run.status, 1) << run.output;
            EXPECT_NE(run.output.find(msg::kStopped), std::string::npos) << run.output;
            size_t outputs = 0;
            for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
                const std::string name = entry.path().filename().string();
                EXPECT_EQ(name.rfind(".pixmill-", 0), std::string::npos) << name;
                const std::string extension = entry.path().extension().string();
                if (extension == (viewer ? ".png" : ".S08")) {
                    ++outputs;
                    EXPECT_EQ(entry.file_size(), viewer ? std::filesystem::file_size(dir / "p0.png") : 256u * 32 + 7);
                }
            }
            EXPECT_GE(outputs, 1u);
            EXPECT_LT(outputs, static_cast<size_t>(kFiles));
        }
    }
}

// -j: the lines and files of one file at a time, in list order, up to a
// picture that fails in the middle of the list; none written after it.
TEST(CommandLine, JobsGiveTheLinesAndFilesOfOneAtATime) {
    testbmp::ScratchDir dir;
    std::string sources;
    for (int i = 0; i < 8; ++i) {
        std::string name = "p";  // built in steps: GCC 12 warns falsely on "p" + to_string(i)
        name += std::to_string(i);
        name += ".bmp";
        testbmp::WriteFile(dir / name, i == 5 ? testbmp::FlatBmp(6, 8, {0, 0, 0})
                                              : testbmp::PhotoLikeBmp(64 + 64 * (i % 3), 32, static_cast<unsigned>(i)));
        sources += ' ';
        sources += Quote((dir / name).string());
    }
    const auto contents = [](const std::filesystem::path& folder) {
        std::map<std::string, std::vector<uint8_t>> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            files[entry.path().filename().string()] = testbmp::ReadFile(entry.path());
        return files;
    };
    const CliRun one =
        RunCli("-s 7 --classic-input --test-bmp -j 1 -d " + Quote((dir / "one").string()) + sources, dir);
    const CliRun four =
        RunCli("-s 7 --classic-input --test-bmp -j 4 -d " + Quote((dir / "four").string()) + sources, dir);
    EXPECT_EQ(one.status, 1);
    EXPECT_EQ(four.status, 1);
    EXPECT_EQ(four.output, one.output);
    EXPECT_NE(one.output.find(std::string("p5.bmp: ") + msg::Tr(msg::kWidthNotMultipleOf4)), std::string::npos)
        << one.output;
    const auto written = contents(dir / "one");
    EXPECT_EQ(written.size(), 15u);  // p0..p4: two pages and a test bitmap each
    EXPECT_FALSE(written.contains("p6.S70"));
    EXPECT_TRUE(contents(dir / "four") == written);
}

// Standard output that cannot be written (a full disk, as /dev/full is):
// the files are still written, and the status says the run's answer was lost.
TEST(CommandLine, StandardOutputThatFailsGivesStatusOne) {
    testbmp::ScratchDir dir;
    testbmp::WriteFile(dir / "a.bmp", testbmp::FlatBmp(16, 8, {9, 9, 9}));
    const std::string a = Quote((dir / "a.bmp").string());
    const std::string s08 = Quote((dir / "a.S08").string());
    for (const std::string& args : {"-s 8 " + a, "view " + s08, "view -o - " + s08, std::string("--help")}) {
        SCOPED_TRACE(args);
        const std::string command =
            std::string(PIXMILL_CLI_PATH) + " " + args + " > /dev/full 2> " + Quote((dir / "errors").string());
        const int raw = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(raw));
        EXPECT_EQ(WEXITSTATUS(raw), 1);
        const std::vector<uint8_t> errors = testbmp::ReadFile(dir / "errors");
        EXPECT_NE(std::string(errors.begin(), errors.end()).find(msg::kStandardOutputError), std::string::npos);
    }
    EXPECT_TRUE(std::filesystem::exists(dir / "a.png"));
}

namespace {

struct SplitRun {
    int status = -1;
    std::vector<uint8_t> out;  // standard output
    std::string errors;        // standard error
};

// Runs pixmill-cli in dir with standard output and standard error apart.
SplitRun RunApart(const std::string& args, const testbmp::ScratchDir& dir) {
    const std::string command = "cd " + Quote(dir.path().string()) +
                                " && env LC_ALL=C.UTF-8 LANGUAGE= " + std::string(PIXMILL_CLI_PATH) + " " + args +
                                " > out.bin 2> errors.txt";
    const int raw = std::system(command.c_str());
    SplitRun run;
    if (WIFEXITED(raw)) run.status = WEXITSTATUS(raw);
    run.out = testbmp::ReadFile(dir / "out.bin");
    const std::vector<uint8_t> errors = testbmp::ReadFile(dir / "errors.txt");
    run.errors.assign(errors.begin(), errors.end());
    std::filesystem::remove(dir / "out.bin");
    std::filesystem::remove(dir / "errors.txt");
    return run;
}

}  // namespace

// -o - sends the one output to standard output, the lines to standard error;
// a conversion that makes more than one file is refused, nothing written.
TEST(CommandLine, DashOutputIsStandardOutputForOneFile) {
    testbmp::ScratchDir dir;
    testbmp::WriteFile(dir / "a.bmp", testbmp::PhotoLikeBmp(64, 32));
    testbmp::WriteFile(dir / "tall.bmp", testbmp::PhotoLikeBmp(64, 400));
    ASSERT_EQ(RunApart("-s 8 a.bmp", dir).status, 0);
    const std::vector<uint8_t> screen = testbmp::ReadFile(dir / "a.S08");
    std::filesystem::remove(dir / "a.S08");

    const SplitRun one = RunApart("-s 8 -o - a.bmp", dir);
    EXPECT_EQ(one.status, 0) << one.errors;
    EXPECT_EQ(one.out, screen);
    EXPECT_EQ(one.errors, "a.bmp: ok\nfinished\n");

    const struct {
        const char* args;
        int status;
        const char* errors;  // the start of standard error
    } refused[] = {
        {"-s 7 -o - tall.bmp", 1, "tall.bmp: -o - writes one file to standard output, and this picture makes 2"},
        {"-s 5 --test-bmp -o - a.bmp", 1, "a.bmp: -o - writes one file to standard output, and this picture makes 2"},
        {"-s 5 --format raw -o - a.bmp", 1, "a.bmp: -o - writes one file to standard output, and this picture makes 2"},
        {"-s 5 -o - a.bmp tall.bmp", 2, "pixmill-cli: -o names the outputs of one FILE"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.args);
        const SplitRun run = RunApart(c.args, dir);
        EXPECT_EQ(run.status, c.status);
        EXPECT_TRUE(run.out.empty());
        EXPECT_TRUE(run.errors.starts_with(c.errors)) << run.errors;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "-"));
    EXPECT_FALSE(std::filesystem::exists(dir / "-.S70"));
}

// A missing file is said once, on its own line; a folder stands for the
// pictures directly inside it, in name order; one without any is said so.
TEST(CommandLine, MissingFilesAndFolders) {
    testbmp::ScratchDir dir;
    std::filesystem::create_directories(dir / "pics" / "deeper");
    std::filesystem::create_directories(dir / "notes");
    testbmp::WriteFile(dir / "pics" / "b.bmp", testbmp::FlatBmp(16, 8, {9, 9, 9}));
    testbmp::WriteFile(dir / "pics" / "a.BMP", testbmp::FlatBmp(16, 8, {9, 9, 9}));
    testbmp::WriteFile(dir / "pics" / "deeper" / "c.bmp", testbmp::FlatBmp(16, 8, {9, 9, 9}));
    testbmp::WriteFile(dir / "pics" / "readme.txt", {'h', 'i'});
    testbmp::WriteFile(dir / "notes" / "readme.txt", {'h', 'i'});
    const struct {
        const char* args;
        int status;
        const char* output;  // standard output and error, whole
    } cases[] = {
        {"-s 8 nosuch.png", 1, "nosuch.png: file not found\n"},
        {"-s 8 -q pics", 0, ""},
        {"-s 8 pics", 0, "pics/a.BMP: ok\npics/b.bmp: ok\nfinished\n"},
        {"-s 8 notes", 1, "notes: the folder holds no pictures (BMP, PNG, JPEG, GIF)\n"},
        {"-s 8 -o x.S08 pics", 2,
         "pixmill-cli: -o names the outputs of one FILE: give one FILE, or use -d\ntry 'pixmill-cli --help'\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const SplitRun run = RunApart(c.args, dir);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(std::string(run.out.begin(), run.out.end()) + run.errors, c.output);
    }
    EXPECT_TRUE(std::filesystem::exists(dir / "pics" / "a.S08"));
    EXPECT_FALSE(std::filesystem::exists(dir / "pics" / "deeper" / "c.S08"));
}

// Command lines as users type them: values attached or after '=', flags
// grouped, long names shortened, "--" ending the options, near misses named;
// the status of each and the first line it prints on standard error (or,
// with nothing there, on standard output, where each file's line goes).
TEST(CommandLine, TableOfCommandLines) {
    testbmp::ScratchDir dir;
    testbmp::WriteFile(dir / "a.bmp", testbmp::FlatBmp(16, 8, {9, 9, 9}));
    testbmp::WriteFile(dir / "-a.bmp", testbmp::FlatBmp(16, 8, {9, 9, 9}));
    std::filesystem::create_directories(dir / "pics");
    std::filesystem::create_directories(dir / "notes");
    testbmp::WriteFile(dir / "pics" / "b.bmp", testbmp::FlatBmp(16, 8, {9, 9, 9}));
    testbmp::WriteFile(dir / "pics" / "c.bmp", testbmp::FlatBmp(16, 8, {9, 9, 9}));
    const struct {
        const char* args;
        int status;
        const char* firstLine;
    } cases[] = {
        {"-s8 -j1 a.bmp", 0, "a.bmp: ok"},
        {"--screen=8 --jobs=1 --dither=floyd a.bmp", 0, "a.bmp: ok"},
        {"a.bmp -qs8", 0, ""},
        {"-qj1 -s 8 a.bmp", 0, ""},
        {"--scr 8 --keep a.bmp", 0, "a.bmp: ok"},
        {"-s 8 -- -a.bmp", 0, "-a.bmp: ok"},
        {"-s 8 -o - a.bmp", 0, "a.bmp: ok"},
        {"--scren 8 a.bmp", 2, "pixmill-cli: unknown option: --scren (did you mean --screen?)"},
        {"--colours=4 a.bmp", 2, "pixmill-cli: unknown option: --colours (did you mean --colors?)"},
        {"--frobnicate a.bmp", 2, "pixmill-cli: unknown option: --frobnicate"},
        {"--no a.bmp", 2,
         "pixmill-cli: option --no is ambiguous: --no-interlace, --no-force-white, --no-mid-color, --no-tile, "
         "--no-black0"},
        {"--tile=yes a.bmp", 2, "pixmill-cli: option --tile takes no value"},
        {"-qx a.bmp", 2, "pixmill-cli: unknown option: -x"},
        {"-quiet a.bmp", 2, "pixmill-cli: unknown option: -u (did you mean --quiet?)"},
        {"-screen 8 a.bmp", 2,
         "pixmill-cli: screen mode must be 2, 3, 4, 5, 6, 7, 8, 10 or 12, not creen (did you mean --screen?)"},
        {"a.bmp -qs", 2, "pixmill-cli: option -s needs a value"},
        {"a.bmp --out", 2, "pixmill-cli: option --output needs a value"},
        {"-s 8 --dither flyod a.bmp", 2,
         "pixmill-cli: dither must be none, carry, floyd, sierra, bayer4 or bayer8, not flyod (did you mean floyd?)"},
        {"--fit=contian a.bmp", 2,
         "pixmill-cli: fit must be contain, cover, stretch or none, not contian (did you mean contain?)"},
        {"-s 9 a.bmp", 2, "pixmill-cli: screen mode must be 2, 3, 4, 5, 6, 7, 8, 10 or 12, not 9"},
        {"--scren 9 --help", 2, "pixmill-cli: unknown option: --scren (did you mean --screen?)"},
        {"-s 8 nosuch.png", 1, "nosuch.png: file not found"},
        {"-s 8 -q pics", 0, ""},
        {"-s 8 notes", 1, "notes: the folder holds no pictures (BMP, PNG, JPEG, GIF)"},
        {"-s 8 --test-bmp -o - a.bmp", 1,
         "a.bmp: -o - writes one file to standard output, and this picture makes 2: use -o FILE or -d DIR"},
        {"-s 8 -o - a.bmp pics/b.bmp", 2, "pixmill-cli: -o names the outputs of one FILE: give one FILE, or use -d"},
        {"-s 8 -o - pics", 2, "pixmill-cli: -o names the outputs of one FILE: give one FILE, or use -d"},
        {"view --scael 1 x.S08", 2, "pixmill-cli view: unknown option: --scael (did you mean --scale?)"},
        {"view --msx1-palette=picture x.SC2", 2,
         "pixmill-cli view: MSX1 palette must be msx2, tms9918, toshiba or classic, not picture"},
        {"--tiles=uniqe a.bmp", 2, "pixmill-cli: tiles must be each or unique, not uniqe (did you mean unique?)"},
        {"view -s2 --msx1-palette=tosiba x.SC2", 2,
         "pixmill-cli view: MSX1 palette must be msx2, tms9918, toshiba or classic, not tosiba (did you mean "
         "toshiba?)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const SplitRun run = RunApart(c.args, dir);
        EXPECT_EQ(run.status, c.status) << run.errors;
        const std::string said = run.errors.empty() ? std::string(run.out.begin(), run.out.end()) : run.errors;
        EXPECT_EQ(said.substr(0, said.find('\n')), c.firstLine);
        if (c.status == 2) {
            const std::string command = std::string(c.args).starts_with("view") ? "pixmill-cli view" : "pixmill-cli";
            EXPECT_TRUE(run.errors.ends_with("\ntry '" + command + " --help'\n")) << run.errors;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "-"));
    EXPECT_TRUE(std::filesystem::exists(dir / "-a.S08"));
}

// The short, attached, '=' and grouped forms read as the long ones do.
TEST(CommandLine, EveryFormOfAnOptionMeansTheSame) {
    const auto same = [](const CommandLine& a, const CommandLine& b) {
        return a.action == b.action && a.options == b.options && a.outputs == b.outputs && a.jobs == b.jobs &&
               a.quiet == b.quiet && a.keepGoing == b.keepGoing && a.testBitmap == b.testBitmap && a.files == b.files;
    };
    const CommandLine longForm =
        ParseCommandLine({"--screen", "5", "--quiet", "--jobs", "2", "--colors", "7", "--method", "c", "--output",
                          "o.S05", "--dither", "bayer4", "x.bmp"});
    ASSERT_EQ(longForm.action, CommandLine::Action::Convert) << longForm.error;
    EXPECT_EQ(longForm.options.mode, ScreenMode::Screen5);
    EXPECT_EQ(longForm.jobs, 2);
    EXPECT_TRUE(longForm.quiet);
    for (const std::vector<std::string>& args : {
             std::vector<std::string>{"-s5", "-qj2", "-c7", "-mc", "-oo.S05", "--dither=bayer4", "x.bmp"},
             std::vector<std::string>{"x.bmp", "-qs", "5", "-j", "2", "--col=7", "--meth=c", "-o", "o.S05", "--dith",
                                      "bayer4"},
             std::vector<std::string>{"--screen=5", "-q", "--jobs=2", "-c", "7", "-m", "c", "--output=o.S05",
                                      "--dither", "bayer4", "--", "x.bmp"},
         }) {
        const CommandLine line = ParseCommandLine(args);
        EXPECT_TRUE(same(line, longForm)) << line.error << " " << args[0];
    }
    // A value is the next word whatever it looks like, as a file after "--" is.
    EXPECT_EQ(ParseCommandLine({"-o", "-x.S05", "x.bmp"}).outputs.output, "-x.S05");
    EXPECT_EQ(ParseCommandLine({"-o", "--", "x.bmp"}).outputs.output, "--");
    // The help asked for before a wrong word is shown.
    EXPECT_EQ(ParseCommandLine({"-qh", "--bogus"}).action, CommandLine::Action::Help);
    const ViewCommandLine view = ParseViewCommandLine({"-s2", "--msx1=toshiba", "--scale=1", "a.SC2"});
    ASSERT_EQ(view.action, ViewCommandLine::Action::View) << view.error;
    EXPECT_EQ(view.screen, ScreenMode::Screen2);
    EXPECT_EQ(view.msx1Palette, Msx1Palette::Toshiba);
    EXPECT_EQ(view.scale, 1);
    EXPECT_EQ(ParseViewCommandLine({"a.SC2"}).msx1Palette, ConvertOptions().msx1Palette);
}
