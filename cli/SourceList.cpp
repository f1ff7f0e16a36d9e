#include "cli/SourceList.h"

#include <filesystem>
#include <system_error>

#include "core/Messages.h"
#include "files/PictureFiles.h"

SourceList PicturesNamed(const std::vector<std::string>& paths, size_t limit) {
    SourceList list;
    for (const std::string& path : paths) {
        std::error_code error;
        if (!std::filesystem::is_directory(path, error)) {
            list.files.push_back(path);
        } else {
            // One more than may be taken tells that there are too many.
            const std::vector<std::string> pictures = PicturesInFolder(path, limit + 1);
            if (pictures.empty()) {
                list.failure = path + ": " + msg::Tr(msg::kFolderWithoutPictures);
                return list;
            }
            list.files.insert(list.files.end(), pictures.begin(), pictures.end());
        }
        if (list.files.size() > limit) {
            list.failure = msg::Tr(msg::kTooManyFiles);
            return list;
        }
    }
    return list;
}
