// CFileDialog: the dialog in which the user picks files to open, one or
// several, or names a file to save, starting in a folder; the chosen paths
// are read back one by one. BrowseForFolder: the dialog that picks a folder.
#pragma once

#include <string>
#include <vector>

#include "platform/CString.h"
#include "platform/window/WinTypes.h"

class CWnd;

using POSITION = size_t;  // 0: no more paths

class CFileDialog {
   public:
    // lpszFilter: pairs of a description and its patterns, each part ended
    // by '|', the whole by one more ("BMP (*.bmp)|*.bmp|All (*.*)|*.*||").
    explicit CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt = nullptr, LPCSTR lpszFileName = nullptr,
                         DWORD dwFlags = 0, LPCSTR lpszFilter = nullptr, CWnd* pParentWnd = nullptr);

    // IDOK when the user chose at least one file, IDCANCEL otherwise.
    INT_PTR DoModal();
    POSITION GetStartPosition() const { return m_paths.empty() ? 0 : 1; }
    // The path at pos, moving pos on to the next one.
    CString GetNextPathName(POSITION& pos) const;

    CString m_initialDir;  // where the dialog opens; the user's home when empty

   private:
    CString m_fileName;  // the name a save dialog offers
    BOOL m_bOpenFileDialog;
    DWORD m_dwFlags;
    CString m_filter;
    CWnd* m_pParentWnd;
    std::vector<std::string> m_paths;
};

// Seam for tests: while a hook is set, every file dialog goes to it instead
// of the screen; it returns the chosen paths, none for Cancel. Returns the
// hook set before.
using FileDialogHook = std::vector<std::string> (*)(HWND owner, const std::string& initialDir, bool multiple);
FileDialogHook SetFileDialogHook(FileDialogHook hook);

// A folder the user picks, starting in initialDir; empty for Cancel. Goes to
// the file dialog hook while one is set (its first path is the folder).
std::string BrowseForFolder(CWnd* pParentWnd, const std::string& initialDir);
