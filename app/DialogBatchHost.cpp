// Options, test-bitmap choice, preview, message pump, stop request and
// closing message of a batch run in the window.
#include "app/DialogBatchHost.h"

#include "app/PixmillDlg.h"
#include "app/PreviewPainting.h"
#include "app/Resource.h"
#include "files/PictureFiles.h"
#include "platform/window/WinApp.h"
#include "platform/window/Wnd.h"

ConvertOptions CDialogBatchHost::Options() { return m_dialog.Options(); }

bool CDialogBatchHost::WantsTestBitmap() { return m_dialog.IsDlgButtonChecked(IDC_BMP_OUT_NO) != BST_CHECKED; }

void CDialogBatchHost::ShowPreview(const Conversion& conversion) {
    m_dialog.ShowConversion(conversion, m_dialog.Files()[m_index]);
    m_shown = true;
}

void CDialogBatchHost::StartFile(size_t index, size_t count) {
    m_index = index;
    m_count = count;
    m_dialog.ShowProgress(index, count);
}

void CDialogBatchHost::PumpWaitingMessages() {
    CWinApp* app = AfxGetApp();
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
        const BOOL more = app ? app->PumpMessage() : AfxPumpMessage();
        if (!more) {
            // The quit ends the dialog's loop once the run is over, not the run.
            PostQuitMessage(0);
            break;
        }
    }
}

bool CDialogBatchHost::TakeStopRequest() { return m_dialog.TakeStopRequest(); }

void CDialogBatchHost::ShowRunMessage(const std::string& text) {
    // A failure names its file in the title, as "name - pixmill".
    const std::string caption = m_failed.empty() ? std::string(AfxGetAppName()) : m_failed + " - " + AfxGetAppName();
    m_dialog.MessageBox(text.c_str(), caption.c_str(), MB_OK);
}

void CDialogBatchHost::ReportFile(size_t index, const std::string& text) {
    // A file that could not be converted leaves a black image behind, shown
    // at the next painting; one that could not be written keeps its picture.
    if (!text.empty() && !m_shown) m_dialog.PreviewImage() = BlackPreview();
    if (!text.empty()) m_failed = FileNameOf(m_dialog.Files()[index]);
    m_shown = false;
    m_dialog.ShowFileDone(index, m_count);
}
