// Preview, test-bitmap choice, message pump and closing message of a batch
// run in the window.
#include "app/DialogBatchHost.h"

#include "app/PreviewPainting.h"
#include "app/Resource.h"
#include "platform/window/WinApp.h"
#include "platform/window/Wnd.h"

void CDialogBatchHost::DrawPreview() { ::DrawPreview(m_dialog.GetDlgItem(IDC_PREVIEW)); }

bool CDialogBatchHost::IsNoTestBitmapChecked() { return m_dialog.IsDlgButtonChecked(IDC_BMP_OUT_NO) == BST_CHECKED; }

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

void CDialogBatchHost::ShowRunMessage(const CString& text) {
    m_dialog.MessageBox(text.GetString(), AfxGetAppName(), MB_OK);
}
