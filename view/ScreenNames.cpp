// The partner page of an interlaced pair, named from the mode table.
#include "view/ScreenNames.h"

#include "core/ScreenMode.h"

namespace {

std::string Cased(std::string text, bool lower) {
    for (char& c : text) {
        if (lower && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (!lower && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

}  // namespace

bool InterlacePartner(const std::string& path, std::string& partner, bool& isSecondPage) {
    if (path.size() < 4) return false;
    const std::string given = path.substr(path.size() - 4);
    const std::string tail = Cased(given, false);
    for (ScreenMode mode : kScreenModes) {
        const ModeFacts& facts = Facts(mode);
        // The classic names and the other MSX tools' names, each set with its own second page.
        const char* pairs[2][2] = {{facts.extension, facts.secondExtension},
                                   {facts.otherExtension, facts.otherSecondExtension}};
        for (const auto& pair : pairs) {
            if (pair[1] == nullptr || (tail != pair[0] && tail != pair[1])) continue;
            isSecondPage = tail == pair[1];
            // The other page's name keeps the letter case of this one's.
            partner =
                path.substr(0, path.size() - 4) + Cased(isSecondPage ? pair[0] : pair[1], given == Cased(given, true));
            return true;
        }
    }
    return false;
}
