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
    m_fileList.ResetContent();
    MessageBox(msg::Tr(msg::kTooManyFiles), AfxGetAppName(), MB_OK);
}

void CPixmillDlg::AddFiles(const std::vector<std::string>& paths) {
    if (Busy() || paths.empty()) return;
    const std::vector<std::string> found = PicturesAmong(paths, kMaxFiles);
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
        m_fileList.AddString(path.c_str());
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
    m_fileList.ResetContent();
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
    }
}

void CPixmillDlg::OnFileListSelChange() {
    // The entry the user clicks is the one the preview shows.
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
    OutputRequest previewOnly;
    previewOnly.screenFiles = false;
    const ConvertedPicture converted =
        ConvertLoadedPicture(PictureFor(m_previewSource, m_options), m_previewSource, m_options, previewOnly, m_engine);
    if (converted.conversion) {
        ShowConversion(*converted.conversion, m_previewSource);
        return;
    }
    m_preview = BlackPreview();
    m_previewArea = SIZE{kPreviewMaxWidth, kPreviewMaxHeight};
    m_shownPath.clear();
    m_paletteSlots = 0;
    PaintPreview();
}

void CPixmillDlg::ShowConversion(const Conversion& conversion, const std::string& path) {
    PlaceConversion(conversion, m_preview);
    m_previewArea = SIZE{std::max(1, conversion.previewWidth), std::max(1, conversion.previewHeight)};
    m_shownPath = path;
    m_shownOptions = m_options;
    m_shownOptions.mode = conversion.mode;
    m_shownOptions.interlace = conversion.interlace;
    m_sourceImage.clear();
    m_palette = conversion.palette;
    m_paletteSlots = Facts(conversion.mode).paletteSlots;
    PaintPreview();
}

void CPixmillDlg::OnShowSourceClicked() { PaintPreview(); }

const std::vector<uint8_t>& CPixmillDlg::ShownImage() {
    if (m_showSource.GetCheck() != BST_CHECKED || m_shownPath.empty()) return m_preview;
    if (m_sourceImage.empty()) {
        m_sourceImage =
            SourcePreview(PictureFor(m_shownPath, m_shownOptions).picture, m_previewArea.cx, m_previewArea.cy);
    }
    return m_sourceImage;
}

void CPixmillDlg::PaintPreview() {
    // A picture area of another size takes another zoom: lay out again,
    // which paints.
    if (m_layout.imageWidth != m_previewArea.cx || m_layout.imageHeight != m_previewArea.cy) {
        RECT client;
        GetClientRect(&client);
        ArrangeControls(client.right, client.bottom);
        return;
    }
    DrawPreview(GetDlgItem(IDC_PREVIEW), ShownImage(), m_previewArea.cx, m_previewArea.cy);
    CWnd* strip = GetDlgItem(IDC_PALETTE);
    strip->ShowWindow(m_paletteSlots > 0 ? SW_SHOW : SW_HIDE);
    if (m_paletteSlots > 0) DrawPaletteSwatches(strip, m_palette, m_paletteSlots);
}

void CPixmillDlg::ShowProgress(size_t index, size_t count) {
    m_fileList.SetCurSel(static_cast<int>(index));
    m_progress.SetRange32(0, static_cast<int>(count));
    m_progress.SetPos(static_cast<int>(index));
    const std::string text = std::to_string(index + 1) + " / " + std::to_string(count);
    GetDlgItem(IDC_PROGRESS_TEXT)->SetWindowText(text.c_str());
}

void CPixmillDlg::ShowFileDone(size_t index, size_t) { m_progress.SetPos(static_cast<int>(index + 1)); }

void CPixmillDlg::ShowRunning(bool running) {
    GetDlgItem(IDC_CONVERT)->EnableWindow(!running);
    GetDlgItem(IDC_STOP)->EnableWindow(running);
    if (running) {
        m_progress.SetPos(0);
        GetDlgItem(IDC_PROGRESS_TEXT)->SetWindowText("");
    }
}

bool CPixmillDlg::TakeStopRequest() {
    const bool stop = m_stop;
    m_stop = false;
    return stop;
}
