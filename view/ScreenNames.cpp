// The partner page of an interlaced pair, named from the mode table.
#include "view/ScreenNames.h"

#include "core/ScreenMode.h"

bool InterlacePartner(const std::string& path, std::string& partner, bool& isSecondPage) {
    if (path.size() < 4) return false;
    std::string tail = path.substr(path.size() - 4);
    for (char& c : tail) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    for (ScreenMode mode : kScreenModes) {
        const ModeFacts& facts = Facts(mode);
        if (facts.secondExtension == nullptr) continue;
        if (tail != facts.extension && tail != facts.secondExtension) continue;
        isSecondPage = tail == facts.secondExtension;
        // The names differ in their last digit only; the rest keeps its letter case.
        partner = path;
        partner.back() = (isSecondPage ? facts.extension : facts.secondExtension)[3];
        return true;
    }
    return false;
}
