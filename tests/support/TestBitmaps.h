// Test fixtures: 24-bit bitmaps made in memory, written to a scratch folder,
// and small helpers to read files back.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace testbmp {

// Channels are ints so that sums may pass 255 before they are clamped; MakeBmp keeps only the low
// 8 bits, so an unclamped 256 would be stored as 0.
struct Rgb {
    int r, g, b;
};

// Overwrites in place and never grows the vector: at + 3 must already lie inside it.
inline void PutLe32(std::vector<uint8_t>& v, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) v[at + i] = static_cast<uint8_t>(value >> (8 * i));
}
inline void PutLe16(std::vector<uint8_t>& v, size_t at, unsigned value) {
    v[at] = static_cast<uint8_t>(value);
    v[at + 1] = static_cast<uint8_t>(value >> 8);
}
inline uint32_t GetLe32(const std::vector<uint8_t>& v, size_t at) {
    // The top byte is widened to unsigned first, as a byte of 128 or more shifted by 24 would not
    // fit an int.
    return v[at] | v[at + 1] << 8 | v[at + 2] << 16 | static_cast<uint32_t>(v[at + 3]) << 24;
}

// A bottom-up 24-bit bitmap whose pixel (x, y), y = 0 at the top, is pixel(x, y).
inline std::vector<uint8_t> MakeBmp(int w, int h, const std::function<Rgb(int x, int y)>& pixel, int bits = 24,
                                    uint32_t compression = 0) {
    // Rows are padded to a multiple of 4 bytes: w = 3 needs 9 and takes 12. The padding keeps the
    // zeros of the fill.
    const int rowBytes = (w * 3 + 3) / 4 * 4;
    std::vector<uint8_t> file(54 + static_cast<size_t>(rowBytes) * h, 0);
    file[0] = 'B';
    file[1] = 'M';
    PutLe32(file, 2, static_cast<uint32_t>(file.size()));
    PutLe32(file, 10, 54);
    PutLe32(file, 14, 40);
    PutLe32(file, 18, static_cast<uint32_t>(w));
    PutLe32(file, 22, static_cast<uint32_t>(h));
    PutLe16(file, 26, 1);
    // Only the header follows bits and compression; the pixels below are laid out as 24-bit
    // whatever is passed.
    PutLe16(file, 28, static_cast<unsigned>(bits));
    PutLe32(file, 30, compression);
    PutLe32(file, 34, static_cast<uint32_t>(rowBytes * h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Rgb c = pixel(x, y);
            // The top row is stored last: with w = 3 and h = 2, pixel (1, 0) starts at 54 + 1 * 12
            // + 3 = 69.
            const size_t at = 54 + static_cast<size_t>(h - 1 - y) * rowBytes + 3 * x;
            file[at] = static_cast<uint8_t>(c.b);
            file[at + 1] = static_cast<uint8_t>(c.g);
            file[at + 2] = static_cast<uint8_t>(c.r);
        }
    }
    return file;
}

inline std::vector<uint8_t> FlatBmp(int w, int h, Rgb c) {
    return MakeBmp(w, h, [c](int, int) { return c; });
}

// A smooth, busy picture, like a photograph, repeatable for a given seed.
inline std::vector<uint8_t> PhotoLikeBmp(int w, int h, unsigned seed = 1) {
    return MakeBmp(w, h, [seed](int x, int y) {
        unsigned n =
            (static_cast<unsigned>(x) * 73856093u) ^ (static_cast<unsigned>(y) * 19349663u) ^ (seed * 83492791u);
        n = (n ^ (n >> 13)) * 1274126177u;
        // The top 4 bits of the hash, so 0 to 15.
        const int noise = static_cast<int>(n >> 28);
        auto clamp = [](int v) { return v < 0 ? 0 : v > 255 ? 255 : v; };
        // Red and blue can pass 255 with the noise, as 249 + 15 does at x = 250; green stays
        // within 64 to 205.
        return Rgb{clamp((x * 255) / 256 + noise), clamp(128 + (y % 64) * 2 - 64 + noise),
                   clamp(((x + y) * 3) % 256 + noise)};
    });
}

inline void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
    // A file that cannot be opened reads as empty.
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A fresh folder under the system's temporary folder, removed with the object.
class ScratchDir {
   public:
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "pixmill-test-XXXXXX").string();
        // mkdtemp creates the folder and writes its real name over the X's, so pattern must be a
        // writable string and is stored only afterwards.
        if (!mkdtemp(pattern.data())) std::abort();
        m_path = pattern;
    }
    ~ScratchDir() {
        // With an error code remove_all reports a failed removal there instead of throwing out of
        // the destructor, which would end the test program.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

   private:
    std::filesystem::path m_path;
};

}  // namespace testbmp
