// Picture names and folder listings, without exceptions: every file system
// error ends the listing or skips the entry.
#include "files/PictureFiles.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iterator>
#include <system_error>

#include "files/SourcePath.h"

bool IsPictureName(const std::string& path) {
    // The extensions of the formats the input stage reads, in any letter case.
    static const char* const kExtensions[] = {".bmp", ".png", ".jpg", ".jpeg", ".jpe", ".jfif", ".gif"};
    const std::string trimmed = TrimmedPath(path);
    const size_t dot = trimmed.rfind('.');
    if (dot == std::string::npos || trimmed.find('/', dot) != std::string::npos) return false;
    std::string extension = trimmed.substr(dot);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::find(std::begin(kExtensions), std::end(kExtensions), extension) != std::end(kExtensions);
}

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

std::vector<std::string> PicturesAmong(const std::vector<std::string>& paths, size_t limit) {
    std::vector<std::string> found;
    for (const std::string& path : paths) {
        if (found.size() >= limit) break;
        std::error_code error;
        if (!std::filesystem::is_directory(path, error)) {
            found.push_back(path);
            continue;
        }
        for (std::string& picture : PicturesInFolder(path, limit - found.size())) found.push_back(std::move(picture));
    }
    return found;
}

std::string FileNameOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FolderOf(const std::string& path) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) return path;
    return std::filesystem::path(path).parent_path().string();
}
