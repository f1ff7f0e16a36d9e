// The controls the dialog code talks to: buttons with a check state, the list
// box, the drop-down combo box and the tool tips of a window's controls.
#pragma once

#include "platform/CString.h"
#include "platform/window/Wnd.h"

class CButton : public CWnd {
   public:
    int GetCheck() const;
    void SetCheck(int nCheck);
};

class CListBox : public CWnd {
   public:
    // Appends an item (the list is unsorted); returns its index.
    int AddString(LPCSTR text);
    void ResetContent();
    int GetCount() const;
    // LB_ERR when there is no such item.
    int GetText(int nIndex, CString& text) const;
};

class CComboBox : public CWnd {
   public:
    int AddString(LPCSTR text);
    int GetCount() const;
    // CB_ERR when nothing is selected.
    int GetCurSel() const;
    // Selects the item and shows its text in the edit box; CB_ERR for an index
    // outside the list.
    int SetCurSel(int nSelect);
    int GetLBText(int nIndex, CString& text) const;
};

// The tool tips of a window: a line of text shown while the pointer rests on
// a control.
class CToolTipCtrl {
   public:
    BOOL Create(CWnd* pParentWnd);
    // Gives the control its tip; an empty text takes it away.
    BOOL AddTool(CWnd* pWnd, LPCSTR text);
    void GetText(CString& text, CWnd* pWnd) const;

   private:
    CWnd* m_pParentWnd = nullptr;
};
