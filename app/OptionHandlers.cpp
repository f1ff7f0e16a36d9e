// The option handlers: each stores its value and previews file 0 again. The
// mode buttons also switch the controls that mode uses and the colour count
// the combo box shows.
#include <algorithm>
#include <climits>
#include <initializer_list>

#include "app/PixmillDlg.h"
#include "app/TypedNumber.h"
#include "core/Choices.h"
#include "core/Messages.h"
#include "platform/window/FileDialog.h"
#include "screenfile/OutputFormats.h"

namespace {

// Controls a mode change switches; every other control keeps its state.
constexpr int kInterlaceControls[] = {IDC_INTERLACE_ON, IDC_INTERLACE_OFF};
constexpr int kPaletteControls[] = {IDC_FORCE_WHITE_NO, IDC_FORCE_WHITE_YES, IDC_TILE_OFF, IDC_TILE_ON,
                                    IDC_BLACK0_YES,     IDC_BLACK0_NO,       IDC_METHOD_A, IDC_METHOD_B,
                                    IDC_METHOD_C,       IDC_METHOD_D,        IDC_METHOD_E, IDC_COLOR_COUNT};

// Why a mode greys the palette controls, in the words of its family.
std::string PaletteControlsUnused(const ModeFacts& facts) {
    const std::string number = std::to_string(facts.number);
    switch (facts.family) {
        case ModeFamily::Blocks:
            return msg::Fill("Not used in SCREEN %1: its pictures take the 15 fixed MSX1 colours (see MSX1 palette)",
                             number);
        case ModeFamily::Screen8: return msg::Fill("Not used in SCREEN %1: its 256 colours are fixed", number);
        case ModeFamily::Yjk:
            return msg::Fill("Not used in SCREEN %1: its colours are made by YJK groups, not palette slots", number);
        case ModeFamily::Palette: break;
    }
    return std::string();
}

// The index of a value in its choice table, for its drop-down list.
template <typename T>
int ChoiceIndex(const ChoiceSet<T>& set, T value) {
    return static_cast<int>(&ChoiceOf(set, value) - set.choices.data());
}

// Every choice of a table as an item of a drop-down list, in the table's order.
template <typename T>
void FillList(CComboBox& box, const ChoiceSet<T>& set) {
    for (const Choice<T>& choice : set.choices) box.AddString(msg::Tr(choice.caption));
}

// The choice of a list's selected item; false when none is selected.
template <typename T>
bool ChosenValue(const CComboBox& box, const ChoiceSet<T>& set, T& value) {
    const int index = box.GetCurSel();
    if (index < 0 || index >= static_cast<int>(set.choices.size())) return false;
    value = set.choices[static_cast<size_t>(index)].value;
    return true;
}

// Colours the combo box accepts in a mode: the palette modes' slots, and the
// list's largest count where the box is greyed.
int ColorLimit(ScreenMode mode) {
    const ModeFacts& facts = Facts(mode);
    return facts.usesPaletteOptions ? facts.maxColors : 16;
}

}  // namespace

std::string ColorCountRefusal(ScreenMode mode, const std::string& typed) {
    ConvertOptions options;
    options.mode = mode;
    options.colors = ParseLeadingInteger(typed.c_str());
    // Text that is no count (or one past the int range) is refused in the
    // command line's words for a count it cannot read, naming the text as typed.
    if (options.colors == 0 || options.colors == INT_MAX || options.colors == INT_MIN) {
        return msg::Fill(msg::kColorCountOutOfRange, typed);
    }
    return Validate(options).value_or(std::string());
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
    if (index < 0 || index >= static_cast<int>(kDitherChoices.choices.size())) return;
    m_options.dither = kDitherChoices.choices[static_cast<size_t>(index)].value;
    RefreshPreview();
}

void CPixmillDlg::OnBest() {
    // A preset, not a lock: nothing counts as given, and a later click changes any of it.
    ApplyBestSet(m_options, GivenOptions{});
    ShowPaletteChoices();
    RefreshPreview();
}

void CPixmillDlg::OnClassicInputClicked() {
    m_options.input.classic = m_classicInput.GetCheck() == BST_CHECKED;
    RefreshPreview();
}

void CPixmillDlg::OnScreen2() { ChangeScreenMode(ScreenMode::Screen2); }
void CPixmillDlg::OnScreen3() { ChangeScreenMode(ScreenMode::Screen3); }
void CPixmillDlg::OnScreen4() { ChangeScreenMode(ScreenMode::Screen4); }
void CPixmillDlg::OnScreen5() { ChangeScreenMode(ScreenMode::Screen5); }
void CPixmillDlg::OnScreen6() { ChangeScreenMode(ScreenMode::Screen6); }
void CPixmillDlg::OnScreen7() { ChangeScreenMode(ScreenMode::Screen7); }
void CPixmillDlg::OnScreen8() { ChangeScreenMode(ScreenMode::Screen8); }
void CPixmillDlg::OnScreen10() { ChangeScreenMode(ScreenMode::Screen10); }
void CPixmillDlg::OnScreen12() { ChangeScreenMode(ScreenMode::Screen12); }

void CPixmillDlg::ChangeScreenMode(ScreenMode mode) {
    m_options.mode = mode;
    // The fixed-colour modes leave the count as it was.
    if (Facts(mode).usesPaletteOptions) m_options.colors = m_keptColors[ModeIndex(mode)];
    ShowModeControls();
    RefreshPreview();
}

void CPixmillDlg::ShowModeControls() {
    const ModeFacts& facts = Facts(m_options.mode);
    // A greyed control's tip says why the mode leaves it out; a live one what it does.
    const auto enable = [this](int id, bool used, const std::string& why) {
        GetDlgItem(id)->EnableWindow(used);
        const char* tip = FindStringResource(static_cast<UINT>(id));
        m_toolTips.AddTool(GetDlgItem(id), used ? tip : why.c_str());
    };
    const std::string number = std::to_string(facts.number);
    for (int id : kInterlaceControls)
        enable(id, facts.usesInterlace, msg::Fill("Not used in SCREEN %1: it has no interlaced pages", number));
    for (int id : kPaletteControls) enable(id, facts.usesPaletteOptions, PaletteControlsUnused(facts));
    enable(IDC_MSX1_PALETTE, facts.UsesMsx1Colours(),
           msg::Fill("Not used in SCREEN %1: only SCREEN 2, 3 and 4 take the MSX1 colours", number));
    enable(IDC_BEST, HasBestSet(m_options.mode),
           msg::Fill("Not used in SCREEN %1: no set of method, dither and tiles measures better there", number));
    enable(IDC_TILE_SHARING, facts.layout == VramLayout::PatternTables,
           msg::Fill("Not used in SCREEN %1: only SCREEN 2 and 4 have tiles to share", number));
    // The fixed-colour modes leave the count shown as it was.
    if (facts.usesPaletteOptions) m_colorCount.SetCurSel(m_options.ColorCount() - 2);
}

void CPixmillDlg::KeepColorCount(ScreenMode mode, int n) {
    const ModeFacts& facts = Facts(mode);
    for (size_t i = 0; i < kScreenModes.size(); ++i) {
        const ModeFacts& other = Facts(kScreenModes[i]);
        if (other.minColors == facts.minColors && other.maxColors == facts.maxColors) m_keptColors[i] = n;
    }
}

void CPixmillDlg::SetColorCount(int n) {
    m_options.colors = n;
    KeepColorCount(m_options.mode, n);
}

void CPixmillDlg::OnColorCountSelChange() {
    const int index = m_colorCount.GetCurSel();
    if (index == CB_ERR) return;
    // A choice beyond the mode's slots takes the most it has.
    const int n = std::min(index + 2, ColorLimit(m_options.mode));
    if (n != index + 2) m_colorCount.SetCurSel(n - 2);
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

void CPixmillDlg::FillChoiceLists() {
    FillList(m_msx1Palette, kMsx1PaletteChoices);
    FillList(m_tileSharing, kTileChoices);
    FillList(m_fit, kFitChoices);
    FillList(m_filter, kFilterChoices);
    FillList(m_align, kAlignChoices);
    FillList(m_names, kNameSetChoices);
    for (const OutputFormat& format : OutputFormats()) m_format.AddString(msg::Tr(format.caption));
}

void CPixmillDlg::ShowChoices() {
    const ConvertOptions& o = m_options;
    m_msx1Palette.SetCurSel(ChoiceIndex(kMsx1PaletteChoices, o.msx1Palette));
    m_tileSharing.SetCurSel(ChoiceIndex(kTileChoices, o.tiles));
    m_fit.SetCurSel(ChoiceIndex(kFitChoices, o.input.fit));
    m_filter.SetCurSel(ChoiceIndex(kFilterChoices, o.input.filter));
    m_align.SetCurSel(ChoiceIndex(kAlignChoices, o.input.align));
    m_background.SetWindowText(BackgroundWord(o.input.background).c_str());
    m_names.SetCurSel(ChoiceIndex(kNameSetChoices, m_outputs.names));
    const std::span<const OutputFormat> formats = OutputFormats();
    for (size_t i = 0; i < formats.size(); ++i) {
        if (formats[i].format == m_outputs.format) m_format.SetCurSel(static_cast<int>(i));
    }
    m_outBeside.SetCheck(m_toFolder ? BST_UNCHECKED : BST_CHECKED);
    m_outFolder.SetCheck(m_toFolder ? BST_CHECKED : BST_UNCHECKED);
    m_tvShapeBox.SetCheck(m_tvShape ? BST_CHECKED : BST_UNCHECKED);
    ShowOutputPlace();
}

void CPixmillDlg::OnMsx1PaletteChange() {
    if (ChosenValue(m_msx1Palette, kMsx1PaletteChoices, m_options.msx1Palette)) RefreshPreview();
}

void CPixmillDlg::OnTileSharingChange() {
    if (ChosenValue(m_tileSharing, kTileChoices, m_options.tiles)) RefreshPreview();
}

void CPixmillDlg::OnFitChange() {
    if (ChosenValue(m_fit, kFitChoices, m_options.input.fit)) RefreshPreview();
}

void CPixmillDlg::OnFilterChange() {
    if (ChosenValue(m_filter, kFilterChoices, m_options.input.filter)) RefreshPreview();
}

void CPixmillDlg::OnAlignChange() {
    if (ChosenValue(m_align, kAlignChoices, m_options.input.align)) RefreshPreview();
}

void CPixmillDlg::OnBackgroundSelChange() {
    CString text;
    m_background.GetLBText(m_background.GetCurSel(), text);
    if (const auto colour = ParseBackground(text.Str())) {
        m_options.input.background = *colour;
        RefreshPreview();
    }
}

void CPixmillDlg::OnBackgroundEditChange() {
    CString text;
    m_background.GetWindowText(text);
    // A colour half typed changes nothing yet; it is refused when the edit ends.
    const auto colour = ParseBackground(text.Str());
    if (!colour || *colour == m_options.input.background) return;
    m_options.input.background = *colour;
    RefreshPreview();
}

void CPixmillDlg::OnBackgroundEditEnd() { RefuseTypedBackground(); }

bool CPixmillDlg::RefuseTypedBackground() {
    CString text;
    m_background.GetWindowText(text);
    if (ParseBackground(text.Str())) return false;
    const std::string refusal = msg::Fill("background must be a colour RRGGBB in hexadecimal, not %1", text.Str());
    m_background.SetWindowText(BackgroundWord(m_options.input.background).c_str());
    MessageBox(refusal.c_str(), AfxGetAppName(), MB_OK);
    return true;
}

void CPixmillDlg::OnOutputBeside() {
    m_toFolder = false;
    ShowOutputPlace();
}

void CPixmillDlg::OnOutputFolder() {
    // No folder chosen yet: choose one now, or stay beside the sources.
    if (m_outputFolder.empty()) OnChooseFolder();
    m_toFolder = !m_outputFolder.empty();
    ShowOutputPlace();
}

void CPixmillDlg::OnChooseFolder() {
    if (Busy()) return;
    const std::string start = !m_outputFolder.empty() ? m_outputFolder : m_lastFolder;
    const std::string folder = BrowseForFolder(this, start);
    if (folder.empty()) return;
    m_outputFolder = folder;
    m_toFolder = true;
    ShowOutputPlace();
}

void CPixmillDlg::ShowOutputPlace() {
    m_outBeside.SetCheck(m_toFolder ? BST_UNCHECKED : BST_CHECKED);
    m_outFolder.SetCheck(m_toFolder ? BST_CHECKED : BST_UNCHECKED);
    GetDlgItem(IDC_FOLDER_TEXT)->SetWindowText(m_outputFolder.c_str());
    m_toolTips.AddTool(GetDlgItem(IDC_FOLDER_TEXT), m_outputFolder.c_str());
}

void CPixmillDlg::OnNamesChange() { ChosenValue(m_names, kNameSetChoices, m_outputs.names); }

void CPixmillDlg::OnFormatChange() {
    const int index = m_format.GetCurSel();
    const std::span<const OutputFormat> formats = OutputFormats();
    if (index >= 0 && static_cast<size_t>(index) < formats.size())
        m_outputs.format = formats[static_cast<size_t>(index)].format;
}

OutputSettings CPixmillDlg::Outputs() const {
    OutputSettings outputs = m_outputs;
    // "Save as..." names its one output; otherwise the folder chosen, or beside each source.
    outputs.output = m_saveAsName;
    outputs.folder = m_saveAsName.empty() && m_toFolder ? m_outputFolder : std::string();
    return outputs;
}

void CPixmillDlg::OnTvShapeClicked() {
    m_tvShape = m_tvShapeBox.GetCheck() == BST_CHECKED;
    PaintPreview();
}

void CPixmillDlg::PeekAtSource(bool peek) {
    if (peek == m_peekSource) return;
    m_peekSource = peek;
    PaintPreview();
}
