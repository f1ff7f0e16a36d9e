// CDialog: a dialog built from a dialog resource, run modally or shown
// modeless, with the dialog manager's keys (Enter for OK, Escape for Cancel),
// data exchange and the conversion of dialog units to pixels.
#pragma once

#include <memory>
#include <vector>

#include "platform/window/Wnd.h"

class CDataExchange {
   public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate) : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}
    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
};

// Binds rControl to control nIDC of the dialog, once.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);

// Dialog units to pixels: horizontal units are quarters and vertical units
// eighths of the dialog font's base units, rounded to nearest.
RECT DialogUnitsToPixels(const RECT& units, int baseUnitX, int baseUnitY);

class CDialog : public CWnd {
   public:
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // Builds the dialog, runs it until EndDialog or a quit message, destroys
    // it; returns the EndDialog result, -1 when it could not run or on quit.
    virtual INT_PTR DoModal();
    // Builds and shows the dialog without a loop of its own.
    BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    // Hides the dialog and ends its modal loop with nResult.
    void EndDialog(int nResult);
    BOOL DestroyWindow();
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    void MapDialogRect(RECT* rect) const;
    // The order Tab takes through these controls, whatever order they were made in.
    void SetTabOrder(const int* ids, size_t count);

    BOOL PreTranslateMessage(MSG* pMsg) override;
    virtual BOOL OnInitDialog();

    // Result given to EndDialog; -1 while the dialog runs.
    int m_nModalResult = -1;
    // True from creation until EndDialog.
    bool ContinueModal() const { return m_bContinueModal; }

   protected:
    virtual void OnOK();
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange* pDX);

    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

   private:
    BOOL CreateFromResource();

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;
    bool m_bContinueModal = false;
    int m_baseUnitX = 0;
    int m_baseUnitY = 0;
    std::vector<std::unique_ptr<CWnd>> m_controls;  // a CWnd for each control until a member takes it
};
