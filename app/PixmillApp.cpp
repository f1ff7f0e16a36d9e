// Start-up: the framework's initialisation, then the main dialog until it closes.
#include "app/PixmillApp.h"

#include "app/PixmillDlg.h"

CPixmillApp::CPixmillApp() : CWinApp("pixmill") {}

BOOL CPixmillApp::InitInstance() {
    CWinApp::InitInstance();
    CPixmillDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    // No message loop of the application's own follows the dialog.
    return FALSE;
}
