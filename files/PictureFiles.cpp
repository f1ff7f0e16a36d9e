// Picture names and folder listings, without exceptions: every file system
// error ends the listing or skips the entry.
#include "files/PictureFiles.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "files/SourcePath.h"

bool IsPictureName(const std::string& path) { return HasBmpExtension(path); }

std::vector<std::string> PicturesInFolder(const std::string& folder, size_t limit) {
    namespace fs = std::filesystem;
    std::vector<std::string> pictures;
    std::error_code error;
    fs::directory_iterator entry(fs::path(folder), fs::directory_options::skip_permission_denied, error);
    for (; !error && entry != fs::directory_iterator() && pictures.size() < limit; entry.increment(error)) {
        std::error_code kind;
        if (!entry->is_regular_file(kind) || kind) continue;
        const std::string path = entry->path().string();
        if (IsPictureName(path)) pictures.push_back(path);
    }
    std::sort(pictures.begin(), pictures.end());
    return pictures;
}
