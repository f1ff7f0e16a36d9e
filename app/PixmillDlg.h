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

// The mode buttons, one for each mode the window offers.
struct ModeButton {
    ScreenMode mode;
    int id;
};
inline constexpr ModeButton kModeButtons[] = {
    {ScreenMode::Screen2, IDC_SCREEN2}, {ScreenMode::Screen3, IDC_SCREEN3},   {ScreenMode::Screen4, IDC_SCREEN4},
    {ScreenMode::Screen5, IDC_SCREEN5}, {ScreenMode::Screen6, IDC_SCREEN6},   {ScreenMode::Screen7, IDC_SCREEN7},
    {ScreenMode::Screen8, IDC_SCREEN8}, {ScreenMode::Screen10, IDC_SCREEN10}, {ScreenMode::Screen12, IDC_SCREEN12},
};

// The key that shows the source picture in the preview while it is held.
constexpr WPARAM kSourceHoldKey = VK_F2;

// Why a colour count typed into the count box is refused in a mode, in the
// command line's words; empty when the mode takes it.
std::string ColorCountRefusal(ScreenMode mode, const std::string& typed);

// Where a listed file stands: waiting for a run, converted, failed (with the
// reason), or passed over by a run that stopped or failed before it.
enum class FileState { Waiting, Converted, Failed, Skipped };
struct FileOutcome {
    FileState state = FileState::Waiting;
    std::string reason;  // why it failed
};

class CPixmillDlg : public CDialog {
   public:
    explicit CPixmillDlg(CWnd* pParent = nullptr);

    // Converts the file the preview shows with the current options and paints
    // it; a file that cannot be converted leaves the preview black, with the
    // reason written over it.
    void RefreshPreview();

    // The dialog's model: the options its controls show, the dropped files,
    // the path the preview shows (the first of the last accepted drop), the
    // preview image and the state of a run.
    ConvertOptions& Options() { return m_options; }
    const std::vector<std::string>& Files() const { return m_files; }
    const std::string& PreviewSource() const { return m_previewSource; }
    // Why the file shown could not be converted; empty when it was.
    const std::string& PreviewMessage() const { return m_previewMessage; }
    // Where each listed file stands, in the list's order.
    const std::vector<FileOutcome>& Outcomes() const { return m_outcomes; }
    // 512 x 424 pixels, bytes blue, green, red, row 0 at the top.
    std::vector<uint8_t>& PreviewImage() { return m_preview; }
    bool Busy() const { return m_batch.Busy(); }
    // Where a run's outputs go, their names and what they hold, as the
    // output controls say (or the name "Save as..." was given).
    OutputSettings Outputs() const;
    // The preview with each pixel in the mode's shape on a television.
    bool TvShape() const { return m_tvShape; }
    // True while the hold key shows the source picture.
    bool PeekingAtSource() const { return m_peekSource; }
    bool StopRequested() const { return m_stop; }

    // Puts a conversion's picture area into the black preview image and
    // paints it, with its palette; path is its source picture.
    void ShowConversion(const Conversion& conversion, const std::string& path);
    // Adds files to the list (a folder: the pictures in it) and previews the
    // first of them; refused while a run goes on.
    void AddFiles(const std::vector<std::string>& paths);
    // A run is at file index of count, list entry entry (selected when listed) and counted.
    void ShowProgress(size_t entry, size_t index, size_t count);
    // A run has finished the file of list entry entry: converted when the
    // reason is empty, else failed with it.
    void ShowFileDone(size_t entry, size_t count, const std::string& reason = std::string());
    // A run over these list entries ended; those it did not reach are marked as passed over.
    void ShowRunEnd(const std::vector<size_t>& entries);
    // Shows a file's failure over the black preview, as a run reports it.
    void ShowFailure(const std::string& reason);
    // Paints the preview image (with painting requests, after a drop).
    void PaintPreview();
    // Takes a pending stop request of "終了" or the close box.
    bool TakeStopRequest();

    // Files and folders listed when the dialog opens (the command line's).
    std::vector<std::string> m_startFiles;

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
    void OnScreen2();
    void OnScreen3();
    void OnScreen4();
    void OnScreen5();
    void OnScreen6();
    void OnScreen7();
    void OnScreen8();
    void OnScreen10();
    void OnScreen12();
    // Colour count combo box
    void OnColorCountSelChange();
    void OnColorCountEditChange();
    void OnColorCountEditEnd();
    // Dither box
    void OnDitherChange();
    // Preview zoom box and source picture box
    void OnZoomChange();
    void OnShowSourceClicked();
    // The input stage box and the picture's fit, filter, place and background
    void OnClassicInputClicked();
    void OnFitChange();
    void OnFilterChange();
    void OnAlignChange();
    void OnBackgroundSelChange();
    void OnBackgroundEditChange();
    void OnBackgroundEditEnd();
    void OnMsx1PaletteChange();
    void OnTileSharingChange();
    // The outputs: beside the sources or in a folder, names, format
    void OnOutputBeside();
    void OnOutputFolder();
    void OnChooseFolder();
    void OnNamesChange();
    void OnFormatChange();
    // Converts the file shown and writes it under a name the user gives.
    void OnSaveAs();
    // The preview's pixel shape
    void OnTvShapeClicked();
    // Sets method, dither and tiles to the mode's best set, each still the user's to change.
    void OnBest();
    // The file list
    void OnOpen();
    void OnClear();
    void OnFileListSelChange();
    void RemoveSelectedFiles();
    void OnStop();
    // The version and what the program does (F1).
    void OnAbout();
    // Makes the outputs' folder when it is missing; false (after saying so) when it cannot be made.
    bool MakeOutputFolder();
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
    // Greys the controls the mode does not use and shows its colour count;
    // a greyed control's tip says why.
    void ShowModeControls();
    // Shows the model's method, dither and tiles in their controls.
    void ShowPaletteChoices();
    // Fills the drop-down lists made from the choice tables.
    void FillChoiceLists();
    // Shows the model's choices (lists, background, outputs, view) in their controls.
    void ShowChoices();
    // Shows the outputs' place: the folder, and whether "Folder..." counts.
    void ShowOutputPlace();
    // Reads a typed background; refuses (with a message) text that is no
    // RRGGBB colour and shows the background in use again; true when it refused.
    bool RefuseTypedBackground();
    // Shows the source while the hold key is down, the result again when it goes up.
    void PeekAtSource(bool peek);
    // Refuses a typed colour count the mode does not take, with a message,
    // and shows the count in use again; true when it refused.
    bool RefuseTypedColorCount();
    // Greys every control that would change a run (or the list it runs
    // over) while it goes on; afterwards the mode's controls as before.
    void EnableRunControls(bool enable);
    // The preview with nothing in it: no file, no palette, no counts.
    void ClearPreview();
    // Greys "Save as..." unless a file is shown and no run is going.
    void ShowSaveAs(bool idle);
    // The bar and "n / N" at done of count; nothing shown for a count of 0.
    void ShowCounts(size_t done, size_t count);
    // Marks list entry index with its outcome.
    void MarkFile(size_t index, const FileOutcome& outcome);
    // Sets the colour count of the mode in hand and keeps it for every mode
    // of as many palette slots; a mode change brings back its kept count.
    void SetColorCount(int n);
    void KeepColorCount(ScreenMode mode, int n);
    // The options and the last folder of the previous run, shown in the controls.
    void LoadSettings();
    void SaveSettings();
    // "変換" waits while a run goes on, "停止" waits for one.
    void ShowRunning(bool running);
    // The size the picture area is shown at before the zoom: wider by the
    // pixels' shape with "TV shape" on.
    SIZE ShownArea() const;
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
    std::string m_previewMessage;
    std::vector<FileOutcome> m_outcomes;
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
    // The outputs' folder when "In folder" is chosen; its names and format.
    bool m_toFolder = false;
    std::string m_outputFolder;
    OutputSettings m_outputs;
    // The one name a "Save as..." run writes its first output under.
    std::string m_saveAsName;
    bool m_tvShape = false;
    bool m_peekSource = false;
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
    CButton m_screen2;
    CButton m_screen3;
    CButton m_screen4;
    CButton m_screen5;
    CButton m_screen6;
    CButton m_screen7;
    CButton m_screen8;
    CButton m_screen10;
    CButton m_screen12;
    CComboBox m_zoom;
    CButton m_showSource;
    CButton m_classicInput;
    CButton m_keepGoing;
    CComboBox m_msx1Palette;
    CComboBox m_tileSharing;
    CComboBox m_fit;
    CComboBox m_filter;
    CComboBox m_align;
    CComboBox m_background;
    CButton m_outBeside;
    CButton m_outFolder;
    CComboBox m_names;
    CComboBox m_format;
    CButton m_tvShapeBox;
    CProgressCtrl m_progress;
    CToolTipCtrl m_toolTips;
    int m_zoomChoice = kZoomAuto;
    WindowLayout m_layout;
};
