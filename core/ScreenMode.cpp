// The table of screen modes.
#include "core/ScreenMode.h"

namespace {

using F = ModeFamily;

// SCREEN 10 pixels may name palette slots too; SCREEN 8 and 12 pixels never do.
constexpr ModeFacts kModes[] = {
    {ScreenMode::Screen5,
     5,
     F::Palette,
     256,
     212,
     212,
     false,
     256,
     128,
     2,
     212,
     0x7680,
     16,
     16,
     0x769F,
     ".S05",
     nullptr,
     ".SC5",
     nullptr,
     ".SR5",
     ".PL5",
     2,
     2,
     2,
     0,
     2,
     16,
     16,
     false,
     true,
     212,
     8,
     7},
    {ScreenMode::Screen6,
     6,
     F::Palette,
     512,
     212,
     424,
     false,
     512,
     128,
     4,
     212,
     0x7680,
     4,
     4,
     0x7687,
     ".S60",
     ".S61",
     ".SC6",
     ".S16",
     nullptr,
     ".PL6",
     1,
     2,
     1,
     0,
     2,
     4,
     4,
     true,
     true,
     212,
     4,
     7},
    {ScreenMode::Screen7,
     7,
     F::Palette,
     512,
     212,
     424,
     false,
     512,
     256,
     2,
     212,
     0xFA80,
     16,
     16,
     0xFA9F,
     ".S70",
     ".S71",
     ".SC7",
     ".S17",
     ".SR7",
     ".PL7",
     1,
     2,
     1,
     0,
     2,
     16,
     16,
     true,
     true,
     212,
     4,
     7},
    {ScreenMode::Screen8,
     8,
     F::Screen8,
     256,
     256,
     256,
     true,
     256,
     256,
     1,
     256,
     0xFA80,
     0,
     0,
     0,
     ".S08",
     nullptr,
     ".SC8",
     nullptr,
     ".SR8",
     nullptr,
     2,
     2,
     2,
     212,
     0,
     0,
     0,
     false,
     false,
     212,
     8,
     7},
    {ScreenMode::Screen10,
     10,
     F::Yjk,
     256,
     256,
     256,
     false,
     256,
     256,
     1,
     256,
     0xFA80,
     16,
     0,
     0,
     ".S10",
     nullptr,
     ".SCA",
     nullptr,
     nullptr,
     nullptr,
     2,
     2,
     2,
     212,
     0,
     0,
     0,
     false,
     false,
     212,
     8,
     7},
    {ScreenMode::Screen12,
     12,
     F::Yjk,
     256,
     256,
     256,
     false,
     256,
     256,
     1,
     256,
     0xFA80,
     0,
     0,
     0,
     ".S12",
     nullptr,
     ".SCC",
     nullptr,
     ".SRS",
     nullptr,
     2,
     2,
     2,
     212,
     0,
     0,
     0,
     false,
     false,
     212,
     8,
     7},
};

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
