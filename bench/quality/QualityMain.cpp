// The quality benchmark: converts pictures with lists of option sets in every
// mode and prints how far each result lies from its source, as the eye would
// judge it: mean CIEDE2000 pixel for pixel, the same after a Gaussian blur of
// one screen pixel on both (the eye averaging neighbouring pixels), and PSNR.
//
//   pixmill-quality DIR [--mode N] [--sets WORD] [--per-picture]
//                       [--side-by-side OUT.png MODE PICTURE]
//
// DIR holds the pictures as 24-bit bitmaps, NAME_256x212.bmp and
// NAME_512x424.bmp (bench/quality/run.sh makes them). --mode: one mode only;
// --sets: only the option sets whose name holds WORD ('classic': those too);
// --per-picture: each picture's figures as well; --side-by-side: the
// picture, the best classic and the best new result in one bitmap.
#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "convert/Convert.h"
#include "core/Choices.h"
#include "files/FileIO.h"
#include "image/BmpDecode.h"
#include "view/PngFile.h"

namespace {

struct OptionSet {
    std::string name;
    ConvertOptions options;
    bool classic;  // methods A-D with the carried error and tiles: what the bar is measured on
};

std::vector<OptionSet> OptionSets(ScreenMode mode) {
    std::vector<OptionSet> sets;
    ConvertOptions base;
    base.mode = mode;
    base.interlace = true;
    const bool palette = Facts(mode).family == ModeFamily::Palette;
    if (palette) {
        for (PaletteMethod method : {PaletteMethod::A, PaletteMethod::B, PaletteMethod::C, PaletteMethod::D}) {
            for (int mid = 0; mid < 2; ++mid) {
                for (int tile = 0; tile < 2; ++tile) {
                    ConvertOptions o = base;
                    o.method = method;
                    o.midColor = mid != 0;
                    o.tile = tile != 0;
                    std::string name = WordOf(kMethodChoices, method);
                    name += mid ? " mid-color" : "";
                    name += tile ? " tile" : "";
                    sets.push_back({name, o, true});
                }
            }
        }
    } else {
        for (int mid = 0; mid < 2; ++mid) {
            ConvertOptions o = base;
            o.midColor = mid != 0;
            sets.push_back({mid ? "mid-color" : "plain", o, true});
        }
    }
    for (const Choice<Dither>& choice : kDitherChoices.choices) {
        const Dither dither = choice.value;
        const char* name = choice.word;
        if (!choice.typed) continue;
        if (!palette && (dither == Dither::None || dither == Dither::Carry)) continue;
        ConvertOptions o = base;
        o.dither = dither;
        if (palette) {
            o.method = PaletteMethod::E;
            sets.push_back({std::string("E ") + name, o, false});
        } else {
            sets.push_back({name, o, false});
        }
    }
    if (palette) {
        ConvertOptions o = base;
        o.dither = Dither::Floyd;
        sets.push_back(
            {std::string(WordOf(kMethodChoices, PaletteMethod::A)) + " " + WordOf(kDitherChoices, o.dither), o, false});
    }
    return sets;
}

// 8-bit red, green, blue of each picture pixel.
using Rgb8 = std::vector<uint8_t>;

Rgb8 SourcePixels(const Picture& p) {
    Rgb8 out;
    for (int y = 0; y < p.Height(); ++y) {
        for (int x = 0; x < p.Width(); ++x) {
            for (int c = 0; c < 3; ++c) out.push_back(static_cast<uint8_t>(p.At(y, x)[c]));
        }
    }
    return out;
}

// The result's colours at the picture's size, as the preview and the test
// bitmap show them: the preview pixel each picture pixel starts at.
Rgb8 ResultPixels(const Conversion& c) {
    const ModeFacts& f = Facts(c.mode);
    const int rows = f.usesInterlace && c.interlace ? f.previewRowsInterlaced : f.previewRows;
    Rgb8 out;
    for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
            const uint8_t* at =
                c.preview.data() + (static_cast<size_t>(y * rows) * c.previewWidth + x * f.previewColumns) * 3;
            out.push_back(at[2]);
            out.push_back(at[1]);
            out.push_back(at[0]);
        }
    }
    return out;
}

// The colour library's transforms: sRGB to CIELAB, sRGB to linear light with
// the sRGB primaries, and linear light to CIELAB.
struct ColourTransforms {
    cmsHTRANSFORM srgbToLab, srgbToLinear, linearToLab;
    ColourTransforms() {
        cmsHPROFILE srgb = cmsCreate_sRGBProfile();
        cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
        cmsCIExyY d65;
        cmsWhitePointFromTemp(&d65, 6504);
        const cmsCIExyYTRIPLE primaries = {{0.6400, 0.3300, 1.0}, {0.3000, 0.6000, 1.0}, {0.1500, 0.0600, 1.0}};
        cmsToneCurve* gamma1 = cmsBuildGamma(nullptr, 1.0);
        cmsToneCurve* curves[3] = {gamma1, gamma1, gamma1};
        cmsHPROFILE linear = cmsCreateRGBProfile(&d65, &primaries, curves);
        srgbToLab =
            cmsCreateTransform(srgb, TYPE_RGB_8, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE);
        srgbToLinear = cmsCreateTransform(srgb, TYPE_RGB_8, linear, TYPE_RGB_FLT, INTENT_RELATIVE_COLORIMETRIC,
                                          cmsFLAGS_NOCACHE | cmsFLAGS_NOOPTIMIZE);
        linearToLab = cmsCreateTransform(linear, TYPE_RGB_FLT, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC,
                                         cmsFLAGS_NOCACHE | cmsFLAGS_NOOPTIMIZE);
        cmsFreeToneCurve(gamma1);
        cmsCloseProfile(srgb);
        cmsCloseProfile(lab);
        cmsCloseProfile(linear);
    }
};

// Gaussian blur of sigma 1 pixel over linear-light planes, edges repeated.
std::vector<float> Blurred(const std::vector<float>& in, int w, int h) {
    constexpr int kRadius = 3;
    float kernel[2 * kRadius + 1];
    float sum = 0;
    for (int i = -kRadius; i <= kRadius; ++i) sum += kernel[i + kRadius] = std::exp(-0.5f * static_cast<float>(i * i));
    for (float& k : kernel) k /= sum;
    std::vector<float> across(in.size()), out(in.size());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            for (int c = 0; c < 3; ++c) {
                float v = 0;
                for (int i = -kRadius; i <= kRadius; ++i) {
                    v += kernel[i + kRadius] * in[(static_cast<size_t>(y) * w + std::clamp(x + i, 0, w - 1)) * 3 + c];
                }
                across[(static_cast<size_t>(y) * w + x) * 3 + c] = v;
            }
        }
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            for (int c = 0; c < 3; ++c) {
                float v = 0;
                for (int i = -kRadius; i <= kRadius; ++i) {
                    v += kernel[i + kRadius] *
                         across[(static_cast<size_t>(std::clamp(y + i, 0, h - 1)) * w + x) * 3 + c];
                }
                out[(static_cast<size_t>(y) * w + x) * 3 + c] = v;
            }
        }
    }
    return out;
}

// A picture as the measures need it: CIELAB plain and after the blur.
struct Measured {
    Rgb8 rgb;
    std::vector<cmsCIELab> lab, blurredLab;
};

Measured Measure(const ColourTransforms& t, const Rgb8& rgb, int w, int h) {
    const size_t n = static_cast<size_t>(w) * h;
    Measured m{rgb, std::vector<cmsCIELab>(n), std::vector<cmsCIELab>(n)};
    cmsDoTransform(t.srgbToLab, rgb.data(), m.lab.data(), static_cast<cmsUInt32Number>(n));
    std::vector<float> linear(n * 3);
    cmsDoTransform(t.srgbToLinear, rgb.data(), linear.data(), static_cast<cmsUInt32Number>(n));
    const std::vector<float> blurred = Blurred(linear, w, h);
    cmsDoTransform(t.linearToLab, blurred.data(), m.blurredLab.data(), static_cast<cmsUInt32Number>(n));
    return m;
}

struct Scores {
    double plain = 0, blurred = 0, psnr = 0;
};

Scores Compare(const Measured& source, const Measured& result) {
    Scores s;
    const size_t n = source.lab.size();
    double mse = 0;
    for (size_t i = 0; i < n; ++i) {
        s.plain += cmsCIE2000DeltaE(&source.lab[i], &result.lab[i], 1, 1, 1);
        s.blurred += cmsCIE2000DeltaE(&source.blurredLab[i], &result.blurredLab[i], 1, 1, 1);
    }
    for (size_t i = 0; i < source.rgb.size(); ++i) {
        const double d = static_cast<double>(source.rgb[i]) - result.rgb[i];
        mse += d * d;
    }
    s.plain /= static_cast<double>(n);
    s.blurred /= static_cast<double>(n);
    mse /= static_cast<double>(source.rgb.size());
    s.psnr = mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
    return s;
}

struct Source {
    std::string name;
    Picture picture;
};

std::vector<Source> LoadPictures(const std::filesystem::path& dir, ScreenMode mode) {
    // Any bitmap of the mode's size is taken, whatever follows its pixels.
    SourceLimits limits = InputLimits(mode, true);
    limits.exactSize = false;
    // The widest pictures at the lines the preview shows: 256 x 212, or 512 x 424 interlaced.
    const int height = limits.maxWidth == 512 ? 424 : 212;
    char suffixText[32];
    std::snprintf(suffixText, sizeof suffixText, "_%dx%d.bmp", limits.maxWidth, height);
    const std::string suffix = suffixText;
    std::vector<Source> sources;
    std::vector<std::filesystem::path> paths;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) paths.push_back(entry.path());
    std::sort(paths.begin(), paths.end());
    for (const auto& path : paths) {
        const std::string file = path.filename().string();
        if (file.size() <= suffix.size() || file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        std::vector<uint8_t> bytes;
        if (!ReadWholeFile(path.string(), bytes).empty()) continue;
        DecodedBmp decoded = DecodeBmp(bytes, limits);
        if (!decoded.refusal.empty()) {
            std::fprintf(stderr, "%s: %s\n", file.c_str(), decoded.refusal.c_str());
            continue;
        }
        sources.push_back({file.substr(0, file.size() - suffix.size()), std::move(decoded.picture)});
    }
    return sources;
}

// The panels side by side with white between them, as a PNG.
void WriteSideBySide(const std::string& out, const std::vector<const Rgb8*>& panels, int w, int h) {
    const int count = static_cast<int>(panels.size());
    const int gap = 8;
    ViewPicture picture;
    picture.width = count * w + (count - 1) * gap;
    picture.height = h;
    picture.rgb.assign(static_cast<size_t>(picture.width) * h * 3, 255);
    for (int p = 0; p < count; ++p) {
        for (int y = 0; y < h; ++y) {
            std::copy_n(panels[static_cast<size_t>(p)]->data() + static_cast<size_t>(y) * w * 3, w * 3,
                        picture.rgb.data() + (static_cast<size_t>(y) * picture.width + p * (w + gap)) * 3);
        }
    }
    const std::string error = WritePngFile(out, picture);
    if (!error.empty()) std::fprintf(stderr, "%s: %s\n", out.c_str(), error.c_str());
}

}  // namespace

// The MSX1 benchmark includes this file for its measures alone.
#ifndef PIXMILL_QUALITY_MEASURES_ONLY
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: pixmill-quality DIR [--mode N] [--sets WORD] [--per-picture]\n"
                     "                           [--side-by-side OUT.png MODE PICTURE]\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::vector<ScreenMode> modes(kScreenModes.begin(), kScreenModes.end());
    std::string sideOut, sidePicture, only;
    bool perPicture = false;
    ScreenMode sideMode = ScreenMode::Screen6;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--mode" && i + 1 < argc) {
            modes = {ModeFromNumber(std::atoi(argv[++i])).value_or(ScreenMode::Screen7)};
        } else if (arg == "--per-picture") {
            perPicture = true;
        } else if (arg == "--sets" && i + 1 < argc) {
            only = argv[++i];
        } else if (arg == "--side-by-side" && i + 3 < argc) {
            sideOut = argv[++i];
            sideMode = ModeFromNumber(std::atoi(argv[++i])).value_or(ScreenMode::Screen6);
            sidePicture = argv[++i];
            modes = {sideMode};
        }
    }
    const ColourTransforms transforms;
    const Engine engine;
    std::printf("| mode | option set | CIEDE2000 blurred | CIEDE2000 plain | PSNR dB |\n|---|---|---|---|---|\n");
    std::vector<std::string> summary;
    for (ScreenMode mode : modes) {
        const std::vector<Source> sources = LoadPictures(dir, mode);
        if (sources.empty()) {
            std::fprintf(stderr, "no pictures for SCREEN %d in %s\n", Facts(mode).number, dir.string().c_str());
            return 1;
        }
        std::vector<Measured> measuredSources;
        for (const Source& s : sources) {
            measuredSources.push_back(
                Measure(transforms, SourcePixels(s.picture), s.picture.Width(), s.picture.Height()));
        }
        std::vector<OptionSet> sets = OptionSets(mode);
        // --sets WORD: only the option sets whose name holds WORD, and the classic ones with 'classic'.
        if (!only.empty()) {
            std::erase_if(sets, [&](const OptionSet& s) {
                return s.name.find(only) == std::string::npos && !(only == "classic" && s.classic);
            });
        }
        std::vector<Scores> means(sets.size());
        std::map<std::string, Rgb8> sideResults;
        for (size_t k = 0; k < sets.size(); ++k) {
            for (size_t i = 0; i < sources.size(); ++i) {
                const Picture& p = sources[i].picture;
                const Conversion c = Convert(sets[k].options, p, engine);
                const Scores s =
                    Compare(measuredSources[i], Measure(transforms, ResultPixels(c), p.Width(), p.Height()));
                if (perPicture) {
                    std::printf("|   | %s %s | %.2f | %.2f | %.2f |\n", sets[k].name.c_str(), sources[i].name.c_str(),
                                s.blurred, s.plain, s.psnr);
                }
                means[k].plain += s.plain / static_cast<double>(sources.size());
                means[k].blurred += s.blurred / static_cast<double>(sources.size());
                means[k].psnr += s.psnr / static_cast<double>(sources.size());
                if (!sideOut.empty() && sources[i].name == sidePicture) sideResults[sets[k].name] = ResultPixels(c);
            }
            std::printf("| %d | %s | %.2f | %.2f | %.2f |\n", Facts(mode).number, sets[k].name.c_str(),
                        means[k].blurred, means[k].plain, means[k].psnr);
            std::fflush(stdout);
        }
        if (!only.empty()) continue;
        size_t bestClassic = sets.size(), bestNew = sets.size();
        for (size_t k = 0; k < sets.size(); ++k) {
            size_t& best = sets[k].classic ? bestClassic : bestNew;
            if (best == sets.size() || means[k].blurred < means[best].blurred) best = k;
        }
        const Scores& c = means[bestClassic];
        const Scores& n = means[bestNew];
        char line[512];
        std::snprintf(line, sizeof line, "| SCREEN %d | %s | %.2f | %.2f | %.2f | %s | %.2f | %.2f | %.2f | %.0f %% |",
                      Facts(mode).number, sets[bestClassic].name.c_str(), c.blurred, c.plain, c.psnr,
                      sets[bestNew].name.c_str(), n.blurred, n.plain, n.psnr, 100.0 * (1.0 - n.blurred / c.blurred));
        summary.push_back(line);
        if (!sideOut.empty()) {
            for (size_t i = 0; i < sources.size(); ++i) {
                if (sources[i].name != sidePicture) continue;
                const Rgb8 source = SourcePixels(sources[i].picture);
                WriteSideBySide(sideOut,
                                {&source, &sideResults[sets[bestClassic].name], &sideResults[sets[bestNew].name]},
                                sources[i].picture.Width(), sources[i].picture.Height());
            }
        }
    }
    std::printf("\nBest classic option set against best new one, by blurred CIEDE2000 (mean over %s):\n\n",
                "the pictures");
    std::printf(
        "| mode | classic best | blurred | plain | PSNR | new best | blurred | plain | PSNR | blurred gain |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|\n");
    for (const std::string& line : summary) std::printf("%s\n", line.c_str());
    return 0;
}
#endif
