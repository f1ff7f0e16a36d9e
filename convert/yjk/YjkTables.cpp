// Building the YJK tables: the candidate colours depend only on the luminance
// mask and are built once; the scaled rows are made for every conversion.
#include "convert/yjk/YjkTables.h"

#include <algorithm>
#include <atomic>
#include <memory>

#include "convert/Weights.h"
#include "core/ScreenColors.h"

namespace {

std::unique_ptr<YjkTables> MakeYjkTables(int lumaMask) {
    std::unique_ptr<YjkTables> tables(new YjkTables);
    tables->mask = lumaMask;
    for (int n = 0; n < kYjkCandidates; ++n) {
        const int j = YjkCandidateJ(n), k = YjkCandidateK(n);
        for (int t = 0; t < kYjkEntries; ++t) {
            int red, green, blue;
            YjkToRgb(t & lumaMask, j, k, red, green, blue);
            tables->entry[n][t][0] = static_cast<uint8_t>(red * 8);
            tables->entry[n][t][1] = static_cast<uint8_t>(green * 8);
            tables->entry[n][t][2] = static_cast<uint8_t>(blue * 8);
        }
    }
    return tables;
}

// 0..255 onto 0..248, rounded to nearest.
constexpr auto kYjkRescale = [] {
    std::array<uint8_t, 256> rescale{};
    for (int i = 0; i < 256; ++i) rescale[i] = static_cast<uint8_t>(i * 248.0 / 255.0 + 0.5);
    return rescale;
}();

}  // namespace

const YjkTables& YjkTablesFor(int lumaMask) {
    if (lumaMask == 30) {
        static const std::unique_ptr<YjkTables> even = MakeYjkTables(30);
        return *even;
    }
    static const std::unique_ptr<YjkTables> every = MakeYjkTables(31);
    return *every;
}

void ForEachYjkRow(int h, const Engine& engine, const std::function<void(int y)>& work) {
    const int parts = std::clamp(engine.ThreadCount(), 1, std::max(h, 1));
    std::atomic<int> nextRow{0};
    Engine::ParallelFor(parts, [&](int) {
        for (int y = nextRow++; y < h; y = nextRow++) work(y);
    });
}

ScaledYjkRow::ScaledYjkRow(const Picture& picture, int y, bool avx2) {
    const int w = picture.Width();
    std::vector<int> contrast(static_cast<size_t>(w));
    ContrastRow(picture, y, contrast.data(), avx2);
    m_bytes.resize(static_cast<size_t>(w) * 4);
    for (int x = 0; x < w; ++x) {
        uint8_t* scaled = m_bytes.data() + static_cast<size_t>(x) * 4;
        const uint8_t* rgb = picture.At(y, x);
        scaled[0] = kYjkRescale[rgb[2]];
        scaled[1] = kYjkRescale[rgb[1]];
        scaled[2] = kYjkRescale[rgb[0]];
        scaled[3] = static_cast<uint8_t>(contrast[x]);
    }
}
