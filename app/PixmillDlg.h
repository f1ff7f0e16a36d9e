// CPixmillDlg: the main dialog (resource 102). It holds the option controls
// and their handlers, the dropped-file list, the live preview and the batch run
// behind "変換"; its message map is a plain table of (message, control, handler).
#pragma once

#include <array>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/Resource.h"
#include "app/WindowLayout.h"
#include "batch/BatchRun.h"
#include "convert/engine/Engine.h"
#include "core/Conversion.h"
#include "core/ConvertOptions.h"
#include "platform/window/Window.h"

class CPixmillDlg : public CDialog {
   public:
    explicit CPixmillDlg(CWnd* pParent = nullptr);

    // Converts file 0 with the current options and paints it in the preview;
    // a file that cannot be converted leaves the preview black, silently.
    void RefreshPreview();

    // The dialog's model: the options its controls show, the dropped files,
    // the path the preview shows (the first of the last accepted drop), the
    // preview image and the state of a run.
    ConvertOptions& Options() { return m_options; }
    const std::vector<std::string>& Files() const { return m_files; }
    const std::string& PreviewSource() const { return m_previewSource; }
    // 512 x 424 pixels, bytes blue, green, red, row 0 at the top.
    std::vector<uint8_t>& PreviewImage() { return m_preview; }
    bool Busy() const { return m_batch.Busy(); }
    bool StopRequested() const { return m_stop; }

    // Puts a conversion's picture area into the black preview image and
    // paints it, with its palette; path is its source picture.
    void ShowConversion(const Conversion& conversion, const std::string& path);
    // Adds files to the list (a folder: the pictures in it) and previews the
    // first of them; refused while a run goes on.
    void AddFiles(const std::vector<std::string>& paths);
    // A run is at file index of count: selected in the list and counted.
    void ShowProgress(size_t index, size_t count);
    // A run has finished file index (done or failed).
    void ShowFileDone(size_t index, size_t count);
    // Paints the preview image (with painting requests, after a drop).
    void PaintPreview();
    // Takes a pending stop request of "終了" or the close box.
    bool TakeStopRequest();

    // Overrides, in the framework's order.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnInitDialog() override;

   protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    // Window messages
    void OnSize(UINT nType, int cx, int cy);
    void OnGetMinMaxInfo(MINMAXINFO* info);
    void OnDestroy();
    void OnPaint();
    HCURSOR OnQueryDragIcon();
    void OnDropFiles(HDROP hDropInfo);
    void OnClose();
    // Buttons
    void OnConvert();
    void OnExit();
    void OnInterlaceOn();
    void OnInterlaceOff();
    void OnForceWhiteNo();
    void OnForceWhiteYes();
    void OnMidColorOff();
    void OnMidColorOn();
    void OnTileOff();
    void OnTileOn();
    void OnBlack0Yes();
    void OnBlack0No();
    void OnMethodA();
    void OnMethodB();
    void OnMethodC();
    void OnMethodD();
    void OnMethodE();
    void OnScreen5();
    void OnScreen6();
    void OnScreen7();
    void OnScreen8();
    void OnScreen10();
    void OnScreen12();
    // Colour count combo box
    void OnColorCountSelChange();
    void OnColorCountEditChange();
    // Dither box
    void OnDitherChange();
    // Preview zoom box and source picture box
    void OnZoomChange();
    void OnShowSourceClicked();
    // The input stage box
    void OnClassicInputClicked();
    // The file list
    void OnOpen();
    void OnClear();
    void OnFileListSelChange();
    void RemoveSelectedFiles();
    void OnStop();
    // Refuses an addition that would make 100,000 files or more: the list empties.
    void RefuseTooManyFiles();

   private:
    // One row of the message map. A WM_COMMAND row names its control and
    // notification; each row fills the one handler its message calls for.
    struct MessageRoute {
        UINT message;
        WORD code;
        int id;
        void (CPixmillDlg::*onEvent)() = nullptr;
        void (CPixmillDlg::*onDrop)(HDROP) = nullptr;
        HCURSOR (CPixmillDlg::*onQueryIcon)() = nullptr;
        void (CPixmillDlg::*onSize)(UINT, int, int) = nullptr;
        void (CPixmillDlg::*onMinMax)(MINMAXINFO*) = nullptr;
    };
    static const MessageRoute kMessageMap[];

    // Sets the mode, the controls it allows and the colour count shown.
    void ChangeScreenMode(ScreenMode mode);
    // Greys the controls the mode does not use and shows its colour count.
    void ShowModeControls();
    // Sets the colour count of the mode in hand and keeps it for every mode
    // of as many palette slots; a mode change brings back its kept count.
    void SetColorCount(int n);
    void KeepColorCount(ScreenMode mode, int n);
    // The options and the last folder of the previous run, shown in the controls.
    void LoadSettings();
    void SaveSettings();
    // "変換" waits while a run goes on, "停止" waits for one.
    void ShowRunning(bool running);
    // The image the preview shows: the conversion, or its source picture.
    const std::vector<uint8_t>& ShownImage();
    // The picture of a file as a conversion with these options takes it,
    // kept from the last call while the file, the mode and the input
    // options stay the same: an option click converts again without the
    // file being read and fitted anew.
    const FilePicture& PictureFor(const std::string& path, const ConvertOptions& options);
    // Opens at the size kept from the last run, or at the size that fits the screen.
    void PlaceOnScreen();
    // Puts every control where the layout wants it for this client size and
    // repaints the preview at its new zoom.
    void ArrangeControls(int cx, int cy);
    // Tips on every control; "停止" waits for a run, the palette for a picture.
    void SetUpDesktopControls();

    ConvertOptions m_options;
    // The last count chosen in each palette mode (0: its default), in the
    // order of kScreenModes.
    std::array<int, kScreenModes.size()> m_keptColors{};
    std::vector<std::string> m_files;
    std::string m_previewSource;
    std::vector<uint8_t> m_preview;
    // What the preview shows: the picture area's size, its source picture
    // (its image made when first asked for), the palette and its slots.
    SIZE m_previewArea = {kPreviewMaxWidth, kPreviewMaxHeight};
    std::string m_shownPath;
    ConvertOptions m_shownOptions;
    std::vector<uint8_t> m_sourceImage;
    // The picture PictureFor made last and what it was made from.
    struct KeptPicture {
        std::string path;
        std::optional<FileStamp> stamp;
        ScreenMode mode = ScreenMode::Screen5;
        bool interlace = false;  // as the mode takes it
        InputOptions input;
        FilePicture picture;
    };
    KeptPicture m_kept;
    PaletteLevels m_palette{};
    int m_paletteSlots = 0;
    std::string m_lastFolder;
    Engine m_engine;
    BatchRun m_batch{m_engine};
    bool m_stop = false;

    HICON m_hIcon;
    CListBox m_fileList;
    CComboBox m_colorCount;
    CButton m_interlaceOn;
    CButton m_interlaceOff;
    CButton m_forceWhiteNo;
    CButton m_forceWhiteYes;
    CButton m_midColorOff;
    CButton m_midColorOn;
    CButton m_tileOff;
    CButton m_tileOn;
    CButton m_black0Yes;
    CButton m_black0No;
    CButton m_methodA;
    CButton m_methodB;
    CButton m_methodC;
    CButton m_methodD;
    CButton m_methodE;
    CComboBox m_dither;
    CButton m_bmpOutNo;
    CButton m_bmpOutYes;
    CButton m_screen5;
    CButton m_screen6;
    CButton m_screen7;
    CButton m_screen8;
    CButton m_screen10;
    CButton m_screen12;
    CComboBox m_zoom;
    CButton m_showSource;
    CButton m_classicInput;
    CProgressCtrl m_progress;
    CToolTipCtrl m_toolTips;
    int m_zoomChoice = kZoomAuto;
    WindowLayout m_layout;
};
