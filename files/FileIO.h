// Whole-file reading and writing: the only place the program touches the
// disk for the pictures and screen files it reads and writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/CFile.h"

// Failures a test plans for the files it hands them to (see CFileFaultPlan).
using FileFaults = CFileFaultPlan;

enum class ReadStatus {
    Read,        // every byte asked for is in
    NotFound,    // no such file
    CannotOpen,  // there, but not a readable regular file
    TooLarge,    // longer than the limit, with refuseLonger
    NoMemory,    // no room for its bytes
    Short,       // fewer bytes came than the file has
};

// Reads the file into bytes: all of it, or its first limit bytes. A longer
// file is refused (TooLarge) when refuseLonger is set, else cut at limit.
// On Short, bytes holds what came.
ReadStatus ReadFileBytes(const std::string& path, size_t limit, bool refuseLonger, std::vector<uint8_t>& bytes,
                         FileFaults* faults = nullptr);

// Reads the whole file, by its real name, trailing blanks included. Returns
// an empty text on success, else the message for the user.
std::string ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, FileFaults* faults = nullptr);

// Picture files longer than this are not read.
constexpr size_t kMaxPictureFileBytes = size_t{256} << 20;

// As ReadWholeFile, for a picture of any format: a file longer than
// kMaxPictureFileBytes is refused with a message naming it, an empty one
// is read.
std::string ReadPictureFile(const std::string& path, std::vector<uint8_t>& bytes, FileFaults* faults = nullptr);

// What tells one state of a file from another: which file the name leads
// to, its length, and when its bytes and its entry last changed. A file
// written again, or replaced (as WriteWholeFile replaces), gets a new stamp.
struct FileStamp {
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t modifiedNs = 0;
    int64_t changedNs = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The file's stamp, or nothing when the name leads to no file.
std::optional<FileStamp> StampOfFile(const std::string& path);

// Writes the bytes as the file path. The bytes go to a temporary file beside
// the target first, which replaces the target only once every byte is written
// and the file is closed, so a failure never leaves a truncated target behind.
// A replaced file's permission bits are kept. A link at path is replaced
// itself, never written through; a device, pipe or other file that is no
// regular file is never replaced: the text says so. Returns an empty text on
// success, else the message for the user.
std::string WriteWholeFile(const std::string& path, std::span<const uint8_t> bytes, FileFaults* faults = nullptr);

// Writes the bytes to standard output; empty text, else the message.
std::string WriteStandardOutput(std::span<const uint8_t> bytes);
