// The file list (drops, "開く...", "クリア", Delete, the entry clicked), the
// preview of the file it shows with its palette or its source picture, and
// the progress of a run.
#include <algorithm>
#include <string>
#include <unordered_set>

#include "app/PaletteSwatches.h"
#include "app/PixmillDlg.h"
#include "app/PreviewPainting.h"
#include "batch/ConvertPicture.h"
#include "core/Messages.h"
#include "files/PictureFiles.h"

namespace {

// A drop of this many files or more is refused.
constexpr UINT kMaxFiles = 100000;

// A name a run gives its test bitmaps: "TEST_", a source's name, ".bmp".
bool IsTestBitmap(const std::string& path) {
    const std::string name = FileNameOf(path);
    return name.size() > 9 && name.starts_with("TEST_") && name.ends_with(".bmp");
}

}  // namespace

void CPixmillDlg::OnDropFiles(HDROP hDropInfo) {
    // The list stays as it is while a batch runs through it.
    if (Busy()) return;
    const UINT count = DragQueryFileA(hDropInfo, 0xFFFFFFFFu, nullptr, 0);
    if (count >= kMaxFiles) {
        RefuseTooManyFiles();
        return;
    }
    std::vector<std::string> paths(count);
    for (UINT i = 0; i < count; ++i) {
        // Sized from the drop, so no path is ever cut short.
        std::string path(DragQueryFileA(hDropInfo, i, nullptr, 0), '\0');
        DragQueryFileA(hDropInfo, i, path.data(), static_cast<UINT>(path.size() + 1));
        paths[i] = std::move(path);
    }
    CDialog::OnDropFiles(hDropInfo);
    AddFiles(paths);
}

void CPixmillDlg::RefuseTooManyFiles() {
    // The list empties; the preview keeps showing what it showed.
    m_files.clear();
    m_outcomes.clear();
    m_fileList.ResetContent();
    MessageBox(msg::Tr(msg::kTooManyFiles), AfxGetAppName(), MB_OK);
}

void CPixmillDlg::AddFiles(const std::vector<std::string>& paths) {
    if (Busy() || paths.empty()) return;
    std::vector<std::string> found = PicturesAmong(paths, kMaxFiles);
    // The test bitmaps an earlier run wrote into a folder are its results,
    // not pictures to convert; one named on its own is taken.
    const std::unordered_set<std::string> named(paths.begin(), paths.end());
    std::erase_if(found, [&named](const std::string& path) { return !named.contains(path) && IsTestBitmap(path); });
    // A file already listed is not listed twice.
    std::unordered_set<std::string> listed(m_files.begin(), m_files.end());
    std::vector<std::string> adding;
    for (const std::string& path : found) {
        if (listed.insert(path).second) adding.push_back(path);
    }
    if (found.size() >= kMaxFiles || m_files.size() + adding.size() >= kMaxFiles) {
        RefuseTooManyFiles();
        return;
    }
    for (const std::string& path : adding) {
        m_files.push_back(path);
        m_outcomes.emplace_back();
        m_fileList.AddString(path.c_str());
        MarkFile(m_files.size() - 1, m_outcomes.back());
    }
    m_lastFolder = FolderOf(paths[0]);
    if (found.empty()) return;
    m_previewSource = found[0];
    RefreshPreview();
}

void CPixmillDlg::OnOpen() {
    if (Busy()) return;
    CFileDialog dialog(TRUE, "bmp", nullptr, OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST,
                       FindStringResource(IDS_OPEN_FILTER), this);
    dialog.m_initialDir = m_lastFolder;
    if (dialog.DoModal() != IDOK) return;
    std::vector<std::string> paths;
    for (POSITION at = dialog.GetStartPosition(); at != 0;) paths.push_back(dialog.GetNextPathName(at).Str());
    AddFiles(paths);
}

void CPixmillDlg::OnClear() {
    if (Busy()) return;
    m_files.clear();
    m_outcomes.clear();
    m_fileList.ResetContent();
    ClearPreview();
}

void CPixmillDlg::RemoveSelectedFiles() {
    if (Busy()) return;
    std::vector<int> selected(static_cast<size_t>(std::max(0, m_fileList.GetSelCount())));
    const int count = m_fileList.GetSelItems(static_cast<int>(selected.size()), selected.data());
    // From the last, so the indexes still to come stay valid.
    for (int i = count - 1; i >= 0; --i) {
        const int index = selected[static_cast<size_t>(i)];
        m_fileList.DeleteString(static_cast<UINT>(index));
        m_files.erase(m_files.begin() + index);
        m_outcomes.erase(m_outcomes.begin() + index);
    }
    // A file no longer listed is neither shown nor converted by the next
    // option click; the last run's counts no longer match the list.
    if (count > 0 && std::find(m_files.begin(), m_files.end(), m_previewSource) == m_files.end()) {
        ClearPreview();
    } else if (count > 0) {
        ShowCounts(0, 0);
    }
}

void CPixmillDlg::ClearPreview() {
    m_previewSource.clear();
    m_previewMessage.clear();
    m_preview = BlackPreview();
    m_previewArea = SIZE{kPreviewMaxWidth, kPreviewMaxHeight};
    m_shownPath.clear();
    m_sourceImage.clear();
    m_paletteSlots = 0;
    m_kept = KeptPicture{};
    ShowCounts(0, 0);
    PaintPreview();
    ShowSaveAs(!Busy());
}

void CPixmillDlg::ShowSaveAs(bool idle) {
    // "Save as..." converts the file shown: with none shown it has nothing to save.
    GetDlgItem(IDC_SAVE_AS)->EnableWindow(idle && !m_previewSource.empty());
}

void CPixmillDlg::ShowCounts(size_t done, size_t count) {
    m_progress.SetRange32(0, static_cast<int>(std::max<size_t>(count, 1)));
    m_progress.SetPos(static_cast<int>(done));
    const std::string text = count == 0 ? std::string() : std::to_string(done) + " / " + std::to_string(count);
    GetDlgItem(IDC_PROGRESS_TEXT)->SetWindowText(text.c_str());
}

void CPixmillDlg::OnFileListSelChange() {
    // The entry the user clicks is the one the preview shows; during a run
    // the preview follows the file in hand.
    if (Busy()) return;
    const int index = m_fileList.GetCurSel();
    if (index == LB_ERR || static_cast<size_t>(index) >= m_files.size()) return;
    m_previewSource = m_files[static_cast<size_t>(index)];
    RefreshPreview();
}

const FilePicture& CPixmillDlg::PictureFor(const std::string& path, const ConvertOptions& options) {
    const std::optional<FileStamp> stamp = StampOfFile(path);
    const bool interlace = options.interlace && Facts(options.mode).usesInterlace;
    const bool kept = stamp && m_kept.stamp == stamp && m_kept.path == path && m_kept.mode == options.mode &&
                      m_kept.interlace == interlace && m_kept.input == options.input;
    if (!kept)
        m_kept = KeptPicture{path, stamp, options.mode, interlace, options.input, LoadFilePicture(path, options)};
    return m_kept.picture;
}

void CPixmillDlg::RefreshPreview() {
    // With nothing listed to show there is nothing to convert.
    if (m_previewSource.empty()) {
        ClearPreview();
        return;
    }
    OutputRequest previewOnly;
    previewOnly.screenFiles = false;
    const ConvertedPicture converted =
        ConvertLoadedPicture(PictureFor(m_previewSource, m_options), m_previewSource, m_options, previewOnly, m_engine);
    ShowSaveAs(!Busy());
    if (converted.conversion) {
        ShowConversion(*converted.conversion, m_previewSource);
        return;
    }
    ShowFailure(converted.message);
}

void CPixmillDlg::ShowFailure(const std::string& reason) {
    m_preview = BlackPreview();
    m_previewArea = SIZE{kPreviewMaxWidth, kPreviewMaxHeight};
    m_previewMessage = reason;
    m_shownPath.clear();
    m_sourceImage.clear();
    m_paletteSlots = 0;
    PaintPreview();
}

void CPixmillDlg::ShowConversion(const Conversion& conversion, const std::string& path) {
    PlaceConversion(conversion, m_preview);
    m_previewMessage.clear();
    m_previewArea = SIZE{std::max(1, conversion.previewWidth), std::max(1, conversion.previewHeight)};
    m_shownPath = path;
    m_shownOptions = m_options;
    m_shownOptions.mode = conversion.mode;
    m_shownOptions.interlace = conversion.interlace;
    m_sourceImage.clear();
    m_palette = conversion.palette;
    // The MSX1 modes show fixed colours, no palette of the picture's own,
    // unless colours were chosen for the picture.
    const ModeFacts& facts = Facts(conversion.mode);
    const bool fixed = facts.UsesMsx1Colours() && m_shownOptions.msx1Palette != Msx1Palette::Picture;
    m_paletteSlots = fixed ? 0 : facts.paletteSlots;
    PaintPreview();
}

void CPixmillDlg::OnShowSourceClicked() { PaintPreview(); }

const std::vector<uint8_t>& CPixmillDlg::ShownImage() {
    const bool source = m_showSource.GetCheck() == BST_CHECKED || m_peekSource;
    if (!source || m_shownPath.empty()) return m_preview;
    if (m_sourceImage.empty()) {
        m_sourceImage =
            SourcePreview(PictureFor(m_shownPath, m_shownOptions).picture, m_previewArea.cx, m_previewArea.cy);
    }
    return m_sourceImage;
}

void CPixmillDlg::PaintPreview() {
    // A picture area of another size takes another zoom: lay out again,
    // which paints.
    const SIZE shown = ShownArea();
    if (m_layout.imageWidth != shown.cx || m_layout.imageHeight != shown.cy) {
        RECT client;
        GetClientRect(&client);
        ArrangeControls(client.right, client.bottom);
        return;
    }
    DrawPreview(GetDlgItem(IDC_PREVIEW), ShownImage(), m_previewArea.cx, m_previewArea.cy);
    if (!m_previewMessage.empty()) DrawPreviewMessage(GetDlgItem(IDC_PREVIEW), m_previewMessage);
    CWnd* strip = GetDlgItem(IDC_PALETTE);
    strip->ShowWindow(m_paletteSlots > 0 ? SW_SHOW : SW_HIDE);
    if (m_paletteSlots > 0) DrawPaletteSwatches(strip, m_palette, m_paletteSlots);
}

SIZE CPixmillDlg::ShownArea() const {
    // A refusal over black has no pixels to give a shape.
    if (!m_tvShape || m_shownPath.empty()) return m_previewArea;
    return SIZE{TvShapeWidth(m_previewArea.cx, m_shownOptions.mode, m_shownOptions.interlace), m_previewArea.cy};
}

void CPixmillDlg::ShowProgress(size_t entry, size_t index, size_t count) {
    if (entry < m_files.size()) m_fileList.SetCurSel(static_cast<int>(entry));
    m_progress.SetRange32(0, static_cast<int>(count));
    m_progress.SetPos(static_cast<int>(index));
    const std::string text = std::to_string(index + 1) + " / " + std::to_string(count);
    GetDlgItem(IDC_PROGRESS_TEXT)->SetWindowText(text.c_str());
}

void CPixmillDlg::ShowFileDone(size_t index, size_t, const std::string& reason) {
    m_progress.SetPos(static_cast<int>(index + 1));
    if (index < m_outcomes.size()) {
        MarkFile(index, FileOutcome{reason.empty() ? FileState::Converted : FileState::Failed, reason});
    }
}

void CPixmillDlg::ShowRunEnd(const std::vector<size_t>& entries) {
    for (size_t i : entries) {
        if (i < m_outcomes.size() && m_outcomes[i].state == FileState::Waiting)
            MarkFile(i, FileOutcome{FileState::Skipped, std::string()});
    }
}

void CPixmillDlg::MarkFile(size_t index, const FileOutcome& outcome) {
    if (index >= m_outcomes.size()) return;
    m_outcomes[index] = outcome;
    const int item = static_cast<int>(index);
    switch (outcome.state) {
        case FileState::Waiting: m_fileList.SetItemMark(item, ItemMark::None, msg::Tr("waiting")); break;
        case FileState::Converted: m_fileList.SetItemMark(item, ItemMark::Done, msg::Tr("converted")); break;
        case FileState::Failed:
            m_fileList.SetItemMark(item, ItemMark::Failed, msg::Fill("failed: %1", outcome.reason).c_str());
            break;
        case FileState::Skipped:
            m_fileList.SetItemMark(item, ItemMark::Skipped, msg::Tr("skipped: the run ended before it"));
            break;
    }
}

void CPixmillDlg::ShowRunning(bool running) {
    GetDlgItem(IDC_CONVERT)->EnableWindow(!running);
    GetDlgItem(IDC_STOP)->EnableWindow(running);
    EnableRunControls(!running);
    if (running) {
        m_progress.SetPos(0);
        GetDlgItem(IDC_PROGRESS_TEXT)->SetWindowText("");
    }
}

void CPixmillDlg::EnableRunControls(bool enable) {
    // The view controls (zoom, source picture), "停止" and "終了" stay usable.
    static constexpr int kRunControls[] = {
        IDC_SCREEN2,       IDC_SCREEN3,        IDC_SCREEN4,         IDC_SCREEN5,       IDC_SCREEN6,
        IDC_SCREEN7,       IDC_SCREEN8,        IDC_SCREEN10,        IDC_SCREEN12,      IDC_INTERLACE_ON,
        IDC_INTERLACE_OFF, IDC_FORCE_WHITE_NO, IDC_FORCE_WHITE_YES, IDC_MID_COLOR_OFF, IDC_MID_COLOR_ON,
        IDC_TILE_OFF,      IDC_TILE_ON,        IDC_BLACK0_YES,      IDC_BLACK0_NO,     IDC_METHOD_A,
        IDC_METHOD_B,      IDC_METHOD_C,       IDC_METHOD_D,        IDC_METHOD_E,      IDC_COLOR_COUNT,
        IDC_DITHER,        IDC_BMP_OUT_NO,     IDC_BMP_OUT_YES,     IDC_CLASSIC_INPUT, IDC_KEEP_GOING,
        IDC_OPEN,          IDC_CLEAR,          IDC_MSX1_PALETTE,    IDC_FIT,           IDC_FILTER,
        IDC_ALIGN,         IDC_BACKGROUND,     IDC_OUT_BESIDE,      IDC_OUT_FOLDER,    IDC_CHOOSE_FOLDER,
        IDC_NAMES,         IDC_FORMAT,         IDC_SAVE_AS,         IDC_TILE_SHARING,  IDC_BEST};
    for (int id : kRunControls) GetDlgItem(id)->EnableWindow(enable);
    DragAcceptFiles(enable);
    // Back from a run, the mode greys what it does not use again.
    if (enable) ShowModeControls();
    ShowSaveAs(enable);
}

bool CPixmillDlg::TakeStopRequest() {
    const bool stop = m_stop;
    m_stop = false;
    return stop;
}
