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

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCSTR, LPCSTR lpszFileName, DWORD dwFlags, LPCSTR lpszFilter,
                         CWnd* pParentWnd)
    : m_fileName(lpszFileName ? lpszFileName : ""),
      m_bOpenFileDialog(bOpenFileDialog),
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
    } else {
        // Offered in the initial folder under the given name; Qt asks before
        // a file is written over.
        QString offered = ToQString(m_fileName.GetString());
        if (!m_initialDir.IsEmpty() && !offered.isEmpty() && !offered.contains('/')) {
            offered = QDir(ToQString(m_initialDir.GetString())).filePath(offered);
        }
        const QString filter = QtFilter(ToQString(m_filter.GetString()));
        const QFileDialog::Options options =
            (m_dwFlags & OFN_OVERWRITEPROMPT) != 0 ? QFileDialog::Options() : QFileDialog::DontConfirmOverwrite;
        const QString one = QFileDialog::getSaveFileName(owner, QString(), offered, filter, nullptr, options);
        if (!one.isEmpty()) m_paths.push_back(one.toUtf8().toStdString());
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

std::string BrowseForFolder(CWnd* pParentWnd, const std::string& initialDir) {
    HWND owner = pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr;
    if (g_fileDialogHook) {
        const std::vector<std::string> chosen = g_fileDialogHook(owner, initialDir, false);
        return chosen.empty() ? std::string() : chosen.front();
    }
    const QString folder = initialDir.empty() ? QDir::homePath() : QString::fromStdString(initialDir);
    return QFileDialog::getExistingDirectory(owner, QString(), folder).toUtf8().toStdString();
}
