// The main dialog's set-up, message map, painting, keys, closing and the
// "変換" batch run.
#include "app/PixmillDlg.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "app/DialogBatchHost.h"
#include "app/PreviewPainting.h"
#include "app/WindowCommandLine.h"
#include "batch/BatchRun.h"
#include "core/Choices.h"
#include "core/Messages.h"
#include "files/PictureFiles.h"

const CPixmillDlg::MessageRoute CPixmillDlg::kMessageMap[] = {
    {WM_SIZE, 0, 0, nullptr, nullptr, nullptr, &CPixmillDlg::OnSize},
    {WM_GETMINMAXINFO, 0, 0, nullptr, nullptr, nullptr, nullptr, &CPixmillDlg::OnGetMinMaxInfo},
    {WM_DESTROY, 0, 0, &CPixmillDlg::OnDestroy},
    {WM_PAINT, 0, 0, &CPixmillDlg::OnPaint},
    {WM_QUERYDRAGICON, 0, 0, nullptr, nullptr, &CPixmillDlg::OnQueryDragIcon},
    {WM_DROPFILES, 0, 0, nullptr, &CPixmillDlg::OnDropFiles},
    {WM_CLOSE, 0, 0, &CPixmillDlg::OnClose},
    {WM_COMMAND, BN_CLICKED, IDC_CONVERT, &CPixmillDlg::OnConvert},
    {WM_COMMAND, BN_CLICKED, IDC_EXIT, &CPixmillDlg::OnExit},
    {WM_COMMAND, BN_CLICKED, IDC_INTERLACE_ON, &CPixmillDlg::OnInterlaceOn},
    {WM_COMMAND, BN_CLICKED, IDC_INTERLACE_OFF, &CPixmillDlg::OnInterlaceOff},
    {WM_COMMAND, BN_CLICKED, IDC_FORCE_WHITE_NO, &CPixmillDlg::OnForceWhiteNo},
    {WM_COMMAND, BN_CLICKED, IDC_FORCE_WHITE_YES, &CPixmillDlg::OnForceWhiteYes},
    {WM_COMMAND, BN_CLICKED, IDC_MID_COLOR_OFF, &CPixmillDlg::OnMidColorOff},
    {WM_COMMAND, BN_CLICKED, IDC_MID_COLOR_ON, &CPixmillDlg::OnMidColorOn},
    {WM_COMMAND, BN_CLICKED, IDC_TILE_OFF, &CPixmillDlg::OnTileOff},
    {WM_COMMAND, BN_CLICKED, IDC_TILE_ON, &CPixmillDlg::OnTileOn},
    {WM_COMMAND, BN_CLICKED, IDC_BLACK0_YES, &CPixmillDlg::OnBlack0Yes},
    {WM_COMMAND, BN_CLICKED, IDC_BLACK0_NO, &CPixmillDlg::OnBlack0No},
    {WM_COMMAND, BN_CLICKED, IDC_METHOD_A, &CPixmillDlg::OnMethodA},
    {WM_COMMAND, BN_CLICKED, IDC_METHOD_B, &CPixmillDlg::OnMethodB},
    {WM_COMMAND, BN_CLICKED, IDC_METHOD_C, &CPixmillDlg::OnMethodC},
    {WM_COMMAND, BN_CLICKED, IDC_METHOD_D, &CPixmillDlg::OnMethodD},
    {WM_COMMAND, BN_CLICKED, IDC_METHOD_E, &CPixmillDlg::OnMethodE},
    {WM_COMMAND, BN_CLICKED, IDC_SCREEN2, &CPixmillDlg::OnScreen2},
    {WM_COMMAND, BN_CLICKED, IDC_SCREEN3, &CPixmillDlg::OnScreen3},
    {WM_COMMAND, BN_CLICKED, IDC_SCREEN4, &CPixmillDlg::OnScreen4},
    {WM_COMMAND, BN_CLICKED, IDC_SCREEN5, &CPixmillDlg::OnScreen5},
    {WM_COMMAND, BN_CLICKED, IDC_SCREEN6, &CPixmillDlg::OnScreen6},
    {WM_COMMAND, BN_CLICKED, IDC_SCREEN7, &CPixmillDlg::OnScreen7},
    {WM_COMMAND, BN_CLICKED, IDC_SCREEN8, &CPixmillDlg::OnScreen8},
    {WM_COMMAND, BN_CLICKED, IDC_SCREEN10, &CPixmillDlg::OnScreen10},
    {WM_COMMAND, BN_CLICKED, IDC_SCREEN12, &CPixmillDlg::OnScreen12},
    {WM_COMMAND, CBN_SELCHANGE, IDC_COLOR_COUNT, &CPixmillDlg::OnColorCountSelChange},
    {WM_COMMAND, CBN_EDITCHANGE, IDC_COLOR_COUNT, &CPixmillDlg::OnColorCountEditChange},
    {WM_COMMAND, CBN_KILLFOCUS, IDC_COLOR_COUNT, &CPixmillDlg::OnColorCountEditEnd},
    {WM_COMMAND, CBN_SELCHANGE, IDC_ZOOM, &CPixmillDlg::OnZoomChange},
    {WM_COMMAND, CBN_SELCHANGE, IDC_DITHER, &CPixmillDlg::OnDitherChange},
    {WM_COMMAND, BN_CLICKED, IDC_BEST, &CPixmillDlg::OnBest},
    {WM_COMMAND, BN_CLICKED, IDC_SHOW_SOURCE, &CPixmillDlg::OnShowSourceClicked},
    {WM_COMMAND, BN_CLICKED, IDC_CLASSIC_INPUT, &CPixmillDlg::OnClassicInputClicked},
    {WM_COMMAND, BN_CLICKED, IDC_OPEN, &CPixmillDlg::OnOpen},
    {WM_COMMAND, BN_CLICKED, IDC_CLEAR, &CPixmillDlg::OnClear},
    {WM_COMMAND, LBN_SELCHANGE, IDC_FILE_LIST, &CPixmillDlg::OnFileListSelChange},
    {WM_COMMAND, BN_CLICKED, IDC_STOP, &CPixmillDlg::OnStop},
    {WM_COMMAND, BN_CLICKED, IDC_ABOUT, &CPixmillDlg::OnAbout},
    {WM_COMMAND, CBN_SELCHANGE, IDC_MSX1_PALETTE, &CPixmillDlg::OnMsx1PaletteChange},
    {WM_COMMAND, CBN_SELCHANGE, IDC_TILE_SHARING, &CPixmillDlg::OnTileSharingChange},
    {WM_COMMAND, CBN_SELCHANGE, IDC_FIT, &CPixmillDlg::OnFitChange},
    {WM_COMMAND, CBN_SELCHANGE, IDC_FILTER, &CPixmillDlg::OnFilterChange},
    {WM_COMMAND, CBN_SELCHANGE, IDC_ALIGN, &CPixmillDlg::OnAlignChange},
    {WM_COMMAND, CBN_SELCHANGE, IDC_BACKGROUND, &CPixmillDlg::OnBackgroundSelChange},
    {WM_COMMAND, CBN_EDITCHANGE, IDC_BACKGROUND, &CPixmillDlg::OnBackgroundEditChange},
    {WM_COMMAND, CBN_KILLFOCUS, IDC_BACKGROUND, &CPixmillDlg::OnBackgroundEditEnd},
    {WM_COMMAND, BN_CLICKED, IDC_OUT_BESIDE, &CPixmillDlg::OnOutputBeside},
    {WM_COMMAND, BN_CLICKED, IDC_OUT_FOLDER, &CPixmillDlg::OnOutputFolder},
    {WM_COMMAND, BN_CLICKED, IDC_CHOOSE_FOLDER, &CPixmillDlg::OnChooseFolder},
    {WM_COMMAND, CBN_SELCHANGE, IDC_NAMES, &CPixmillDlg::OnNamesChange},
    {WM_COMMAND, CBN_SELCHANGE, IDC_FORMAT, &CPixmillDlg::OnFormatChange},
    {WM_COMMAND, BN_CLICKED, IDC_SAVE_AS, &CPixmillDlg::OnSaveAs},
    {WM_COMMAND, BN_CLICKED, IDC_TV_SHAPE, &CPixmillDlg::OnTvShapeClicked},
};

CPixmillDlg::CPixmillDlg(CWnd* pParent)
    : CDialog(IDD_PIXMILL_DIALOG, pParent),
      m_preview(BlackPreview()),
      m_hIcon(LoadIconA(nullptr, MAKEINTRESOURCEA(IDR_MAINFRAME))) {}

void CPixmillDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FILE_LIST, m_fileList);
    DDX_Control(pDX, IDC_INTERLACE_ON, m_interlaceOn);
    DDX_Control(pDX, IDC_INTERLACE_OFF, m_interlaceOff);
    DDX_Control(pDX, IDC_FORCE_WHITE_NO, m_forceWhiteNo);
    DDX_Control(pDX, IDC_FORCE_WHITE_YES, m_forceWhiteYes);
    DDX_Control(pDX, IDC_MID_COLOR_OFF, m_midColorOff);
    DDX_Control(pDX, IDC_MID_COLOR_ON, m_midColorOn);
    DDX_Control(pDX, IDC_TILE_OFF, m_tileOff);
    DDX_Control(pDX, IDC_TILE_ON, m_tileOn);
    DDX_Control(pDX, IDC_BLACK0_YES, m_black0Yes);
    DDX_Control(pDX, IDC_BLACK0_NO, m_black0No);
    DDX_Control(pDX, IDC_COLOR_COUNT, m_colorCount);
    DDX_Control(pDX, IDC_METHOD_A, m_methodA);
    DDX_Control(pDX, IDC_METHOD_B, m_methodB);
    DDX_Control(pDX, IDC_METHOD_C, m_methodC);
    DDX_Control(pDX, IDC_METHOD_D, m_methodD);
    DDX_Control(pDX, IDC_METHOD_E, m_methodE);
    DDX_Control(pDX, IDC_DITHER, m_dither);
    DDX_Control(pDX, IDC_BMP_OUT_NO, m_bmpOutNo);
    DDX_Control(pDX, IDC_BMP_OUT_YES, m_bmpOutYes);
    DDX_Control(pDX, IDC_SCREEN2, m_screen2);
    DDX_Control(pDX, IDC_SCREEN3, m_screen3);
    DDX_Control(pDX, IDC_SCREEN4, m_screen4);
    DDX_Control(pDX, IDC_SCREEN5, m_screen5);
    DDX_Control(pDX, IDC_SCREEN6, m_screen6);
    DDX_Control(pDX, IDC_SCREEN7, m_screen7);
    DDX_Control(pDX, IDC_SCREEN8, m_screen8);
    DDX_Control(pDX, IDC_SCREEN10, m_screen10);
    DDX_Control(pDX, IDC_SCREEN12, m_screen12);
    DDX_Control(pDX, IDC_ZOOM, m_zoom);
    DDX_Control(pDX, IDC_SHOW_SOURCE, m_showSource);
    DDX_Control(pDX, IDC_CLASSIC_INPUT, m_classicInput);
    DDX_Control(pDX, IDC_PROGRESS, m_progress);
    DDX_Control(pDX, IDC_KEEP_GOING, m_keepGoing);
    DDX_Control(pDX, IDC_MSX1_PALETTE, m_msx1Palette);
    DDX_Control(pDX, IDC_TILE_SHARING, m_tileSharing);
    DDX_Control(pDX, IDC_FIT, m_fit);
    DDX_Control(pDX, IDC_FILTER, m_filter);
    DDX_Control(pDX, IDC_ALIGN, m_align);
    DDX_Control(pDX, IDC_BACKGROUND, m_background);
    DDX_Control(pDX, IDC_OUT_BESIDE, m_outBeside);
    DDX_Control(pDX, IDC_OUT_FOLDER, m_outFolder);
    DDX_Control(pDX, IDC_NAMES, m_names);
    DDX_Control(pDX, IDC_FORMAT, m_format);
    DDX_Control(pDX, IDC_TV_SHAPE, m_tvShapeBox);
}

BOOL CPixmillDlg::PreTranslateMessage(MSG* pMsg) {
    // The source picture shows for as long as the hold key is down.
    if ((pMsg->message == WM_KEYDOWN || pMsg->message == WM_KEYUP) && pMsg->wParam == kSourceHoldKey) {
        PeekAtSource(pMsg->message == WM_KEYDOWN);
        return TRUE;
    }
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == 'O' && GetKeyState(VK_CONTROL) < 0) {
        OnOpen();
        return TRUE;
    }
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_DELETE && pMsg->hwnd == m_fileList.GetSafeHwnd()) {
        RemoveSelectedFiles();
        return TRUE;
    }
    if (pMsg->message == WM_KEYDOWN) {
        const bool control = GetKeyState(VK_CONTROL) < 0;
        if (pMsg->wParam == VK_F5 || (pMsg->wParam == VK_RETURN && control)) {
            OnConvert();
            return TRUE;
        }
        if (pMsg->wParam == VK_ESCAPE && Busy()) {
            OnStop();
            return TRUE;
        }
        if (pMsg->wParam == VK_F1) {
            OnAbout();
            return TRUE;
        }
    }
    // Otherwise Enter and Escape go to the focused control as plain keys, so
    // neither closes the dialog nor presses a button.
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) {
        TranslateMessage(pMsg);
        DispatchMessageA(pMsg);
        return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

BOOL CPixmillDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    DragAcceptFiles(TRUE);
    m_interlaceOn.SetCheck(BST_CHECKED);
    m_forceWhiteNo.SetCheck(BST_CHECKED);
    m_midColorOff.SetCheck(BST_CHECKED);
    m_tileOff.SetCheck(BST_CHECKED);
    m_black0Yes.SetCheck(BST_CHECKED);
    m_methodA.SetCheck(BST_CHECKED);
    m_bmpOutNo.SetCheck(BST_CHECKED);
    m_screen7.SetCheck(BST_CHECKED);
    m_colorCount.SetCurSel(14);
    m_dither.SetCurSel(
        static_cast<int>(&ChoiceOf(kDitherChoices, Dither::FromMidColor) - kDitherChoices.choices.data()));
    m_preview = BlackPreview();
    ShowSaveAs(true);
    m_outBeside.SetCheck(BST_CHECKED);
    FillChoiceLists();
    SetUpDesktopControls();
    LoadSettings();
    PlaceOnScreen();
    if (!m_startFiles.empty()) {
        // Named from the folder the program was started in.
        std::vector<std::string> paths;
        for (const std::string& file : m_startFiles) {
            std::error_code error;
            const std::filesystem::path absolute = std::filesystem::absolute(file, error);
            paths.push_back(error ? file : absolute.lexically_normal().string());
        }
        AddFiles(paths);
    }
    return TRUE;
}

BOOL CPixmillDlg::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    for (const MessageRoute& route : kMessageMap) {
        if (route.message != message) continue;
        if (message == WM_COMMAND && (LOWORD(wParam) != route.id || HIWORD(wParam) != route.code)) continue;
        *pResult = 0;
        if (route.onEvent) (this->*route.onEvent)();
        if (route.onDrop) (this->*route.onDrop)(reinterpret_cast<HDROP>(wParam));
        if (route.onQueryIcon) *pResult = reinterpret_cast<LRESULT>((this->*route.onQueryIcon)());
        if (route.onSize) (this->*route.onSize)(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
        if (route.onMinMax) (this->*route.onMinMax)(reinterpret_cast<MINMAXINFO*>(lParam));
        return TRUE;
    }
    return CDialog::OnWndMsg(message, wParam, lParam, pResult);
}

void CPixmillDlg::OnPaint() {
    if (IsIconic()) {
        CPaintDC dc(this);
        SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
        const int cxIcon = GetSystemMetrics(SM_CXICON);
        const int cyIcon = GetSystemMetrics(SM_CYICON);
        RECT rect;
        GetClientRect(&rect);
        const int x = (rect.right - rect.left - cxIcon + 1) / 2;
        const int y = (rect.bottom - rect.top - cyIcon + 1) / 2;
        dc.DrawIcon(x, y, m_hIcon);
    } else {
        CDialog::OnPaint();
        PaintPreview();
    }
}

HCURSOR CPixmillDlg::OnQueryDragIcon() { return m_hIcon; }

void CPixmillDlg::OnClose() {
    if (Busy()) m_stop = true;
    CDialog::OnClose();
}

void CPixmillDlg::OnExit() {
    if (Busy()) m_stop = true;
    CDialog::OnOK();
}

void CPixmillDlg::OnConvert() {
    // A second click while a run goes on changes nothing.
    if (Busy()) return;
    // A count the mode does not take is never run with the one before it.
    if (RefuseTypedColorCount()) return;
    if (RefuseTypedBackground()) return;
    if (!MakeOutputFolder()) return;
    CDialogBatchHost host(*this);
    m_batch.keepGoing = m_keepGoing.GetCheck() == BST_CHECKED;
    for (size_t i = 0; i < m_files.size(); ++i) MarkFile(i, FileOutcome{});
    ShowRunning(true);
    m_batch.Run(m_files, host);
    ShowRunning(false);
}

bool CPixmillDlg::MakeOutputFolder() {
    const OutputSettings outputs = Outputs();
    // A chosen folder removed since is made again, as the command line makes its -d.
    const std::string folder =
        !outputs.output.empty() ? std::filesystem::path(outputs.output).parent_path().string() : outputs.folder;
    if (folder.empty()) return true;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (std::filesystem::is_directory(folder, error)) return true;
    MessageBox(msg::Fill("cannot make the folder %1: %2", folder, error.message()).c_str(), AfxGetAppName(), MB_OK);
    return false;
}

void CPixmillDlg::OnSaveAs() {
    if (Busy() || m_previewSource.empty()) return;
    if (RefuseTypedColorCount() || RefuseTypedBackground()) return;
    // The name offered is the one a run would give the first output.
    OutputRequest request;
    request.settings = Outputs();
    const ConvertedPicture converted =
        ConvertLoadedPicture(PictureFor(m_previewSource, m_options), m_previewSource, m_options, request, m_engine);
    if (!converted.conversion || converted.files.empty()) {
        MessageBox(converted.message.c_str(), (FileNameOf(m_previewSource) + " - " + AfxGetAppName()).c_str(), MB_OK);
        return;
    }
    const std::string offered = converted.files.front().name;
    CFileDialog dialog(FALSE, nullptr, offered.c_str(), OFN_OVERWRITEPROMPT, nullptr, this);
    dialog.m_initialDir = FolderOf(offered);
    if (dialog.DoModal() != IDOK) return;
    POSITION at = dialog.GetStartPosition();
    m_saveAsName = dialog.GetNextPathName(at).Str();
    if (m_saveAsName.empty()) return;
    // One file, run as "変換" runs it: the same checks, the same atomic writes.
    const auto shown = std::find(m_files.begin(), m_files.end(), m_previewSource);
    const size_t entry = shown != m_files.end() ? static_cast<size_t>(shown - m_files.begin()) : SIZE_MAX;
    if (MakeOutputFolder()) {
        CDialogBatchHost host(*this, {m_previewSource}, {entry});
        m_batch.keepGoing = false;
        MarkFile(entry, FileOutcome{});
        ShowRunning(true);
        m_batch.Run({m_previewSource}, host);
        ShowRunning(false);
    }
    m_saveAsName.clear();
}

void CPixmillDlg::OnAbout() {
    const std::string text = WindowVersionText() + msg::Tr("MSX screen pictures from BMP, PNG, JPEG and GIF files");
    MessageBox(text.c_str(), msg::Fill("About %1", AfxGetAppName()).c_str(), MB_OK);
}

void CPixmillDlg::OnStop() {
    // The run stops before its next file; the window stays.
    if (Busy()) m_stop = true;
}
