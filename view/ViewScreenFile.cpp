// The viewing of one screen file, from its name to the written PNG.
#include "view/ViewScreenFile.h"

#include <filesystem>
#include <vector>

#include "files/FileIO.h"
#include "screenfile/Bsave.h"
#include "view/PngFile.h"
#include "view/ScreenDecode.h"
#include "view/ScreenNames.h"

std::string ReadBsaveFile(const std::string& path, std::vector<uint8_t>& vram) {
    vram.clear();
    std::vector<uint8_t> bytes;
    switch (ReadFileBytes(path, kBsaveHeaderBytes + kVramBytes, false, bytes)) {
        case ReadStatus::Read: break;
        case ReadStatus::NotFound: return "no such file";
        case ReadStatus::CannotOpen: return "cannot open the file";
        case ReadStatus::TooLarge:
        case ReadStatus::NoMemory:
        case ReadStatus::Short: return "could not read the whole file";
    }
    return ParseBsave(bytes, vram);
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
        plan.message =
            "not a screen file name this viewer knows (.S05, .S60, .S61, .S70, .S71, .S08, .S10, "
            ".S12, .SC5, .SC6, .SC7, .SC8, .SCA, .SCC): give the mode with -s N";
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
    return plan;
}

ViewResult CarryOutView(const ViewPlan& plan, int scale) {
    ViewResult result;
    result.output = plan.output;
    if (!plan.message.empty()) {
        result.message = plan.message;
        return result;
    }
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
    for (int page = 0; page < plan.pageCount && !ownPalette; ++page) {
        ownPalette = ReadPaletteTable(facts, pages[page], levels);
    }

    ViewPicture picture;
    const bool usedPalette = DecodeScreen(facts, pages, plan.pageCount, levels, picture);
    result.defaultPalette = usedPalette && !ownPalette;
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
