// The quality benchmark of the MSX1 pattern modes: SCREEN 2 (8 x 1 blocks
// of two colours) and SCREEN 3 (4 x 4 blocks of one colour) with each dither,
// and SCREEN 4 with the 15 colours chosen for each picture,
// beside a peer of our own making that nobody tuned: each block's best pair
// of the same fixed colours by plain RGB distance, the pixels the nearer of
// the two, Floyd-Steinberg over sRGB code values between and within blocks.
// The measures are the main quality benchmark's own.
//
//   pixmill-quality-msx1 DIR [--msx1-palette WORD] [--per-picture]
//                            [--side-by-side OUT.png MODE PICTURE]
//
// DIR holds the pictures as NAME_256x212.bmp (bench/quality/run.sh makes
// them); each is fitted to the mode's screen by the picture-input stage,
// covering it, as a user's picture would be.
#define PIXMILL_QUALITY_MEASURES_ONLY
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include "QualityMain.cpp"
#pragma GCC diagnostic pop

#include "convert/PatternPalette.h"
#include "image/LoadPicture.h"

namespace {

struct Msx1Set {
    std::string name;
    Dither dither;
    bool peer;
};

constexpr int kPeerColours = 16;

// The peer: per block the pair (or single colour) whose nearer colour lies
// closest in RGB to each pixel with its carried error, then Floyd-Steinberg
// left to right, every row.
Rgb8 PeerPixels(const Picture& picture, const ModeFacts& mode, const SlotColours& colours) {
    const int w = picture.Width(), h = picture.Height();
    std::vector<float> error(static_cast<size_t>(w + 2) * 2 * 3, 0.0f);
    auto at = [&](int row, int x, int c) -> float& {
        return error[(static_cast<size_t>(row & 1) * (w + 2) + x + 1) * 3 + c];
    };
    auto distance = [&](const float* p, int k) {
        float d = 0;
        for (int c = 0; c < 3; ++c) d += (p[c] - colours[k][c]) * (p[c] - colours[k][c]);
        return d;
    };
    Rgb8 out(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w + 2; ++x) {
            for (int c = 0; c < 3; ++c) error[(static_cast<size_t>((y + 1) & 1) * (w + 2) + x) * 3 + c] = 0;
        }
        for (int x0 = 0; x0 < w; x0 += mode.blockWidth) {
            const int x1 = std::min(x0 + mode.blockWidth, w);
            // The block's targets with the error carried to them from the rows above and the blocks before.
            float target[8][3];
            for (int x = x0; x < x1; ++x) {
                for (int c = 0; c < 3; ++c)
                    target[x - x0][c] = std::clamp(picture.At(y, x)[c] + at(y, x, c), 0.0f, 255.0f);
            }
            int bestA = 1, bestB = 1;
            float bestCost = -1;
            for (int a = 1; a < kPeerColours; ++a) {
                const int last = mode.blockColours == 2 ? kPeerColours - 1 : a;
                for (int b = a; b <= last; ++b) {
                    float cost = 0;
                    for (int x = x0; x < x1; ++x)
                        cost += std::min(distance(target[x - x0], a), distance(target[x - x0], b));
                    if (bestCost < 0 || cost < bestCost) bestCost = cost, bestA = a, bestB = b;
                }
            }
            for (int x = x0; x < x1; ++x) {
                float p[3];
                for (int c = 0; c < 3; ++c) p[c] = std::clamp(picture.At(y, x)[c] + at(y, x, c), 0.0f, 255.0f);
                const int k = distance(p, bestB) < distance(p, bestA) ? bestB : bestA;
                for (int c = 0; c < 3; ++c) {
                    const float e = p[c] - colours[k][c];
                    at(y, x + 1, c) += e * 7 / 16;
                    at(y + 1, x - 1, c) += e * 3 / 16;
                    at(y + 1, x, c) += e * 5 / 16;
                    at(y + 1, x + 1, c) += e * 1 / 16;
                    out[(static_cast<size_t>(y) * w + x) * 3 + c] = colours[k][c];
                }
            }
        }
    }
    return out;
}

// The pictures of DIR fitted to the mode's screen.
std::vector<Source> LoadMsx1Pictures(const std::filesystem::path& dir, ScreenMode mode) {
    const std::string suffix = "_256x212.bmp";
    std::vector<std::filesystem::path> paths;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) paths.push_back(entry.path());
    std::sort(paths.begin(), paths.end());
    InputOptions input;
    input.fit = FitMode::Cover;
    std::vector<Source> sources;
    for (const auto& path : paths) {
        const std::string file = path.filename().string();
        if (file.size() <= suffix.size() || file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        std::vector<uint8_t> bytes;
        if (!ReadWholeFile(path.string(), bytes).empty()) continue;
        LoadedPicture loaded = LoadPicture(bytes, file, mode, false, input);
        if (!loaded.refusal.empty()) {
            std::fprintf(stderr, "%s: %s\n", file.c_str(), loaded.refusal.c_str());
            continue;
        }
        sources.push_back({file.substr(0, file.size() - suffix.size()), std::move(loaded.picture)});
    }
    return sources;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: pixmill-quality-msx1 DIR [--msx1-palette WORD] [--per-picture]\n"
                     "                                [--side-by-side OUT.png MODE PICTURE]\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::vector<ScreenMode> modes = {ScreenMode::Screen2, ScreenMode::Screen3, ScreenMode::Screen4};
    Msx1Palette palette = Msx1Palette::Msx2;
    std::string sideOut, sidePicture;
    bool perPicture = false;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--msx1-palette" && i + 1 < argc) {
            const Choice<Msx1Palette>* choice = FindWord(kMsx1PaletteChoices, argv[++i]);
            if (choice) palette = choice->value;
        } else if (arg == "--per-picture") {
            perPicture = true;
        } else if (arg == "--side-by-side" && i + 3 < argc) {
            sideOut = argv[++i];
            modes = {ModeFromNumber(std::atoi(argv[++i])).value_or(ScreenMode::Screen2)};
            sidePicture = argv[++i];
        }
    }
    std::vector<Msx1Set> sets;
    for (const Choice<Dither>& choice : kDitherChoices.choices) {
        if (choice.typed) sets.push_back({choice.word, choice.value, false});
    }
    sets.push_back({"peer: RGB pair, floyd sRGB", Dither::None, true});

    const ColourTransforms transforms;
    const Engine engine;
    std::printf(
        "MSX1 colours: %s\n\n| mode | option set | CIEDE2000 blurred | CIEDE2000 plain | PSNR dB |\n"
        "|---|---|---|---|---|\n",
        WordOf(kMsx1PaletteChoices, palette));
    for (ScreenMode mode : modes) {
        const ModeFacts& facts = Facts(mode);
        // SCREEN 4 is SCREEN 2's picture on an MSX2: measured with the 15 colours chosen for each picture.
        const Msx1Palette colours = mode == ScreenMode::Screen4 ? Msx1Palette::Picture : palette;
        const std::vector<Source> sources = LoadMsx1Pictures(dir, mode);
        if (sources.empty()) {
            std::fprintf(stderr, "no pictures for SCREEN %d in %s\n", facts.number, dir.string().c_str());
            return 1;
        }
        std::vector<Measured> measuredSources;
        for (const Source& s : sources) {
            measuredSources.push_back(
                Measure(transforms, SourcePixels(s.picture), s.picture.Width(), s.picture.Height()));
        }
        Rgb8 sideSource, sideBest, sidePeer;
        double sideBestScore = -1;
        for (const Msx1Set& set : sets) {
            Scores mean;
            for (size_t i = 0; i < sources.size(); ++i) {
                const Picture& p = sources[i].picture;
                Rgb8 result;
                if (set.peer) {
                    result = PeerPixels(p, facts,
                                        colours == Msx1Palette::Picture
                                            ? ColoursOfLevels(ChoosePatternPalette(facts, true, p))
                                            : Msx1Colours(colours));
                } else {
                    ConvertOptions options;
                    options.mode = mode;
                    options.msx1Palette = colours;
                    options.dither = set.dither;
                    result = ResultPixels(Convert(options, p, engine));
                }
                const Scores s = Compare(measuredSources[i], Measure(transforms, result, p.Width(), p.Height()));
                if (perPicture) {
                    std::printf("|   | %s %s | %.2f | %.2f | %.2f |\n", set.name.c_str(), sources[i].name.c_str(),
                                s.blurred, s.plain, s.psnr);
                }
                mean.plain += s.plain / static_cast<double>(sources.size());
                mean.blurred += s.blurred / static_cast<double>(sources.size());
                mean.psnr += s.psnr / static_cast<double>(sources.size());
                if (sources[i].name == sidePicture) {
                    sideSource = SourcePixels(p);
                    if (set.peer) {
                        sidePeer = result;
                    } else if (sideBestScore < 0 || s.blurred < sideBestScore) {
                        sideBestScore = s.blurred;
                        sideBest = result;
                    }
                }
            }
            std::printf("| %d%s | %s | %.2f | %.2f | %.2f |\n", facts.number,
                        colours == Msx1Palette::Picture ? " (chosen colours)" : "", set.name.c_str(), mean.blurred,
                        mean.plain, mean.psnr);
            std::fflush(stdout);
        }
        if (!sideOut.empty() && !sideSource.empty()) {
            const Picture& p = sources.front().picture;
            WriteSideBySide(sideOut, {&sideSource, &sideBest, &sidePeer}, p.Width(), p.Height());
        }
    }
    return 0;
}
