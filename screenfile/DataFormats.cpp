// Raw bytes, C arrays and db lines from one VRAM image.
#include "screenfile/DataFormats.h"

#include <algorithm>
#include <cstdio>

namespace {

// Lines of page to give: the picture's, at most limit when one is set.
int LinesOf(const ScreenImage& image, size_t page, int limit) {
    const int lines = image.pictureLines[page];
    return limit > 0 && limit < lines ? limit : lines;
}

std::vector<uint8_t> TableBytes(const ScreenImage& image, const VramTable& table) {
    const auto start = image.pages[0].begin() + table.address;
    return std::vector<uint8_t>(start, start + table.bytes);
}

std::vector<uint8_t> PagePixels(const ScreenImage& image, size_t page, int limit) {
    const size_t bytes = static_cast<size_t>(Facts(image.mode).lineBytes) * LinesOf(image, page, limit);
    const std::vector<uint8_t>& vram = image.pages[page];
    return std::vector<uint8_t>(vram.begin(), vram.begin() + static_cast<std::ptrdiff_t>(bytes));
}

std::string Upper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

// One array of the header: the bytes, sixteen a line.
void PutCArray(std::string& text, const std::string& name, const std::vector<uint8_t>& bytes) {
    text += "#define " + Upper(name) + "_SIZE " + std::to_string(bytes.size()) + "\n";
    text += "static const unsigned char " + name + "[" + Upper(name) + "_SIZE] = {";
    char item[8];
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(item, sizeof item, "0x%02X", bytes[i]);
        text += (i % 16 == 0 ? "\n    " : " ") + std::string(item) + (i + 1 < bytes.size() ? "," : "");
    }
    text += "\n};\n\n";
}

// One block of the include: a size constant, a label and the bytes, sixteen a db line.
void PutAsmBlock(std::string& text, const std::string& name, const std::vector<uint8_t>& bytes) {
    text += Upper(name) + "_SIZE equ " + std::to_string(bytes.size()) + "\n" + name + ":\n";
    char item[8];
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Hexadecimal with a leading digit and an h: what every Z80 assembler reads.
        std::snprintf(item, sizeof item, "0%02Xh", bytes[i]);
        text +=
            (i % 16 == 0 ? "    db " : ",") + std::string(item) + (i % 16 == 15 || i + 1 == bytes.size() ? "\n" : "");
    }
    text += "\n";
}

// What the data is, for the comment at the top.
std::string Summary(const ScreenImage& image, int limit) {
    const ModeFacts& facts = Facts(image.mode);
    if (facts.tableCount != 0) {
        std::string text = "SCREEN " + std::to_string(facts.number);
        for (int t = 0; t < facts.tableCount; ++t) {
            const VramTable& table = facts.tables[t];
            char address[8];
            std::snprintf(address, sizeof address, "0x%04X", table.address);
            text += std::string(t == 0 ? ": " : "; ") + table.name + " " + std::to_string(table.bytes) + " bytes at " +
                    address;
        }
        if (!image.palette.empty()) text += "; palette: 16 slots of two register bytes (0RRR0BBB, 00000GGG)";
        return text;
    }
    std::string text = "SCREEN " + std::to_string(facts.number) + ", " + std::to_string(facts.lineWidth) +
                       " pixels a line in " + std::to_string(facts.lineBytes) + " bytes";
    for (size_t page = 0; page < image.pages.size(); ++page) {
        text += image.pages.size() == 2 ? (page == 0 ? "; first page (even lines): " : "; second page (odd lines): ")
                                        : "; ";
        text += std::to_string(LinesOf(image, page, limit)) + " lines";
    }
    if (!image.palette.empty()) text += "; palette: 16 slots of two register bytes (0RRR0BBB, 00000GGG)";
    return text;
}

// The arrays of the data, named from symbol.
struct Block {
    std::string name;
    std::vector<uint8_t> bytes;
};

std::vector<Block> Blocks(const ScreenImage& image, int lines, const std::string& symbol) {
    std::vector<Block> blocks;
    const ModeFacts& facts = Facts(image.mode);
    for (int t = 0; t < facts.tableCount; ++t) {
        blocks.push_back({symbol + "_" + facts.tables[t].name, TableBytes(image, facts.tables[t])});
    }
    for (size_t page = 0; facts.tableCount == 0 && page < image.pages.size(); ++page) {
        blocks.push_back({symbol + (page == 0 ? "_pixels" : "_page1_pixels"), PagePixels(image, page, lines)});
    }
    if (!image.palette.empty()) blocks.push_back({symbol + "_palette", RawPalette(image)});
    return blocks;
}

}  // namespace

std::vector<uint8_t> RawPixels(const ScreenImage& image, int lines) {
    std::vector<uint8_t> pixels;
    // The pattern modes' tables whole, one after the other.
    const ModeFacts& facts = Facts(image.mode);
    for (int t = 0; t < facts.tableCount; ++t) {
        const std::vector<uint8_t> part = TableBytes(image, facts.tables[t]);
        pixels.insert(pixels.end(), part.begin(), part.end());
    }
    if (facts.tableCount != 0) return pixels;
    for (size_t page = 0; page < image.pages.size(); ++page) {
        const std::vector<uint8_t> part = PagePixels(image, page, lines);
        pixels.insert(pixels.end(), part.begin(), part.end());
    }
    return pixels;
}

std::vector<uint8_t> RawPalette(const ScreenImage& image) {
    if (image.palette.empty()) return {};
    std::vector<uint8_t> file(kPaletteFileBytes, 0);
    std::copy_n(image.palette.begin(), std::min(image.palette.size(), file.size()), file.begin());
    return file;
}

std::string SymbolName(const std::string& name) {
    std::string symbol;
    for (char c : name) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        symbol += letter || (c >= '0' && c <= '9') ? c : '_';
    }
    if (symbol.empty()) return "picture";
    if (symbol[0] >= '0' && symbol[0] <= '9') symbol.insert(symbol.begin(), '_');
    return symbol;
}

std::string CHeaderText(const ScreenImage& image, int lines, const std::string& symbol) {
    const std::string guard = Upper(symbol) + "_H";
    std::string text = "/* " + symbol + ": " + Summary(image, lines) + ". Made by pixmill. */\n";
    text += "#ifndef " + guard + "\n#define " + guard + "\n\n";
    for (const Block& block : Blocks(image, lines, symbol)) PutCArray(text, block.name, block.bytes);
    text += "#endif\n";
    return text;
}

std::string AsmIncludeText(const ScreenImage& image, int lines, const std::string& symbol) {
    std::string text = "; " + symbol + ": " + Summary(image, lines) + ". Made by pixmill.\n\n";
    for (const Block& block : Blocks(image, lines, symbol)) PutAsmBlock(text, block.name, block.bytes);
    return text;
}

// The data formats' encoders for the table of output formats.
std::vector<NamedFile> EncodeRaw(const FormatRequest& request) {
    const ScreenImage& image = request.image;
    std::vector<NamedFile> files = {{request.FirstName(".raw"), RawPixels(image, request.lines)}};
    if (!image.palette.empty()) {
        const char* msxName = Facts(image.mode).paletteExtension;
        const bool msx = request.names == NameSet::Msx && msxName != nullptr;
        files.push_back({request.base + (msx ? msxName : ".pal"), RawPalette(image)});
    }
    return files;
}

std::vector<NamedFile> EncodeCHeader(const FormatRequest& request) {
    const std::string text = CHeaderText(request.image, request.lines, SymbolName(request.Stem()));
    return {{request.FirstName(".h"), std::vector<uint8_t>(text.begin(), text.end())}};
}

std::vector<NamedFile> EncodeAsmInclude(const FormatRequest& request) {
    const std::string text = AsmIncludeText(request.image, request.lines, SymbolName(request.Stem()));
    return {{request.FirstName(".asm"), std::vector<uint8_t>(text.begin(), text.end())}};
}
