// A source picture as the converters read it.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// Bytes of a bitmap file header, kept for the test bitmap.
constexpr int kBmpHeaderBytes = 54;

// Leaves the elements of a new vector as they are (pixels about to be
// written anyway) instead of zeroing them first.
template <typename T>
struct DefaultInitAllocator : std::allocator<T> {
    template <typename U>
    struct rebind {
        using other = DefaultInitAllocator<U>;
    };
    DefaultInitAllocator() = default;
    template <typename U>
    DefaultInitAllocator(const DefaultInitAllocator<U>&) noexcept {}
    template <typename U>
    void construct(U* at) noexcept {
        ::new (static_cast<void*>(at)) U;
    }
    template <typename U, typename... Args>
    void construct(U* at, Args&&... args) {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
};

class Picture {
   public:
    // Tile blocks reach down to this many lines: the rows below the last
    // line, up to a multiple of it, are kept black.
    static constexpr int kRowPadding = 4;

    Picture() = default;
    // A black picture of w x h pixels.
    Picture(int w, int h) : m_width(w), m_height(h), m_pixels(static_cast<size_t>(w) * PaddedRows(h) * 4, 0) {}

    // A picture of w x h pixels whose lines the caller writes whole, every
    // pixel's four bytes; the padding rows below them are black.
    struct Unwritten {};
    Picture(int w, int h, Unwritten) : m_width(w), m_height(h), m_pixels(static_cast<size_t>(w) * PaddedRows(h) * 4) {
        std::fill(m_pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(w) * h * 4), m_pixels.end(), 0);
    }

    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // Pixel (y, x) as red, green, blue and a spare byte; row 0 is the top
    // line. Lines up to the padding below the picture may be read (black).
    // A byte a channel keeps a full-size picture to a quarter of the memory
    // ints would take: the converters widen the values as they read them.
    const uint8_t* At(int y, int x) const { return m_pixels.data() + (static_cast<size_t>(y) * m_width + x) * 4; }
    uint8_t* At(int y, int x) { return m_pixels.data() + (static_cast<size_t>(y) * m_width + x) * 4; }
    // Line y: 4 bytes a pixel, pixels side by side.
    const uint8_t* Row(int y) const { return At(y, 0); }

    // Channel values are 0..255.
    void Set(int y, int x, int red, int green, int blue) {
        uint8_t* p = At(y, x);
        p[0] = static_cast<uint8_t>(red);
        p[1] = static_cast<uint8_t>(green);
        p[2] = static_cast<uint8_t>(blue);
    }

    // The source file's header as the test bitmap keeps it (data offset 54).
    std::array<uint8_t, kBmpHeaderBytes> sourceHeader{};

    static int PaddedRows(int h) { return (h + kRowPadding - 1) / kRowPadding * kRowPadding; }

   private:
    int m_width = 0;
    int m_height = 0;
    std::vector<uint8_t, DefaultInitAllocator<uint8_t>> m_pixels;
};
