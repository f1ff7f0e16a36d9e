// The program's resources as data: dialog 102 with every control in dialog
// units, the string table of the window's texts (the tool tips) and the
// application icon 128. Every caption and tip of the window is here, in
// English; the window shows them in the user's language (po/ja.po holds the
// Japanese captions).
#include "app/Resource.h"

#include <array>
#include <vector>

#include "core/Choices.h"
#include "core/Messages.h"
#include "platform/window/Resources.h"

namespace {

const char* const kColorCountItems[] = {"2",  "3",  "4",  "5",  "6",  "7",  "8", "9",
                                        "10", "11", "12", "13", "14", "15", "16"};

// Backgrounds offered; any other RRGGBB may be typed.
const char* const kBackgroundItems[] = {"000000", "FFFFFF"};

// Zoom choices of the preview, in the order of kZoomChoices.
const char* const kZoomItems[] = {msg::Mark("Auto"), msg::Mark("1/2x"), msg::Mark("1x"),
                                  msg::Mark("2x"),   msg::Mark("3x"),   msg::Mark("4x")};

// The captions of a choice table, in its order.
template <typename T, size_t N>
constexpr std::array<const char*, N> Captions(const Choice<T> (&choices)[N]) {
    std::array<const char*, N> captions{};
    for (size_t i = 0; i < N; ++i) captions[i] = choices[i].caption;
    return captions;
}

constexpr auto kDitherItems = Captions(choice_tables::kDithers);
constexpr auto kMethodCaptions = Captions(choice_tables::kMethods);

using K = ControlKind;

// Each radio set opens with its group start; x, y, width, height in dialog units.
const ControlResource kPixmillControls[] = {
    {IDC_FILE_LIST, K::ListBox, "", false, 20, 20, 310, 40},
    {IDC_STATIC, K::StaticText, msg::Mark("Drop files here (several at once)"), false, 20, 10, 130, 8},
    {IDC_CLASSIC_INPUT, K::AutoCheckBox, msg::Mark("Classic input"), false, 156, 9, 70, 10},
    {IDC_OPEN, K::PushButton, msg::Mark("Open..."), false, 230, 4, 48, 14},
    {IDC_CLEAR, K::PushButton, msg::Mark("Clear"), false, 282, 4, 48, 14},
    {IDC_PREVIEW, K::BlackFrame, "", false, 20, 70, 310, 298},
    {IDC_CONVERT, K::PushButton, msg::Mark("Convert"), false, 20, 490, 50, 40},
    {IDC_EXIT, K::PushButton, msg::Mark("Exit"), false, 280, 490, 50, 40},
    {IDC_STATIC, K::GroupBox, "SCREEN", false, 20, 390, 150, 40},
    {IDC_SCREEN5, K::AutoRadioButton, "S05", true, 54, 415, 28, 10},
    {IDC_SCREEN6, K::AutoRadioButton, "S06", false, 82, 400, 28, 10},
    {IDC_SCREEN7, K::AutoRadioButton, "S07", false, 82, 415, 28, 10},
    {IDC_SCREEN8, K::AutoRadioButton, "S08", false, 110, 400, 28, 10},
    {IDC_SCREEN10, K::AutoRadioButton, "S10", false, 110, 415, 28, 10},
    {IDC_SCREEN12, K::AutoRadioButton, "S12", false, 138, 400, 28, 10},
    {IDC_SCREEN2, K::AutoRadioButton, "S02", false, 26, 400, 28, 10},
    {IDC_SCREEN3, K::AutoRadioButton, "S03", false, 26, 415, 28, 10},
    {IDC_SCREEN4, K::AutoRadioButton, "S04", false, 54, 400, 28, 10},
    {IDC_STATIC, K::GroupBox, msg::Mark("BMP out"), false, 20, 440, 50, 40},
    {IDC_BMP_OUT_NO, K::AutoRadioButton, msg::Mark("No"), true, 30, 450, 30, 10},
    {IDC_BMP_OUT_YES, K::AutoRadioButton, msg::Mark("Yes"), false, 30, 465, 30, 10},
    {IDC_STATIC, K::GroupBox, msg::Mark("Interlace"), false, 90, 440, 48, 40},
    {IDC_INTERLACE_ON, K::AutoRadioButton, "ON", true, 100, 450, 30, 10},
    {IDC_INTERLACE_OFF, K::AutoRadioButton, "OFF", false, 100, 465, 30, 10},
    {IDC_STATIC, K::GroupBox, msg::Mark("Force white"), false, 150, 440, 48, 40},
    {IDC_FORCE_WHITE_NO, K::AutoRadioButton, msg::Mark("No"), true, 160, 450, 30, 10},
    {IDC_FORCE_WHITE_YES, K::AutoRadioButton, msg::Mark("Yes"), false, 160, 465, 30, 10},
    {IDC_STATIC, K::GroupBox, msg::Mark("Mid colours"), false, 210, 440, 48, 40},
    {IDC_MID_COLOR_OFF, K::AutoRadioButton, msg::Mark("Off"), true, 220, 450, 30, 10},
    {IDC_MID_COLOR_ON, K::AutoRadioButton, msg::Mark("On"), false, 220, 465, 30, 10},
    {IDC_STATIC, K::GroupBox, msg::Mark("Method"), false, 270, 440, 60, 40},
    {IDC_METHOD_A, K::AutoRadioButton, kMethodCaptions[0], true, 275, 450, 17, 10},
    {IDC_METHOD_B, K::AutoRadioButton, kMethodCaptions[1], false, 293, 450, 17, 10},
    {IDC_METHOD_C, K::AutoRadioButton, kMethodCaptions[2], false, 311, 450, 17, 10},
    {IDC_METHOD_D, K::AutoRadioButton, kMethodCaptions[3], false, 275, 465, 17, 10},
    {IDC_METHOD_E, K::AutoRadioButton, kMethodCaptions[4], false, 293, 465, 17, 10},
    {IDC_STATIC, K::GroupBox, msg::Mark("Tiles"), false, 90, 490, 48, 40},
    {IDC_TILE_OFF, K::AutoRadioButton, msg::Mark("Off"), true, 100, 500, 30, 10},
    {IDC_TILE_ON, K::AutoRadioButton, msg::Mark("On"), false, 100, 515, 30, 10},
    {IDC_STATIC, K::GroupBox, msg::Mark("Black 0"), false, 150, 490, 48, 40},
    {IDC_BLACK0_YES, K::AutoRadioButton, msg::Mark("Yes"), true, 160, 500, 30, 10},
    {IDC_BLACK0_NO, K::AutoRadioButton, msg::Mark("No"), false, 160, 515, 30, 10},
    {IDC_STATIC, K::StaticText, msg::Mark("Colours"), false, 210, 500, 50, 8},
    {IDC_COLOR_COUNT, K::DropDownCombo, "", false, 210, 510, 48, 51, kColorCountItems,
     static_cast<int>(sizeof kColorCountItems / sizeof kColorCountItems[0])},
    {IDC_STATIC, K::StaticText, msg::Mark("Zoom"), false, 180, 394, 36, 8},
    {IDC_ZOOM, K::DropDownList, "", false, 218, 391, 46, 80, kZoomItems,
     static_cast<int>(sizeof kZoomItems / sizeof kZoomItems[0])},
    {IDC_SHOW_SOURCE, K::AutoCheckBox, msg::Mark("Source"), false, 272, 392, 58, 10},
    {IDC_PALETTE, K::BlackFrame, "", false, 20, 372, 310, 14},
    {IDC_PROGRESS, K::ProgressBar, "", false, 180, 410, 84, 8},
    {IDC_PROGRESS_TEXT, K::StaticText, "", false, 180, 420, 84, 8},
    {IDC_TV_SHAPE, K::AutoCheckBox, msg::Mark("TV shape"), false, 272, 404, 58, 10},
    {IDC_STOP, K::PushButton, msg::Mark("Stop"), false, 272, 416, 58, 14},
    {IDC_STATIC, K::StaticText, msg::Mark("Dither"), false, 90, 540, 28, 8},
    {IDC_DITHER, K::DropDownList, "", false, 120, 537, 96, 100, kDitherItems.data(),
     static_cast<int>(kDitherItems.size())},
    {IDC_BEST, K::PushButton, msg::Mark("Best"), false, 220, 536, 38, 14},
    {IDC_KEEP_GOING, K::AutoCheckBox, msg::Mark("Keep going"), false, 264, 538, 66, 10},
    {IDC_ABOUT, K::PushButton, msg::Mark("About..."), false, 20, 536, 50, 14},
    {IDC_STATIC, K::StaticText, msg::Mark("MSX1 palette"), false, 20, 557, 62, 8},
    {IDC_MSX1_PALETTE, K::DropDownList, "", false, 84, 554, 106, 80},
    {IDC_STATIC, K::StaticText, msg::Mark("Tile sharing"), false, 196, 557, 48, 8},
    {IDC_TILE_SHARING, K::DropDownList, "", false, 246, 554, 84, 60},
    // How a source becomes the picture: its fit, scaling, place and background.
    {IDC_STATIC, K::GroupBox, msg::Mark("Picture"), false, 20, 572, 310, 46},
    {IDC_STATIC, K::StaticText, msg::Mark("Fit"), false, 28, 586, 30, 8},
    {IDC_FIT, K::DropDownList, "", false, 60, 583, 90, 80},
    {IDC_STATIC, K::StaticText, msg::Mark("Filter"), false, 160, 586, 38, 8},
    {IDC_FILTER, K::DropDownList, "", false, 200, 583, 122, 80},
    {IDC_STATIC, K::StaticText, msg::Mark("Align"), false, 28, 602, 30, 8},
    {IDC_ALIGN, K::DropDownList, "", false, 60, 599, 90, 60},
    {IDC_STATIC, K::StaticText, msg::Mark("Background"), false, 160, 602, 38, 8},
    {IDC_BACKGROUND, K::DropDownCombo, "", false, 200, 599, 60, 60, kBackgroundItems,
     static_cast<int>(sizeof kBackgroundItems / sizeof kBackgroundItems[0])},
    // Where the outputs go, their names and what they hold.
    {IDC_STATIC, K::GroupBox, msg::Mark("Output"), false, 20, 622, 310, 62},
    {IDC_OUT_BESIDE, K::AutoRadioButton, msg::Mark("Beside each source"), true, 28, 634, 120, 10},
    {IDC_OUT_FOLDER, K::AutoRadioButton, msg::Mark("In folder:"), false, 28, 648, 50, 10},
    {IDC_FOLDER_TEXT, K::StaticText, "", false, 80, 649, 190, 8},
    {IDC_CHOOSE_FOLDER, K::PushButton, msg::Mark("Folder..."), false, 272, 645, 50, 14},
    {IDC_STATIC, K::StaticText, msg::Mark("Names"), false, 28, 667, 30, 8},
    {IDC_NAMES, K::DropDownList, "", false, 60, 664, 90, 60},
    {IDC_STATIC, K::StaticText, msg::Mark("Format"), false, 156, 667, 26, 8},
    {IDC_FORMAT, K::DropDownList, "", false, 184, 664, 84, 60},
    {IDC_SAVE_AS, K::PushButton, msg::Mark("Save as..."), false, 272, 663, 50, 14},
};

// One line each: what the control does.
const StringResource kStrings[] = {
    {IDC_FILE_LIST, msg::Mark("The files to convert")},
    {IDC_CONVERT, msg::Mark("Converts every listed file, saving the results where Output says (F5 or Ctrl+Enter)")},
    {IDC_EXIT, msg::Mark("Closes pixmill (during a run, after the file in hand is done)")},
    {IDC_SCREEN5, msg::Mark("SCREEN 5: up to 256 x 212 dots, 2 to 16 of 512 colours (.S05)")},
    {IDC_SCREEN6, msg::Mark("SCREEN 6: up to 512 x 212 dots, 2 to 4 of 512 colours (.S60, and .S61 with interlace)")},
    {IDC_SCREEN7, msg::Mark("SCREEN 7: up to 512 x 212 dots, 2 to 16 of 512 colours (.S70, and .S71 with interlace)")},
    {IDC_SCREEN8, msg::Mark("SCREEN 8: up to 256 x 256 dots, 256 fixed colours (.S08)")},
    {IDC_SCREEN10, msg::Mark("SCREEN 10: up to 256 x 256 dots, YJK colours with even luminance levels only (.S10)")},
    {IDC_SCREEN12, msg::Mark("SCREEN 12: up to 256 x 256 dots, 19268 YJK colours (.S12)")},
    {IDC_BMP_OUT_NO, msg::Mark("No BMP file of the result is written")},
    {IDC_BMP_OUT_YES, msg::Mark("The result is also written as TEST_name.bmp")},
    {IDC_INTERLACE_ON, msg::Mark("Pictures up to 424 lines are converted into two pages")},
    {IDC_INTERLACE_OFF, msg::Mark("No interlace: pictures up to 212 lines")},
    {IDC_FORCE_WHITE_NO, msg::Mark("White is not forced into the palette")},
    {IDC_FORCE_WHITE_YES, msg::Mark("One palette colour is kept white")},
    {IDC_MID_COLOR_OFF, msg::Mark("Each pixel takes the nearest palette colour")},
    {IDC_MID_COLOR_ON,
     msg::Mark("Each pixel's colour error is carried to its neighbours, giving colours between those of the palette")},
    {IDC_METHOD_A, msg::Mark("Method A: the most used colours come first")},
    {IDC_METHOD_B, msg::Mark("Method B: weighs use less, so that rarely used colours are picked too")},
    {IDC_METHOD_C, msg::Mark("Method C: a weight between those of A and B")},
    {IDC_METHOD_D, msg::Mark("Method D: the weight of A, with colour differences measured as the sum of the red, green "
                             "and blue level differences")},
    {IDC_METHOD_E, msg::Mark("Method E: colours chosen as the eye sees them, with the dither's mixes in view")},
    {IDC_DITHER, msg::Mark("How colours between the palette's are shown (a chosen dither replaces Mid colours)")},
    {IDC_TILE_OFF, msg::Mark("Flat areas too get a colour for each pixel")},
    {IDC_TILE_ON, msg::Mark("Flat areas are drawn as a regular pattern of two colours (tiles)")},
    {IDC_BLACK0_YES, msg::Mark("Palette slot 0 is black")},
    {IDC_BLACK0_NO, msg::Mark("Palette slot 0 takes a colour of the picture too")},
    {IDC_COLOR_COUNT, msg::Mark("The number of palette colours (2 to 16 in SCREEN 5 and 7, 2 to 4 in SCREEN 6)")},
    {IDC_ZOOM, msg::Mark("The preview's zoom (Auto: the largest whole zoom that fits the window)")},
    {IDC_OPEN, msg::Mark("Adds chosen files to the list (Ctrl+O)")},
    {IDC_CLEAR, msg::Mark("Empties the list (the Delete key removes the selected files only)")},
    {IDC_PALETTE, msg::Mark("The palette of the result (the figures are the red, green and blue levels 0 to 7)")},
    {IDC_SHOW_SOURCE,
     msg::Mark("Shows the source picture in the preview in place of the result (F2 shows it while held)")},
    {IDC_STOP, msg::Mark("Stops the run once the file in hand is done (Esc)")},
    {IDC_ABOUT, msg::Mark("The version of pixmill (F1)")},
    {IDC_KEEP_GOING, msg::Mark("A file that cannot be converted is reported and the run goes on with the next one")},
    {IDC_CLASSIC_INPUT,
     msg::Mark("Only 24-bit BMP files within the mode's limits, taken as they are: nothing is scaled or padded")},
    {IDC_SCREEN2, msg::Mark("SCREEN 2: 256 x 192 dots, two of the 15 MSX1 colours in each row of 8 dots (.SC2)")},
    {IDC_SCREEN3, msg::Mark("SCREEN 3: 64 x 48 blocks of 4 x 4 dots, each one of the 15 MSX1 colours (.SC3)")},
    {IDC_SCREEN4, msg::Mark("SCREEN 4: SCREEN 2's picture for the MSX2's second sprite mode (.SC4)")},
    {IDC_MSX1_PALETTE, msg::Mark("The colours SCREEN 2, 3 and 4 are judged and shown in: machines differ")},
    {IDC_FIT, msg::Mark("A picture of another size: shown whole, filling the screen, stretched, or refused")},
    {IDC_FILTER, msg::Mark("How a scaled picture's pixels are made (Nearest keeps pixel art's colours)")},
    {IDC_ALIGN, msg::Mark("Where a picture smaller than the screen lies on it")},
    {IDC_BACKGROUND, msg::Mark("The colour under transparent pixels and around a contained picture, as RRGGBB")},
    {IDC_OUT_BESIDE, msg::Mark("The outputs are written beside each source")},
    {IDC_OUT_FOLDER, msg::Mark("The outputs are written into the folder shown")},
    {IDC_CHOOSE_FOLDER, msg::Mark("Chooses the folder the outputs are written into")},
    {IDC_NAMES, msg::Mark("Classic names (.S05, .S70 ...) or the names other MSX tools use (.SC5, .SC7 ...)")},
    {IDC_FORMAT, msg::Mark("BSAVE screen files, or their bytes as raw files, a C header or an assembler include")},
    {IDC_SAVE_AS, msg::Mark("Converts the file shown and saves it under a name you choose")},
    {IDC_TV_SHAPE, msg::Mark("Shows each pixel as wide as a television shows it")},
    {IDC_BEST, msg::Mark("Sets method, dither and tiles to the set that measures best in this mode")},
    {IDC_TILE_SHARING, msg::Mark("SCREEN 2 and 4: a pattern for each cell, or identical tiles of a third shared")},
    // The file types "Open..." offers.
    {IDS_OPEN_FILTER, msg::Mark("Pictures (*.bmp;*.png;*.jpg;*.jpeg;*.gif)|*.bmp;*.png;*.jpg;*.jpeg;*.gif|"
                                "BMP pictures (*.bmp)|*.bmp|All files (*.*)|*.*||")},
};

const DialogResource kPixmillDialog = {
    "pixmill",
    "MS UI Gothic",
    9,
    351,
    705,
    kPixmillControls,
    static_cast<int>(sizeof kPixmillControls / sizeof kPixmillControls[0]),
    true,
};

// A monitor showing colour bars.
const char* const kMainIconRows[] = {
    "................................", "................................", "..kkkkkkkkkkkkkkkkkkkkkkkkkkkk..",
    "..kddddddddddddddddddddddddddk..", "..kddddddddddddddddddddddddddk..", "..kdwwwyyycccgggmmmrrrbbbkkkdk..",
    "..kdwwwyyycccgggmmmrrrbbbkkkdk..", "..kdwwwyyycccgggmmmrrrbbbkkkdk..", "..kdwwwyyycccgggmmmrrrbbbkkkdk..",
    "..kdwwwyyycccgggmmmrrrbbbkkkdk..", "..kdwwwyyycccgggmmmrrrbbbkkkdk..", "..kdwwwyyycccgggmmmrrrbbbkkkdk..",
    "..kdwwwyyycccgggmmmrrrbbbkkkdk..", "..kdwwwyyycccgggmmmrrrbbbkkkdk..", "..kdwwwyyycccgggmmmrrrbbbkkkdk..",
    "..kdwwwyyycccgggmmmrrrbbbkkkdk..", "..kdwwwyyycccgggmmmrrrbbbkkkdk..", "..kdkkkwwwwwwkkkwwwwwwkkkkkkdk..",
    "..kdkkkwwwwwwkkkwwwwwwkkkkkkdk..", "..kdkkkwwwwwwkkkwwwwwwkkkkkkdk..", "..kdkkkwwwwwwkkkwwwwwwkkkkkkdk..",
    "..kddddddddddddddddddddddddddk..", "..kddddddddddddddddddddddddddk..", "..kkkkkkkkkkkkkkkkkkkkkkkkkkkk..",
    "............dddddddd............", "............dddddddd............", "............dddddddd............",
    "........kkkkkkkkkkkkkkkk........", "................................", "................................",
    "................................", "................................",
};

const uint32_t kMainIconColors[] = {0xFF000000, 0xFF555555, 0xFFFFFFFF, 0xFFFFFF24, 0xFF24DBFF,
                                    0xFF24DB24, 0xFFDB24DB, 0xFFFF2424, 0xFF2424FF};

const IconResource kMainIcon = {32, 32, kMainIconRows, "kdwycgmrb", kMainIconColors};

}  // namespace

namespace {

// The dialog with every caption and list item in the user's language. Built
// once, on first use: the language is chosen at start-up and stays.
struct TranslatedDialog {
    std::vector<std::vector<const char*>> items;
    std::vector<ControlResource> controls;
    DialogResource dialog;

    TranslatedDialog() : dialog(kPixmillDialog) {
        items.reserve(static_cast<size_t>(kPixmillDialog.nControls));
        for (int i = 0; i < kPixmillDialog.nControls; ++i) {
            ControlResource control = kPixmillDialog.controls[i];
            control.caption = msg::Tr(control.caption);
            std::vector<const char*>& list = items.emplace_back();
            for (int item = 0; item < control.nItems; ++item) list.push_back(msg::Tr(control.items[item]));
            if (control.items != nullptr) control.items = list.data();
            controls.push_back(control);
        }
        dialog.caption = msg::Tr(dialog.caption);
        dialog.controls = controls.data();
    }
};

}  // namespace

const DialogResource* FindDialogResource(UINT id) {
    if (id != IDD_PIXMILL_DIALOG) return nullptr;
    static const TranslatedDialog translated;
    return &translated.dialog;
}

const IconResource* FindIconResource(UINT id) { return id == IDR_MAINFRAME ? &kMainIcon : nullptr; }

const char* FindStringResource(UINT id) {
    for (const StringResource& entry : kStrings) {
        if (entry.id == id) return msg::Tr(entry.text);
    }
    return nullptr;
}
