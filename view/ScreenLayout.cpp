// Screen layouts and the modes of screen-file names.
#include "view/ScreenLayout.h"

#include <cstring>

namespace {

// SCREEN 10 pixels may name palette slots too; SCREEN 8 and 12 pixels never do.
const ScreenLayout kLayouts[] = {
    {5, 256, 128, 2, 212, 0x7680, 16}, {6, 512, 128, 4, 212, 0x7680, 4},   {7, 512, 256, 2, 212, 0xFA80, 16},
    {8, 256, 256, 1, 256, 0xFA80, 0},  {10, 256, 256, 1, 256, 0xFA80, 16}, {12, 256, 256, 1, 256, 0xFA80, 0},
};

struct Extension {
    const char* text;
    int screen;
};

const Extension kExtensions[] = {
    {".S05", 5}, {".SC5", 5}, {".S60", 6}, {".S61", 6},  {".SC6", 6},  {".S70", 7},  {".S71", 7},
    {".SC7", 7}, {".S08", 8}, {".SC8", 8}, {".S10", 10}, {".SCA", 10}, {".S12", 12}, {".SCC", 12},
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

const ScreenLayout* LayoutForScreen(int screen) {
    for (const ScreenLayout& layout : kLayouts) {
        if (layout.screen == screen) return &layout;
    }
    return nullptr;
}

int ScreenFromFileName(const std::string& path) {
    const std::string extension = UpperExtension(path);
    for (const Extension& e : kExtensions) {
        if (extension == e.text) return e.screen;
    }
    return 0;
}

bool InterlacePartner(const std::string& path, std::string& partner, bool& isSecondPage) {
    const std::string extension = UpperExtension(path);
    if (extension != ".S60" && extension != ".S61" && extension != ".S70" && extension != ".S71") return false;
    isSecondPage = extension[3] == '1';
    partner = path;
    partner.back() = isSecondPage ? '0' : '1';
    return true;
}
