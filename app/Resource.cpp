// The program's resources as data: dialog 102 with every control in dialog
// units, and the application icon 128.
#include "app/Resource.h"

#include "platform/window/Resources.h"

namespace {

const char* const kColorCountItems[] = {"2",  "3",  "4",  "5",  "6",  "7",  "8", "9",
                                        "10", "11", "12", "13", "14", "15", "16"};

using K = ControlKind;

// Each radio set opens with its group start; x, y, width, height in dialog units.
const ControlResource kPixmillControls[] = {
    {IDC_FILE_LIST, K::ListBox, "", false, 20, 20, 310, 40},
    {IDC_STATIC, K::StaticText, "ここにファイルをDROP（複数ファイル可）", false, 20, 10, 160, 8},
    {IDC_PREVIEW, K::BlackFrame, "", false, 20, 70, 310, 298},
    {IDC_CONVERT, K::PushButton, "変換", false, 20, 490, 50, 40},
    {IDC_EXIT, K::PushButton, "終了", false, 280, 490, 50, 40},
    {IDC_STATIC, K::GroupBox, "SCREEN", false, 20, 390, 150, 40},
    {IDC_SCREEN5, K::AutoRadioButton, "S05", true, 30, 400, 30, 10},
    {IDC_SCREEN6, K::AutoRadioButton, "S06", false, 30, 415, 30, 10},
    {IDC_SCREEN7, K::AutoRadioButton, "S07", false, 80, 400, 30, 10},
    {IDC_SCREEN8, K::AutoRadioButton, "S08", false, 80, 415, 30, 10},
    {IDC_SCREEN10, K::AutoRadioButton, "S10", false, 130, 400, 30, 10},
    {IDC_SCREEN12, K::AutoRadioButton, "S12", false, 130, 415, 30, 10},
    {IDC_STATIC, K::GroupBox, "BMP出力", false, 20, 440, 50, 40},
    {IDC_BMP_OUT_NO, K::AutoRadioButton, "しない", true, 30, 450, 30, 10},
    {IDC_BMP_OUT_YES, K::AutoRadioButton, "する", false, 30, 465, 30, 10},
    {IDC_STATIC, K::GroupBox, "インターレース", false, 90, 440, 48, 40},
    {IDC_INTERLACE_ON, K::AutoRadioButton, "ON", true, 100, 450, 30, 10},
    {IDC_INTERLACE_OFF, K::AutoRadioButton, "OFF", false, 100, 465, 30, 10},
    {IDC_STATIC, K::GroupBox, "白を強制", false, 150, 440, 48, 40},
    {IDC_FORCE_WHITE_NO, K::AutoRadioButton, "しない", true, 160, 450, 30, 10},
    {IDC_FORCE_WHITE_YES, K::AutoRadioButton, "する", false, 160, 465, 30, 10},
    {IDC_STATIC, K::GroupBox, "中間色", false, 210, 440, 48, 40},
    {IDC_MID_COLOR_OFF, K::AutoRadioButton, "不使用", true, 220, 450, 30, 10},
    {IDC_MID_COLOR_ON, K::AutoRadioButton, "使用", false, 220, 465, 30, 10},
    {IDC_STATIC, K::GroupBox, "色作成", false, 270, 440, 60, 40},
    {IDC_METHOD_A, K::AutoRadioButton, "A", true, 280, 450, 20, 10},
    {IDC_METHOD_B, K::AutoRadioButton, "B", false, 305, 450, 20, 10},
    {IDC_METHOD_C, K::AutoRadioButton, "C", false, 280, 465, 20, 10},
    {IDC_METHOD_D, K::AutoRadioButton, "D", false, 305, 465, 20, 10},
    {IDC_STATIC, K::GroupBox, "タイル", false, 90, 490, 48, 40},
    {IDC_TILE_OFF, K::AutoRadioButton, "不使用", true, 100, 500, 30, 10},
    {IDC_TILE_ON, K::AutoRadioButton, "使用", false, 100, 515, 30, 10},
    {IDC_STATIC, K::GroupBox, "色0番を黒", false, 150, 490, 48, 40},
    {IDC_BLACK0_YES, K::AutoRadioButton, "する", true, 160, 500, 30, 10},
    {IDC_BLACK0_NO, K::AutoRadioButton, "しない", false, 160, 515, 30, 10},
    {IDC_STATIC, K::StaticText, "使用色数", false, 210, 500, 50, 8},
    {IDC_COLOR_COUNT, K::DropDownCombo, "", false, 210, 510, 48, 51, kColorCountItems,
     static_cast<int>(sizeof kColorCountItems / sizeof kColorCountItems[0])},
};

const DialogResource kPixmillDialog = {
    "pixmill",
    "MS UI Gothic",
    9,
    351,
    550,
    kPixmillControls,
    static_cast<int>(sizeof kPixmillControls / sizeof kPixmillControls[0]),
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

const DialogResource* FindDialogResource(UINT id) { return id == IDD_PIXMILL_DIALOG ? &kPixmillDialog : nullptr; }

const IconResource* FindIconResource(UINT id) { return id == IDR_MAINFRAME ? &kMainIcon : nullptr; }
