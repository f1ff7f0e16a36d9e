// How the whole-conversion fuzz target reads its input: a few bytes choose
// the mode, the options, the picture size, a way to spoil the header, the
// file name and an injected fault; the rest are pixel bytes, repeated to fill
// the picture. The seed maker writes inputs in this form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzzcase {

// The bitmap and YJK modes first, so that a selector below 6 names the mode it always did.
constexpr int kScreens[9] = {5, 6, 7, 8, 10, 12, 2, 3, 4};

// Byte positions of the input's head; pixel bytes follow it.
enum Head : size_t {
    kMode,       // screen mode: kScreens[value % 9]
    kOptions,    // bit 0 interlace, 1 intermediate colours, 2 tile, 3 force white, 4 colour 0 black, 5-6 method
                 // A-D, 7 method E
    kColors,     // colours for SCREEN 5/7: 2 + value % 15; for SCREEN 6: 2 + value / 15 % 3; MSX1 colours: value % 5
    kWidth,      // bit 7 set here and in kHeight: an edge size from kEdgeSizes[value % 16]; else 8 + 4 * (value % 8)
    kHeight,     // 8 + value % 32 (unless an edge size)
    kSpoil,      // how the header or file is spoiled, value % 16 (Spoil)
    kParameter,  // the spoiling's parameter
    kNameFault,  // bits 0-2 the file name (kNames), bits 4-5 a fault (Fault)
    kDither,     // the dither: value % 7 as Dither (0: from the intermediate colours option)
    kHeadBytes
};

struct Size {
    int w, h;
};
// Largest pictures of each mode and one past them, and the smallest.
constexpr Size kEdgeSizes[16] = {{256, 212}, {256, 213}, {256, 256}, {256, 257}, {260, 8}, {258, 8},
                                 {512, 212}, {512, 424}, {512, 425}, {516, 8},   {4, 8},   {8, 4},
                                 {8, 7},     {12, 8},    {252, 16},  {508, 12}};

enum Spoil {
    kValidFirst = 0,     // 0..9: a valid file
    kBitsPerPixel = 10,  // bits per pixel = parameter
    kCompression = 11,   // compression = parameter
    kOffsetGap = 12,     // pixel data moved parameter bytes further, offset field following
    kCutShort = 13,      // file cut parameter + 1 bytes short
    kExtraBytes = 14,    // parameter bytes appended
    kRawHeader = 15,     // header bytes 18..53 taken from the pixel bytes as they come
};

constexpr const char* kNames[8] = {"pic.bmp", "PIC.BMP", "pic.Bmp  \t", "夕焼け.bmp",
                                   "a.b.bmp", "pic.bm",  "pic.bmp.png", "TEST_pic.bmp"};

enum Fault {
    kNoFault = 0,
    kShortRead = 1,   // the source comes up short after opening
    kShortWrite = 2,  // a write of the writers stops half-way (parameter % 3 picks which)
    kFailClose = 3,   // a close of the writers fails (parameter % 3 picks which)
};

struct Decoded {
    int screen = 7;
    int interlace = 1, midColor = 0, tile = 0, forceWhite = 0, color0Black = 1, method = 0, dither = 0;
    int colors = 16, colors6 = 4;
    int msx1Palette = 0;  // the pattern modes' fixed colours, as Msx1Palette
    int w = 8, h = 8;     // the size the pixel data is made for
    int spoil = 0;        // Spoil
    int parameter = 0;
    std::string name;      // file name in the scratch folder
    int fault = kNoFault;  // Fault
    std::vector<uint8_t> file;
};

inline void PutLe32(std::vector<uint8_t>& v, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) v[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

inline Decoded Decode(const uint8_t* data, size_t size) {
    Decoded d;
    uint8_t head[kHeadBytes] = {};
    for (size_t i = 0; i < kHeadBytes && i < size; ++i) head[i] = data[i];
    const uint8_t* pixels = size > kHeadBytes ? data + kHeadBytes : nullptr;
    const size_t pixelCount = size > kHeadBytes ? size - kHeadBytes : 0;

    d.screen = kScreens[head[kMode] % 9];
    d.msx1Palette = head[kColors] % 5;
    const int options = head[kOptions];
    d.interlace = options & 1;
    d.midColor = options >> 1 & 1;
    d.tile = options >> 2 & 1;
    d.forceWhite = options >> 3 & 1;
    d.color0Black = options >> 4 & 1;
    d.method = options & 0x80 ? 4 : options >> 5 & 3;
    d.dither = head[kDither] % 7;
    d.colors = 2 + head[kColors] % 15;
    d.colors6 = 2 + head[kColors] / 15 % 3;
    // Edge sizes are slow to convert, so two bits must agree to pick one.
    if (head[kWidth] & head[kHeight] & 0x80) {
        d.w = kEdgeSizes[head[kWidth] % 16].w;
        d.h = kEdgeSizes[head[kWidth] % 16].h;
    } else {
        d.w = 8 + 4 * (head[kWidth] % 8);
        d.h = 8 + head[kHeight] % 32;
    }
    d.spoil = head[kSpoil] % 16;
    d.parameter = head[kParameter];
    d.name = kNames[head[kNameFault] & 7];
    d.fault = head[kNameFault] >> 4 & 3;

    // A bottom-up 24-bit bitmap; pixel bytes repeat the input's, or count up when there are none.
    const size_t gap = d.spoil == kOffsetGap ? static_cast<size_t>(d.parameter) : 0;
    const size_t pixelBytes = static_cast<size_t>(d.w) * static_cast<size_t>(d.h) * 3;
    d.file.assign(54 + gap + pixelBytes, 0);
    d.file[0] = 'B';
    d.file[1] = 'M';
    PutLe32(d.file, 2, static_cast<uint32_t>(d.file.size()));
    PutLe32(d.file, 10, static_cast<uint32_t>(54 + gap));
    PutLe32(d.file, 14, 40);
    PutLe32(d.file, 18, static_cast<uint32_t>(d.w));
    PutLe32(d.file, 22, static_cast<uint32_t>(d.h));
    d.file[26] = 1;
    d.file[28] = 24;
    PutLe32(d.file, 34, static_cast<uint32_t>(pixelBytes));
    for (size_t i = 0; i < pixelBytes; ++i) {
        d.file[54 + gap + i] = pixelCount ? pixels[i % pixelCount] : static_cast<uint8_t>(i * 37 / 3);
    }
    switch (d.spoil) {
        case kBitsPerPixel: d.file[28] = static_cast<uint8_t>(d.parameter); break;
        case kCompression: PutLe32(d.file, 30, static_cast<uint32_t>(d.parameter)); break;
        case kCutShort: {
            const size_t cut = static_cast<size_t>(d.parameter + 1);
            d.file.resize(d.file.size() > cut ? d.file.size() - cut : 0);
            break;
        }
        case kExtraBytes: d.file.resize(d.file.size() + static_cast<size_t>(d.parameter), 0xA5); break;
        case kRawHeader:
            for (size_t i = 18; i < 54; ++i) d.file[i] = i - 18 < pixelCount ? pixels[i - 18] : 0;
            break;
        default: break;
    }
    return d;
}

// The head of an input, for the seed maker.
inline std::vector<uint8_t> Head(int modeIndex, int options, int colors, int width, int height, int spoil,
                                 int parameter, int nameFault, int dither = 0) {
    return {static_cast<uint8_t>(modeIndex), static_cast<uint8_t>(options),   static_cast<uint8_t>(colors),
            static_cast<uint8_t>(width),     static_cast<uint8_t>(height),    static_cast<uint8_t>(spoil),
            static_cast<uint8_t>(parameter), static_cast<uint8_t>(nameFault), static_cast<uint8_t>(dither)};
}

}  // namespace fuzzcase
