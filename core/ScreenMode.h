// The screen modes and the one table of what each of them is: picture
// limits, video memory layout, file names, preview scale, colour counts and
// the options it uses. Converters, writers, the viewer, the command line and
// the window ask it rather than keep facts of their own.
#pragma once

#include <array>
#include <optional>
#include <string>

enum class ScreenMode { Screen5, Screen6, Screen7, Screen8, Screen10, Screen12, Screen2, Screen3, Screen4 };

inline constexpr std::array<ScreenMode, 6> kScreenModes = {ScreenMode::Screen5,  ScreenMode::Screen6,
                                                           ScreenMode::Screen7,  ScreenMode::Screen8,
                                                           ScreenMode::Screen10, ScreenMode::Screen12};

// The pattern modes of the MSX1 video chip, in the order of their numbers.
inline constexpr std::array<ScreenMode, 3> kPatternModes = {ScreenMode::Screen2, ScreenMode::Screen3,
                                                            ScreenMode::Screen4};

// How the pixels of a mode are chosen: palette slots, the fixed colours of
// SCREEN 8, YJK groups of four pixels sharing their chrominance, or the
// fixed MSX1 colours chosen a block at a time.
enum class ModeFamily { Palette, Screen8, Yjk, Blocks };

// How a mode lays its pixels out in video memory; each layout has one codec
// that packs a conversion into pages, unpacks them and draws the preview.
enum class VramLayout {
    Bitmap,         // lines of packed pixels, bitsPerPixel each: palette slots or SCREEN 8 colours
    Yjk,            // a byte a pixel, four pixels sharing J and K
    PatternTables,  // 8 x 8 patterns with their colour rows, placed by a name table
    BlockColour,    // blocks of one colour each
};

// What the input stage accepts for a mode.
struct SourceLimits {
    int maxWidth;    // 256 or 512
    int maxHeight;   // 212, 256 or 424
    bool exactSize;  // the file must end exactly where its pixel data ends
};

// A table of a pattern mode's video memory, as game code loads it apart.
struct VramTable {
    const char* name;  // in C and assembler names: "patterns", "names", "colours"
    int address;
    int bytes;
};

struct ModeFacts {
    ScreenMode mode;
    int number;  // as MSX BASIC names it: 2 to 8, 10 or 12
    ModeFamily family;
    VramLayout layout;

    // Pictures the mode takes.
    int maxWidth;
    int maxHeight;            // one page
    int maxHeightInterlaced;  // over two pages (equal to maxHeight without interlace)
    bool exactSize;

    // Video memory: one page of the mode.
    int lineWidth;       // pixels a line
    int lineBytes;       // bytes a line
    int bitsPerPixel;    // 4, 2 or 8
    int pageLines;       // lines a page shows at most
    int paletteAddress;  // where the palette table lies
    int paletteSlots;    // slots the pixels can name (0: none)
    int writtenSlots;    // slots the screen files carry (0: no palette table)
    int endAddress;      // end address of the palette modes' files; 0: from the picture's lines

    // File names.
    const char* extension;             // first page
    const char* secondExtension;       // second page of an interlaced picture, or null
    const char* otherExtension;        // the name other MSX tools give such files
    const char* otherSecondExtension;  // ... and the second page of a pair, or null
    const char* splitExtension;        // pixels kept apart from the palette (".SR5"), or null
    const char* paletteExtension;      // the palette file beside them (".PL5"), or null

    // Preview: picture pixels to preview pixels.
    int previewColumns;
    int previewRows;            // without interlace
    int previewRowsInterlaced;  // with it

    // Colours: palette slots in use; 0 for the fixed-colour modes.
    int minColors;
    int maxColors;
    int defaultColors;

    // Options the mode uses.
    bool usesInterlace;
    bool usesPaletteOptions;
    // The palette is chosen with the mixes of its colours in view: so few
    // slots that the pairs between them make the in-between colours.
    bool mixesInView;

    // The screen: lines it shows of a page, and the shape of a pixel on a
    // 60 Hz machine, aspectWidth / aspectHeight times as wide as it is tall
    // on a line that is not interlaced (interlaced lines are half as tall).
    int shownLines;
    int aspectWidth;
    int aspectHeight;

    // The MSX1 pattern modes: a block of blockWidth x 1 picture pixels shows
    // at most blockColours of the 15 fixed colours (colour 0, transparent,
    // never); the picture is drawn with the chosen MSX1 colour table.
    int blockWidth = 1;
    int blockColours = 0;
    // Where the sprite attribute table lies, and the Y that ends its list:
    // written first in the table, no stray sprite shows over the picture.
    int spriteAttributes = 0;
    int spriteEndMark = 0;
    // The tables the picture fills, in address order (none in the bitmap modes).
    std::array<VramTable, 3> tables{};
    int tableCount = 0;
    // Where files of an earlier pixmill kept a chosen palette that MSX2
    // BASIC does not read there (0: nowhere else); the viewer still finds it.
    int earlierPaletteAddress = 0;

    constexpr bool UsesMsx1Colours() const { return blockColours != 0; }
    constexpr int PixelsPerByte() const { return 8 / bitsPerPixel; }
    // Pixels name palette slots (in SCREEN 10 only those marked as such).
    constexpr bool NamesSlots() const { return paletteSlots != 0; }
    // A page ends where the picture's lines end, not at a palette table.
    constexpr bool PageEndsWithPicture() const { return endAddress == 0; }
    // Plane rows a picture line fills: a line shown twice without interlace
    // is drawn on two rows, each stage working on one plane row a line.
    constexpr int PlaneRowsPerLine(bool interlace) const { return usesInterlace && !interlace ? 2 : 1; }
    // YJK luminance where pixels may also name slots: its lowest bit marks a
    // slot pixel, so luminance moves in steps of two.
    constexpr int YjkLumaMask() const { return NamesSlots() ? 0x1E : 0x1F; }
    constexpr int YjkLumaStep() const { return NamesSlots() ? 2 : 1; }
};

// The facts of a mode.
const ModeFacts& Facts(ScreenMode mode);

// The mode of a number (2 to 8, 10, 12), or none.
std::optional<ScreenMode> ModeFromNumber(int number);

// The mode a file name's extension stands for, in any letter case: ours and
// the names other MSX tools use; none for any other name.
std::optional<ScreenMode> ModeFromFileName(const std::string& path);

// The input limits of a mode; interlace decides the height of SCREEN 6 and 7.
SourceLimits InputLimits(ScreenMode mode, bool interlace);

// The end address of a byte-a-pixel screen file of h lines: a 256-line
// picture loses its very last byte so that the address stays within 16 bits.
int BytePerPixelEndAddress(int lines);
