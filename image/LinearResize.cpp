// The scaling runs as one zimg graph over planes of linear light. Its rows
// come and go through callbacks: a source row is taken into linear light
// only when the filter asks for it, into a ring of a few rows, and an
// output row is packed into bytes as soon as it is made, so no picture-sized
// plane of floats is ever allocated. The rings hold as many rows as the
// filter reaches over, which grows with the shrink factor: a shrink of
// twice kMaxFilterShrink or more first averages blocks of source pixels in
// linear light (a row of blocks made when the filter asks for it), leaving
// the filter a shrink of less than twice kMaxFilterShrink.
//
// zimg would convert the sRGB curve itself, but it scales on whichever side
// of the conversion has fewer pixels (a shrunk picture before it is taken
// into linear light: an average of code values, too dark), and its fast
// curve builds tables of 64 Ki entries per graph, more work than the
// scaling of a 640 x 480 picture. So the curve is taken
// from zimg once, exactly, at the 256 codes and the 255 midpoints between
// them: a code's light is a table entry, and a light's code is the number of
// midpoints at or below it, which rounds as the curve itself would.
#include "image/LinearResize.h"

#include <zimg.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>

namespace {

// Rows and planes are 64-byte aligned, as zimg's widest kernels read them.
constexpr size_t kAlign = 64;
// Half the shrink from which blocks are averaged first: zimg holds some
// 36 rows for each time a picture is shrunk, 300 rows at most below 8.
constexpr int kMaxFilterShrink = 4;

// count floats at a 64-byte boundary, their values unset.
class AlignedFloats {
   public:
    explicit AlignedFloats(size_t count)
        : m_raw(new float[count + kAlign / sizeof(float)]), m_bytes((count + kAlign / sizeof(float)) * sizeof(float)) {}
    float* Data() const {
        void* p = m_raw.get();
        size_t space = m_bytes;
        return static_cast<float*>(std::align(kAlign, sizeof(float), p, space));
    }

   private:
    std::unique_ptr<float[]> m_raw;
    size_t m_bytes;
};

[[noreturn]] void Fail(zimg_error_code_e code) {
    if (code == ZIMG_ERROR_OUT_OF_MEMORY) {
        zimg_clear_last_error();
        throw std::bad_alloc();
    }
    char text[256] = {};
    zimg_get_last_error(text, sizeof text);
    zimg_clear_last_error();  // the thread's copy of the message
    throw std::runtime_error(std::string("scaling: ") + text);
}

zimg_image_format PlanesOfLight(int w, int h, zimg_transfer_characteristics_e curve) {
    zimg_image_format f;
    zimg_image_format_default(&f, ZIMG_API_VERSION);
    f.width = static_cast<unsigned>(w);
    f.height = static_cast<unsigned>(h);
    f.pixel_type = ZIMG_PIXEL_FLOAT;
    f.color_family = ZIMG_COLOR_RGB;
    f.matrix_coefficients = ZIMG_MATRIX_RGB;
    f.transfer_characteristics = curve;
    f.color_primaries = ZIMG_PRIMARIES_709;
    f.pixel_range = ZIMG_RANGE_FULL;
    return f;
}

struct Graph {
    zimg_filter_graph* graph = nullptr;
    Graph(const zimg_image_format& from, const zimg_image_format& to, const zimg_graph_builder_params& params)
        : graph(zimg_filter_graph_build(&from, &to, &params)) {
        if (!graph) Fail(zimg_get_last_error(nullptr, 0));
    }
    ~Graph() { zimg_filter_graph_free(graph); }
    Graph(const Graph&) = delete;
    Graph& operator=(const Graph&) = delete;

    // One plane as zimg's buffers describe it: its row 0, the floats from
    // one row to the next, and the row mask of a ring (ZIMG_BUFFER_MAX: all rows).
    struct Plane {
        float* data;
        size_t stride;
        unsigned mask;
    };

    // Runs the graph from three planes to three, rows passing through the
    // callbacks when given.
    void Process(const std::array<Plane, 3>& from, const std::array<Plane, 3>& to,
                 zimg_filter_graph_callback unpack = nullptr, zimg_filter_graph_callback pack = nullptr,
                 void* user = nullptr) const {
        size_t tmpBytes = 0;
        if (const auto e = zimg_filter_graph_get_tmp_size(graph, &tmpBytes)) Fail(e);
        const AlignedFloats tmp(tmpBytes / sizeof(float) + 1);
        zimg_image_buffer_const src;
        std::memset(&src, 0, sizeof src);
        src.version = ZIMG_API_VERSION;
        zimg_image_buffer dst;
        std::memset(&dst, 0, sizeof dst);
        dst.version = ZIMG_API_VERSION;
        for (size_t p = 0; p < 3; ++p) {
            src.plane[p] = {from[p].data, static_cast<ptrdiff_t>(from[p].stride * sizeof(float)), from[p].mask};
            dst.plane[p] = {to[p].data, static_cast<ptrdiff_t>(to[p].stride * sizeof(float)), to[p].mask};
        }
        if (const auto e = zimg_filter_graph_process(graph, &src, &dst, tmp.Data(), unpack, user, pack, user)) Fail(e);
    }
};

// The sRGB curve at the codes and at the midpoints between them.
struct Curve {
    // Buckets of light narrower than the closest two midpoints (near black,
    // 1 / (255 x 12.92) apart), so that a bucket holds at most one.
    static constexpr int kBuckets = 4096;

    std::array<float, 256> light{};  // a code's light, 0 to 1
    // Per bucket i: the midpoints at or below i / kBuckets, and the next
    // midpoint (beyond any light after the last). Both are read at once
    // from the bucket, neither waits for the other.
    std::array<uint8_t, kBuckets + 1> below{};
    std::array<float, kBuckets + 1> next{};

    // A light's code. The tables come as plain pointers: bytes written beside a lookup may alias
    // anything, and the compiler would read the tables' addresses again.
    static uint8_t CodeOf(float v, const uint8_t* below, const float* next) {
        // Clamped to 0..1 on the float's bits, which order the positive
        // floats as their values and put the negative ones below zero: no
        // branch on the filter's rare overshoots.
        const int32_t bits = std::clamp(std::bit_cast<int32_t>(v), 0, std::bit_cast<int32_t>(1.0f));
        const float clamped = std::bit_cast<float>(bits);
        const int i = static_cast<int>(clamped * kBuckets);
        return static_cast<uint8_t>(below[i] + (clamped >= next[i]));
    }
};

Curve CurveFromZimg() {
    // 511 values: the codes k / 255 at the even places, (k + 1/2) / 255 between.
    constexpr int n = 511;
    AlignedFloats in(n), out(3 * 512);
    for (int i = 0; i < n; ++i) in.Data()[i] = static_cast<float>(i / 510.0);
    zimg_graph_builder_params params;
    zimg_graph_builder_params_default(&params, ZIMG_API_VERSION);
    params.allow_approximate_gamma = 0;  // the curve itself at every value
    const Graph g(PlanesOfLight(n, 1, ZIMG_TRANSFER_IEC_61966_2_1), PlanesOfLight(n, 1, ZIMG_TRANSFER_LINEAR), params);
    const Graph::Plane codes{in.Data(), 512, ZIMG_BUFFER_MAX};
    g.Process({codes, codes, codes},
              {Graph::Plane{out.Data(), 512, ZIMG_BUFFER_MAX}, Graph::Plane{out.Data() + 512, 512, ZIMG_BUFFER_MAX},
               Graph::Plane{out.Data() + 1024, 512, ZIMG_BUFFER_MAX}});
    Curve c;
    for (int k = 0; k < 256; ++k) c.light[k] = out.Data()[2 * k];
    c.light[0] = 0;
    c.light[255] = 1;
    std::array<float, 256> midpoint{};  // between codes k and k + 1
    for (int k = 0; k < 255; ++k) midpoint[k] = out.Data()[2 * k + 1];
    midpoint[255] = 2;
    int k = 0;
    for (int i = 0; i <= Curve::kBuckets; ++i) {
        while (midpoint[k] <= static_cast<float>(i) / Curve::kBuckets) ++k;
        c.below[i] = static_cast<uint8_t>(k);
        c.next[i] = midpoint[k];
    }
    return c;
}

// The curve is the same for every picture: taken once, never changed.
const Curve& SrgbCurve() {
    static const Curve curve = CurveFromZimg();
    return curve;
}

// A ring (or whole set) of rows of three planes, as zimg's buffers describe them.
struct Planes {
    unsigned mask = 0;
    size_t stride = 0;  // floats
    AlignedFloats rows;
    Planes(unsigned buffered, int height, int width)
        : mask(zimg_select_buffer_mask(buffered)),
          stride((static_cast<size_t>(width) + kAlign / sizeof(float) - 1) / (kAlign / sizeof(float)) *
                 (kAlign / sizeof(float))),
          rows(3 * stride * RowCount(mask, height)) {}
    static size_t RowCount(unsigned mask, int height) {
        return mask == ZIMG_BUFFER_MAX ? static_cast<size_t>(height) : size_t{mask} + 1;
    }
    size_t RowsHeld(int height) const { return RowCount(mask, height); }
    float* Row(int plane, unsigned row, int height) const {
        return rows.Data() + (static_cast<size_t>(plane) * RowsHeld(height) + (row & mask)) * stride;
    }
};

// The source as the filter sees it: blocks of bx x by source pixels from
// (x0, y0) on, each one pixel of rw x rh (the last ones of a row or column
// perhaps narrower), or the source itself when both are 1.
struct Blocks {
    int bx = 1, by = 1;
    int x0 = 0, y0 = 0;  // the first source pixel of block (0, 0)
    int x1 = 0, y1 = 0;  // past the last source pixel of the last block
    int rw = 0, rh = 0;
};

Blocks BlocksFor(int w, int h, const SourceArea& area, int tw, int th) {
    Blocks b;
    b.x1 = b.rw = w;
    b.y1 = b.rh = h;
    b.bx = std::max(1, static_cast<int>(area.width / (double{kMaxFilterShrink} * tw)));
    b.by = std::max(1, static_cast<int>(area.height / (double{kMaxFilterShrink} * th)));
    // Only the area and the blocks the filter reaches beyond it: up to twice
    // kMaxFilterShrink blocks a side for each of a cubic's two taps each way.
    const double reachX = (4.0 * kMaxFilterShrink + 2) * b.bx;
    const double reachY = (4.0 * kMaxFilterShrink + 2) * b.by;
    const int x0 = std::clamp(static_cast<int>(std::floor(area.left - reachX)), 0, w - 1);
    const int y0 = std::clamp(static_cast<int>(std::floor(area.top - reachY)), 0, h - 1);
    const int x1 = std::clamp(static_cast<int>(std::ceil(area.left + area.width + reachX)), x0 + 1, w);
    const int y1 = std::clamp(static_cast<int>(std::ceil(area.top + area.height + reachY)), y0 + 1, h);
    // A picture filtered as it is keeps all of itself, unless the area is a
    // small part of it (the middle of a panorama): rows as wide as all of it
    // would cost more than the whole scaling.
    const bool averaged = b.bx > 1 || b.by > 1;
    if (!averaged && (x1 - x0) * 2 > w && (y1 - y0) * 2 > h) return b;
    b.x0 = x0, b.y0 = y0, b.x1 = x1, b.y1 = y1;
    b.rw = (x1 - x0 + b.bx - 1) / b.bx;
    b.rh = (y1 - y0 + b.by - 1) / b.by;
    return b;
}

struct Pass {
    const uint8_t* from;
    int w, h;
    const Blocks& blocks;
    uint8_t* to;
    int tw, th;
    const Curve& curve;
    const Planes& in;
    const Planes& out;
};

// Row i of the blocks: the mean light of each block's source pixels.
int UnpackBlocks(void* user, unsigned i, unsigned left, unsigned right) {
    const Pass& p = *static_cast<const Pass*>(user);
    const Blocks& b = p.blocks;
    float* r = p.in.Row(0, i, b.rh);
    float* g = p.in.Row(1, i, b.rh);
    float* bl = p.in.Row(2, i, b.rh);
    const float* light = p.curve.light.data();
    const int top = b.y0 + static_cast<int>(i) * b.by;
    const int bottom = std::min(top + b.by, b.y1);
    for (unsigned x = left; x < right; ++x) {
        const int first = b.x0 + static_cast<int>(x) * b.bx;
        const int last = std::min(first + b.bx, b.x1);
        float sum[3] = {0, 0, 0};
        for (int y = top; y < bottom; ++y) {
            const uint8_t* s = p.from + (static_cast<size_t>(y) * p.w + first) * 3;
            for (int sx = first; sx < last; ++sx, s += 3) {
                sum[0] += light[s[0]];
                sum[1] += light[s[1]];
                sum[2] += light[s[2]];
            }
        }
        const float scale = 1.0f / static_cast<float>((bottom - top) * (last - first));
        r[x] = sum[0] * scale;
        g[x] = sum[1] * scale;
        bl[x] = sum[2] * scale;
    }
    return 0;
}

int Unpack(void* user, unsigned i, unsigned left, unsigned right) {
    const Pass& p = *static_cast<const Pass*>(user);
    const uint8_t* s = p.from + (static_cast<size_t>(i) * p.w + left) * 3;
    float* r = p.in.Row(0, i, p.h);
    float* g = p.in.Row(1, i, p.h);
    float* b = p.in.Row(2, i, p.h);
    const float* light = p.curve.light.data();
    for (unsigned x = left; x < right; ++x, s += 3) {
        r[x] = light[s[0]];
        g[x] = light[s[1]];
        b[x] = light[s[2]];
    }
    return 0;
}

int Pack(void* user, unsigned i, unsigned left, unsigned right) {
    const Pass& p = *static_cast<const Pass*>(user);
    uint8_t* d = p.to + (static_cast<size_t>(i) * p.tw + left) * 3;
    const float* r = p.out.Row(0, i, p.th);
    const float* g = p.out.Row(1, i, p.th);
    const float* b = p.out.Row(2, i, p.th);
    const uint8_t* below = p.curve.below.data();
    const float* next = p.curve.next.data();
    for (unsigned x = left; x < right; ++x, d += 3) {
        d[0] = Curve::CodeOf(r[x], below, next);
        d[1] = Curve::CodeOf(g[x], below, next);
        d[2] = Curve::CodeOf(b[x], below, next);
    }
    return 0;
}

// The source's size for the graph and its area in it: the picture's own,
// or its blocks'.
zimg_image_format SourceFormat(const Blocks& b, const SourceArea& area) {
    zimg_image_format source = PlanesOfLight(b.rw, b.rh, ZIMG_TRANSFER_LINEAR);
    source.active_region.left = (area.left - b.x0) / b.bx;
    source.active_region.top = (area.top - b.y0) / b.by;
    source.active_region.width = area.width / b.bx;
    source.active_region.height = area.height / b.by;
    return source;
}

zimg_graph_builder_params CubicParams(Cubic cubic) {
    zimg_graph_builder_params params;
    zimg_graph_builder_params_default(&params, ZIMG_API_VERSION);
    params.resample_filter = ZIMG_RESIZE_BICUBIC;
    params.filter_param_a = cubic == Cubic::Mitchell ? 1.0 / 3 : 0;
    params.filter_param_b = cubic == Cubic::Mitchell ? 1.0 / 3 : 0.5;
    params.cpu_type = ZIMG_CPU_AUTO_64B;
    return params;
}

}  // namespace

uint64_t ResizeWorkBytes(int w, int h, const SourceArea& area, int tw, int th, Cubic cubic) {
    const Blocks b = BlocksFor(w, h, area, tw, th);
    // zimg's coefficient tables and the graph: some hundreds of bytes a
    // pixel of each side, counted generously.
    const uint64_t tables = 512 * (uint64_t{static_cast<unsigned>(b.rw)} + static_cast<unsigned>(b.rh) +
                                   static_cast<unsigned>(tw) + static_cast<unsigned>(th)) +
                            (uint64_t{1} << 20);
    try {
        // The graph the scaling builds, asked for its rings and its own rows.
        const Graph g(SourceFormat(b, area), PlanesOfLight(tw, th, ZIMG_TRANSFER_LINEAR), CubicParams(cubic));
        unsigned inRows = 0, outRows = 0;
        size_t tmpBytes = 0;
        if (zimg_filter_graph_get_input_buffering(g.graph, &inRows) == ZIMG_ERROR_SUCCESS &&
            zimg_filter_graph_get_output_buffering(g.graph, &outRows) == ZIMG_ERROR_SUCCESS &&
            zimg_filter_graph_get_tmp_size(g.graph, &tmpBytes) == ZIMG_ERROR_SUCCESS) {
            auto ring = [](unsigned buffered, int height, int width) {
                const uint64_t stride = (static_cast<uint64_t>(width) + kAlign) * sizeof(float);
                return 3 * stride * Planes::RowCount(zimg_select_buffer_mask(buffered), height);
            };
            return ring(inRows, b.rh, b.rw) + ring(outRows, th, tw) + tmpBytes + kAlign + tables;
        }
    } catch (...) {
        // Refused by the library: the scaling will be refused too. Counted
        // as rings of 1,024 rows.
    }
    zimg_clear_last_error();
    return 3 * sizeof(float) * 1024 * (static_cast<uint64_t>(std::max(b.rw, tw)) + kAlign) * 2 + tables;
}

std::vector<uint8_t> ResizeInLinearLight(const uint8_t* from, int w, int h, const SourceArea& area, int tw, int th,
                                         Cubic cubic) {
    const Blocks blocks = BlocksFor(w, h, area, tw, th);
    // The picture's own pixels, no block and no part cut off: taken as they are.
    const bool whole = blocks.bx == 1 && blocks.by == 1 && blocks.rw == w && blocks.rh == h;
    const Graph g(SourceFormat(blocks, area), PlanesOfLight(tw, th, ZIMG_TRANSFER_LINEAR), CubicParams(cubic));

    unsigned inRows = 0, outRows = 0;
    if (const auto e = zimg_filter_graph_get_input_buffering(g.graph, &inRows)) Fail(e);
    if (const auto e = zimg_filter_graph_get_output_buffering(g.graph, &outRows)) Fail(e);
    const Planes in(inRows, blocks.rh, blocks.rw);
    const Planes out(outRows, th, tw);

    std::vector<uint8_t> to(static_cast<size_t>(tw) * th * 3);
    Pass pass{from, w, h, blocks, to.data(), tw, th, SrgbCurve(), in, out};
    auto planes = [](const Planes& rows, int height) {
        std::array<Graph::Plane, 3> each{};
        for (int p = 0; p < 3; ++p) each[static_cast<size_t>(p)] = {rows.Row(p, 0, height), rows.stride, rows.mask};
        return each;
    };
    g.Process(planes(in, blocks.rh), planes(out, th), whole ? Unpack : UnpackBlocks, Pack, &pass);
    return to;
}
