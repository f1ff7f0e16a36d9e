// A scratch folder for the fuzz targets' files, removed when the process
// ends normally, and small checks that turn a broken promise into a finding.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "batch/Messages.h"
#include "platform/CString.h"

namespace fuzzscratch {

inline std::string& FolderPath() {
    static std::string path;
    return path;
}

inline void RemoveFolder() {
    std::error_code ignored;
    if (!FolderPath().empty()) std::filesystem::remove_all(FolderPath(), ignored);
}

// A fresh folder under the temporary folder (TMPDIR), made on first use.
inline const std::string& Folder() {
    if (FolderPath().empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "pixmill-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        FolderPath() = pattern;
        std::atexit(RemoveFolder);
    }
    return FolderPath();
}

inline void WriteBytes(const std::string& path, const void* data, size_t size) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) std::abort();
    if (size && std::fwrite(data, 1, size, out) != size) std::abort();
    std::fclose(out);
}

// A promise the code under test broke: report it and stop, so the fuzzer keeps the input.
inline void Require(bool holds, const char* promise) {
    if (holds) return;
    std::fprintf(stderr, "broken: %s\n", promise);
    std::abort();
}

// True for the texts with which the input stage refuses a file.
inline bool IsInputMessage(const CString& text) {
    for (const char* known : {msg::kFileNotFound, msg::kCannotOpen, msg::kNoMemory, msg::kReadError, msg::kNotBmp,
                              msg::kWidthNotMultipleOf4, msg::kWidthOver256, msg::kWidthOver512, msg::kHeightOver212,
                              msg::kHeightOver424, msg::kHeightOver256, msg::kTooSmall, msg::kBadFormat}) {
        if (text == known) return true;
    }
    return false;
}

}  // namespace fuzzscratch
