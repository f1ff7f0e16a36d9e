// Whole-file I/O over CFile.
#include "files/FileIO.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <new>

#include "core/Messages.h"
#include "files/TemporaryFile.h"

namespace {

// Why the system refused a write, in the user's words.
std::string WriteFailureReason(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT: return msg::Tr(msg::kWhyDiskFull);
        case EFBIG: return msg::Tr(msg::kWhyFileTooLarge);
        case EACCES:
        case EPERM: return msg::Tr(msg::kWhyPermissionDenied);
        case EROFS: return msg::Tr(msg::kWhyReadOnly);
        case ENAMETOOLONG: return msg::Tr(msg::kWhyNameTooLong);
        case ENOENT:
        case ENOTDIR: return msg::Tr(msg::kWhyNoFolder);
        case EISDIR: return msg::Tr(msg::kWhyIsFolder);
        case EIO: return msg::Tr(msg::kWhyInputOutput);
        default: return std::strerror(error);
    }
}

// The classic refusal, then which output and why.
std::string CannotCreate(const std::string& target, int error) {
    return msg::Tr(msg::kCannotCreate) + msg::Fill(msg::kCannotCreateDetail, target, WriteFailureReason(error));
}

}  // namespace

ReadStatus ReadFileBytes(const std::string& path, size_t limit, bool refuseLonger, std::vector<uint8_t>& bytes,
                         FileFaults* faults) {
    bytes.clear();
    CFile file(faults);
    CFileException error;
    if (!file.Open(path.c_str(), CFile::modeRead, &error)) {
        return error.m_cause == CFileException::fileNotFound ? ReadStatus::NotFound : ReadStatus::CannotOpen;
    }
    const uint64_t length = file.GetLength();
    if (length > limit && refuseLonger) return ReadStatus::TooLarge;
    const size_t wanted = length < limit ? static_cast<size_t>(length) : limit;
    try {
        bytes.resize(wanted);
    } catch (const std::bad_alloc&) {
        return ReadStatus::NoMemory;
    }
    const size_t got = file.Read(bytes.data(), wanted);
    file.Close();
    if (got != wanted) {
        bytes.resize(got);
        return ReadStatus::Short;
    }
    return ReadStatus::Read;
}

namespace {

// The message for how a whole-file read ended; empty when it was read.
std::string ReadMessage(ReadStatus status, const std::vector<uint8_t>& bytes) {
    switch (status) {
        // An empty file gets no block to be read into.
        case ReadStatus::Read: return bytes.empty() ? msg::Tr(msg::kNoMemory) : std::string();
        case ReadStatus::NotFound: return msg::Tr(msg::kFileNotFound);
        case ReadStatus::CannotOpen: return msg::Tr(msg::kCannotOpen);
        case ReadStatus::TooLarge:
        case ReadStatus::NoMemory: return msg::Tr(msg::kNoMemory);
        case ReadStatus::Short: break;
    }
    return msg::Tr(msg::kReadError);
}

}  // namespace

std::string ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, FileFaults* faults) {
    // The length is kept as an int wherever it is measured: a file that does
    // not fit one cannot be held.
    return ReadMessage(ReadFileBytes(path, INT_MAX, true, bytes, faults), bytes);
}

std::string ReadPictureFile(const std::string& path, std::vector<uint8_t>& bytes, FileFaults* faults) {
    const ReadStatus status = ReadFileBytes(path, kMaxPictureFileBytes, true, bytes, faults);
    if (status == ReadStatus::TooLarge) return msg::Fill(msg::kPictureFileTooLarge, path);
    // An empty file is read (as no picture at all).
    return status == ReadStatus::Read ? std::string() : ReadMessage(status, bytes);
}

std::optional<FileStamp> StampOfFile(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    auto nanoseconds = [](const timespec& t) { return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec; };
    return FileStamp{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino),
                     static_cast<int64_t>(info.st_size), nanoseconds(info.st_mtim), nanoseconds(info.st_ctim)};
}

std::string WriteWholeFile(const std::string& path, std::span<const uint8_t> bytes, FileFaults* faults) {
    const std::string& target = path;
    struct stat entry {};
    FileOwnership replaced{};
    bool replacing = false;
    if (::lstat(target.c_str(), &entry) == 0) {
        if (S_ISDIR(entry.st_mode)) return CannotCreate(target, EISDIR);
        if (S_ISLNK(entry.st_mode)) {
            // The link itself is replaced, as a rename over it does; the file
            // it leads to is never written. A link to a device, a pipe or a
            // folder (/dev/stdout) is left alone as that target would be.
            struct stat linked {};
            if (::stat(target.c_str(), &linked) == 0 && !S_ISREG(linked.st_mode)) {
                return msg::Fill(msg::kNotRegularFile, target);
            }
        } else if (!S_ISREG(entry.st_mode)) {
            return msg::Fill(msg::kNotRegularFile, target);
        } else {
            // A file that may not be written stays as it is, as it would when
            // it were opened for writing in place.
            if (::access(target.c_str(), W_OK) != 0) return CannotCreate(target, errno);
            replaced = {entry.st_uid, entry.st_gid, static_cast<unsigned>(entry.st_mode) & 0777};
            replacing = true;
        }
    } else if (errno != ENOENT) {
        return CannotCreate(target, errno);
    }
    TemporaryFile file(faults);
    if (!file.Create(target) || !file.Write(bytes.data(), bytes.size()) ||
        !file.PutInPlace(target, replacing ? &replaced : nullptr)) {
        return CannotCreate(target, file.Error());
    }
    return std::string();
}

std::string WriteStandardOutput(std::span<const uint8_t> bytes) {
    const uint8_t* at = bytes.data();
    const size_t count = bytes.size();
    size_t done = 0;
    while (done < count) {
        const ssize_t put = ::write(STDOUT_FILENO, at + done, count - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return msg::Tr(msg::kStandardOutputError);
        done += static_cast<size_t>(put);
    }
    return std::string();
}
