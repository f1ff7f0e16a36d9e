// Screen files as BSAVE images of video memory: the 7-byte header (0xFE,
// start, end and execution addresses) and its check.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

constexpr size_t kBsaveHeaderBytes = 7;
constexpr size_t kVramBytes = 65536;

// Checks the header of a screen file's bytes and copies its data, VRAM bytes
// 0 to the end address, into vram. Bytes after the data are ignored. Returns
// an empty text, else what is wrong with the file.
std::string ParseBsave(std::span<const uint8_t> bytes, std::vector<uint8_t>& vram);
