// Options, test-bitmap choice, preview, message pump, stop request and
// closing message of a batch run in the window.
#include "app/DialogBatchHost.h"

#include <algorithm>

#include "app/PixmillDlg.h"
#include "app/PreviewPainting.h"
#include "app/Resource.h"
#include "core/Messages.h"
#include "files/PictureFiles.h"
#include "platform/window/WinApp.h"
#include "platform/window/Wnd.h"

namespace {

std::vector<size_t> WholeList(size_t count) {
    std::vector<size_t> entries(count);
    for (size_t i = 0; i < count; ++i) entries[i] = i;
    return entries;
}

}  // namespace

CDialogBatchHost::CDialogBatchHost(CPixmillDlg& dialog)
    : CDialogBatchHost(dialog, dialog.Files(), WholeList(dialog.Files().size())) {}

CDialogBatchHost::CDialogBatchHost(CPixmillDlg& dialog, std::vector<std::string> files, std::vector<size_t> entries)
    : m_dialog(dialog), m_files(std::move(files)), m_entries(std::move(entries)) {}

ConvertOptions CDialogBatchHost::Options() { return m_dialog.Options(); }

OutputSettings CDialogBatchHost::Outputs() { return m_dialog.Outputs(); }

bool CDialogBatchHost::WantsTestBitmap() { return m_dialog.IsDlgButtonChecked(IDC_BMP_OUT_NO) != BST_CHECKED; }

void CDialogBatchHost::ShowPreview(const Conversion& conversion) {
    m_dialog.ShowConversion(conversion, m_files[m_index]);
    m_shown = true;
}

void CDialogBatchHost::StartFile(size_t index, size_t count) {
    m_index = index;
    m_count = count;
    m_dialog.ShowProgress(m_entries[index], index, count);
}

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

bool CDialogBatchHost::TakeStopRequest() { return m_dialog.TakeStopRequest(); }

void CDialogBatchHost::ShowRunMessage(const std::string& text) {
    m_dialog.ShowRunEnd(m_entries);
    // Closed during the run: the window has gone, and so has the place for a box.
    if (!m_dialog.ContinueModal()) return;
    const size_t skipped = m_count - std::min(m_count, m_converted + m_failures);
    std::vector<std::string> lines = {text};
    if (m_count > 0) {
        lines.push_back(msg::Fill("%1 converted, %2 failed, %3 skipped", std::to_string(m_converted),
                                  std::to_string(m_failures), std::to_string(skipped)));
    }
    if (m_folders.size() == 1) lines.push_back(msg::Fill("Outputs in %1", m_folders[0]));
    if (m_folders.size() > 1) lines.emplace_back(msg::Tr("Outputs beside each source file"));
    std::string closing;
    for (const std::string& line : lines) closing.append(closing.empty() ? "" : "\n").append(line);
    // A run that ended on a failure names its file in the title, as "name - pixmill".
    const bool endedOnFailure = !m_failed.empty() && text == m_reason;
    const std::string caption = endedOnFailure ? m_failed + " - " + AfxGetAppName() : std::string(AfxGetAppName());
    m_dialog.MessageBox(closing.c_str(), caption.c_str(), MB_OK);
}

void CDialogBatchHost::ReportFile(size_t index, const std::string& text) {
    const std::string& path = m_files[index];
    if (text.empty()) {
        ++m_converted;
        const OutputSettings settings = Outputs();
        const std::string folder = !settings.output.empty()  ? FolderOf(settings.output)
                                   : settings.folder.empty() ? FolderOf(path)
                                                             : settings.folder;
        if (std::find(m_folders.begin(), m_folders.end(), folder) == m_folders.end()) m_folders.push_back(folder);
    } else {
        ++m_failures;
        m_failed = FileNameOf(path);
        m_reason = text;
        // A file that could not be converted leaves its reason over a black
        // preview; one that could not be written keeps its picture.
        if (!m_shown) m_dialog.ShowFailure(text);
    }
    m_shown = false;
    m_dialog.ShowFileDone(m_entries[index], m_count, text);
}
