// Source path helpers. Trimming and searching are byte-wise, which is safe in
// UTF-8: no byte of a multibyte character is a blank or a '/'.
#include "files/SourcePath.h"

std::string TrimmedPath(const std::string& path) {
    size_t end = path.size();
    while (end > 0) {
        const char c = path[end - 1];
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\v' && c != '\f') break;
        --end;
    }
    return path.substr(0, end);
}

bool HasBmpExtension(const std::string& path) {
    const std::string trimmed = TrimmedPath(path);
    if (trimmed.size() < 4) return false;
    std::string tail = trimmed.substr(trimmed.size() - 4);
    for (char& c : tail) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return tail == ".bmp";
}

std::string OutputBaseName(const std::string& path) {
    const std::string trimmed = TrimmedPath(path);
    if (HasBmpExtension(trimmed)) return trimmed.substr(0, trimmed.size() - 4);
    const size_t nameStart = trimmed.rfind('/') + 1;  // 0 when there is no folder part
    const size_t dot = trimmed.rfind('.');
    if (dot == std::string::npos || dot <= nameStart) return trimmed;
    return trimmed.substr(0, dot);
}

std::string TestBitmapName(const std::string& path) {
    const std::string base = OutputBaseName(path);
    const size_t cut = base.rfind('/') + 1;  // 0 when there is no folder part
    return base.substr(0, cut) + "TEST_" + base.substr(cut) + ".bmp";
}
