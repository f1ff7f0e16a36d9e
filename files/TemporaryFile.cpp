// Temporary files beside their targets: exclusive creation under a random
// name, then owner, bits and the rename that puts the whole file in place.
#include "files/TemporaryFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>

namespace {

// The bits a newly created file gets. The umask is read from the process's
// status, since asking umask() for it means setting it for a moment.
unsigned NewFileMode() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0)
            return 0666 & ~static_cast<unsigned>(std::strtoul(line.c_str() + 6, nullptr, 8));
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return 0666 & ~static_cast<unsigned>(mask);
}

}  // namespace

TemporaryFile::~TemporaryFile() { Remove(); }

bool TemporaryFile::Create(const std::string& target) {
    Remove();
    const size_t folderEnd = target.rfind('/') + 1;  // 0 when the target has no folder part
    // A fixed length, so that a target named as long as the folder allows still gets one.
    std::string name = target.substr(0, folderEnd) + ".pixmill-XXXXXX.tmp";
    CFileException error;
    if (!m_file.CreateUnique(name, 4, &error)) {
        m_error = error.m_lOsError;
        return false;
    }
    m_name = name;
    return true;
}

bool TemporaryFile::Write(const void* data, size_t count) {
    errno = 0;
    return (m_file.IsOpen() && m_file.Write(data, count)) || Failed();
}

bool TemporaryFile::Failed() {
    // A failure the system gave no number for (a planned fault of a test) counts as the device's.
    m_error = errno != 0 ? errno : EIO;
    return false;
}

bool TemporaryFile::PutInPlace(const std::string& target, const FileOwnership* replaced) {
    errno = 0;
    if (!m_file.IsOpen()) return Failed();
    const int fd = m_file.Descriptor();
    if (replaced != nullptr && ::fchown(fd, replaced->owner, replaced->group) != 0) {
        // Only root may give a file away; the group alone may still be kept.
        // Either way the file stays usable by its writer.
        [[maybe_unused]] const int groupKept = ::fchown(fd, static_cast<uid_t>(-1), replaced->group);
    }
    const unsigned mode = replaced != nullptr ? replaced->mode : NewFileMode();
    // Each step's error number is taken before the next call can change it.
    errno = 0;
    bool done = ::fchmod(fd, mode) == 0 || Failed();
    errno = 0;
    done = (m_file.Close() || Failed()) && done;
    errno = 0;
    done = done && (MoveFileExA(m_name.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING) || Failed());
    if (!done) {
        Remove();
        return false;
    }
    m_name.clear();
    return true;
}

void TemporaryFile::Remove() {
    m_file.Close();
    if (!m_name.empty()) DeleteFileA(m_name.c_str());
    m_name.clear();
}
