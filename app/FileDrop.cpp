// The dropped-file list and the preview of its first file.
#include <string>

#include "app/PixmillDlg.h"
#include "app/PreviewPainting.h"
#include "core/Messages.h"

namespace {

// A drop of this many files or more is refused.
constexpr UINT kMaxFiles = 100000;

}  // namespace

void CPixmillDlg::OnDropFiles(HDROP hDropInfo) {
    // The list stays as it is while a batch runs through it.
    if (Busy()) return;
    m_fileList.ResetContent();
    const UINT count = DragQueryFileA(hDropInfo, 0xFFFFFFFFu, nullptr, 0);
    if (count >= kMaxFiles) {
        // The list empties; the preview keeps showing the last accepted drop's first file.
        m_files.clear();
        MessageBox(msg::kTooManyFiles, AfxGetAppName(), MB_OK);
        return;
    }
    m_files.assign(count, std::string());
    for (UINT i = 0; i < count; ++i) {
        // Sized from the drop, so no path is ever cut short.
        std::string path(DragQueryFileA(hDropInfo, i, nullptr, 0), '\0');
        DragQueryFileA(hDropInfo, i, path.data(), static_cast<UINT>(path.size() + 1));
        m_files[i] = path;
        m_fileList.AddString(path.c_str());
    }
    if (count > 0) m_previewSource = m_files[0];
    CDialog::OnDropFiles(hDropInfo);
    RefreshPreview();
}

void CPixmillDlg::RefreshPreview() {
    const FileConversion converted = ConvertFile(m_previewSource, m_options, m_engine);
    if (converted.conversion) {
        PlaceConversion(*converted.conversion, m_preview);
    } else {
        m_preview = BlackPreview();
    }
    PaintPreview();
}

void CPixmillDlg::ShowConversion(const Conversion& conversion) {
    PlaceConversion(conversion, m_preview);
    PaintPreview();
}

void CPixmillDlg::PaintPreview() { DrawPreview(GetDlgItem(IDC_PREVIEW), m_preview); }

bool CPixmillDlg::TakeStopRequest() {
    const bool stop = m_stop;
    m_stop = false;
    return stop;
}
