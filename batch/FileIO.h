// Whole-file reading and writing, and the work-block registry that holds the
// source file of the picture being converted until everything is released.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/CString.h"

constexpr int kMaxWorkBlocks = 256;
extern void* g_workBlocks[kMaxWorkBlocks];
extern int g_nWorkBlocks;

// A count other than 0 hands out and records a block (null when none could be
// had); 0 releases every recorded block, newest first, and returns null.
void* WorkAlloc(size_t bytes);

// Reads the whole file into a work block of length + extra bytes, the extra
// bytes zeroed. Returns an empty text on success, else the message.
CString ReadWholeFile(const CString& path, int extra, uint8_t*& block, int& length);

// Writes count bytes as the file path. The bytes go to a temporary file beside
// the target first, which replaces the target only once every byte is written
// and the file is closed, so a failure never leaves a truncated target behind.
// A replaced file's permission bits are kept. A link at path is replaced
// itself, never written through; a device, pipe or other file that is no
// regular file is never replaced: the text says so.
CString WriteWholeFile(const CString& path, const void* data, size_t count);

// Writes count bytes to standard output; empty text, else the message.
CString WriteStandardOutput(const void* data, size_t count);
