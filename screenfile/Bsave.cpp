// Checking BSAVE screen files.
#include "screenfile/Bsave.h"

#include <cstdio>

namespace {

unsigned Le16(const uint8_t* at) { return at[0] | at[1] << 8; }

std::string Hex4(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", value & 0xFFFF);
    return text;
}

}  // namespace

std::string ParseBsave(std::span<const uint8_t> file, std::vector<uint8_t>& vram) {
    const uint8_t* bytes = file.data();
    const size_t size = file.size();
    vram.clear();
    if (size < kBsaveHeaderBytes) {
        return "too short for a screen file: " + std::to_string(size) + " bytes, not even the 7-byte header";
    }
    if (bytes[0] != 0xFE) {
        char first[4];
        std::snprintf(first, sizeof first, "%02X", bytes[0]);
        return std::string("not a BSAVE screen file: its first byte is ") + first + ", not FE";
    }
    const unsigned start = Le16(bytes + 1);
    const unsigned end = Le16(bytes + 3);
    if (end < start) return "the end address " + Hex4(end) + " is below the start address " + Hex4(start);
    if (start != 0) return "the data starts at VRAM address " + Hex4(start) + ", not at 0000";
    const size_t dataBytes = static_cast<size_t>(end) + 1;
    if (size - kBsaveHeaderBytes < dataBytes) {
        return "the file is shorter than its header says: " + std::to_string(size - kBsaveHeaderBytes) + " of " +
               std::to_string(dataBytes) + " data bytes";
    }
    vram.assign(bytes + kBsaveHeaderBytes, bytes + kBsaveHeaderBytes + dataBytes);
    return std::string();
}
