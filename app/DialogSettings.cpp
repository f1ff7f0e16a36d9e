// The options, the "BMP出力" choice and the last folder kept between runs:
// read when the dialog opens (and shown in its controls, without a preview),
// written when it goes. A value missing or out of its range leaves the
// dialog's own. Choices are kept as their command-line words; the numbers
// older files kept for the method and the dither are still read.
#include <algorithm>
#include <cstdlib>

#include "app/PixmillDlg.h"
#include "core/Choices.h"
#include "screenfile/OutputFormats.h"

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

std::string ProfileText(LPCSTR entry) {
    const CWinApp* app = AfxGetApp();
    return app ? app->GetProfileString(kOptions, entry).Str() : std::string();
}

template <typename T>
T ProfileChoice(const ChoiceSet<T>& set, T fallback) {
    const std::string text = ProfileText(set.key);
    if (const Choice<T>* choice = FindWord(set, text)) return choice->value;
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 3) return fallback;
    const int number = std::atoi(text.c_str());
    for (const Choice<T>& choice : set.choices) {
        if (choice.savedNumber == number) return choice.value;
    }
    return fallback;
}

template <typename T>
void WriteChoice(const ChoiceSet<T>& set, T value) {
    if (CWinApp* app = AfxGetApp()) app->WriteProfileString(kOptions, set.key, WordOf(set, value));
}

// The first of the modes of the most palette slots: its count is the one a
// fixed-colour mode shows (greyed).
ScreenMode MostSlotsMode() {
    ScreenMode most = kScreenModes[0];
    for (ScreenMode mode : kScreenModes) {
        if (Facts(mode).maxColors > Facts(most).maxColors) most = mode;
    }
    return most;
}

// The key of a palette mode's colour count: "Colors" for the modes of the
// most slots, "Colors" and the mode's number for the others.
std::string ColorKey(ScreenMode mode) {
    return Facts(mode).maxColors == Facts(MostSlotsMode()).maxColors ? std::string("Colors")
                                                                     : "Colors" + ModeWord(mode);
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
    // Only the modes the window has buttons for.
    const std::optional<ScreenMode> mode = FindModeWord(ProfileText(kModeKey));
    const bool offered = mode && std::any_of(std::begin(kModeButtons), std::end(kModeButtons),
                                             [&](const ModeButton& button) { return button.mode == *mode; });
    o.mode = offered ? *mode : start.mode;
    o.interlace = ProfileFlag("Interlace", start.interlace);
    o.forceWhite = ProfileFlag("ForceWhite", start.forceWhite);
    o.midColor = ProfileFlag("MidColor", start.midColor);
    o.tile = ProfileFlag("Tile", start.tile);
    o.color0Black = ProfileFlag("Color0Black", start.color0Black);
    // Each palette mode's count, as the options would take it in that mode.
    if (Facts(start.mode).usesPaletteOptions) KeepColorCount(start.mode, start.colors);
    for (ScreenMode mode : kScreenModes) {
        if (!Facts(mode).usesPaletteOptions) continue;
        ConvertOptions kept = start;
        kept.mode = mode;
        kept.colors = ProfileInt(kOptions, ColorKey(mode).c_str(), 0, -99, 99);
        if (kept.colors != 0 && !Validate(kept)) KeepColorCount(mode, kept.colors);
    }
    const ScreenMode countMode = Facts(o.mode).usesPaletteOptions ? o.mode : MostSlotsMode();
    o.colors = m_keptColors[ModeIndex(countMode)];
    o.method = ProfileChoice(kMethodChoices, start.method);
    o.dither = ProfileChoice(kDitherChoices, start.dither);
    o.input.fit = ProfileChoice(kFitChoices, start.input.fit);
    o.input.filter = ProfileChoice(kFilterChoices, start.input.filter);
    o.input.align = ProfileChoice(kAlignChoices, start.input.align);
    o.input.background = ParseBackground(ProfileText("Background")).value_or(start.input.background);
    o.input.classic = ProfileFlag("ClassicInput", start.input.classic);
    o.msx1Palette = ProfileChoice(kMsx1PaletteChoices, start.msx1Palette);
    o.tiles = ProfileChoice(kTileChoices, start.tiles);
    const bool testBitmap = ProfileFlag("TestBitmap", m_bmpOutYes.GetCheck() == BST_CHECKED);
    m_keepGoing.SetCheck(ProfileFlag("KeepGoing", m_keepGoing.GetCheck() == BST_CHECKED) ? BST_CHECKED : BST_UNCHECKED);
    m_outputs.names = ProfileChoice(kNameSetChoices, m_outputs.names);
    if (const OutputFormat* format = FindFormat(ProfileText("Format"))) m_outputs.format = format->format;
    m_outputFolder = ProfileText("OutputFolder");
    m_toFolder = ProfileFlag("OutputToFolder", m_toFolder) && !m_outputFolder.empty();
    m_tvShape = ProfileFlag("TvShape", m_tvShape);
    if (const CWinApp* app = AfxGetApp()) m_lastFolder = app->GetProfileString(kFiles, "LastFolder").Str();

    CheckPair(m_interlaceOn, m_interlaceOff, o.interlace);
    CheckPair(m_forceWhiteYes, m_forceWhiteNo, o.forceWhite);
    CheckPair(m_midColorOn, m_midColorOff, o.midColor);
    CheckPair(m_black0Yes, m_black0No, o.color0Black);
    CheckPair(m_bmpOutYes, m_bmpOutNo, testBitmap);
    m_classicInput.SetCheck(o.input.classic ? BST_CHECKED : BST_UNCHECKED);
    ShowPaletteChoices();
    for (const ModeButton& button : kModeButtons) {
        if (auto* radio = dynamic_cast<CButton*>(GetDlgItem(button.id)))
            radio->SetCheck(button.mode == o.mode ? BST_CHECKED : BST_UNCHECKED);
    }
    m_colorCount.SetCurSel((o.colors != 0 ? o.colors : Facts(countMode).defaultColors) - 2);
    ShowChoices();
    ShowModeControls();
}

void CPixmillDlg::ShowPaletteChoices() {
    const ConvertOptions& o = m_options;
    CheckPair(m_tileOn, m_tileOff, o.tile);
    CButton* const methods[] = {&m_methodA, &m_methodB, &m_methodC, &m_methodD, &m_methodE};
    for (int i = 0; i < 5; ++i) methods[i]->SetCheck(static_cast<int>(o.method) == i ? BST_CHECKED : BST_UNCHECKED);
    m_dither.SetCurSel(static_cast<int>(&ChoiceOf(kDitherChoices, o.dither) - kDitherChoices.choices.data()));
}

void CPixmillDlg::SaveSettings() {
    const ConvertOptions& o = m_options;
    if (CWinApp* app = AfxGetApp()) app->WriteProfileString(kOptions, kModeKey, ModeWord(o.mode).c_str());
    WriteInt(kOptions, "Interlace", o.interlace ? 1 : 0);
    WriteInt(kOptions, "ForceWhite", o.forceWhite ? 1 : 0);
    WriteInt(kOptions, "MidColor", o.midColor ? 1 : 0);
    WriteInt(kOptions, "Tile", o.tile ? 1 : 0);
    WriteInt(kOptions, "Color0Black", o.color0Black ? 1 : 0);
    // Counts as numbers, the default written out, so that every window reads them.
    for (ScreenMode mode : kScreenModes) {
        const int kept = m_keptColors[ModeIndex(mode)];
        if (Facts(mode).usesPaletteOptions)
            WriteInt(kOptions, ColorKey(mode).c_str(), kept != 0 ? kept : Facts(mode).defaultColors);
    }
    WriteChoice(kMethodChoices, o.method);
    WriteChoice(kDitherChoices, o.dither);
    WriteChoice(kFitChoices, o.input.fit);
    WriteChoice(kFilterChoices, o.input.filter);
    WriteChoice(kAlignChoices, o.input.align);
    WriteChoice(kMsx1PaletteChoices, o.msx1Palette);
    WriteChoice(kTileChoices, o.tiles);
    WriteChoice(kNameSetChoices, m_outputs.names);
    if (CWinApp* app = AfxGetApp()) {
        app->WriteProfileString(kOptions, "Background", BackgroundWord(o.input.background).c_str());
        app->WriteProfileString(kOptions, "Format", FormatOf(m_outputs.format).word);
        app->WriteProfileString(kOptions, "OutputFolder", m_outputFolder.c_str());
    }
    WriteInt(kOptions, "OutputToFolder", m_toFolder ? 1 : 0);
    WriteInt(kOptions, "KeepGoing", m_keepGoing.GetCheck() == BST_CHECKED ? 1 : 0);
    WriteInt(kOptions, "TvShape", m_tvShape ? 1 : 0);
    WriteInt(kOptions, "ClassicInput", o.input.classic ? 1 : 0);
    WriteInt(kOptions, "TestBitmap", m_bmpOutYes.GetCheck() == BST_CHECKED ? 1 : 0);
    if (CWinApp* app = AfxGetApp()) app->WriteProfileString(kFiles, "LastFolder", m_lastFolder.c_str());
}
