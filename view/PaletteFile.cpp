// Telling the palette layouts apart: no palette register byte is 0xFE (its
// high half holds a 3-bit level), so a first byte of 0xFE is a BSAVE header.
#include "view/PaletteFile.h"

#include <cstdint>
#include <vector>

#include "core/LittleEndian.h"
#include "core/Messages.h"
#include "files/FileIO.h"
#include "screenfile/Bsave.h"
#include "screenfile/VideoMemory.h"

std::string ReadPaletteFile(const std::string& path, const ModeFacts& mode, PaletteLevels& levels) {
    std::vector<uint8_t> bytes;
    // The longest layout is a whole screen file.
    switch (ReadFileBytes(path, kBsaveHeaderBytes + kVramBytes + 1, true, bytes)) {
        case ReadStatus::Read: break;
        case ReadStatus::NotFound: return msg::Tr(msg::kFileNotFound);
        case ReadStatus::CannotOpen: return msg::Tr(msg::kCannotOpen);
        case ReadStatus::TooLarge: return msg::Tr("too long for a palette file");
        case ReadStatus::NoMemory:
        case ReadStatus::Short: return msg::Tr("could not read the whole file");
    }
    const size_t needed = 2 * static_cast<size_t>(mode.paletteSlots);
    if (bytes.size() == 32 && bytes[0] != 0xFE) {
        LevelsFromRegisters(bytes.data(), mode.paletteSlots, levels);
        return std::string();
    }
    if (bytes.size() < kBsaveHeaderBytes || bytes[0] != 0xFE) {
        return msg::Tr("not a palette file: neither 32 palette bytes nor a BSAVE image");
    }
    const auto start = static_cast<unsigned>(ReadLe16(bytes.data() + 1));
    if (start == 0) {
        std::vector<uint8_t> vram;
        const std::string why = ParseBsave(bytes, vram);
        if (!why.empty()) return why;
        if (!ReadPaletteTable(mode, vram, levels)) return msg::Tr("the screen file stops before its palette table");
        return std::string();
    }
    const auto end = static_cast<unsigned>(ReadLe16(bytes.data() + 3));
    const size_t data = bytes.size() - kBsaveHeaderBytes;
    if (end < start || static_cast<size_t>(end - start) + 1 > data || end - start + 1 < needed) {
        return msg::Tr("the BSAVE palette holds fewer bytes than the mode's palette slots need");
    }
    LevelsFromRegisters(bytes.data() + kBsaveHeaderBytes, mode.paletteSlots, levels);
    return std::string();
}
