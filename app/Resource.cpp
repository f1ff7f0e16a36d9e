// The program's resources as data: dialog 102 with every control in dialog
// units, the string table of the window's texts (the tool tips) and the
// application icon 128. Every caption and tip of the window is here, in
// English; the window shows them in the user's language (po/ja.po holds the
// Japanese captions).
#include "app/Resource.h"

#include <vector>

#include "core/Messages.h"
#include "platform/window/Resources.h"

namespace {

const char* const kColorCountItems[] = {"2",  "3",  "4",  "5",  "6",  "7",  "8", "9",
                                        "10", "11", "12", "13", "14", "15", "16"};

// Zoom choices of the preview, in the order of kZoomChoices.
const char* const kZoomItems[] = {msg::Mark("Auto"), msg::Mark("1/2x"), msg::Mark("1x"),
                                  msg::Mark("2x"),   msg::Mark("3x"),   msg::Mark("4x")};

// Dither choices, in the order of the Dither values.
const char* const kDitherItems[] = {msg::Mark("As mid colours"),
                                    msg::Mark("None"),
                                    msg::Mark("Carry (mid colours)"),
                                    "Floyd-Steinberg",
                                    "Sierra",
                                    "Bayer 4x4",
                                    "Bayer 8x8"};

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
    {IDC_SCREEN5, K::AutoRadioButton, "S05", true, 30, 400, 30, 10},
    {IDC_SCREEN6, K::AutoRadioButton, "S06", false, 30, 415, 30, 10},
    {IDC_SCREEN7, K::AutoRadioButton, "S07", false, 80, 400, 30, 10},
    {IDC_SCREEN8, K::AutoRadioButton, "S08", false, 80, 415, 30, 10},
    {IDC_SCREEN10, K::AutoRadioButton, "S10", false, 130, 400, 30, 10},
    {IDC_SCREEN12, K::AutoRadioButton, "S12", false, 130, 415, 30, 10},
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
    {IDC_METHOD_A, K::AutoRadioButton, "A", true, 275, 450, 17, 10},
    {IDC_METHOD_B, K::AutoRadioButton, "B", false, 293, 450, 17, 10},
    {IDC_METHOD_C, K::AutoRadioButton, "C", false, 311, 450, 17, 10},
    {IDC_METHOD_D, K::AutoRadioButton, "D", false, 275, 465, 17, 10},
    {IDC_METHOD_E, K::AutoRadioButton, "E", false, 293, 465, 17, 10},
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
    {IDC_STOP, K::PushButton, msg::Mark("Stop"), false, 272, 408, 58, 20},
    {IDC_STATIC, K::StaticText, msg::Mark("Dither"), false, 90, 540, 28, 8},
    {IDC_DITHER, K::DropDownList, "", false, 120, 537, 138, 100, kDitherItems,
     static_cast<int>(sizeof kDitherItems / sizeof kDitherItems[0])},
    {IDC_KEEP_GOING, K::AutoCheckBox, msg::Mark("Keep going"), false, 264, 538, 66, 10},
    {IDC_ABOUT, K::PushButton, msg::Mark("About..."), false, 20, 536, 50, 14},
};

// One line each: what the control does.
const StringResource kStrings[] = {
    {IDC_FILE_LIST, msg::Mark("The files to convert")},
    {IDC_CONVERT, msg::Mark("Converts every listed file, saving the results beside each source (F5 or Ctrl+Enter)")},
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
    {IDC_SHOW_SOURCE, msg::Mark("Shows the source picture in the preview in place of the result")},
    {IDC_STOP, msg::Mark("Stops the run once the file in hand is done (Esc)")},
    {IDC_ABOUT, msg::Mark("The version of pixmill (F1)")},
    {IDC_KEEP_GOING, msg::Mark("A file that cannot be converted is reported and the run goes on with the next one")},
    {IDC_CLASSIC_INPUT,
     msg::Mark("Only 24-bit BMP files within the mode's limits, taken as they are: nothing is scaled or padded")},
    // The file types "Open..." offers.
    {IDS_OPEN_FILTER, msg::Mark("Pictures (*.bmp;*.png;*.jpg;*.jpeg;*.gif)|*.bmp;*.png;*.jpg;*.jpeg;*.gif|"
                                "BMP pictures (*.bmp)|*.bmp|All files (*.*)|*.*||")},
};

const DialogResource kPixmillDialog = {
    "pixmill",
    "MS UI Gothic",
    9,
    351,
    571,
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
