// Buttons, list box and combo box on their Qt widgets.
#include "platform/window/Controls.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

#include "platform/window/QtBridge.h"

namespace {

CString FromQString(const QString& text) { return CString(text.toUtf8().toStdString()); }

}  // namespace

int CButton::GetCheck() const {
    const auto* button = qobject_cast<QAbstractButton*>(m_hWnd);
    return button && button->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

void CButton::SetCheck(int nCheck) {
    if (auto* button = qobject_cast<QAbstractButton*>(m_hWnd)) button->setChecked(nCheck == BST_CHECKED);
}

int CListBox::AddString(LPCSTR text) {
    auto* list = qobject_cast<QListWidget*>(m_hWnd);
    if (!list) return LB_ERR;
    auto* item = new QListWidgetItem(ToQString(text));
    // The whole text on the pointer, however the list shortens it.
    item->setToolTip(item->text());
    list->addItem(item);
    return list->count() - 1;
}

void CListBox::ResetContent() {
    if (auto* list = qobject_cast<QListWidget*>(m_hWnd)) list->clear();
}

int CListBox::GetCount() const {
    const auto* list = qobject_cast<QListWidget*>(m_hWnd);
    return list ? list->count() : LB_ERR;
}

int CListBox::GetText(int nIndex, CString& text) const {
    const auto* list = qobject_cast<QListWidget*>(m_hWnd);
    if (!list || nIndex < 0 || nIndex >= list->count()) return LB_ERR;
    text = FromQString(list->item(nIndex)->text());
    return text.GetLength();
}

int CComboBox::AddString(LPCSTR text) {
    auto* combo = qobject_cast<QComboBox*>(m_hWnd);
    if (!combo) return CB_ERR;
    combo->addItem(ToQString(text));
    return combo->count() - 1;
}

int CComboBox::GetCount() const {
    const auto* combo = qobject_cast<QComboBox*>(m_hWnd);
    return combo ? combo->count() : CB_ERR;
}

int CComboBox::GetCurSel() const {
    const auto* combo = qobject_cast<QComboBox*>(m_hWnd);
    return combo ? combo->currentIndex() : CB_ERR;
}

int CComboBox::SetCurSel(int nSelect) {
    auto* combo = qobject_cast<QComboBox*>(m_hWnd);
    if (!combo || nSelect < 0 || nSelect >= combo->count()) return CB_ERR;
    combo->setCurrentIndex(nSelect);
    // The edit box shows the selected item even when the index was already
    // selected and the user has typed over it since.
    if (combo->lineEdit() && combo->lineEdit()->text() != combo->itemText(nSelect)) {
        combo->lineEdit()->setText(combo->itemText(nSelect));
    }
    return nSelect;
}

int CComboBox::GetLBText(int nIndex, CString& text) const {
    const auto* combo = qobject_cast<QComboBox*>(m_hWnd);
    if (!combo || nIndex < 0 || nIndex >= combo->count()) return CB_ERR;
    text = FromQString(combo->itemText(nIndex));
    return text.GetLength();
}

BOOL CToolTipCtrl::Create(CWnd* pParentWnd) {
    m_pParentWnd = pParentWnd;
    return pParentWnd && pParentWnd->GetSafeHwnd() ? TRUE : FALSE;
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCSTR text) {
    if (!m_pParentWnd || !pWnd || !pWnd->GetSafeHwnd()) return FALSE;
    pWnd->GetSafeHwnd()->setToolTip(ToQString(text));
    return TRUE;
}

void CToolTipCtrl::GetText(CString& text, CWnd* pWnd) const {
    text = pWnd && pWnd->GetSafeHwnd() ? FromQString(pWnd->GetSafeHwnd()->toolTip()) : CString();
}
