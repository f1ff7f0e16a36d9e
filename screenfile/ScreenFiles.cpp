// The BSAVE header in front of each page of video memory.
#include "screenfile/ScreenFiles.h"

#include <algorithm>

#include "core/LittleEndian.h"
#include "screenfile/Bsave.h"

std::vector<std::vector<uint8_t>> BsaveImages(const ScreenImage& image) {
    const ModeFacts& facts = Facts(image.mode);
    std::vector<std::vector<uint8_t>> files;
    for (const std::vector<uint8_t>& vram : image.pages) {
        // The end address is a 16-bit field: a whole 64 KiB page stops one byte short.
        // SCREEN 3's pages run past its tables when they carry a palette.
        const int end = facts.PageEndsWithPicture() ? BytePerPixelEndAddress(image.pictureLines[0])
                                                    : std::max(facts.endAddress, static_cast<int>(vram.size()) - 1);
        std::vector<uint8_t> file(kBsaveHeaderBytes + static_cast<size_t>(end) + 1);
        file[0] = 0xFE;
        WriteLe16(&file[1], 0x0000);
        WriteLe16(&file[3], static_cast<unsigned>(end));
        WriteLe16(&file[5], 0x0000);
        std::copy_n(vram.begin(), end + 1, file.begin() + kBsaveHeaderBytes);
        files.push_back(std::move(file));
    }
    return files;
}

std::vector<ScreenFile> BuildScreenFiles(const Conversion& c) {
    const ModeFacts& facts = Facts(c.mode);
    std::vector<ScreenFile> files;
    for (std::vector<uint8_t>& bytes : BsaveImages(BuildScreenImage(c))) {
        files.push_back({files.empty() ? facts.extension : facts.secondExtension, std::move(bytes)});
    }
    return files;
}
