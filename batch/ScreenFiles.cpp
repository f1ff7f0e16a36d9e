// Packing of the result plane into each mode's VRAM layout, then one whole
// write per file.
#include "batch/ScreenFiles.h"

#include <cstdint>
#include <vector>

#include "batch/FileIO.h"
#include "batch/Options.h"
#include "batch/SourcePath.h"
#include "batch/WorkArea.h"

namespace {

constexpr int kHeaderBytes = 7;

// A zeroed file image of the given end address, its BSAVE header filled in.
std::vector<uint8_t> NewScreenFile(int endAddress) {
    std::vector<uint8_t> file(static_cast<size_t>(kHeaderBytes + endAddress + 1), 0);
    file[0] = 0xFE;
    WriteLe16(&file[1], 0x0000);
    WriteLe16(&file[3], static_cast<unsigned>(endAddress));
    WriteLe16(&file[5], 0x0000);
    return file;
}

// Palette slots 0..count-1 as register bytes 0RRR0BBB, 00000GGG at VRAM address at.
void PutPalette(std::vector<uint8_t>& file, int address, int count) {
    for (int c = 0; c < count; ++c) {
        file[kHeaderBytes + address + 2 * c] = static_cast<uint8_t>(g_palette[c][0] * 16 + g_palette[c][2]);
        file[kHeaderBytes + address + 2 * c + 1] = static_cast<uint8_t>(g_palette[c][1]);
    }
}

CString Write(const CString& name, const std::vector<uint8_t>& file) {
    return WriteWholeFile(name, file.data(), file.size());
}

CString WriteScreen5(const CString& name) {
    std::vector<uint8_t> file = NewScreenFile(0x769F);
    for (int y = 0; y < 212; ++y) {
        const uint8_t* row = g_indexPlane + 512 * y;
        for (int k = 0; k < 128; ++k) {
            file[kHeaderBytes + 128 * y + k] = static_cast<uint8_t>(row[2 * k] * 16 + row[2 * k + 1]);
        }
    }
    PutPalette(file, 0x7680, 16);
    return Write(name, file);
}

// SCREEN 6 and 7 interlace pair: plane row 2y + page feeds line y of each page.
CString WriteInterlacePair(const std::vector<CString>& names, bool screen6) {
    const int endAddress = screen6 ? 0x7687 : 0xFA9F;
    const int bytesPerLine = screen6 ? 128 : 256;
    const int pixelsPerByte = screen6 ? 4 : 2;
    const int bitsPerPixel = 8 / pixelsPerByte;
    for (size_t page = 0; page < names.size(); ++page) {
        std::vector<uint8_t> file = NewScreenFile(endAddress);
        for (int y = 0; y < 212; ++y) {
            const uint8_t* row = g_indexPlane + 512 * (2 * y + page);
            for (int k = 0; k < bytesPerLine; ++k) {
                int packed = 0;
                for (int p = 0; p < pixelsPerByte; ++p) packed = (packed << bitsPerPixel) + row[pixelsPerByte * k + p];
                file[kHeaderBytes + bytesPerLine * y + k] = static_cast<uint8_t>(packed);
            }
        }
        PutPalette(file, screen6 ? 0x7680 : 0xFA80, screen6 ? 4 : 16);
        const CString text = Write(names[page], file);
        if (!text.IsEmpty()) return text;
    }
    return CString();
}

// SCREEN 8, 10, 12: the plane's first 256 x h bytes; a 256-line picture loses
// its very last byte so that the end address stays within 16 bits.
CString WriteBytePerPixel(const CString& name) {
    int n = 256 * PictureHeight();
    if (n == 65536) n = 65535;
    std::vector<uint8_t> file = NewScreenFile(n - 1);
    for (int i = 0; i < n; ++i) file[kHeaderBytes + i] = g_indexPlane[i];
    return Write(name, file);
}

}  // namespace

std::vector<CString> ScreenFileNames(int nFile) {
    const CString base = OutputBaseName(g_fileNames[nFile]);
    const bool twoPages = g_bInterlace == 1;
    switch (g_nScreen) {
        case 5: return {base + ".S05"};
        case 6:
            return twoPages ? std::vector<CString>{base + ".S60", base + ".S61"} : std::vector<CString>{base + ".S60"};
        case 7:
            return twoPages ? std::vector<CString>{base + ".S70", base + ".S71"} : std::vector<CString>{base + ".S70"};
        case 8: return {base + ".S08"};
        case 10: return {base + ".S10"};
        case 12: return {base + ".S12"};
        default: return {};
    }
}

CString WriteScreenFiles(int nFile) {
    const std::vector<CString> names = ScreenFileNames(nFile);
    switch (g_nScreen) {
        case 5: return WriteScreen5(names[0]);
        case 6: return WriteInterlacePair(names, true);
        case 7: return WriteInterlacePair(names, false);
        case 8:
        case 10:
        case 12: return WriteBytePerPixel(names[0]);
        default: return CString();
    }
}
