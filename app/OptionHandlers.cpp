// The option handlers: each stores its value and previews file 0 again. The
// mode buttons also switch the controls that mode uses and the colour count
// the combo box shows.
#include <initializer_list>

#include "app/PixmillDlg.h"
#include "app/TypedNumber.h"
#include "batch/Options.h"

namespace {

// Controls a mode change switches; every other control keeps its state.
constexpr int kInterlaceControls[] = {IDC_INTERLACE_ON, IDC_INTERLACE_OFF};
constexpr int kPaletteControls[] = {IDC_FORCE_WHITE_NO, IDC_FORCE_WHITE_YES, IDC_TILE_OFF,   IDC_TILE_ON,
                                    IDC_BLACK0_YES,     IDC_BLACK0_NO,       IDC_METHOD_A,   IDC_METHOD_B,
                                    IDC_METHOD_C,       IDC_METHOD_D,        IDC_COLOR_COUNT};

struct ScreenMode {
    int screen;
    bool interlace;  // interlace buttons usable
    bool palette;    // palette options and colour count usable
};

constexpr ScreenMode kScreenModes[] = {
    {5, false, true}, {6, true, true}, {7, true, true}, {8, false, false}, {10, false, false}, {12, false, false},
};

// Colours the combo box accepts in a mode: SCREEN 6 has four palette slots.
int ColorLimit() { return g_nScreen == 6 ? 4 : 16; }

}  // namespace

void CPixmillDlg::OnInterlaceOn() {
    g_bInterlace = 1;
    RefreshPreview();
}

void CPixmillDlg::OnInterlaceOff() {
    g_bInterlace = 0;
    RefreshPreview();
}

void CPixmillDlg::OnForceWhiteNo() {
    g_bForceWhite = 0;
    RefreshPreview();
}

void CPixmillDlg::OnForceWhiteYes() {
    g_bForceWhite = 1;
    RefreshPreview();
}

void CPixmillDlg::OnMidColorOff() {
    g_bMidColor = 0;
    RefreshPreview();
}

void CPixmillDlg::OnMidColorOn() {
    g_bMidColor = 1;
    RefreshPreview();
}

void CPixmillDlg::OnTileOff() {
    g_bTile = 0;
    RefreshPreview();
}

void CPixmillDlg::OnTileOn() {
    g_bTile = 1;
    RefreshPreview();
}

void CPixmillDlg::OnBlack0Yes() {
    g_bColor0Black = 1;
    RefreshPreview();
}

void CPixmillDlg::OnBlack0No() {
    g_bColor0Black = 0;
    RefreshPreview();
}

void CPixmillDlg::OnMethodA() {
    g_nPaletteMethod = 0;
    RefreshPreview();
}

void CPixmillDlg::OnMethodB() {
    g_nPaletteMethod = 1;
    RefreshPreview();
}

void CPixmillDlg::OnMethodC() {
    g_nPaletteMethod = 2;
    RefreshPreview();
}

void CPixmillDlg::OnMethodD() {
    g_nPaletteMethod = 3;
    RefreshPreview();
}

void CPixmillDlg::OnScreen5() { ChangeScreenMode(5); }
void CPixmillDlg::OnScreen6() { ChangeScreenMode(6); }
void CPixmillDlg::OnScreen7() { ChangeScreenMode(7); }
void CPixmillDlg::OnScreen8() { ChangeScreenMode(8); }
void CPixmillDlg::OnScreen10() { ChangeScreenMode(10); }
void CPixmillDlg::OnScreen12() { ChangeScreenMode(12); }

void CPixmillDlg::ChangeScreenMode(int screen) {
    g_nScreen = screen;
    for (const ScreenMode& mode : kScreenModes) {
        if (mode.screen != screen) continue;
        for (int id : kInterlaceControls) GetDlgItem(id)->EnableWindow(mode.interlace);
        for (int id : kPaletteControls) GetDlgItem(id)->EnableWindow(mode.palette);
        // The fixed-colour modes leave the count shown as it was.
        if (mode.palette) m_colorCount.SetCurSel((screen == 6 ? g_nColors6 : g_nColors) - 2);
    }
    RefreshPreview();
}

void CPixmillDlg::OnColorCountSelChange() {
    const int index = m_colorCount.GetCurSel();
    if (index == CB_ERR) return;
    int n = index + 2;
    if (g_nScreen == 6) {
        if (n > 4) n = 4;
        g_nColors6 = n;
        m_colorCount.SetCurSel(n - 2);
    } else {
        g_nColors = n;
    }
    RefreshPreview();
}

void CPixmillDlg::OnColorCountEditChange() {
    CString text;
    m_colorCount.GetWindowText(text);
    const int n = ParseLeadingInteger(text.GetString());
    // Anything outside the mode's range is left as typed and changes nothing.
    if (n < 2 || n > ColorLimit()) return;
    if (g_nScreen == 6) {
        g_nColors6 = n;
    } else {
        g_nColors = n;
    }
    RefreshPreview();
}
