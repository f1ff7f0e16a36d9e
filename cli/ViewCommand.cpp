// The view command: option parsing, and one PNG for each file or interlace pair.
#include "cli/ViewCommand.h"

#include <cstdio>
#include <filesystem>
#include <map>

#include "cli/ArgumentWalk.h"
#include "core/Choices.h"
#include "core/Messages.h"
#include "files/RunFiles.h"
#include "view/ViewScreenFile.h"

namespace {

ViewCommandLine Fail(const std::string& why) {
    ViewCommandLine result;
    result.action = ViewCommandLine::Action::Error;
    result.error = why;
    return result;
}

// Every option of the viewer.
const OptionName kViewOptions[] = {
    {"help", 'h', false}, {"screen", 's', true}, {"output", 'o', true},     {"dir", 'd', true},
    {"scale", 0, true},   {"palette", 0, true},  {"msx1-palette", 0, true},
};

}  // namespace

std::string ViewUsageText() {
    std::string text = msg::Tr(
        "Usage: pixmill-cli view [OPTIONS] FILE...\n"
        "Decodes MSX screen files (BSAVE images) into PNG pictures, with the colours of the preview.\n"
        "Known names: .SC2 (SCREEN 2), .SC3 (3), .SC4 (4), .S05 .SC5 .SR5 (5), .S60 .S61 .SC6 .S16 (6),\n"
        ".S70 .S71 .SC7 .S17 .SR7 (7), .S08 .SC8 .SR8 (8), .S10 .SCA (10), .S12 .SCC .SRS (12).\n"
        "The two pages of an interlaced picture (.S70 + .S71, .SC7 + .S17) are shown together as one\n"
        "424-line picture when both are there.\n"
        "A .SR5 or .SR7 takes its colours from the .PL5 or .PL7 beside it when there is one.\n"
        "\n"
        "  -s, --screen N   read every file as screen mode N: 2, 3, 4, 5, 6, 7, 8, 10 or 12\n"
        "  -o, --output F   write the PNG as F (one FILE only); -o - writes it to standard output\n"
        "  -d, --dir D      write the PNGs into folder D (default: beside each file, NAME.png)\n"
        "      --scale N    2: as the preview shows it (default); 1: one pixel a screen pixel\n"
        "      --palette P  take the colours from palette file P: 32 palette bytes (red x 16 + blue,\n"
        "                   green, for slots 0 to 15) or a BSAVE image of them or of a whole screen\n");
    const auto& msx1 = kMsx1PaletteChoices.choices;
    text += msg::Fill(
        "      --msx1-palette P  the colours of SCREEN 2, 3 and 4 files: %1 (default), %2, %3 or %4;\n"
        "                   a file that carries its own palette is shown with it\n",
        {msx1[0].word, msx1[1].word, msx1[2].word, msx1[3].word});
    text += msg::Tr(
        "  -h, --help       show this help\n"
        "\n"
        "Exit status: 0 when every picture was written, 1 when a file could not be viewed or the run was\n"
        "stopped (Ctrl+C, SIGTERM, SIGHUP: the file in hand is finished first), 2 on bad usage.\n");
    return text;
}

ViewCommandLine ParseViewCommandLine(const std::vector<std::string>& args) {
    ViewCommandLine result;
    const CommandWords words = WalkCommandLine(args, kViewOptions);
    // In the order given: the first wrong word is the one told, and a help
    // asked for before it is shown.
    for (const OptionWord& word : words.options) {
        const std::string name = kViewOptions[word.option].name;
        const std::string& value = word.value;
        if (name == "help") {
            result.action = ViewCommandLine::Action::Help;
            return result;
        }
        if (name == "screen") {
            ScreenMode mode;
            if (!ParseScreenMode(value, mode)) {
                return Fail(msg::Fill("screen mode must be %1, not %2", ModeWordList(), value) + word.slip);
            }
            result.screen = mode;
        } else if (name == "scale") {
            if (value != "1" && value != "2") return Fail(msg::Fill("scale must be 1 or 2, not %1", value) + word.slip);
            result.scale = value[0] - '0';
        } else if (name == "msx1-palette") {
            // The fixed tables only: a palette chosen for a picture comes with its file.
            std::vector<const char*> tables;
            for (const auto& c : kMsx1PaletteChoices.choices) {
                if (c.value != Msx1Palette::Picture) tables.push_back(c.word);
            }
            const Choice<Msx1Palette>* choice = FindWord(kMsx1PaletteChoices, value);
            if (choice == nullptr || choice->value == Msx1Palette::Picture) {
                return Fail(msg::Fill("MSX1 palette must be %1, not %2", WordList(tables), value) +
                            NearestWordHint(value, std::vector<std::string>(tables.begin(), tables.end())));
            }
            result.msx1Palette = choice->value;
        } else if (value.empty()) {
            return Fail(msg::Fill("option %1 needs a value", word.typed));
        } else if (name == "output") {
            result.output = value;
        } else if (name == "palette") {
            result.palette = value;
        } else {
            result.folder = value;
        }
    }
    if (!words.error.empty()) return Fail(words.error);
    result.files = words.files;
    if (result.files.empty()) return Fail(msg::Tr("no file given"));
    if (!result.output.empty() && !result.folder.empty()) return Fail(msg::Tr("-o and -d cannot be used together"));
    if (!result.output.empty() && result.files.size() > 1) {
        return Fail(msg::Tr("-o names one PNG: give one FILE, or use -d"));
    }
    std::error_code error;
    if (!result.folder.empty() && !std::filesystem::is_directory(result.folder, error)) {
        return Fail(msg::Fill("no such folder: %1", result.folder));
    }
    return result;
}

int RunViewCommand(const ViewCommandLine& line, bool (*stopRequested)()) {
    // Every file is planned first: the pages and palette files of all of
    // them are the run's inputs, which no PNG may be written over.
    std::vector<ViewPlan> plans;
    std::vector<std::string> inputs;
    std::vector<int> firstPage;  // for each plan, its first page among the inputs
    for (const std::string& file : line.files) {
        ViewRequest request;
        request.path = file;
        request.screen = line.screen;
        request.scale = line.scale;
        request.output = line.output;
        request.folder = line.folder;
        request.palette = line.palette;
        request.msx1Palette = line.msx1Palette;
        plans.push_back(PlanView(request));
        firstPage.push_back(static_cast<int>(inputs.size()));
        // The palette file read is an input too: no PNG is written over it.
        for (const std::string& input : ViewInputs(plans.back())) inputs.push_back(input);
    }
    RunFiles runFiles(inputs);

    int status = 0;
    // With the PNG on standard output, the lines go beside it on standard error.
    std::FILE* lines = line.output == "-" ? stderr : stdout;
    std::map<FileKey, std::string> pngOf;  // a page already shown, and its PNG
    for (size_t i = 0; i < plans.size(); ++i) {
        if (stopRequested != nullptr && stopRequested()) break;
        const std::string& file = line.files[i];
        const ViewPlan& plan = plans[i];
        if (!plan.message.empty()) {
            std::fprintf(stderr, "%s: %s\n", file.c_str(), plan.message.c_str());
            status = 1;
            continue;
        }
        if (const auto seen = pngOf.find(KeyOfFile(file)); seen != pngOf.end()) {
            std::fprintf(lines, "%s: %s\n", file.c_str(), msg::Fill("shown in %1", seen->second).c_str());
            continue;
        }
        const FileClash clash = plan.output == "-" ? FileClash() : runFiles.Claim(plan.output, firstPage[i]);
        if (clash.with == FileClash::With::Input) {
            std::fprintf(stderr, "%s: %s\n", file.c_str(),
                         msg::Fill(msg::kOutputIsInput, plan.output, inputs[static_cast<size_t>(clash.input)]).c_str());
            status = 1;
            continue;
        }
        // Two screen files of one name (say PIC.S05 and PIC.S70) would both become PIC.png.
        if (clash.with == FileClash::With::Output) {
            std::fprintf(stderr, "%s: %s\n", file.c_str(),
                         msg::Fill("%1 already shows %2; choose another name with -o or -d", plan.output,
                                   inputs[static_cast<size_t>(clash.input)])
                             .c_str());
            status = 1;
            continue;
        }
        const ViewResult result = CarryOutView(plan, line.scale);
        if (!result.message.empty()) {
            std::fprintf(stderr, "%s: %s\n", file.c_str(), result.message.c_str());
            status = 1;
            continue;
        }
        if (plan.output != "-") runFiles.Record(plan.output, firstPage[i]);
        for (int page = 0; page < plan.pageCount; ++page) pngOf[KeyOfFile(plan.pages[page])] = result.output;
        std::string other;
        if (plan.pageCount == 2) other = msg::Fill(", with %1", plan.pages[0] == file ? plan.pages[1] : plan.pages[0]);
        if (!plan.palette.empty()) other += msg::Fill(", colours from %1", plan.palette);
        std::fprintf(lines, "%s: ok%s -> %s%s\n", file.c_str(), other.c_str(), result.output.c_str(),
                     result.defaultPalette
                         ? msg::Tr(" (the file stops before its palette: shown with the MSX2 default palette)")
                         : "");
        std::fflush(lines);
    }
    if (stopRequested != nullptr && stopRequested()) {
        std::fprintf(stderr, "%s\n", msg::Tr(msg::kStopped));
        status = 1;
    }
    std::fflush(stdout);
    return status;
}
