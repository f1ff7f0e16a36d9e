// The viewing of one screen file, from its name to the written PNG.
#include "view/ViewScreenFile.h"

#include <filesystem>
#include <vector>

#include "view/BsaveFile.h"
#include "view/PngFile.h"
#include "view/ScreenDecode.h"
#include "view/ScreenLayout.h"

namespace {

// Picture pixels become preview pixels: SCREEN 5, 8, 10 and 12 doubled both
// ways, one SCREEN 6 or 7 page doubled down, an interlaced pair as it is.
void PreviewScale(int screen, int pageCount, int& columns, int& rows) {
    columns = screen == 6 || screen == 7 ? 1 : 2;
    rows = pageCount == 2 ? 1 : 2;
}

}  // namespace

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
    plan.screen = request.screen != 0 ? request.screen : ScreenFromFileName(request.path);
    if (LayoutForScreen(plan.screen) == nullptr) {
        plan.message =
            "not a screen file name this viewer knows (.S05, .S60, .S61, .S70, .S71, .S08, .S10, "
            ".S12, .SC5, .SC6, .SC7, .SC8, .SCA, .SCC): give the mode with -s N";
        return plan;
    }
    plan.pages[0] = request.path;
    plan.pageCount = 1;
    std::string partner;
    bool isSecondPage = false;
    std::error_code error;
    if ((plan.screen == 6 || plan.screen == 7) && InterlacePartner(request.path, partner, isSecondPage) &&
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
    const ScreenLayout* layout = LayoutForScreen(plan.screen);
    if (!plan.message.empty() || layout == nullptr) {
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
    PaletteLevels levels;
    for (int slot = 0; slot < 16; ++slot) {
        for (int c = 0; c < 3; ++c) levels[slot][c] = kDefaultMsx2Palette[slot][c];
    }
    bool ownPalette = false;
    for (int page = 0; page < plan.pageCount && !ownPalette; ++page) {
        ownPalette = ReadPaletteTable(*layout, pages[page], levels);
    }

    ViewPicture picture;
    const bool usedPalette = DecodeScreen(*layout, pages, plan.pageCount, levels, picture);
    result.defaultPalette = usedPalette && !ownPalette;
    if (scale == 2) {
        int columns, rows;
        PreviewScale(plan.screen, plan.pageCount, columns, rows);
        picture = ScalePicture(picture, columns, rows);
    }
    result.message = WritePngFile(plan.output, picture);
    return result;
}

ViewResult ViewScreenFile(const ViewRequest& request) { return CarryOutView(PlanView(request), request.scale); }
