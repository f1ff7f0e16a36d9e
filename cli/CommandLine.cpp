// Option parsing: long and short forms, values checked against each mode.
#include "cli/CommandLine.h"

#include <cstdlib>

#include "cli/ArgumentWalk.h"

namespace {

bool ParseInt(const std::string& text, int& value) {
    if (text.empty() || text.size() > 6) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    value = std::atoi(text.c_str());
    return true;
}

struct Switch {
    const char* on;
    const char* off;
    bool ConvertOptions::*option;
};

const Switch kSwitches[] = {
    {"--interlace", "--no-interlace", &ConvertOptions::interlace},
    {"--force-white", "--no-force-white", &ConvertOptions::forceWhite},
    {"--mid-color", "--no-mid-color", &ConvertOptions::midColor},
    {"--tile", "--no-tile", &ConvertOptions::tile},
    {"--black0", "--no-black0", &ConvertOptions::color0Black},
};

CommandLine Fail(const std::string& why) {
    CommandLine result;
    result.action = CommandLine::Action::Error;
    result.error = why;
    return result;
}

}  // namespace

const char* UsageText() {
    return "Usage: pixmill-cli [OPTIONS] FILE...\n"
           "       pixmill-cli view [OPTIONS] FILE...   (see pixmill-cli view --help)\n"
           "Converts 24-bit BMP pictures into MSX screen files (BSAVE images) beside each source.\n"
           "\n"
           "  -s, --screen N        screen mode: 5, 6, 7, 8, 10 or 12 (default 7)\n"
           "  -c, --colors N        colours: 2..16 for SCREEN 5 and 7 (default 16), 2..4 for SCREEN 6 (default 4)\n"
           "  -m, --method X        palette creation method A, B, C or D (default A)\n"
           "      --interlace       interlaced SCREEN 6/7 pictures of up to 424 lines (default)\n"
           "      --no-interlace    212 lines, each shown twice in the preview\n"
           "      --force-white     force a white palette colour\n"
           "      --no-force-white  (default)\n"
           "      --mid-color       intermediate colours by carried error\n"
           "      --no-mid-color    (default)\n"
           "      --tile            flat areas as two-colour patterns\n"
           "      --no-tile         (default)\n"
           "      --black0          palette colour 0 is black (default)\n"
           "      --no-black0       colour 0 is chosen like the others\n"
           "      --test-bmp        also write TEST_<name>.bmp showing the result\n"
           "  -h, --help            show this help\n"
           "      --version         show the version\n"
           "\n"
           "Exit status: 0 when every file was converted, 1 on a conversion or write error or when stopped\n"
           "(Ctrl+C, SIGTERM, SIGHUP: the file in hand is finished first), 2 on bad usage.\n";
}

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine result;
    ConvertOptions& options = result.options;
    int colors = 0;
    CArgumentWalk walk(args);
    std::string arg;
    bool file = false;
    while (walk.Next(arg, file)) {
        if (file) {
            result.files.push_back(arg);
            continue;
        }
        if (arg == "-h" || arg == "--help") {
            result.action = CommandLine::Action::Help;
            return result;
        }
        if (arg == "--version") {
            result.action = CommandLine::Action::Version;
            return result;
        }
        if (arg == "--test-bmp") {
            result.testBitmap = true;
            continue;
        }
        bool matched = false;
        for (const Switch& s : kSwitches) {
            if (arg == s.on || arg == s.off) {
                options.*s.option = arg == s.on;
                matched = true;
            }
        }
        if (matched) continue;

        const std::string name = CArgumentWalk::OptionName(arg);
        const bool isScreen = name == "-s" || name == "--screen";
        const bool isColors = name == "-c" || name == "--colors";
        const bool isMethod = name == "-m" || name == "--method";
        if (!isScreen && !isColors && !isMethod) return Fail("unknown option: " + arg);
        std::string value;
        if (!walk.TakeValue(arg, value)) return Fail("option " + name + " needs a value");
        if (isScreen) {
            if (!ParseScreenMode(value, options.mode))
                return Fail("screen mode must be 5, 6, 7, 8, 10 or 12, not " + value);
        } else if (isColors) {
            if (!ParseInt(value, colors) || colors < 2 || colors > 16) {
                return Fail("number of colours must be 2..16 (2..4 for SCREEN 6), not " + value);
            }
        } else {
            if (value.size() != 1 || value[0] < 'A' || (value[0] > 'D' && value[0] < 'a') || value[0] > 'd') {
                return Fail("palette method must be A, B, C or D, not " + value);
            }
            options.method = static_cast<PaletteMethod>((value[0] & ~0x20) - 'A');
        }
    }
    if (colors != 0) {
        if (options.mode == ScreenMode::Screen6) {
            if (colors > 4) return Fail("SCREEN 6 shows 2..4 colours, not " + std::to_string(colors));
            options.colors6 = colors;
        } else {
            options.colors = colors;
        }
    }
    if (result.files.empty()) return Fail("no file given");
    if (result.files.size() > kMaxCommandLineFiles) return Fail("too many files (at most 99999)");
    return result;
}
