// The option handlers: each stores its value and previews file 0 again. The
// mode buttons also switch the controls that mode uses and the colour count
// the combo box shows.
#include <algorithm>
#include <initializer_list>

#include "app/PixmillDlg.h"
#include "app/TypedNumber.h"
#include "core/Messages.h"

namespace {

// Controls a mode change switches; every other control keeps its state.
constexpr int kInterlaceControls[] = {IDC_INTERLACE_ON, IDC_INTERLACE_OFF};
constexpr int kPaletteControls[] = {IDC_FORCE_WHITE_NO, IDC_FORCE_WHITE_YES, IDC_TILE_OFF, IDC_TILE_ON,
                                    IDC_BLACK0_YES,     IDC_BLACK0_NO,       IDC_METHOD_A, IDC_METHOD_B,
                                    IDC_METHOD_C,       IDC_METHOD_D,        IDC_METHOD_E, IDC_COLOR_COUNT};

// Colours the combo box accepts in a mode: the palette modes' slots, and the
// list's largest count where the box is greyed.
int ColorLimit(ScreenMode mode) {
    const ModeFacts& facts = Facts(mode);
    return facts.usesPaletteOptions ? facts.maxColors : 16;
}

}  // namespace

std::string ColorCountRefusal(ScreenMode mode, const std::string& typed) {
    const int n = ParseLeadingInteger(typed.c_str());
    // The widest range any mode takes, then the mode's own.
    const ModeFacts& widest = Facts(ScreenMode::Screen5);
    if (n < widest.minColors || n > widest.maxColors) return msg::Fill(msg::kColorsOutOfRange, typed);
    const ModeFacts& facts = Facts(mode);
    if (facts.usesPaletteOptions && (n < facts.minColors || n > facts.maxColors)) {
        return msg::Fill(mode == ScreenMode::Screen6 ? msg::kScreen6ColorsOutOfRange : msg::kColorsOutOfRange, typed);
    }
    return std::string();
}

void CPixmillDlg::OnInterlaceOn() {
    m_options.interlace = true;
    RefreshPreview();
}

void CPixmillDlg::OnInterlaceOff() {
    m_options.interlace = false;
    RefreshPreview();
}

void CPixmillDlg::OnForceWhiteNo() {
    m_options.forceWhite = false;
    RefreshPreview();
}

void CPixmillDlg::OnForceWhiteYes() {
    m_options.forceWhite = true;
    RefreshPreview();
}

void CPixmillDlg::OnMidColorOff() {
    m_options.midColor = false;
    RefreshPreview();
}

void CPixmillDlg::OnMidColorOn() {
    m_options.midColor = true;
    RefreshPreview();
}

void CPixmillDlg::OnTileOff() {
    m_options.tile = false;
    RefreshPreview();
}

void CPixmillDlg::OnTileOn() {
    m_options.tile = true;
    RefreshPreview();
}

void CPixmillDlg::OnBlack0Yes() {
    m_options.color0Black = true;
    RefreshPreview();
}

void CPixmillDlg::OnBlack0No() {
    m_options.color0Black = false;
    RefreshPreview();
}

void CPixmillDlg::OnMethodA() {
    m_options.method = PaletteMethod::A;
    RefreshPreview();
}

void CPixmillDlg::OnMethodB() {
    m_options.method = PaletteMethod::B;
    RefreshPreview();
}

void CPixmillDlg::OnMethodC() {
    m_options.method = PaletteMethod::C;
    RefreshPreview();
}

void CPixmillDlg::OnMethodD() {
    m_options.method = PaletteMethod::D;
    RefreshPreview();
}

void CPixmillDlg::OnMethodE() {
    m_options.method = PaletteMethod::E;
    RefreshPreview();
}

void CPixmillDlg::OnDitherChange() {
    const int index = m_dither.GetCurSel();
    if (index < 0 || index > static_cast<int>(Dither::Bayer8)) return;
    m_options.dither = static_cast<Dither>(index);
    RefreshPreview();
}

void CPixmillDlg::OnClassicInputClicked() {
    m_options.input.classic = m_classicInput.GetCheck() == BST_CHECKED;
    RefreshPreview();
}

void CPixmillDlg::OnScreen5() { ChangeScreenMode(ScreenMode::Screen5); }
void CPixmillDlg::OnScreen6() { ChangeScreenMode(ScreenMode::Screen6); }
void CPixmillDlg::OnScreen7() { ChangeScreenMode(ScreenMode::Screen7); }
void CPixmillDlg::OnScreen8() { ChangeScreenMode(ScreenMode::Screen8); }
void CPixmillDlg::OnScreen10() { ChangeScreenMode(ScreenMode::Screen10); }
void CPixmillDlg::OnScreen12() { ChangeScreenMode(ScreenMode::Screen12); }

void CPixmillDlg::ChangeScreenMode(ScreenMode mode) {
    m_options.mode = mode;
    ShowModeControls();
    RefreshPreview();
}

void CPixmillDlg::ShowModeControls() {
    const ModeFacts& facts = Facts(m_options.mode);
    for (int id : kInterlaceControls) GetDlgItem(id)->EnableWindow(facts.usesInterlace);
    for (int id : kPaletteControls) GetDlgItem(id)->EnableWindow(facts.usesPaletteOptions);
    // The fixed-colour modes leave the count shown as it was.
    if (facts.usesPaletteOptions) m_colorCount.SetCurSel(m_options.ColorCount() - 2);
}

// The count of the mode in hand; SCREEN 6 keeps its own.
void CPixmillDlg::SetColorCount(int n) {
    if (m_options.mode == ScreenMode::Screen6) {
        m_options.colors6 = n;
    } else {
        m_options.colors = n;
    }
}

void CPixmillDlg::OnColorCountSelChange() {
    const int index = m_colorCount.GetCurSel();
    if (index == CB_ERR) return;
    // A choice beyond the mode's slots (SCREEN 6 has four) takes the most it has.
    const int n = std::min(index + 2, ColorLimit(m_options.mode));
    if (m_options.mode == ScreenMode::Screen6) m_colorCount.SetCurSel(n - 2);
    SetColorCount(n);
    RefreshPreview();
}

void CPixmillDlg::OnColorCountEditChange() {
    CString text;
    m_colorCount.GetWindowText(text);
    // A count on its way to another ("1" before "12") changes nothing yet;
    // it is refused only when the edit ends.
    if (!ColorCountRefusal(m_options.mode, text.Str()).empty()) return;
    SetColorCount(ParseLeadingInteger(text.GetString()));
    RefreshPreview();
}

void CPixmillDlg::OnColorCountEditEnd() { RefuseTypedColorCount(); }

bool CPixmillDlg::RefuseTypedColorCount() {
    if (!Facts(m_options.mode).usesPaletteOptions) return false;
    CString text;
    m_colorCount.GetWindowText(text);
    const std::string refusal = ColorCountRefusal(m_options.mode, text.Str());
    if (refusal.empty()) return false;
    // The box shows the count the conversions use again.
    m_colorCount.SetCurSel(m_options.ColorCount() - 2);
    MessageBox(refusal.c_str(), AfxGetAppName(), MB_OK);
    return true;
}
