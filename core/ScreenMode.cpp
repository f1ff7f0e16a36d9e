// The table of screen modes.
#include "core/ScreenMode.h"

#include <iterator>

namespace {

// SCREEN 10 pixels may name palette slots too; SCREEN 8 and 12 pixels never do.
constexpr ModeFacts kModes[] = {
    {.mode = ScreenMode::Screen5,
     .number = 5,
     .family = ModeFamily::Palette,
     .layout = VramLayout::Bitmap,
     .maxWidth = 256,
     .maxHeight = 212,
     .maxHeightInterlaced = 212,
     .exactSize = false,
     .lineWidth = 256,
     .lineBytes = 128,
     .bitsPerPixel = 4,
     .pageLines = 212,
     .paletteAddress = 0x7680,
     .paletteSlots = 16,
     .writtenSlots = 16,
     .endAddress = 0x769F,
     .extension = ".S05",
     .secondExtension = nullptr,
     .otherExtension = ".SC5",
     .otherSecondExtension = nullptr,
     .splitExtension = ".SR5",
     .paletteExtension = ".PL5",
     .previewColumns = 2,
     .previewRows = 2,
     .previewRowsInterlaced = 2,
     .minColors = 2,
     .maxColors = 16,
     .defaultColors = 16,
     .usesInterlace = false,
     .usesPaletteOptions = true,
     .mixesInView = false,
     .shownLines = 212,
     .aspectWidth = 8,
     .aspectHeight = 7},
    {.mode = ScreenMode::Screen6,
     .number = 6,
     .family = ModeFamily::Palette,
     .layout = VramLayout::Bitmap,
     .maxWidth = 512,
     .maxHeight = 212,
     .maxHeightInterlaced = 424,
     .exactSize = false,
     .lineWidth = 512,
     .lineBytes = 128,
     .bitsPerPixel = 2,
     .pageLines = 212,
     .paletteAddress = 0x7680,
     .paletteSlots = 4,
     .writtenSlots = 4,
     .endAddress = 0x7687,
     .extension = ".S60",
     .secondExtension = ".S61",
     .otherExtension = ".SC6",
     .otherSecondExtension = ".S16",
     .splitExtension = nullptr,
     .paletteExtension = ".PL6",
     .previewColumns = 1,
     .previewRows = 2,
     .previewRowsInterlaced = 1,
     .minColors = 2,
     .maxColors = 4,
     .defaultColors = 4,
     .usesInterlace = true,
     .usesPaletteOptions = true,
     .mixesInView = true,
     .shownLines = 212,
     .aspectWidth = 4,
     .aspectHeight = 7},
    {.mode = ScreenMode::Screen7,
     .number = 7,
     .family = ModeFamily::Palette,
     .layout = VramLayout::Bitmap,
     .maxWidth = 512,
     .maxHeight = 212,
     .maxHeightInterlaced = 424,
     .exactSize = false,
     .lineWidth = 512,
     .lineBytes = 256,
     .bitsPerPixel = 4,
     .pageLines = 212,
     .paletteAddress = 0xFA80,
     .paletteSlots = 16,
     .writtenSlots = 16,
     .endAddress = 0xFA9F,
     .extension = ".S70",
     .secondExtension = ".S71",
     .otherExtension = ".SC7",
     .otherSecondExtension = ".S17",
     .splitExtension = ".SR7",
     .paletteExtension = ".PL7",
     .previewColumns = 1,
     .previewRows = 2,
     .previewRowsInterlaced = 1,
     .minColors = 2,
     .maxColors = 16,
     .defaultColors = 16,
     .usesInterlace = true,
     .usesPaletteOptions = true,
     .mixesInView = false,
     .shownLines = 212,
     .aspectWidth = 4,
     .aspectHeight = 7},
    {.mode = ScreenMode::Screen8,
     .number = 8,
     .family = ModeFamily::Screen8,
     .layout = VramLayout::Bitmap,
     .maxWidth = 256,
     .maxHeight = 256,
     .maxHeightInterlaced = 256,
     .exactSize = true,
     .lineWidth = 256,
     .lineBytes = 256,
     .bitsPerPixel = 8,
     .pageLines = 256,
     .paletteAddress = 0xFA80,
     .paletteSlots = 0,
     .writtenSlots = 0,
     .endAddress = 0,
     .extension = ".S08",
     .secondExtension = nullptr,
     .otherExtension = ".SC8",
     .otherSecondExtension = nullptr,
     .splitExtension = ".SR8",
     .paletteExtension = nullptr,
     .previewColumns = 2,
     .previewRows = 2,
     .previewRowsInterlaced = 2,
     .minColors = 0,
     .maxColors = 0,
     .defaultColors = 0,
     .usesInterlace = false,
     .usesPaletteOptions = false,
     .mixesInView = false,
     .shownLines = 212,
     .aspectWidth = 8,
     .aspectHeight = 7},
    {.mode = ScreenMode::Screen10,
     .number = 10,
     .family = ModeFamily::Yjk,
     .layout = VramLayout::Yjk,
     .maxWidth = 256,
     .maxHeight = 256,
     .maxHeightInterlaced = 256,
     .exactSize = false,
     .lineWidth = 256,
     .lineBytes = 256,
     .bitsPerPixel = 8,
     .pageLines = 256,
     .paletteAddress = 0xFA80,
     .paletteSlots = 16,
     .writtenSlots = 0,
     .endAddress = 0,
     .extension = ".S10",
     .secondExtension = nullptr,
     .otherExtension = ".SCA",
     .otherSecondExtension = nullptr,
     .splitExtension = nullptr,
     .paletteExtension = nullptr,
     .previewColumns = 2,
     .previewRows = 2,
     .previewRowsInterlaced = 2,
     .minColors = 0,
     .maxColors = 0,
     .defaultColors = 0,
     .usesInterlace = false,
     .usesPaletteOptions = false,
     .mixesInView = false,
     .shownLines = 212,
     .aspectWidth = 8,
     .aspectHeight = 7},
    {.mode = ScreenMode::Screen12,
     .number = 12,
     .family = ModeFamily::Yjk,
     .layout = VramLayout::Yjk,
     .maxWidth = 256,
     .maxHeight = 256,
     .maxHeightInterlaced = 256,
     .exactSize = false,
     .lineWidth = 256,
     .lineBytes = 256,
     .bitsPerPixel = 8,
     .pageLines = 256,
     .paletteAddress = 0xFA80,
     .paletteSlots = 0,
     .writtenSlots = 0,
     .endAddress = 0,
     .extension = ".S12",
     .secondExtension = nullptr,
     .otherExtension = ".SCC",
     .otherSecondExtension = nullptr,
     .splitExtension = ".SRS",
     .paletteExtension = nullptr,
     .previewColumns = 2,
     .previewRows = 2,
     .previewRowsInterlaced = 2,
     .minColors = 0,
     .maxColors = 0,
     .defaultColors = 0,
     .usesInterlace = false,
     .usesPaletteOptions = false,
     .mixesInView = false,
     .shownLines = 212,
     .aspectWidth = 8,
     .aspectHeight = 7},
};

// The table is indexed by the enumeration, and each row's page facts agree:
// a line's bytes hold its pixels, a palette table ends the page it closes.
constexpr bool InEnumOrder() {
    for (size_t i = 0; i < std::size(kModes); ++i) {
        if (static_cast<size_t>(kModes[i].mode) != i) return false;
    }
    return std::size(kModes) == kScreenModes.size();
}
constexpr bool PagesAgree() {
    for (const ModeFacts& m : kModes) {
        if (m.lineBytes * m.PixelsPerByte() != m.lineWidth) return false;
        if (!m.PageEndsWithPicture() && m.paletteAddress + 2 * m.writtenSlots - 1 != m.endAddress) return false;
        if (m.minColors > m.defaultColors || m.defaultColors > m.maxColors || m.maxColors > m.paletteSlots)
            return false;
    }
    return true;
}
static_assert(InEnumOrder(), "one row a mode, in the order of ScreenMode");
static_assert(PagesAgree(), "a mode's line, page and palette facts disagree");

// The last four characters of the name in upper case, or "" when it is shorter.
std::string UpperExtension(const std::string& path) {
    if (path.size() < 4) return std::string();
    std::string tail = path.substr(path.size() - 4);
    for (char& c : tail) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return tail;
}

}  // namespace

const ModeFacts& Facts(ScreenMode mode) { return kModes[static_cast<int>(mode)]; }

std::optional<ScreenMode> ModeFromNumber(int number) {
    for (const ModeFacts& facts : kModes) {
        if (facts.number == number) return facts.mode;
    }
    return std::nullopt;
}

std::optional<ScreenMode> ModeFromFileName(const std::string& path) {
    const std::string extension = UpperExtension(path);
    for (const ModeFacts& facts : kModes) {
        for (const char* known : {facts.extension, facts.secondExtension, facts.otherExtension,
                                  facts.otherSecondExtension, facts.splitExtension}) {
            if (known != nullptr && extension == known) return facts.mode;
        }
    }
    return std::nullopt;
}

SourceLimits InputLimits(ScreenMode mode, bool interlace) {
    const ModeFacts& facts = Facts(mode);
    return {facts.maxWidth, interlace ? facts.maxHeightInterlaced : facts.maxHeight, facts.exactSize};
}

int BytePerPixelEndAddress(int lines) {
    const int bytes = 256 * lines;
    return (bytes == 65536 ? 65535 : bytes) - 1;
}
