// The program's resources as data: dialog 102 with every control in dialog
// units, the string table of the window's texts (the tool tips) and the
// application icon 128. Every caption and tip of the window is here.
#include "app/Resource.h"

#include "platform/window/Resources.h"

namespace {

const char* const kColorCountItems[] = {"2",  "3",  "4",  "5",  "6",  "7",  "8", "9",
                                        "10", "11", "12", "13", "14", "15", "16"};

// Zoom choices of the preview, in the order of kZoomChoices.
const char* const kZoomItems[] = {"自動", "1/2倍", "1倍", "2倍", "3倍", "4倍"};

using K = ControlKind;

// Each radio set opens with its group start; x, y, width, height in dialog units.
const ControlResource kPixmillControls[] = {
    {IDC_FILE_LIST, K::ListBox, "", false, 20, 20, 310, 40},
    {IDC_STATIC, K::StaticText, "ここにファイルをDROP（複数ファイル可）", false, 20, 10, 160, 8},
    {IDC_OPEN, K::PushButton, "開く...", false, 230, 4, 48, 14},
    {IDC_CLEAR, K::PushButton, "クリア", false, 282, 4, 48, 14},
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
    {IDC_STATIC, K::StaticText, "表示倍率", false, 180, 394, 36, 8},
    {IDC_ZOOM, K::DropDownList, "", false, 218, 391, 46, 80, kZoomItems,
     static_cast<int>(sizeof kZoomItems / sizeof kZoomItems[0])},
    {IDC_SHOW_SOURCE, K::AutoCheckBox, "元の画像", false, 272, 392, 58, 10},
    {IDC_PALETTE, K::BlackFrame, "", false, 20, 372, 310, 14},
    {IDC_PROGRESS, K::ProgressBar, "", false, 180, 410, 84, 8},
    {IDC_PROGRESS_TEXT, K::StaticText, "", false, 180, 420, 84, 8},
    {IDC_STOP, K::PushButton, "停止", false, 272, 408, 58, 20},
};

// One line each: what the control does.
const StringResource kStrings[] = {
    {IDC_FILE_LIST, "変換するファイルの一覧です"},
    {IDC_CONVERT, "一覧のファイルをすべて変換し、元のファイルと同じフォルダに保存します"},
    {IDC_EXIT, "pixmillを終了します（変換中は今のファイルを終えてから止めます）"},
    {IDC_SCREEN5, "SCREEN 5：最大256×212ドット、512色中2〜16色（.S05）"},
    {IDC_SCREEN6, "SCREEN 6：最大512×212ドット、512色中2〜4色（.S60、インターレースで.S61も）"},
    {IDC_SCREEN7, "SCREEN 7：最大512×212ドット、512色中2〜16色（.S70、インターレースで.S71も）"},
    {IDC_SCREEN8, "SCREEN 8：最大256×256ドット、固定の256色（.S08）"},
    {IDC_SCREEN10, "SCREEN 10：最大256×256ドット、YJK方式で輝度は偶数段階のみ（.S10）"},
    {IDC_SCREEN12, "SCREEN 12：最大256×256ドット、YJK方式で19268色（.S12）"},
    {IDC_BMP_OUT_NO, "変換結果のBMPファイルは書き出しません"},
    {IDC_BMP_OUT_YES, "変換結果をTEST_元の名前.bmpとしても書き出します"},
    {IDC_INTERLACE_ON, "縦424ラインまでの画像を2ページに分けて変換します"},
    {IDC_INTERLACE_OFF, "インターレースを使わず、縦212ラインまでで変換します"},
    {IDC_FORCE_WHITE_NO, "白をパレットに強制しません"},
    {IDC_FORCE_WHITE_YES, "パレットの1色を白に固定します"},
    {IDC_MID_COLOR_OFF, "各画素をパレットの最も近い色で表します"},
    {IDC_MID_COLOR_ON, "色の誤差を隣の画素へ持ち越し、パレットにない中間の色を表します"},
    {IDC_METHOD_A, "色作成A：多く使われている色を優先してパレットを選びます"},
    {IDC_METHOD_B, "色作成B：使用量の差を小さく見て、少ししか使われない色も拾います"},
    {IDC_METHOD_C, "色作成C：AとBの中間の重みでパレットを選びます"},
    {IDC_METHOD_D, "色作成D：Aの重みで、色の差を赤・緑・青の段階の差の和で測ります"},
    {IDC_TILE_OFF, "平坦な部分も画素ごとに色を選びます"},
    {IDC_TILE_ON, "平坦な部分を2色の規則的な模様（タイル）で表します"},
    {IDC_BLACK0_YES, "パレットの0番を黒にします"},
    {IDC_BLACK0_NO, "パレットの0番も画像の色に使います"},
    {IDC_COLOR_COUNT, "パレットの色数です（SCREEN 5と7は2〜16、SCREEN 6は2〜4）"},
    {IDC_ZOOM, "プレビューの表示倍率です（自動は窓に収まる最大の整数倍）"},
    {IDC_OPEN, "変換するファイルを選んで一覧に加えます（Ctrl+O）"},
    {IDC_CLEAR, "一覧を空にします（選んだファイルだけならDeleteキー）"},
    {IDC_PALETTE, "変換結果のパレットです（数字は赤・緑・青の段階0〜7）"},
    {IDC_SHOW_SOURCE, "プレビューに変換前の元の画像を表示します"},
    {IDC_STOP, "今のファイルを終えたところで変換を止めます"},
    // The file types "開く..." offers.
    {IDS_OPEN_FILTER, "BMP画像 (*.bmp)|*.bmp|すべてのファイル (*.*)|*.*||"},
};

const DialogResource kPixmillDialog = {
    "pixmill",
    "MS UI Gothic",
    9,
    351,
    550,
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

const DialogResource* FindDialogResource(UINT id) { return id == IDD_PIXMILL_DIALOG ? &kPixmillDialog : nullptr; }

const IconResource* FindIconResource(UINT id) { return id == IDR_MAINFRAME ? &kMainIcon : nullptr; }

const char* FindStringResource(UINT id) {
    for (const StringResource& entry : kStrings) {
        if (entry.id == id) return entry.text;
    }
    return nullptr;
}
