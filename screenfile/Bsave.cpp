// Checking BSAVE screen files.
#include "screenfile/Bsave.h"

#include <cstdio>

#include "core/Messages.h"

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
        return msg::Fill("too short for a screen file: %1 bytes, not even the 7-byte header", std::to_string(size));
    }
    if (bytes[0] != 0xFE) {
        char first[4];
        std::snprintf(first, sizeof first, "%02X", bytes[0]);
        return msg::Fill("not a BSAVE screen file: its first byte is %1, not FE", first);
    }
    const unsigned start = Le16(bytes + 1);
    const unsigned end = Le16(bytes + 3);
    if (end < start) {
        return msg::Fill("the end address %1 is below the start address %2", Hex4(end), Hex4(start));
    }
    if (start != 0) return msg::Fill("the data starts at VRAM address %1, not at 0000", Hex4(start));
    const size_t dataBytes = static_cast<size_t>(end) + 1;
    if (size - kBsaveHeaderBytes < dataBytes) {
        return msg::Fill("the file is shorter than its header says: %1 of %2 data bytes",
                         std::to_string(size - kBsaveHeaderBytes), std::to_string(dataBytes));
    }
    vram.assign(bytes + kBsaveHeaderBytes, bytes + kBsaveHeaderBytes + dataBytes);
    return std::string();
}
