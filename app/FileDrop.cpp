// The dropped-file list and the preview of its first file.
#include <string>

#include "app/PixmillDlg.h"
#include "app/PreviewPainting.h"
#include "batch/Dispatch.h"
#include "batch/FileIO.h"
#include "batch/Messages.h"
#include "batch/Options.h"

void CPixmillDlg::OnDropFiles(HDROP hDropInfo) {
    // The list stays as it is while a batch runs through it.
    if (g_bBusy == 1) return;
    m_fileList.ResetContent();
    const UINT count = DragQueryFileA(hDropInfo, 0xFFFFFFFFu, nullptr, 0);
    if (count >= static_cast<UINT>(kMaxFiles)) {
        g_nFiles = 0;
        MessageBox(msg::kTooManyFiles, AfxGetAppName(), MB_OK);
        return;
    }
    g_nFiles = static_cast<int>(count);
    for (UINT i = 0; i < count; ++i) {
        // Sized from the drop, so no path is ever cut short.
        std::string path(DragQueryFileA(hDropInfo, i, nullptr, 0), '\0');
        DragQueryFileA(hDropInfo, i, path.data(), static_cast<UINT>(path.size() + 1));
        g_fileNames[i] = CString(path);
        m_fileList.AddString(g_fileNames[i].GetString());
    }
    CDialog::OnDropFiles(hDropInfo);
    RefreshPreview();
}

void CPixmillDlg::RefreshPreview() {
    if (!ConvertFile(0).IsEmpty()) ClearPreview();
    DrawPreview(GetDlgItem(IDC_PREVIEW));
    WorkAlloc(0);
}
