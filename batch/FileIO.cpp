// Work-block registry and whole-file I/O over CFile.
#include "batch/FileIO.h"

#include <unistd.h>
#include <climits>
#include <cstring>
#include <string>

#include "batch/Messages.h"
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

namespace {

// A name in the target's folder that no other writer uses at the same time.
// It does not grow with the target's name, so a target named as long as the
// folder allows still gets one.
std::string TemporaryNameFor(const std::string& target) {
    static unsigned counter = 0;
    const size_t folderEnd = target.rfind('/') + 1;  // 0 when the target has no folder part
    return target.substr(0, folderEnd) + ".pixmill-" + std::to_string(::getpid()) + "-" + std::to_string(++counter) +
           ".tmp";
}

}  // namespace

CString WriteWholeFile(const CString& path, const void* data, size_t count) {
    // An existing target that may not be written stays as it is, as it would
    // when it were opened for writing in place.
    if (::access(path.GetString(), F_OK) == 0 && ::access(path.GetString(), W_OK) != 0) return msg::kCannotCreate;
    const std::string temporary = TemporaryNameFor(path.Str());
    CFile file;
    CFileException error;
    if (!file.Open(temporary.c_str(), CFile::modeCreate | CFile::modeWrite, &error)) {
        return msg::kCannotCreate;
    }
    const bool written = file.Write(data, count);
    const bool closed = file.Close();
    if (!written || !closed || !MoveFileExA(temporary.c_str(), path.GetString(), MOVEFILE_REPLACE_EXISTING)) {
        DeleteFileA(temporary.c_str());
        return msg::kCannotCreate;
    }
    return CString();
}
