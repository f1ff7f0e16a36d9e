// The options, the "BMP出力" choice and the last folder kept between runs:
// read when the dialog opens (and shown in its controls, without a preview),
// written when it goes. A value missing or out of its range leaves the
// dialog's own.
#include <algorithm>

#include "app/PixmillDlg.h"

namespace {

constexpr const char* kOptions = "Options";
constexpr const char* kFiles = "Files";

int ProfileInt(LPCSTR section, LPCSTR entry, int fallback, int lowest, int highest) {
    const CWinApp* app = AfxGetApp();
    const int value = app ? app->GetProfileInt(section, entry, fallback) : fallback;
    return value < lowest || value > highest ? fallback : value;
}

bool ProfileFlag(LPCSTR entry, bool fallback) { return ProfileInt(kOptions, entry, fallback ? 1 : 0, 0, 1) == 1; }

void WriteInt(LPCSTR section, LPCSTR entry, int value) {
    if (CWinApp* app = AfxGetApp()) app->WriteProfileInt(section, entry, value);
}

// Checks the first button of a pair for yes, the second for no.
void CheckPair(CButton& yes, CButton& no, bool value) {
    yes.SetCheck(value ? BST_CHECKED : BST_UNCHECKED);
    no.SetCheck(value ? BST_UNCHECKED : BST_CHECKED);
}

}  // namespace

void CPixmillDlg::LoadSettings() {
    // What the settings do not say stays as the dialog's model has it.
    const ConvertOptions start = m_options;
    ConvertOptions& o = m_options;
    const std::optional<ScreenMode> mode = ModeFromNumber(ProfileInt(kOptions, "Screen", 0, 0, 99));
    o.mode = mode.value_or(start.mode);
    o.interlace = ProfileFlag("Interlace", start.interlace);
    o.forceWhite = ProfileFlag("ForceWhite", start.forceWhite);
    o.midColor = ProfileFlag("MidColor", start.midColor);
    o.tile = ProfileFlag("Tile", start.tile);
    o.color0Black = ProfileFlag("Color0Black", start.color0Black);
    o.colors = ProfileInt(kOptions, "Colors", start.colors, Facts(ScreenMode::Screen5).minColors,
                          Facts(ScreenMode::Screen5).maxColors);
    o.colors6 = ProfileInt(kOptions, "Colors6", start.colors6, Facts(ScreenMode::Screen6).minColors,
                           Facts(ScreenMode::Screen6).maxColors);
    o.method = static_cast<PaletteMethod>(
        ProfileInt(kOptions, "Method", static_cast<int>(start.method), 0, static_cast<int>(PaletteMethod::E)));
    o.dither = static_cast<Dither>(
        ProfileInt(kOptions, "Dither", static_cast<int>(start.dither), 0, static_cast<int>(Dither::Bayer8)));
    o.input.classic = ProfileFlag("ClassicInput", start.input.classic);
    const bool testBitmap = ProfileFlag("TestBitmap", m_bmpOutYes.GetCheck() == BST_CHECKED);
    if (const CWinApp* app = AfxGetApp()) m_lastFolder = app->GetProfileString(kFiles, "LastFolder").Str();

    CheckPair(m_interlaceOn, m_interlaceOff, o.interlace);
    CheckPair(m_forceWhiteYes, m_forceWhiteNo, o.forceWhite);
    CheckPair(m_midColorOn, m_midColorOff, o.midColor);
    CheckPair(m_tileOn, m_tileOff, o.tile);
    CheckPair(m_black0Yes, m_black0No, o.color0Black);
    CheckPair(m_bmpOutYes, m_bmpOutNo, testBitmap);
    m_classicInput.SetCheck(o.input.classic ? BST_CHECKED : BST_UNCHECKED);
    CButton* const methods[] = {&m_methodA, &m_methodB, &m_methodC, &m_methodD, &m_methodE};
    for (int i = 0; i < 5; ++i) methods[i]->SetCheck(static_cast<int>(o.method) == i ? BST_CHECKED : BST_UNCHECKED);
    m_dither.SetCurSel(static_cast<int>(o.dither));
    CButton* const modes[] = {&m_screen5, &m_screen6, &m_screen7, &m_screen8, &m_screen10, &m_screen12};
    for (size_t i = 0; i < kScreenModes.size(); ++i) {
        modes[i]->SetCheck(kScreenModes[i] == o.mode ? BST_CHECKED : BST_UNCHECKED);
    }
    // The count box shows the SCREEN 5 and 7 count unless the mode has its own.
    m_colorCount.SetCurSel(o.colors - 2);
    ShowModeControls();
}

void CPixmillDlg::SaveSettings() {
    const ConvertOptions& o = m_options;
    WriteInt(kOptions, "Screen", Facts(o.mode).number);
    WriteInt(kOptions, "Interlace", o.interlace ? 1 : 0);
    WriteInt(kOptions, "ForceWhite", o.forceWhite ? 1 : 0);
    WriteInt(kOptions, "MidColor", o.midColor ? 1 : 0);
    WriteInt(kOptions, "Tile", o.tile ? 1 : 0);
    WriteInt(kOptions, "Color0Black", o.color0Black ? 1 : 0);
    WriteInt(kOptions, "Colors", o.colors);
    WriteInt(kOptions, "Colors6", o.colors6);
    WriteInt(kOptions, "Method", static_cast<int>(o.method));
    WriteInt(kOptions, "Dither", static_cast<int>(o.dither));
    WriteInt(kOptions, "ClassicInput", o.input.classic ? 1 : 0);
    WriteInt(kOptions, "TestBitmap", m_bmpOutYes.GetCheck() == BST_CHECKED ? 1 : 0);
    if (CWinApp* app = AfxGetApp()) app->WriteProfileString(kFiles, "LastFolder", m_lastFolder.c_str());
}
