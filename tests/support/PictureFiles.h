// Test pictures of every format, made in memory: bitmaps of every kind
// (depths, run-length codes, masks, headers, row order) written here, PNG,
// JPEG and GIF files written with their libraries, and ImageMagick's
// bitmaps for a writer other than ours.
#pragma once

#include <gif_lib.h>
#include <png.h>
// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/TestBitmaps.h"

namespace testpic {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

// A picture as the decoders should give it.
struct Image {
    int w = 0, h = 0;
    std::vector<Rgba> pixels;  // top row first

    Image() = default;
    Image(int width, int height, const std::function<Rgba(int x, int y)>& pixel) : w(width), h(height) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) pixels.push_back(pixel(x, y));
    }
    const Rgba& At(int x, int y) const { return pixels[static_cast<size_t>(y) * w + x]; }
    Rgba& At(int x, int y) { return pixels[static_cast<size_t>(y) * w + x]; }
};

// A picture of the given number of colours (at most 256) in bands and
// blocks, every colour different in red, green and blue.
inline Image Pattern(int w, int h, int colours) {
    std::vector<Rgba> table;
    for (int i = 0; i < colours; ++i) {
        const int spread = colours > 1 ? 255 * i / (colours - 1) : 0;
        table.push_back({static_cast<uint8_t>(spread), static_cast<uint8_t>((i * 97 + 40) % 256),
                         static_cast<uint8_t>(255 - spread)});
    }
    return Image(w, h, [&](int x, int y) { return table[static_cast<size_t>((x / 3 + y / 2 * 5 + x * y) % colours)]; });
}

// A smooth picture of many colours, like a photograph.
inline Image Smooth(int w, int h) {
    return Image(w, h, [w, h](int x, int y) {
        return Rgba{static_cast<uint8_t>(255 * x / std::max(1, w - 1)),
                    static_cast<uint8_t>(255 * y / std::max(1, h - 1)),
                    static_cast<uint8_t>(128 + 100 * ((x / 16 + y / 16) % 2) - 50)};
    });
}

inline void Put16(std::vector<uint8_t>& v, size_t at, unsigned value) { testbmp::PutLe16(v, at, value); }
inline void Put32(std::vector<uint8_t>& v, size_t at, uint32_t value) { testbmp::PutLe32(v, at, value); }

// ---------------------------------------------------------------- bitmaps

// How a bitmap is written.
struct BmpKind {
    int bits = 24;             // 1, 2, 4, 8, 16, 24 or 32
    uint32_t compression = 0;  // 0 none, 1 RLE8, 2 RLE4, 3 masks, 6 masks with alpha
    int headerSize = 40;       // 12, 16, 40, 52, 56, 64, 108 or 124
    bool topDown = false;
    std::array<uint32_t, 4> masks{};  // red, green, blue, alpha, for compressions 3 and 6
    int extraColours = 0;             // colour table entries beyond the colours used
    bool clrUsedZero = false;         // colours used left 0: the table holds 2^bits colours
    size_t gap = 0;                   // bytes between the colour table and the pixels
    bool rleSkip = false;             // run-length: pixels with alpha 0 are skipped by code 2
    bool rleCut = false;              // run-length: the last rows and the end code are missing
    std::vector<uint8_t> embedded;    // compression 4 or 5: the JPEG or PNG stream
};

// The colours of a palette picture, in order of first appearance; fully
// transparent pixels (skipped by run-length codes) have none.
inline std::vector<Rgba> ColourTable(const Image& image) {
    std::vector<Rgba> table;
    for (const Rgba& c : image.pixels) {
        if (c.a == 0) continue;
        Rgba opaque = c;
        opaque.a = 255;
        if (std::find(table.begin(), table.end(), opaque) == table.end()) table.push_back(opaque);
    }
    return table;
}

inline int IndexOf(const std::vector<Rgba>& table, Rgba c) {
    c.a = 255;
    return static_cast<int>(std::find(table.begin(), table.end(), c) - table.begin());
}

// A channel of 0..255 in the bits of mask, rounded.
inline uint32_t ToMask(int value, uint32_t mask) {
    if (mask == 0) return 0;
    int shift = 0;
    while (((mask >> shift) & 1) == 0) ++shift;
    const uint64_t max = uint64_t{mask} >> shift;
    return static_cast<uint32_t>(((value * max + 127) / 255) << shift);
}

// Run-length codes of one row of colour numbers (-1: skipped).
inline void EncodeRow(std::vector<uint8_t>& out, const std::vector<int>& row, bool four) {
    size_t x = 0;
    while (x < row.size()) {
        if (row[x] < 0) {
            size_t n = 0;
            while (x + n < row.size() && row[x + n] < 0 && n < 255) ++n;
            out.insert(out.end(), {0, 2, static_cast<uint8_t>(n), 0});
            x += n;
            continue;
        }
        // A run of one colour (4-bit: of a repeating pair).
        size_t n = 1;
        while (x + n < row.size() && n < 255 && row[x + n] >= 0 && row[x + n] == row[x + (four ? n % 2 : 0)]) ++n;
        if (n >= 3 || x + n == row.size() || row[x + n] < 0) {
            const int second = four && n > 1 ? row[x + 1] : row[x];
            out.push_back(static_cast<uint8_t>(n));
            out.push_back(static_cast<uint8_t>(four ? (row[x] << 4 | second) : row[x]));
            x += n;
            continue;
        }
        // Colours as they stand, up to the next run or skip.
        size_t m = 0;
        while (x + m < row.size() && row[x + m] >= 0 && m < 255) {
            if (x + m + 2 < row.size() && row[x + m] == row[x + m + 1] && row[x + m] == row[x + m + 2]) break;
            ++m;
        }
        if (m == 0) m = 1;
        if (m < 3) {  // too short to stand as they are: single runs
            for (size_t i = 0; i < m; ++i)
                out.insert(out.end(), {1, static_cast<uint8_t>(four ? row[x + i] << 4 : row[x + i])});
            x += m;
            continue;
        }
        out.push_back(0);
        out.push_back(static_cast<uint8_t>(m));
        std::vector<uint8_t> bytes;
        for (size_t i = 0; i < m; ++i) {
            if (!four) {
                bytes.push_back(static_cast<uint8_t>(row[x + i]));
            } else if (i % 2 == 0) {
                bytes.push_back(static_cast<uint8_t>(row[x + i] << 4));
            } else {
                bytes.back() = static_cast<uint8_t>(bytes.back() | row[x + i]);
            }
        }
        if (bytes.size() % 2) bytes.push_back(0);
        out.insert(out.end(), bytes.begin(), bytes.end());
        x += m;
    }
}

inline std::vector<uint8_t> WriteBmp(const Image& image, const BmpKind& kind) {
    const bool core = kind.headerSize == 12;
    const bool palette = kind.bits <= 8 && kind.embedded.empty();
    const std::vector<Rgba> colours = palette ? ColourTable(image) : std::vector<Rgba>();
    // A table beside direct colours holds extraColours black entries.
    size_t tableColours = static_cast<size_t>(kind.extraColours);
    if (palette) tableColours = kind.clrUsedZero ? size_t{1} << kind.bits : colours.size() + kind.extraColours;
    const size_t entry = core ? 3 : 4;
    const bool masksAfter = kind.headerSize == 40 && (kind.compression == 3 || kind.compression == 6);
    const size_t maskBytes = masksAfter ? (kind.compression == 6 ? 16 : 12) : 0;
    const size_t tableAt = 14 + kind.headerSize + maskBytes;
    const size_t dataAt = tableAt + tableColours * entry + kind.gap;

    // The pixel data.
    std::vector<uint8_t> data;
    if (!kind.embedded.empty()) {
        data = kind.embedded;
    } else if (kind.compression == 1 || kind.compression == 2) {
        const int rows = kind.rleCut ? image.h - 2 : image.h;
        for (int r = 0; r < rows; ++r) {
            const int y = image.h - 1 - r;
            std::vector<int> row;
            for (int x = 0; x < image.w; ++x) {
                const Rgba& c = image.At(x, y);
                row.push_back(kind.rleSkip && c.a == 0 ? -1 : IndexOf(colours, c));
            }
            EncodeRow(data, row, kind.compression == 2);
            if (r + 1 < rows || !kind.rleCut) data.insert(data.end(), {0, 0});
        }
        if (!kind.rleCut) data.insert(data.end(), {0, 1});
    } else {
        const size_t stride = (static_cast<size_t>(image.w) * kind.bits + 31) / 32 * 4;
        data.assign(stride * image.h, 0);
        const std::array<uint32_t, 4> masks =
            kind.compression == 3 || kind.compression == 6
                ? kind.masks
                : (kind.bits == 16 ? std::array<uint32_t, 4>{0x7C00, 0x3E0, 0x1F, 0}
                                   : std::array<uint32_t, 4>{0xFF0000, 0xFF00, 0xFF, 0xFF000000});
        for (int r = 0; r < image.h; ++r) {
            const int y = kind.topDown ? r : image.h - 1 - r;
            uint8_t* row = data.data() + stride * r;
            for (int x = 0; x < image.w; ++x) {
                const Rgba& c = image.At(x, y);
                if (palette) {
                    const int index = IndexOf(colours, c);
                    const int perByte = 8 / kind.bits;
                    row[x / perByte] =
                        static_cast<uint8_t>(row[x / perByte] | index << (8 - kind.bits * (x % perByte + 1)));
                } else if (kind.bits == 24) {
                    row[3 * x] = c.b, row[3 * x + 1] = c.g, row[3 * x + 2] = c.r;
                } else {
                    const uint32_t v =
                        ToMask(c.r, masks[0]) | ToMask(c.g, masks[1]) | ToMask(c.b, masks[2]) | ToMask(c.a, masks[3]);
                    for (int i = 0; i < kind.bits / 8; ++i)
                        row[kind.bits / 8 * x + i] = static_cast<uint8_t>(v >> (8 * i));
                }
            }
        }
    }

    std::vector<uint8_t> file(dataAt + data.size(), 0);
    file[0] = 'B', file[1] = 'M';
    Put32(file, 2, static_cast<uint32_t>(file.size()));
    Put32(file, 10, static_cast<uint32_t>(dataAt));
    Put32(file, 14, static_cast<uint32_t>(kind.headerSize));
    if (core) {
        Put16(file, 18, static_cast<unsigned>(image.w));
        Put16(file, 20, static_cast<unsigned>(image.h));
        Put16(file, 22, 1);
        Put16(file, 24, static_cast<unsigned>(kind.bits));
    } else {
        Put32(file, 18, static_cast<uint32_t>(image.w));
        Put32(file, 22, static_cast<uint32_t>(kind.topDown ? -image.h : image.h));
        Put16(file, 26, 1);
        Put16(file, 28, static_cast<unsigned>(kind.bits));
    }
    if (kind.headerSize >= 40) {
        Put32(file, 30, kind.compression);
        Put32(file, 34, static_cast<uint32_t>(data.size()));
        Put32(file, 38, 2835);
        Put32(file, 42, 2835);
        Put32(file, 46, kind.clrUsedZero ? 0 : static_cast<uint32_t>(tableColours));
    }
    if (masksAfter) {
        for (size_t i = 0; i < maskBytes / 4; ++i) Put32(file, 54 + 4 * i, kind.masks[i]);
    } else if (kind.headerSize >= 52 && kind.headerSize != 64) {
        for (size_t i = 0; i < (kind.headerSize >= 56 ? 4u : 3u); ++i) Put32(file, 54 + 4 * i, kind.masks[i]);
    }
    for (size_t i = 0; i < colours.size(); ++i) {
        uint8_t* at = file.data() + tableAt + i * entry;
        at[0] = colours[i].b, at[1] = colours[i].g, at[2] = colours[i].r;
    }
    std::copy(data.begin(), data.end(), file.begin() + static_cast<std::ptrdiff_t>(dataAt));
    return file;
}

// ---------------------------------------------------------------- PNG

struct PngKind {
    int colourType = PNG_COLOR_TYPE_RGB;  // grey, RGB, palette, grey + alpha, RGBA
    int depth = 8;                        // 1, 2, 4, 8 or 16
    bool interlaced = false;              // Adam7
    bool transparentColour = false;       // a tRNS chunk: palette alphas, or the one transparent grey or RGB colour
};

inline void PngWriteBytes(png_structp png, png_bytep data, size_t n) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}
inline void PngFlush(png_structp) {}

// The PNG of a picture that the kind can hold exactly: grey kinds take the
// red channel at the depth's levels, alpha kinds the alpha.
inline std::vector<uint8_t> WritePng(const Image& image, const PngKind& kind) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, PngWriteBytes, PngFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.w), static_cast<png_uint_32>(image.h), kind.depth,
                 kind.colourType, kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    const std::vector<Rgba> table =
        kind.colourType == PNG_COLOR_TYPE_PALETTE ? ColourTable(image) : std::vector<Rgba>();
    if (!table.empty()) {
        std::vector<png_color> colours;
        std::vector<png_byte> alphas;
        for (const Rgba& c : table) colours.push_back({c.r, c.g, c.b});
        png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
        if (kind.transparentColour) {
            // The first colour of the table becomes transparent.
            alphas.push_back(0);
            png_set_tRNS(png, info, alphas.data(), 1, nullptr);
        }
    } else if (kind.transparentColour) {
        const Rgba& c = image.pixels[0];
        const int scale = kind.depth == 16 ? 257 : 1;
        const int levels = (1 << std::min(kind.depth, 8)) - 1;
        png_color_16 colour{};
        colour.gray = static_cast<png_uint_16>(c.r * levels / 255 * scale);
        colour.red = static_cast<png_uint_16>(c.r * scale);
        colour.green = static_cast<png_uint_16>(c.g * scale);
        colour.blue = static_cast<png_uint_16>(c.b * scale);
        png_set_tRNS(png, info, nullptr, 0, &colour);
    }
    png_write_info(png, info);
    const int channels = png_get_channels(png, info);
    const size_t rowBytes = png_get_rowbytes(png, info);
    std::vector<std::vector<png_byte>> rows(static_cast<size_t>(image.h), std::vector<png_byte>(rowBytes, 0));
    for (int y = 0; y < image.h; ++y) {
        std::vector<int> samples;
        for (int x = 0; x < image.w; ++x) {
            const Rgba& c = image.At(x, y);
            switch (kind.colourType) {
                case PNG_COLOR_TYPE_PALETTE: samples.push_back(IndexOf(table, c)); break;
                case PNG_COLOR_TYPE_GRAY: samples.push_back(c.r); break;
                case PNG_COLOR_TYPE_GRAY_ALPHA: samples.insert(samples.end(), {c.r, c.a}); break;
                case PNG_COLOR_TYPE_RGB: samples.insert(samples.end(), {c.r, c.g, c.b}); break;
                default: samples.insert(samples.end(), {c.r, c.g, c.b, c.a});
            }
        }
        for (size_t i = 0; i < samples.size(); ++i) {
            int v = samples[i];
            if (kind.colourType != PNG_COLOR_TYPE_PALETTE && kind.depth < 8) v = v * ((1 << kind.depth) - 1) / 255;
            if (kind.depth == 16) {
                rows[y][2 * i] = static_cast<png_byte>(v), rows[y][2 * i + 1] = static_cast<png_byte>(v);
            } else if (kind.depth == 8) {
                rows[y][i] = static_cast<png_byte>(v);
            } else {
                const size_t perByte = static_cast<size_t>(8 / kind.depth);
                rows[y][i / perByte] =
                    static_cast<png_byte>(rows[y][i / perByte] | v << (8 - kind.depth * (i % perByte + 1)));
            }
        }
        (void)channels;
    }
    std::vector<png_bytep> pointers;
    for (auto& row : rows) pointers.push_back(row.data());
    png_write_image(png, pointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// ---------------------------------------------------------------- JPEG

struct JpegKind {
    bool progressive = false;
    bool grey = false;
    bool cmyk = false;    // Adobe's inverted CMYK, as YCCK
    int orientation = 0;  // an Exif block with this orientation (0: none)
    int quality = 95;
};

// A big-endian TIFF structure with the one orientation tag, behind "Exif\0\0".
inline std::vector<uint8_t> ExifBlock(int orientation) {
    return {'E',  'x',  'i', 'f', 0, 0, 'M', 'M', 0, 42,
            0,    0,    0,   8,  // header, IFD0 at 8
            0,    1,             // one entry
            0x01, 0x12, 0,   3,   0, 0, 0,   1,   0, static_cast<uint8_t>(orientation),
            0,    0,              // orientation, SHORT, 1
            0,    0,    0,   0};  // no next IFD
}

inline std::vector<uint8_t> WriteJpeg(const Image& image, const JpegKind& kind) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(image.w);
    info.image_height = static_cast<JDIMENSION>(image.h);
    info.input_components = kind.grey ? 1 : kind.cmyk ? 4 : 3;
    info.in_color_space = kind.grey ? JCS_GRAYSCALE : kind.cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&info);
    if (kind.cmyk) jpeg_set_colorspace(&info, JCS_YCCK);
    jpeg_set_quality(&info, kind.quality, TRUE);
    if (kind.progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    if (kind.orientation != 0) {
        const std::vector<uint8_t> exif = ExifBlock(kind.orientation);
        jpeg_write_marker(&info, JPEG_APP0 + 1, exif.data(), static_cast<unsigned>(exif.size()));
    }
    std::vector<uint8_t> row(static_cast<size_t>(image.w) * 4);
    while (info.next_scanline < info.image_height) {
        const int y = static_cast<int>(info.next_scanline);
        for (int x = 0; x < image.w; ++x) {
            const Rgba& c = image.At(x, y);
            if (kind.grey) {
                row[x] = c.r;
            } else if (kind.cmyk) {
                // Inverted inks with no black: each ink byte is its colour's channel.
                const uint8_t inks[4] = {c.r, c.g, c.b, 255};
                std::copy(inks, inks + 4, row.data() + 4 * x);
            } else {
                row[3 * x] = c.r, row[3 * x + 1] = c.g, row[3 * x + 2] = c.b;
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    std::vector<uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

// ---------------------------------------------------------------- GIF

struct GifKind {
    int screenW = 0, screenH = 0;  // the canvas (0: the frame's size)
    int left = 0, top = 0;         // where the frame lies on it
    bool interlaced = false;
    int transparentIndex = -1;  // a colour of the table shown transparent
    bool secondFrame = false;   // another frame after the first, which must not show
};

inline int GifWriteBytes(GifFileType* gif, const GifByteType* data, int n) {
    auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
    out->insert(out->end(), data, data + n);
    return n;
}

// A GIF of a picture of at most 256 colours: one frame, or two.
inline std::vector<uint8_t> WriteGif(const Image& image, const GifKind& kind) {
    std::vector<uint8_t> out;
    const std::vector<Rgba> table = ColourTable(image);
    int bits = 1;
    while ((1 << bits) < static_cast<int>(table.size())) ++bits;
    std::vector<GifColorType> colours(static_cast<size_t>(1) << bits, GifColorType{0, 0, 0});
    for (size_t i = 0; i < table.size(); ++i) colours[i] = {table[i].r, table[i].g, table[i].b};
    int error = 0;
    GifFileType* gif = EGifOpen(&out, GifWriteBytes, &error);
    ColorMapObject* map = GifMakeMapObject(1 << bits, colours.data());
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, kind.screenW ? kind.screenW : image.w, kind.screenH ? kind.screenH : image.h, bits, 0, map);
    for (int frame = 0; frame < (kind.secondFrame ? 2 : 1); ++frame) {
        if (kind.transparentIndex >= 0) {
            const GifByteType control[4] = {1, 0, 0, static_cast<GifByteType>(kind.transparentIndex)};
            EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control);
        }
        EGifPutImageDesc(gif, kind.left, kind.top, image.w, image.h, kind.interlaced, nullptr);
        std::vector<int> order;
        if (kind.interlaced) {
            const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
            for (int pass = 0; pass < 4; ++pass)
                for (int y = start[pass]; y < image.h; y += step[pass]) order.push_back(y);
        } else {
            for (int y = 0; y < image.h; ++y) order.push_back(y);
        }
        std::vector<GifPixelType> line(static_cast<size_t>(image.w));
        for (int y : order) {
            // The second frame is all colour 0.
            for (int x = 0; x < image.w; ++x)
                line[x] = static_cast<GifPixelType>(frame == 0 ? IndexOf(table, image.At(x, y)) : 0);
            EGifPutLine(gif, line.data(), image.w);
        }
    }
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return out;
}

// ---------------------------------------------------------------- ImageMagick

// The picture as a PAM file with alpha, which ImageMagick reads.
inline std::vector<uint8_t> Pam(const Image& image) {
    const std::string head = "P7\nWIDTH " + std::to_string(image.w) + "\nHEIGHT " + std::to_string(image.h) +
                             "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
    std::vector<uint8_t> out(head.begin(), head.end());
    for (const Rgba& c : image.pixels) out.insert(out.end(), {c.r, c.g, c.b, c.a});
    return out;
}

// The text as one shell word.
inline std::string ShellWord(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// The file ImageMagick's convert makes of the picture with the given
// options and output ("BMP3:x.bmp"), written in the folder; empty when
// convert failed.
inline std::vector<uint8_t> MagickFile(const Image& image, const std::string& options, const std::string& output,
                                       const testbmp::ScratchDir& dir) {
    testbmp::WriteFile(dir / "magick-in.pam", Pam(image));
    const std::string name = output.substr(output.find(':') + 1);
    const std::string command = "cd " + ShellWord(dir.path().string()) + " && convert magick-in.pam " + options + " " +
                                ShellWord(output) + " > /dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return {};
    return testbmp::ReadFile(dir / name);
}

}  // namespace testpic
