// CFileDialog on Qt's file dialog.
#include "platform/window/FileDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QStringList>

#include "platform/window/QtBridge.h"
#include "platform/window/Wnd.h"

namespace {

FileDialogHook g_fileDialogHook = nullptr;

// "Description|*.a;*.b|...||" as Qt's "Description (*.a *.b);;...".
QString QtFilter(const QString& filter) {
    const QStringList parts = filter.split('|');
    QStringList entries;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty()) break;
        QString patterns = parts[i + 1];
        patterns.replace(';', ' ');
        patterns.replace("*.*", "*");
        entries << (parts[i].contains('(') ? parts[i].section('(', 0, 0).trimmed() : parts[i]) + " (" + patterns + ")";
    }
    return entries.join(";;");
}

}  // namespace

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCSTR, LPCSTR, DWORD dwFlags, LPCSTR lpszFilter, CWnd* pParentWnd)
    : m_bOpenFileDialog(bOpenFileDialog),
      m_dwFlags(dwFlags),
      m_filter(lpszFilter ? lpszFilter : ""),
      m_pParentWnd(pParentWnd) {}

INT_PTR CFileDialog::DoModal() {
    m_paths.clear();
    HWND owner = m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : nullptr;
    const bool multiple = (m_dwFlags & OFN_ALLOWMULTISELECT) != 0;
    if (g_fileDialogHook) {
        m_paths = g_fileDialogHook(owner, m_initialDir.Str(), multiple);
    } else if (m_bOpenFileDialog) {
        const QString folder = m_initialDir.IsEmpty() ? QDir::homePath() : ToQString(m_initialDir.GetString());
        const QString filter = QtFilter(ToQString(m_filter.GetString()));
        QStringList chosen;
        if (multiple) {
            chosen = QFileDialog::getOpenFileNames(owner, QString(), folder, filter);
        } else if (const QString one = QFileDialog::getOpenFileName(owner, QString(), folder, filter); !one.isEmpty()) {
            chosen << one;
        }
        for (const QString& path : chosen) m_paths.push_back(path.toUtf8().toStdString());
    }
    if (!multiple && m_paths.size() > 1) m_paths.resize(1);
    return m_paths.empty() ? IDCANCEL : IDOK;
}

CString CFileDialog::GetNextPathName(POSITION& pos) const {
    if (pos == 0 || pos > m_paths.size()) {
        pos = 0;
        return CString();
    }
    CString path(m_paths[pos - 1]);
    pos = pos < m_paths.size() ? pos + 1 : 0;
    return path;
}

FileDialogHook SetFileDialogHook(FileDialogHook hook) {
    FileDialogHook before = g_fileDialogHook;
    g_fileDialogHook = hook;
    return before;
}
