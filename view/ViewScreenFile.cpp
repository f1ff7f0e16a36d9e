// The viewing of one screen file, from its name to the written PNG.
#include "view/ViewScreenFile.h"

#include <filesystem>
#include <vector>

#include "core/Messages.h"
#include "files/FileIO.h"
#include "screenfile/Bsave.h"
#include "screenfile/VideoMemory.h"
#include "view/PaletteFile.h"
#include "view/PngFile.h"
#include "view/ScreenNames.h"

std::string ReadBsaveFile(const std::string& path, std::vector<uint8_t>& vram) {
    vram.clear();
    std::vector<uint8_t> bytes;
    switch (ReadFileBytes(path, kBsaveHeaderBytes + kVramBytes, false, bytes)) {
        case ReadStatus::Read: break;
        case ReadStatus::NotFound: return msg::Tr("no such file");
        case ReadStatus::CannotOpen: return msg::Tr(msg::kCannotOpen);
        case ReadStatus::TooLarge:
        case ReadStatus::NoMemory:
        case ReadStatus::Short: return msg::Tr("could not read the whole file");
    }
    return ParseBsave(bytes, vram);
}

std::string PaletteBeside(const std::string& path, const ModeFacts& facts) {
    if (facts.splitExtension == nullptr || facts.paletteExtension == nullptr || path.size() < 4) return std::string();
    const std::string base = path.substr(0, path.size() - 4);
    std::string extension = path.substr(path.size() - 4);
    for (char& c : extension) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    if (extension != facts.splitExtension) return std::string();
    std::string lower = facts.paletteExtension;
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    std::error_code error;
    for (const std::string& candidate : {base + facts.paletteExtension, base + lower}) {
        if (std::filesystem::is_regular_file(candidate, error)) return candidate;
    }
    return std::string();
}

std::string PngPathFor(const std::string& path, const std::string& folder) {
    const size_t nameStart = path.rfind('/') + 1;  // 0 when the path has no folder part
    const size_t dot = path.rfind('.');
    const std::string base = dot != std::string::npos && dot > nameStart ? path.substr(0, dot) : path;
    if (folder.empty()) return base + ".png";
    const std::string separator = folder.back() == '/' ? "" : "/";
    return folder + separator + base.substr(nameStart) + ".png";
}

ViewPlan PlanView(const ViewRequest& request) {
    ViewPlan plan;
    const std::optional<ScreenMode> mode = request.screen ? request.screen : ModeFromFileName(request.path);
    if (!mode) {
        plan.message = msg::Tr(
            "not a screen file name this viewer knows (.SC2, .SC3, .SC4, .S05, .S60, .S61, .S70, .S71, .S08, .S10, "
            ".S12, .SC5, "
            ".SC6, .S16, .SC7, .S17, .SC8, .SCA, .SCC, .SR5, .SR7, .SR8, .SRS): give the mode with -s N");
        return plan;
    }
    plan.screen = *mode;
    plan.pages[0] = request.path;
    plan.pageCount = 1;
    std::string partner;
    bool isSecondPage = false;
    std::error_code error;
    if (Facts(plan.screen).usesInterlace && InterlacePartner(request.path, partner, isSecondPage) &&
        std::filesystem::is_regular_file(partner, error)) {
        plan.pages[isSecondPage ? 0 : 1] = partner;
        plan.pages[isSecondPage ? 1 : 0] = request.path;
        plan.pageCount = 2;
    }
    plan.output = !request.output.empty() ? request.output : PngPathFor(plan.pages[0], request.folder);
    plan.outputGiven = !request.output.empty();
    const ModeFacts& facts = Facts(plan.screen);
    plan.palette = request.palette;
    plan.msx1Palette = request.msx1Palette;
    if (!plan.palette.empty() && facts.paletteSlots == 0) {
        plan.message = msg::Fill("SCREEN %1 has no palette: --palette does not apply", std::to_string(facts.number));
    } else if (plan.palette.empty()) {
        plan.palette = PaletteBeside(request.path, facts);
    }
    return plan;
}

std::vector<std::string> ViewInputs(const ViewPlan& plan) {
    std::vector<std::string> inputs(plan.pages, plan.pages + plan.pageCount);
    if (!plan.palette.empty()) inputs.push_back(plan.palette);
    return inputs;
}

std::string CheckViewOutput(const ViewPlan& plan) {
    if (plan.outputGiven || plan.output == "-") return std::string();
    std::error_code error;
    const bool there =
        std::filesystem::symlink_status(plan.output, error).type() != std::filesystem::file_type::not_found;
    if (!there || IsViewerPng(plan.output)) return std::string();
    return msg::Fill(
        "%1 is there already and was not made by the viewer: it is not written over; replace it with -o, or "
        "write the PNG into another folder with -d",
        plan.output);
}

ViewResult CarryOutView(const ViewPlan& plan, int scale) {
    ViewResult result;
    result.output = plan.output;
    if (!plan.message.empty()) {
        result.message = plan.message;
        return result;
    }
    result.message = CheckViewOutput(plan);
    if (!result.message.empty()) return result;
    std::vector<uint8_t> pages[2];
    for (int page = 0; page < plan.pageCount; ++page) {
        const std::string text = ReadBsaveFile(plan.pages[page], pages[page]);
        if (!text.empty()) {
            result.message = plan.pageCount == 2 ? plan.pages[page] + ": " + text : text;
            return result;
        }
    }

    // Both pages of a pair carry the same palette; either will do. Slots a
    // file's table leaves out (SCREEN 6 stores four) keep the MSX2 colours.
    const ModeFacts& facts = Facts(plan.screen);
    PaletteLevels levels = kDefaultMsx2Palette;
    bool ownPalette = false;
    if (!plan.palette.empty()) {
        const std::string text = ReadPaletteFile(plan.palette, facts, levels);
        if (!text.empty()) {
            result.message = plan.palette + ": " + text;
            return result;
        }
        ownPalette = true;
    }
    for (int page = 0; page < plan.pageCount && !ownPalette; ++page) {
        ownPalette = ReadPaletteTable(facts, pages[page], levels);
    }

    // An MSX1 mode's file without a palette of its own shows the chosen
    // chip's fixed colours.
    ViewPicture picture;
    const bool usedPalette = facts.UsesMsx1Colours() && !ownPalette
                                 ? DecodeScreen(facts, pages, plan.pageCount, Msx1Colours(plan.msx1Palette), picture)
                                 : DecodeScreen(facts, pages, plan.pageCount, levels, picture);
    // The MSX1 modes' fixed colours are no stand-in for a palette the file lacks.
    result.defaultPalette = usedPalette && !ownPalette && !facts.UsesMsx1Colours();
    // Picture pixels become preview pixels as the converters' previews draw
    // them; an interlaced pair is one page scaled with interlace.
    if (scale == 2) {
        const int rows = plan.pageCount == 2 ? facts.previewRowsInterlaced : facts.previewRows;
        picture = ScalePicture(picture, facts.previewColumns, rows);
    }
    result.message = WritePngFile(plan.output, picture);
    return result;
}

ViewResult ViewScreenFile(const ViewRequest& request) { return CarryOutView(PlanView(request), request.scale); }
