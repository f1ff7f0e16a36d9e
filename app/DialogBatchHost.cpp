// Options, test-bitmap choice, preview, message pump, stop request and
// closing message of a batch run in the window.
#include "app/DialogBatchHost.h"

#include "app/PixmillDlg.h"
#include "app/PreviewPainting.h"
#include "app/Resource.h"
#include "platform/window/WinApp.h"
#include "platform/window/Wnd.h"

ConvertOptions CDialogBatchHost::Options() { return m_dialog.Options(); }

bool CDialogBatchHost::WantsTestBitmap() { return m_dialog.IsDlgButtonChecked(IDC_BMP_OUT_NO) != BST_CHECKED; }

void CDialogBatchHost::ShowPreview(const Conversion& conversion) {
    m_dialog.ShowConversion(conversion);
    m_shown = true;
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
    m_dialog.MessageBox(text.c_str(), AfxGetAppName(), MB_OK);
}

void CDialogBatchHost::ReportFile(size_t, const std::string& text) {
    // A file that could not be converted leaves a black image behind, shown
    // at the next painting; one that could not be written keeps its picture.
    if (!text.empty() && !m_shown) m_dialog.PreviewImage() = BlackPreview();
    m_shown = false;
}
