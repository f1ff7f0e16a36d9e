// Work-block registry and whole-file I/O over CFile.
#include "batch/FileIO.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstring>
#include <string>

#include "batch/Messages.h"
#include "batch/TemporaryFile.h"
#include "platform/CFile.h"
#include "platform/GlobalMemory.h"

void* g_workBlocks[kMaxWorkBlocks];
int g_nWorkBlocks = 0;

void* WorkAlloc(size_t bytes) {
    if (bytes == 0) {
        while (g_nWorkBlocks > 0) {
            --g_nWorkBlocks;
            GlobalFree(g_workBlocks[g_nWorkBlocks]);
            g_workBlocks[g_nWorkBlocks] = nullptr;
        }
        return nullptr;
    }
    // A full registry could not release the block later: refuse it.
    if (g_nWorkBlocks >= kMaxWorkBlocks) return nullptr;
    void* block = GlobalAlloc(GMEM_FIXED, bytes);
    g_workBlocks[g_nWorkBlocks++] = block;
    return block;
}

CString ReadWholeFile(const CString& path, int extra, uint8_t*& block, int& length) {
    block = nullptr;
    length = 0;
    CFile file;
    CFileException error;
    if (!file.Open(path.GetString(), CFile::modeRead, &error)) {
        return error.m_cause == CFileException::fileNotFound ? msg::kFileNotFound : msg::kCannotOpen;
    }
    const uint64_t fileLength = file.GetLength();
    // The length is an int: a file that does not fit, with its extra bytes, cannot be held.
    if (extra < 0 || fileLength > static_cast<uint64_t>(INT_MAX - extra)) {
        file.Close();
        return msg::kNoMemory;
    }
    const int total = static_cast<int>(fileLength) + extra;
    auto* data = static_cast<uint8_t*>(WorkAlloc(static_cast<size_t>(total)));
    if (data == nullptr) {
        file.Close();
        return msg::kNoMemory;
    }
    const size_t got = file.Read(data, static_cast<size_t>(fileLength));
    CString text = got == fileLength ? CString() : CString(msg::kReadError);
    file.Close();
    std::memset(data + fileLength, 0, static_cast<size_t>(extra));
    block = data;
    length = static_cast<int>(fileLength);
    return text;
}

CString WriteWholeFile(const CString& path, const void* data, size_t count) {
    const std::string& target = path.Str();
    struct stat entry {};
    FileOwnership replaced{};
    bool replacing = false;
    if (::lstat(target.c_str(), &entry) == 0) {
        if (S_ISDIR(entry.st_mode)) return msg::kCannotCreate;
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
            if (::access(target.c_str(), W_OK) != 0) return msg::kCannotCreate;
            replaced = {entry.st_uid, entry.st_gid, static_cast<unsigned>(entry.st_mode) & 0777};
            replacing = true;
        }
    } else if (errno != ENOENT) {
        return msg::kCannotCreate;
    }
    CTemporaryFile file;
    if (!file.Create(target) || !file.Write(data, count) || !file.PutInPlace(target, replacing ? &replaced : nullptr)) {
        return msg::kCannotCreate;
    }
    return CString();
}

CString WriteStandardOutput(const void* data, size_t count) {
    const auto* at = static_cast<const unsigned char*>(data);
    size_t done = 0;
    while (done < count) {
        const ssize_t put = ::write(STDOUT_FILENO, at + done, count - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return msg::kStandardOutputError;
        done += static_cast<size_t>(put);
    }
    return CString();
}
