// The quality benchmark: converts pictures with lists of option sets in every
// mode and prints how far each result lies from its source, as the eye would
// judge it: mean CIEDE2000 after a Gaussian blur of one screen pixel on both,
// the blur once in linear light (the judge: the eye mixes neighbouring pixels'
// light, not their code values) and once over sRGB code values (what simpler
// measures do), the same pixel for pixel, PSNR, and the chroma (CIE LCh C*) of
// the linear-blurred result with its mean error. Two peers of our own making
// stand beside the option sets: each pixel the nearest colour by plain RGB
// distance with Floyd-Steinberg, once over sRGB code values and once in linear
// light, over the fixed colours of SCREEN 8, method E's palette in SCREEN 5, 6
// and 7, and in SCREEN 10 and 12 each group's (J, K) taken from its mean.
//
//   pixmill-quality DIR [--mode N] [--sets WORD[,WORD...]] [--pictures WORD] [--per-picture]
//                       [--side-by-side OUT.png MODE PICTURE]
//
// DIR holds the pictures as 24-bit bitmaps, NAME_256x212.bmp and
// NAME_512x424.bmp (bench/quality/run.sh makes them); three grey pictures are
// made here besides: a grey ramp, the wizard photograph made grey, and the
// same with a trace of its colour (chroma under 2). --mode: one mode only;
// --sets: only the option sets whose name holds one of the WORDs ('classic':
// those too);
// --pictures: only the pictures whose name holds WORD; --per-picture: each
// picture's figures as well; --side-by-side: the picture, the best classic
// and the best new result in one bitmap.
#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "convert/Convert.h"
#include "convert/dither/Perceptual.h"
#include "core/Choices.h"
#include "core/ScreenColors.h"
#include "files/FileIO.h"
#include "image/BmpDecode.h"
#include "view/PngFile.h"

namespace {

struct OptionSet {
    std::string name;
    ConvertOptions options;
    bool classic;  // methods A-D with the carried error and tiles: what the bar is measured on
    int peer = 0;  // 1, 2: the sRGB or the linear-light peer instead of a conversion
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
    if (palette) {
        // Error diffusion with the tile patterns keeping the flat blocks.
        for (Dither dither : {Dither::Floyd, Dither::Sierra}) {
            ConvertOptions o = base;
            o.method = PaletteMethod::E;
            o.dither = dither;
            o.tile = true;
            sets.push_back({std::string("E ") + WordOf(kDitherChoices, dither) + " tile", o, false});
        }
    }
    sets.push_back({"peer floyd sRGB", base, false, 1});
    sets.push_back({"peer floyd linear", base, false, 2});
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

// The peers: each pixel the candidate colour nearest by plain squared RGB
// distance, its error spread Floyd-Steinberg fashion, rows in alternating
// directions, over sRGB code values (0..255) or linear light (0..1).
class Peer {
   public:
    Peer(const ConvertOptions& options, const Picture& picture, const Engine& engine, bool linear) : m_linear(linear) {
        const ModeFacts& f = Facts(options.mode);
        if (f.family == ModeFamily::Palette) {
            // Method E's palette: the peers differ from our sets in how they place the colours.
            ConvertOptions e = options;
            e.method = PaletteMethod::E;
            e.dither = Dither::None;
            const Conversion c = Convert(e, picture, engine);
            for (int s = 0; s < options.ColorCount(); ++s) {
                const auto& l = c.palette[static_cast<size_t>(s)];
                Add(LevelTo8Bit(l[0]), LevelTo8Bit(l[1]), LevelTo8Bit(l[2]));
            }
        } else if (options.mode == ScreenMode::Screen8) {
            for (int byte = 0; byte < 256; ++byte) {
                int r, g, b;
                Screen8ByteColour(byte, r, g, b);
                Add(r, g, b);
            }
        } else {
            m_yjkStep = f.YjkLumaStep();
        }
    }

    Rgb8 Run(const Picture& picture) {
        const int w = picture.Width(), h = picture.Height();
        const float top = m_linear ? 1.0f : 255.0f;
        std::vector<float> rows[2] = {std::vector<float>(static_cast<size_t>(w + 2) * 3),
                                      std::vector<float>(static_cast<size_t>(w + 2) * 3)};
        Rgb8 out(static_cast<size_t>(w) * h * 3);
        for (int y = 0; y < h; ++y) {
            std::vector<float>& here = rows[y & 1];
            std::vector<float>& below = rows[1 - (y & 1)];
            std::fill(below.begin(), below.end(), 0.0f);
            const int step = (y & 1) ? -1 : 1;
            auto targetOf = [&](int x, float* t) {
                const uint8_t* p = picture.At(y, x);
                for (int c = 0; c < 3; ++c)
                    t[c] = std::clamp(Of(p[c]) + here[static_cast<size_t>(x + 1) * 3 + c], 0.0f, top);
            };
            for (int i = 0; i < w; ++i) {
                const int x = step > 0 ? i : w - 1 - i;
                if (m_yjkStep != 0 && i % 4 == 0) {
                    // The group's (J, K) from the mean of its four targets as they stand now.
                    float mean[3] = {0, 0, 0};
                    const int gx = x & ~3;
                    for (int s = 0; s < 4; ++s) {
                        float t[3];
                        targetOf(gx + s, t);
                        for (int c = 0; c < 3; ++c) mean[c] += t[c] / 4;
                    }
                    GroupCandidates(mean);
                }
                float want[3];
                targetOf(x, want);
                const size_t k = NearestCandidate(want);
                const uint8_t* shown = m_shown.data() + k * 3;
                uint8_t* o = out.data() + (static_cast<size_t>(y) * w + x) * 3;
                for (int c = 0; c < 3; ++c) {
                    o[c] = shown[c];
                    const float e = want[c] - m_values[k * 3 + c];
                    const size_t at = static_cast<size_t>(x + 1) * 3 + c;
                    if (x + step >= 0 && x + step < w) here[at + step * 3] += e * 7 / 16;
                    below[at - step * 3] += e * 3 / 16;
                    below[at] += e * 5 / 16;
                    below[at + step * 3] += e * 1 / 16;
                }
            }
            std::fill(here.begin(), here.end(), 0.0f);
        }
        return out;
    }

   private:
    float Of(int v) const { return m_linear ? LinearOf8BitTable()[static_cast<size_t>(v)] : static_cast<float>(v); }

    void Add(int r, int g, int b) {
        for (int v : {r, g, b}) {
            m_shown.push_back(static_cast<uint8_t>(v));
            m_values.push_back(Of(v));
        }
    }

    size_t NearestCandidate(const float* want) const {
        size_t best = 0;
        float bestDistance = 1e30f;
        for (size_t k = 0; k < m_values.size() / 3; ++k) {
            const float* v = m_values.data() + k * 3;
            const float d = (want[0] - v[0]) * (want[0] - v[0]) + (want[1] - v[1]) * (want[1] - v[1]) +
                            (want[2] - v[2]) * (want[2] - v[2]);
            if (d < bestDistance) {
                bestDistance = d;
                best = k;
            }
        }
        return best;
    }

    // The luminances of the (J, K) the group's mean colour asks for (8Y = 4B + 2R + G,
    // J = R - Y, K = G - Y in 5-bit units).
    void GroupCandidates(const float* mean) {
        float rgb[3];
        for (int c = 0; c < 3; ++c) {
            float v = m_linear ? std::clamp(mean[c], 0.0f, 1.0f) : mean[c] / 255;
            if (m_linear) v = v <= 0.0031308f ? 12.92f * v : 1.055f * std::pow(v, 1 / 2.4f) - 0.055f;
            rgb[c] = v * 31;
        }
        const float y = (4 * rgb[2] + 2 * rgb[0] + rgb[1]) / 8;
        const int j = std::clamp(static_cast<int>(std::lround(rgb[0] - y)), -32, 31);
        const int k = std::clamp(static_cast<int>(std::lround(rgb[1] - y)), -32, 31);
        m_shown.clear();
        m_values.clear();
        for (int l = 0; l < 32; l += m_yjkStep) {
            int r, g, b;
            YjkColour8Bit(l, j, k, r, g, b);
            Add(r, g, b);
        }
    }

    bool m_linear;
    int m_yjkStep = 0;
    std::vector<uint8_t> m_shown;  // the candidates as the screen shows them
    std::vector<float> m_values;   // the same in the peer's space
};

// The colour library's transforms: sRGB to CIELAB (8-bit and 0..1 values),
// sRGB to linear light with the sRGB primaries, and linear light to CIELAB.
struct ColourTransforms {
    cmsHTRANSFORM srgbToLab, srgbFloatToLab, srgbToLinear, linearToLab;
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
        srgbFloatToLab = cmsCreateTransform(srgb, TYPE_RGB_FLT, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC,
                                            cmsFLAGS_NOCACHE | cmsFLAGS_NOOPTIMIZE);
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

// Gaussian blur of sigma 1 pixel over three interleaved planes, edges repeated.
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

// A picture as the measures need it: CIELAB plain, after the blur in linear
// light and after the blur over sRGB code values.
struct Measured {
    Rgb8 rgb;
    std::vector<cmsCIELab> lab, blurredLab, srgbBlurredLab;
};

Measured Measure(const ColourTransforms& t, const Rgb8& rgb, int w, int h) {
    const size_t n = static_cast<size_t>(w) * h;
    Measured m{rgb, std::vector<cmsCIELab>(n), std::vector<cmsCIELab>(n), std::vector<cmsCIELab>(n)};
    cmsDoTransform(t.srgbToLab, rgb.data(), m.lab.data(), static_cast<cmsUInt32Number>(n));
    std::vector<float> linear(n * 3);
    cmsDoTransform(t.srgbToLinear, rgb.data(), linear.data(), static_cast<cmsUInt32Number>(n));
    const std::vector<float> blurred = Blurred(linear, w, h);
    cmsDoTransform(t.linearToLab, blurred.data(), m.blurredLab.data(), static_cast<cmsUInt32Number>(n));
    std::vector<float> codes(n * 3);
    for (size_t i = 0; i < codes.size(); ++i) codes[i] = static_cast<float>(rgb[i]) / 255.0f;
    const std::vector<float> codesBlurred = Blurred(codes, w, h);
    cmsDoTransform(t.srgbFloatToLab, codesBlurred.data(), m.srgbBlurredLab.data(), static_cast<cmsUInt32Number>(n));
    return m;
}

struct Scores {
    double plain = 0, blurred = 0, srgbBlurred = 0, psnr = 0;
    double chroma = 0, chromaError = 0;  // C* of the linear-blurred result, and its difference from the picture's
    double plainChroma = 0;              // C* of the result's pixels, unblurred

    void Add(const Scores& s, double share) {
        plain += s.plain * share;
        blurred += s.blurred * share;
        srgbBlurred += s.srgbBlurred * share;
        psnr += s.psnr * share;
        chroma += s.chroma * share;
        chromaError += s.chromaError * share;
        plainChroma += s.plainChroma * share;
    }
};

double Chroma(const cmsCIELab& c) { return std::hypot(c.a, c.b); }

Scores Compare(const Measured& source, const Measured& result) {
    Scores s;
    const size_t n = source.lab.size();
    double mse = 0;
    for (size_t i = 0; i < n; ++i) {
        s.plain += cmsCIE2000DeltaE(&source.lab[i], &result.lab[i], 1, 1, 1);
        s.blurred += cmsCIE2000DeltaE(&source.blurredLab[i], &result.blurredLab[i], 1, 1, 1);
        s.srgbBlurred += cmsCIE2000DeltaE(&source.srgbBlurredLab[i], &result.srgbBlurredLab[i], 1, 1, 1);
        const double c = Chroma(result.blurredLab[i]);
        s.chroma += c;
        s.chromaError += std::abs(c - Chroma(source.blurredLab[i]));
        s.plainChroma += Chroma(result.lab[i]);
    }
    for (size_t i = 0; i < source.rgb.size(); ++i) {
        const double d = static_cast<double>(source.rgb[i]) - result.rgb[i];
        mse += d * d;
    }
    for (double* v : {&s.plain, &s.blurred, &s.srgbBlurred, &s.chroma, &s.chromaError, &s.plainChroma})
        *v /= static_cast<double>(n);
    mse /= static_cast<double>(source.rgb.size());
    s.psnr = mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
    return s;
}

struct Source {
    std::string name;
    Picture picture;
};

// The grey pictures, made here so that the neutral rule is measured on any
// set of pictures: a grey ramp across the width, the wizard photograph (or
// the first photograph) made grey by its luminance in linear light, and the
// same keeping a trace of its colour, its chroma scaled to stay under 2.
void AddGreyPictures(const ColourTransforms& t, std::vector<Source>& sources, int w, int h) {
    Picture ramp(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int v = x * 255 / (w - 1);
            ramp.Set(y, x, v, v, v);
        }
    }
    const Source* photo = sources.empty() ? nullptr : &sources.front();
    for (const Source& s : sources) {
        if (s.name == "wizard") photo = &s;
    }
    if (photo == nullptr) {
        sources.push_back({"grey-ramp", std::move(ramp)});
        return;
    }
    const Picture& p = photo->picture;
    const std::array<float, 256>& linear = LinearOf8BitTable();
    auto encode = [](float v) {
        v = std::clamp(v, 0.0f, 1.0f);
        v = v <= 0.0031308f ? 12.92f * v : 1.055f * std::pow(v, 1 / 2.4f) - 0.055f;
        return static_cast<int>(std::lround(v * 255));
    };
    double maxChroma = 0;
    for (int y = 0; y < p.Height(); ++y) {
        for (int x = 0; x < p.Width(); ++x) {
            cmsCIELab lab;
            cmsDoTransform(t.srgbToLab, p.At(y, x), &lab, 1);
            maxChroma = std::max(maxChroma, Chroma(lab));
        }
    }
    const float trace = maxChroma > 0 ? static_cast<float>(1.8 / maxChroma) : 0.0f;
    Picture grey(p.Width(), p.Height()), near(p.Width(), p.Height());
    for (int y = 0; y < p.Height(); ++y) {
        for (int x = 0; x < p.Width(); ++x) {
            const uint8_t* c = p.At(y, x);
            const float r = linear[c[0]], g = linear[c[1]], b = linear[c[2]];
            const float l = 0.2126f * r + 0.7152f * g + 0.0722f * b;
            const int v = encode(l);
            grey.Set(y, x, v, v, v);
            near.Set(y, x, encode(l + (r - l) * trace), encode(l + (g - l) * trace), encode(l + (b - l) * trace));
        }
    }
    sources.push_back({"grey-ramp", std::move(ramp)});
    sources.push_back({"grey-photo", std::move(grey)});
    sources.push_back({"grey-near", std::move(near)});
}

std::vector<Source> LoadPictures(const ColourTransforms& t, const std::filesystem::path& dir, ScreenMode mode) {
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
    AddGreyPictures(t, sources, limits.maxWidth, height);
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
                     "usage: pixmill-quality DIR [--mode N] [--sets WORD[,WORD...]] [--pictures WORD] [--per-picture]\n"
                     "                           [--side-by-side OUT.png MODE PICTURE]\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::vector<ScreenMode> modes(kScreenModes.begin(), kScreenModes.end());
    std::string sideOut, sidePicture, only, onlyPictures;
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
        } else if (arg == "--pictures" && i + 1 < argc) {
            onlyPictures = argv[++i];
        } else if (arg == "--side-by-side" && i + 3 < argc) {
            sideOut = argv[++i];
            sideMode = ModeFromNumber(std::atoi(argv[++i])).value_or(ScreenMode::Screen6);
            sidePicture = argv[++i];
            modes = {sideMode};
        }
    }
    const ColourTransforms transforms;
    const Engine engine;
    std::printf(
        "| mode | option set | CIEDE2000 blurred (linear) | CIEDE2000 blurred (sRGB) | CIEDE2000 plain | PSNR dB | C* "
        "| C* error | grey C* (worst; blurred / plain) |\n|---|---|---|---|---|---|---|---|---|\n");
    std::vector<std::string> summary;
    for (ScreenMode mode : modes) {
        std::vector<Source> sources = LoadPictures(transforms, dir, mode);
        if (!onlyPictures.empty()) {
            std::erase_if(sources, [&](const Source& s) { return s.name.find(onlyPictures) == std::string::npos; });
        }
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
        // --sets WORD[,WORD...]: only the option sets whose name holds a WORD, and the classic ones with 'classic'.
        if (!only.empty()) {
            std::erase_if(sets, [&](const OptionSet& s) {
                size_t from = 0;
                while (from <= only.size()) {
                    const size_t comma = std::min(only.find(',', from), only.size());
                    const std::string word = only.substr(from, comma - from);
                    if (s.name.find(word) != std::string::npos || (word == "classic" && s.classic)) return false;
                    from = comma + 1;
                }
                return true;
            });
        }
        std::vector<Scores> means(sets.size());
        std::vector<double> greyChroma(sets.size(), 0.0), greyPlainChroma(sets.size(), 0.0);
        std::map<std::string, Rgb8> sideResults;
        for (size_t k = 0; k < sets.size(); ++k) {
            for (size_t i = 0; i < sources.size(); ++i) {
                const Picture& p = sources[i].picture;
                Rgb8 result;
                if (sets[k].peer != 0) {
                    result = Peer(sets[k].options, p, engine, sets[k].peer == 2).Run(p);
                } else {
                    result = ResultPixels(Convert(sets[k].options, p, engine));
                }
                const Scores s = Compare(measuredSources[i], Measure(transforms, result, p.Width(), p.Height()));
                if (perPicture) {
                    std::printf("|   | %s %s | %.2f | %.2f | %.2f | %.2f | %.2f | %.2f | %.2f |\n",
                                sets[k].name.c_str(), sources[i].name.c_str(), s.blurred, s.srgbBlurred, s.plain,
                                s.psnr, s.chroma, s.chromaError, s.plainChroma);
                }
                means[k].Add(s, 1.0 / static_cast<double>(sources.size()));
                if (sources[i].name.starts_with("grey")) {
                    greyChroma[k] = std::max(greyChroma[k], s.chroma);
                    greyPlainChroma[k] = std::max(greyPlainChroma[k], s.plainChroma);
                }
                if (!sideOut.empty() && sources[i].name == sidePicture) sideResults[sets[k].name] = std::move(result);
            }
            const Scores& m = means[k];
            std::printf("| %d | %s | %.2f | %.2f | %.2f | %.2f | %.2f | %.2f | %.2f / %.2f |\n", Facts(mode).number,
                        sets[k].name.c_str(), m.blurred, m.srgbBlurred, m.plain, m.psnr, m.chroma, m.chromaError,
                        greyChroma[k], greyPlainChroma[k]);
            std::fflush(stdout);
        }
        size_t bestClassic = sets.size(), bestNew = sets.size(), bestPeer = sets.size();
        double peerSrgb = 1e30, peerPlain = 1e30;
        for (size_t k = 0; k < sets.size(); ++k) {
            if (sets[k].peer != 0) {
                peerSrgb = std::min(peerSrgb, means[k].srgbBlurred);
                peerPlain = std::min(peerPlain, means[k].plain);
            }
            size_t& best = sets[k].peer != 0 ? bestPeer : sets[k].classic ? bestClassic : bestNew;
            if (best == sets.size() || means[k].blurred < means[best].blurred) best = k;
        }
        // The summary needs a set of each kind among those run.
        if (bestClassic == sets.size() || bestNew == sets.size() || bestPeer == sets.size()) continue;
        const Scores& c = means[bestClassic];
        const Scores& n = means[bestNew];
        const Scores& q = means[bestPeer];
        char line[768];
        std::snprintf(line, sizeof line,
                      "| SCREEN %d | %s | %.2f | %.2f | %.2f | %s | %.2f | %.2f | %.2f | %.2f | %s | %.2f | %.2f | "
                      "%.2f | %.2f x | %.2f x |",
                      Facts(mode).number, sets[bestClassic].name.c_str(), c.blurred, c.srgbBlurred, c.plain,
                      sets[bestNew].name.c_str(), n.blurred, n.srgbBlurred, n.plain, greyChroma[bestNew],
                      sets[bestPeer].name.c_str(), q.blurred, q.srgbBlurred, q.plain, n.srgbBlurred / peerSrgb,
                      n.plain / peerPlain);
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
    std::printf(
        "\nBest classic set, best new set and best peer, by CIEDE2000 blurred in linear light (means over the "
        "pictures); the last two columns: the new set's sRGB-blurred and plain figures against the best peer's:\n\n");
    std::printf(
        "| mode | classic best | linear | sRGB | plain | new best | linear | sRGB | plain | grey C* | peer best | "
        "linear "
        "| sRGB | plain | sRGB / peer | plain / peer |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    for (const std::string& line : summary) std::printf("%s\n", line.c_str());
    return 0;
}
#endif
