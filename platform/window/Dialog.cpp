// CDialog: creation from a resource, the modal loop, ending, data exchange,
// and the dialog manager's Enter and Escape.
#include "platform/window/Dialog.h"

#include <QPushButton>

#include "platform/window/QtBridge.h"
#include "platform/window/Resources.h"
#include "platform/window/WinApp.h"

namespace {

// a * b / c rounded to nearest, halves away from zero.
LONG MulDiv(LONG a, LONG b, LONG c) {
    // The product is formed in 64 bits, where two 32-bit factors cannot overflow.
    const long long product = static_cast<long long>(a) * b;
    const long long half = c / 2;
    // Division cuts towards zero, so half the divisor is added on the side of the sign: 7 * 6 / 4
    // becomes 44 / 4 = 11, and -7 * 6 / 4 becomes -11.
    return static_cast<LONG>(product >= 0 ? (product + half) / c : (product - half) / c);
}

}  // namespace

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
    // UpdateData runs the exchange again and again; the test binds the control on the first run
    // only.
    if (rControl.m_hWnd == nullptr) rControl.SubclassDlgItem(static_cast<UINT>(nIDC), pDX->m_pDlgWnd);
}

// A horizontal unit is a quarter of baseUnitX, a vertical one an eighth of baseUnitY: with 6 and
// 13, the point 50, 14 becomes 75, 23 (22.75 rounded).
RECT DialogUnitsToPixels(const RECT& units, int baseUnitX, int baseUnitY) {
    return RECT{MulDiv(units.left, baseUnitX, 4), MulDiv(units.top, baseUnitY, 8), MulDiv(units.right, baseUnitX, 4),
                MulDiv(units.bottom, baseUnitY, 8)};
}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

// A derived class is already gone at this point, so one that wants to handle WM_DESTROY itself
// must have its window destroyed earlier.
CDialog::~CDialog() { DestroyWindow(); }

BOOL CDialog::CreateFromResource() {
    if (m_hWnd) return FALSE;
    const DialogResource* resource = FindDialogResource(m_nIDTemplate);
    if (!resource) return FALSE;
    DialogWindow* window = BuildDialogWindow(*resource, m_baseUnitX, m_baseUnitY);
    if (m_pParentWnd && m_pParentWnd->m_hWnd) {
        // setParent without flags would turn the dialog into a child widget inside its parent;
        // passing the flags keeps it a window of its own.
        window->setParent(m_pParentWnd->m_hWnd, window->windowFlags());
    }
    Attach(window);
    m_controls.clear();
    for (int i = 0; i < resource->nControls; ++i) {
        const int id = resource->controls[i].id;
        // This id is no key to a single control, so such controls get no wrapper.
        if (id == IDC_STATIC) continue;
        auto control = std::make_unique<CWnd>();
        control->Attach(FindControl(window, id));
        m_controls.push_back(std::move(control));
    }
    // Both are reset before WM_INITDIALOG is sent, because OnInitDialog may already call EndDialog
    // and its result must survive.
    m_nModalResult = -1;
    m_bContinueModal = true;
    if (resource->resizable) {
        // The dialog says how small the user may make it.
        MINMAXINFO limits = {};
        // The size as built is the minimum unless the handler of the message changes it.
        limits.ptMinTrackSize = POINT{window->width(), window->height()};
        SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
        window->setMinimumSize(limits.ptMinTrackSize.x, limits.ptMinTrackSize.y);
    }
    SendMessage(WM_INITDIALOG);
    return TRUE;
}

INT_PTR CDialog::DoModal() {
    if (!CreateFromResource()) return -1;
    // False when OnInitDialog has ended the dialog; it is then never shown, and its result is
    // returned at once.
    if (m_bContinueModal) {
        m_hWnd->show();
        while (m_bContinueModal) {
            if (!AfxPumpMessage()) {
                // The quit message ends the dialog and stays for the loop outside.
                PostQuitMessage(0);
                m_nModalResult = -1;
                m_bContinueModal = false;
            }
        }
    }
    // The result is kept in a member, so it outlives the window.
    DestroyWindow();
    return m_nModalResult;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
    m_nIDTemplate = nIDTemplate;
    m_pParentWnd = pParentWnd;
    if (!CreateFromResource()) return FALSE;
    if (m_bContinueModal) m_hWnd->show();
    return TRUE;
}

void CDialog::EndDialog(int nResult) {
    m_nModalResult = nResult;
    m_bContinueModal = false;
    // Only hides the window, since the call usually comes from one of its own message handlers.
    // DoModal destroys it after the loop; a dialog made by Create stays hidden until
    // DestroyWindow.
    if (m_hWnd) m_hWnd->hide();
}

BOOL CDialog::DestroyWindow() {
    if (!m_hWnd) return FALSE;
    // Sent while the window is still attached, so that a handler can still reach the controls.
    SendMessage(WM_DESTROY);
    HWND window = Detach();
    if (!window) return FALSE;
    // Cleared before the window goes, so the application does not keep a main window that no
    // longer exists.
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == this) app->m_pMainWnd = nullptr;
    m_bContinueModal = false;
    delete window;
    m_controls.clear();
    return TRUE;
}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate) {
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}

void CDialog::MapDialogRect(RECT* rect) const {
    if (rect) *rect = DialogUnitsToPixels(*rect, m_baseUnitX, m_baseUnitY);
}

void CDialog::SetTabOrder(const int* ids, size_t count) {
    QWidget* before = nullptr;
    for (size_t i = 0; i < count; ++i) {
        QWidget* control = FindControl(m_hWnd, ids[i]);
        // An unknown id is skipped without breaking the chain: of 1, 99, 3 with no control 99,
        // control 3 follows 1.
        if (!control) continue;
        if (before) QWidget::setTabOrder(before, control);
        before = control;
    }
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
    // Only key presses inside this dialog's own top-level window are taken; all other messages go
    // on unchanged.
    if (pMsg->message != WM_KEYDOWN || !m_hWnd || !pMsg->hwnd || pMsg->hwnd->window() != m_hWnd) return FALSE;
    if (pMsg->wParam == VK_ESCAPE) {
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED));
        return TRUE;
    }
    if (pMsg->wParam == VK_RETURN) {
        // A focused push button is pressed; elsewhere Enter means OK.
        int id = IDOK;
        if (qobject_cast<QPushButton*>(pMsg->hwnd) && ControlIdOf(pMsg->hwnd) != IDC_STATIC) {
            id = ControlIdOf(pMsg->hwnd);
        }
        SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), reinterpret_cast<LPARAM>(pMsg->hwnd));
        return TRUE;
    }
    return FALSE;
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    // The controls are read into the members first, so the caller finds the values there once the
    // window is gone.
    UpdateData(TRUE);
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (message == WM_INITDIALOG) {
        *pResult = OnInitDialog();
        return TRUE;
    }
    // Mouse clicks and the Enter and Escape commands from PreTranslateMessage share this path.
    // IDOK and IDCANCEL end here and do not reach CWnd::OnWndMsg, so OnOK and OnCancel are the
    // places to change them.
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        if (LOWORD(wParam) == IDOK) {
            OnOK();
            *pResult = 0;
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            OnCancel();
            *pResult = 0;
            return TRUE;
        }
    }
    return CWnd::OnWndMsg(message, wParam, lParam, pResult);
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Closing a dialog is its Cancel.
    if (message == WM_CLOSE) {
        // Sent as a command instead of ending the dialog directly, so that OnCancel decides here
        // as it does for Escape.
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED));
        return 0;
    }
    return CWnd::DefWindowProc(message, wParam, lParam);
}
