// The page's way into the converter: a few C functions the worker calls.
// Options come as the command line's words, so the page offers exactly what
// pixmill-cli takes and refuses what it refuses, with the same texts.
// The module converts one picture at a time; a result stays until the next.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unordered_map>
#include <vector>

#include "batch/ConvertPicture.h"
#include "cli/CommandLine.h"
#include "core/Choices.h"
#include "core/Messages.h"
#include "files/FileIO.h"
#include "image/FitPicture.h"
#include "screenfile/OutputFormats.h"
#include "web/PageTexts.h"

namespace {

// JSON text of a string.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            static const char hex[] = "0123456789abcdef";
            out += "\\u00";
            out += hex[u >> 4];
            out += hex[u & 15];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string Bool(bool value) { return value ? "true" : "false"; }

// A choice set as {flag, label, default, values}: the words the command
// line types, with their captions; default is null where the option's
// start value has no word of its own (the option is then left out).
template <typename T>
std::string ChoiceJson(const char* flag, const char* label, const ChoiceSet<T>& set, T start) {
    const Choice<T>& first = ChoiceOf(set, start);
    std::string json = "{\"flag\":" + Quoted(flag) + ",\"label\":" + Quoted(msg::Tr(label)) +
                       ",\"default\":" + (first.typed ? Quoted(first.word) : "null") + ",\"values\":[";
    bool comma = false;
    for (const Choice<T>& c : set.choices) {
        if (!c.typed) continue;
        json += std::string(comma ? "," : "") + "{\"word\":" + Quoted(c.word) +
                ",\"caption\":" + Quoted(msg::Tr(c.caption)) + "}";
        comma = true;
    }
    return json + "]}";
}

std::string ModesJson() {
    std::string json = "[";
    for (size_t i = 0; i < kTypedModes.size(); ++i) {
        const ModeFacts& f = Facts(kTypedModes[i]);
        json += std::string(i ? "," : "") + "{\"word\":" + Quoted(ModeWord(f.mode)) +
                ",\"caption\":" + Quoted("SCREEN " + ModeWord(f.mode)) +
                ",\"minColors\":" + std::to_string(f.minColors) + ",\"maxColors\":" + std::to_string(f.maxColors) +
                ",\"defaultColors\":" + std::to_string(f.defaultColors) + ",\"interlace\":" + Bool(f.usesInterlace) +
                ",\"paletteOptions\":" + Bool(f.usesPaletteOptions) + ",\"msx1\":" + Bool(f.UsesMsx1Colours()) +
                ",\"tiles\":" + Bool(f.layout == VramLayout::PatternTables) + "}";
    }
    return json + "]";
}

std::string SwitchesJson() {
    const ConvertOptions start;
    struct Row {
        const char* on;
        const char* off;
        const char* label;
        bool value;
    };
    const Row rows[] = {
        {"--interlace", "--no-interlace", page::kInterlace, start.interlace},
        {"--force-white", "--no-force-white", page::kForceWhite, start.forceWhite},
        {"--mid-color", "--no-mid-color", page::kMidColours, start.midColor},
        {"--tile", "--no-tile", page::kTiles, start.tile},
        {"--black0", "--no-black0", page::kBlack0, start.color0Black},
        {"--test-bmp", nullptr, page::kTestBitmap, false},
        {"--classic-input", nullptr, page::kClassicInput, start.input.classic},
    };
    std::string json = "[";
    for (const Row& r : rows) {
        json += std::string(json.size() > 1 ? "," : "") + "{\"on\":" + Quoted(r.on) +
                ",\"off\":" + (r.off ? Quoted(r.off) : "null") + ",\"label\":" + Quoted(msg::Tr(r.label)) +
                ",\"default\":" + Bool(r.value) + "}";
    }
    return json + "]";
}

std::string FormatsJson() {
    const OutputSettings start;
    std::string json = "{\"flag\":\"--format\",\"label\":" + Quoted(msg::Tr(page::kFormat)) +
                       ",\"default\":" + Quoted(FormatOf(start.format).word) + ",\"values\":[";
    bool comma = false;
    for (const OutputFormat& f : OutputFormats()) {
        json += std::string(comma ? "," : "") + "{\"word\":" + Quoted(f.word) +
                ",\"caption\":" + Quoted(msg::Tr(f.caption)) + ",\"takesLines\":" + Bool(f.takesLines) + "}";
        comma = true;
    }
    return json + "]}";
}

std::string TextsJson() {
    std::string json = "{";
    bool comma = false;
    for (const char* text : page::kTexts) {
        json += std::string(comma ? "," : "") + Quoted(text) + ":" + Quoted(msg::Tr(text));
        comma = true;
    }
    return json + "}";
}

// The last conversion's outputs, kept for the worker to copy out.
struct Held {
    std::string json;
    std::vector<NamedFile> files;
    std::vector<uint8_t> preview;  // red, green, blue, alpha
    std::vector<uint8_t> source;   // the picture as the mode takes it, at the preview's size
    std::string tables;
};
Held& Last() {
    static Held held;
    return held;
}

// The command line's words, one a line.
std::vector<std::string> Words(const char* lines) {
    std::vector<std::string> words;
    std::string word;
    for (const char* at = lines; *at != '\0'; ++at) {
        if (*at == '\n') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += *at;
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

// The picture of a decoded RGBA buffer, fitted to the mode as a decoded file is.
FilePicture PictureFromPixels(const uint8_t* rgba, int width, int height, const std::string& name,
                              const ConvertOptions& options) {
    FilePicture result;
    DecodedImage image = UnwrittenImage(width, height, 4);
    std::copy(rgba, rgba + static_cast<size_t>(width) * height * 4, image.rgba.begin());
    try {
        FittedPicture fitted = FitPicture(std::move(image), FrameFor(options.mode, options.interlace), options.input);
        result.message = std::move(fitted.refusal);
        result.picture = std::move(fitted.picture);
        result.note = std::move(fitted.note);
    } catch (const std::bad_alloc&) {
        result.message = msg::Fill(msg::kUnreadablePicture, name, msg::Tr(msg::kNoMemory));
    }
    return result;
}

// The fitted picture drawn at the preview's size: each picture pixel as
// many preview pixels as the conversion's preview gives it.
std::vector<uint8_t> SourceAtPreviewSize(const Picture& picture, const Conversion& c) {
    std::vector<uint8_t> out(static_cast<size_t>(c.previewWidth) * c.previewHeight * 4, 255);
    if (picture.Width() == 0 || picture.Height() == 0) return out;
    for (int y = 0; y < c.previewHeight; ++y) {
        const int sy = std::min(picture.Height() - 1, y * c.height / c.previewHeight);
        for (int x = 0; x < c.previewWidth; ++x) {
            const int sx = std::min(picture.Width() - 1, x * c.width / c.previewWidth);
            const uint8_t* p = picture.At(sy, sx);
            uint8_t* d = out.data() + (static_cast<size_t>(y) * c.previewWidth + x) * 4;
            d[0] = p[0], d[1] = p[1], d[2] = p[2];
        }
    }
    return out;
}

std::string PaletteJson(const Conversion& c) {
    const ModeFacts& f = Facts(c.mode);
    // The MSX1 modes show fixed colours, unless 15 were chosen for the picture.
    const bool chosen = f.UsesMsx1Colours() && c.msx1Palette == Msx1Palette::Picture;
    std::string json;
    if (f.UsesMsx1Colours() && !chosen) {
        const SlotColours& colours = Msx1Colours(c.msx1Palette);
        json = "\"colours\":[";
        for (size_t i = 0; i < colours.size(); ++i) {
            json += std::string(i ? "," : "") + "[" + std::to_string(colours[i][0]) + "," +
                    std::to_string(colours[i][1]) + "," + std::to_string(colours[i][2]) + "]";
        }
        return json + "],\"levels\":null";
    }
    const int slots = chosen ? 16 : f.writtenSlots;
    if (slots == 0) return "\"colours\":null,\"levels\":null";
    const SlotColours colours = ColoursOfLevels(c.palette);
    std::string levels = "\"levels\":[";
    json = "\"colours\":[";
    for (int i = 0; i < slots; ++i) {
        const auto& l = c.palette[static_cast<size_t>(i)];
        const auto& k = colours[static_cast<size_t>(i)];
        levels += std::string(i ? "," : "") + "[" + std::to_string(l[0]) + "," + std::to_string(l[1]) + "," +
                  std::to_string(l[2]) + "]";
        json += std::string(i ? "," : "") + "[" + std::to_string(k[0]) + "," + std::to_string(k[1]) + "," +
                std::to_string(k[2]) + "]";
    }
    return json + "]," + levels + "]";
}

// The texts of the language in use: the compiled catalogue the build put
// into the module's own file system, read whole.
std::unordered_map<std::string, std::string>& Catalogue() {
    static std::unordered_map<std::string, std::string> texts;
    return texts;
}

uint32_t Le32(const std::string& bytes, size_t at) {
    if (at + 4 > bytes.size()) return 0;
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
    return v;
}

// A compiled catalogue's texts: a count, then the tables of the English
// texts and of their translations, each entry a length and a place.
std::unordered_map<std::string, std::string> ReadCatalogue(const char* path) {
    std::unordered_map<std::string, std::string> texts;
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (Le32(bytes, 0) != 0x950412DE) return texts;
    const uint32_t count = Le32(bytes, 8);
    const uint32_t originals = Le32(bytes, 12);
    const uint32_t translations = Le32(bytes, 16);
    auto text = [&bytes](uint32_t table, uint32_t i) {
        const size_t length = Le32(bytes, table + 8 * i);
        const size_t at = Le32(bytes, table + 8 * i + 4);
        return at + length <= bytes.size() ? bytes.substr(at, length) : std::string();
    };
    for (uint32_t i = 0; i < count; ++i) {
        const std::string english = text(originals, i);
        if (!english.empty()) texts[english] = text(translations, i);
    }
    return texts;
}

}  // namespace

// The module's gettext: the catalogue above in place of one looked up on
// a disk by the locale, which a page has neither of.
extern "C" char* dgettext(const char*, const char* english) {
    const auto& texts = Catalogue();
    const auto found = texts.find(english);
    return const_cast<char*>(found != texts.end() && !found->second.empty() ? found->second.c_str() : english);
}

extern "C" {

// Texts in Japanese for "ja", in English otherwise.
EMSCRIPTEN_KEEPALIVE void pm_language(const char* language) {
    Catalogue().clear();
    if (std::string(language).rfind("ja", 0) == 0) Catalogue() = ReadCatalogue("/locale/ja/pixmill.mo");
}

// The choice tables and the page's texts as JSON, in the language set.
EMSCRIPTEN_KEEPALIVE const char* pm_tables() {
    const ConvertOptions start;
    const OutputSettings outputs;
    std::string& json = Last().tables;
    json = "{\"modes\":" + ModesJson() + ",\"defaultMode\":" + Quoted(ModeWord(start.mode)) + ",\"choices\":[" +
           ChoiceJson("--method", page::kMethod, kMethodChoices, start.method) + "," +
           ChoiceJson("--dither", page::kDither, kDitherChoices, start.dither) + "," +
           ChoiceJson("--msx1-palette", page::kMsx1Palette, kMsx1PaletteChoices, start.msx1Palette) + "," +
           ChoiceJson("--tiles", page::kTileSharing, kTileChoices, start.tiles) + "," +
           ChoiceJson("--fit", page::kFit, kFitChoices, start.input.fit) + "," +
           ChoiceJson("--filter", page::kFilter, kFilterChoices, start.input.filter) + "," +
           ChoiceJson("--align", page::kAlign, kAlignChoices, start.input.align) + "," +
           ChoiceJson("--names", page::kNames, kNameSetChoices, outputs.names) + "," + FormatsJson() +
           "],\"switches\":" + SwitchesJson() + ",\"texts\":" + TextsJson() + "}";
    return json.c_str();
}

EMSCRIPTEN_KEEPALIVE uint8_t* pm_alloc(size_t bytes) { return static_cast<uint8_t*>(std::malloc(bytes ? bytes : 1)); }
EMSCRIPTEN_KEEPALIVE void pm_free(uint8_t* block) { std::free(block); }

// Converts one picture: a file's bytes (width 0), or the pixels the browser
// decoded from it (width x height, red, green, blue, alpha). words are the
// command line's options, one a line. Returns the result as JSON: the
// message and the report line, the files' names and sizes, the preview's
// size and the palette; the files and the pictures are then had through
// pm_file, pm_preview and pm_source.
EMSCRIPTEN_KEEPALIVE const char* pm_convert(const uint8_t* data, size_t size, int width, int height, const char* name,
                                            const char* words) {
    Held& held = Last();
    held = Held{std::string(), {}, {}, {}, std::move(held.tables)};
    std::vector<std::string> args = Words(words);
    args.push_back("--");
    args.push_back(name);
    const CommandLine line = ParseCommandLine(args);
    if (line.action != CommandLine::Action::Convert) {
        held.json = "{\"usage\":true,\"message\":" + Quoted(line.error) + "}";
        return held.json.c_str();
    }
    FilePicture picture = width > 0 ? PictureFromPixels(data, width, height, name, line.options)
                                    : PictureFromBytes(std::span<const uint8_t>(data, size), name, line.options);
    Engine engine;
    engine.threads = 1;
    OutputRequest request;
    request.settings = line.outputs;
    request.testBitmap = line.testBitmap;
    ConvertedPicture converted = ConvertLoadedPicture(picture, name, line.options, request, engine);
    std::string json = "{\"message\":" + Quoted(converted.message) + ",\"line\":" + Quoted(converted.line) +
                       ",\"note\":" + Quoted(converted.note) + ",\"files\":[";
    for (size_t i = 0; i < converted.files.size(); ++i) {
        json += std::string(i ? "," : "") + "{\"name\":" + Quoted(converted.files[i].name) +
                ",\"size\":" + std::to_string(converted.files[i].bytes.size()) + "}";
    }
    json += "]";
    if (converted.conversion) {
        const Conversion& c = *converted.conversion;
        held.preview.resize(static_cast<size_t>(c.previewWidth) * c.previewHeight * 4);
        for (size_t i = 0, n = static_cast<size_t>(c.previewWidth) * c.previewHeight; i < n; ++i) {
            held.preview[4 * i] = c.preview[3 * i + 2];
            held.preview[4 * i + 1] = c.preview[3 * i + 1];
            held.preview[4 * i + 2] = c.preview[3 * i];
            held.preview[4 * i + 3] = 255;
        }
        held.source = SourceAtPreviewSize(picture.picture, c);
        json += ",\"mode\":" + Quoted(ModeWord(c.mode)) + ",\"width\":" + std::to_string(c.width) +
                ",\"height\":" + std::to_string(c.height) + ",\"previewWidth\":" + std::to_string(c.previewWidth) +
                ",\"previewHeight\":" + std::to_string(c.previewHeight) + "," + PaletteJson(c);
    }
    held.files = std::move(converted.files);
    held.json = json + "}";
    return held.json.c_str();
}

// The largest file the command line reads; a larger one is refused before
// it is read.
EMSCRIPTEN_KEEPALIVE double pm_max_file_bytes() { return static_cast<double>(kMaxPictureFileBytes); }

// The refusal of a file too large to be read, as pm_convert gives it.
EMSCRIPTEN_KEEPALIVE const char* pm_too_large(const char* name) {
    Held& held = Last();
    const std::string message = msg::Fill(msg::kPictureFileTooLarge, name);
    held.json = "{\"message\":" + Quoted(message) + ",\"line\":" + Quoted(ReportLine(name, message, std::string())) +
                ",\"note\":\"\",\"files\":[]}";
    return held.json.c_str();
}

EMSCRIPTEN_KEEPALIVE const uint8_t* pm_file(int i) { return Last().files.at(static_cast<size_t>(i)).bytes.data(); }
EMSCRIPTEN_KEEPALIVE const uint8_t* pm_preview() { return Last().preview.data(); }
EMSCRIPTEN_KEEPALIVE const uint8_t* pm_source() { return Last().source.data(); }

}  // extern "C"
