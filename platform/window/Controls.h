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

// A mark shown before a list item's text: a dot of the item's state.
enum class ItemMark { None, Done, Failed, Skipped };

// A list box of extended selection. Only the user's own changes of the
// selection notify the parent (LBN_SELCHANGE), not the program's.
class CListBox : public CWnd {
   public:
    // Appends an item (the list is unsorted); returns its index.
    int AddString(LPCSTR text);
    // Removes an item; returns the number left, LB_ERR when there is no such item.
    int DeleteString(UINT nIndex);
    void ResetContent();
    int GetCount() const;
    // LB_ERR when there is no such item.
    int GetText(int nIndex, CString& text) const;
    int GetSelCount() const;
    // Fills rgIndex with up to nMaxItems selected indexes, in ascending order;
    // returns how many.
    int GetSelItems(int nMaxItems, int* rgIndex) const;
    // Selects (or unselects) one item and keeps the others; -1 means every item.
    int SetSel(int nIndex, BOOL bSelect = TRUE);
    // Selects this item alone and scrolls it into view; -1 selects nothing.
    int SetCurSel(int nSelect);
    // The item with the focus, LB_ERR when there is none.
    int GetCurSel() const;
    // Marks an item and gives it a tip under its whole text (an empty tip:
    // the text alone); LB_ERR when there is no such item.
    int SetItemMark(int nIndex, ItemMark mark, LPCSTR tip);
    ItemMark GetItemMark(int nIndex) const;
    // The item's tip as the pointer shows it; empty when there is no such item.
    CString GetItemTip(int nIndex) const;
};

class CProgressCtrl : public CWnd {
   public:
    void SetRange32(int nLower, int nUpper);
    void GetRange(int& nLower, int& nUpper) const;
    // Returns the position before.
    int SetPos(int nPos);
    int GetPos() const;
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
