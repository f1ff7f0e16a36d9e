// File identities of a run: stat for files that are there, resolved folders
// for names that are not yet.
#include "files/RunFiles.h"

#include <sys/stat.h>

#include <filesystem>

namespace fs = std::filesystem;

FileKey KeyOfFile(const std::string& name) {
    struct stat info {};
    if (::stat(name.c_str(), &info) == 0) return {info.st_dev, info.st_ino, std::string()};
    // The folder part resolved, so that "X.png", "./X.png" and "d/../X.png"
    // meet before any of them is written.
    std::error_code error;
    const fs::path path = fs::absolute(name, error);
    const fs::path folder = fs::weakly_canonical(path.parent_path(), error);
    return {0, 0, (error ? path.lexically_normal() : folder / path.filename()).string()};
}

RunFiles::RunFiles(const std::vector<std::string>& inputs) {
    m_firstSame.reserve(inputs.size());
    for (size_t i = 0; i < inputs.size(); ++i) {
        // A folder in the list is never written over (no file replaces a
        // folder), and its output names keep the plain create message.
        std::error_code error;
        if (fs::is_directory(inputs[i], error)) {
            m_firstSame.push_back(static_cast<int>(i));
            continue;
        }
        const auto found = m_inputOf.try_emplace(KeyOfFile(inputs[i]), static_cast<int>(i)).first;
        m_firstSame.push_back(found->second);
    }
}

FileClash RunFiles::Claim(const std::string& name, int source) {
    const FileKey key = KeyOfFile(name);
    if (const auto input = m_inputOf.find(key); input != m_inputOf.end()) {
        return {FileClash::With::Input, input->second};
    }
    const auto written = m_writtenFor.find({key.device, key.inode});
    if (!key.path.empty() || written == m_writtenFor.end()) return {};
    const int earlier = written->second;
    if (m_firstSame[static_cast<size_t>(earlier)] != m_firstSame[static_cast<size_t>(source)]) {
        return {FileClash::With::Output, earlier};
    }
    // Written again for the same input: the file it replaces is gone, and
    // with it the identity recorded for it, which a later file may reuse.
    m_writtenFor.erase(written);
    return {};
}

void RunFiles::Record(const std::string& name, int source) {
    // A written file is there, unless someone removed it at once; then there
    // is nothing of it to keep.
    const FileKey key = KeyOfFile(name);
    if (key.path.empty()) m_writtenFor.insert_or_assign({key.device, key.inode}, source);
}
