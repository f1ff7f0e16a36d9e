// The window's side of the batch run: the options and the "BMP出力" choice
// read from the dialog for every file, the preview, the progress, the message
// pump between files, the stop request of "停止", "終了" and the close box,
// and the closing message box owned by the dialog, titled with the file a
// failure ended on, counting what was converted and failed and naming where
// the outputs went. A dialog closed during the run gets no closing box.
#pragma once

#include <string>
#include <vector>

#include "batch/BatchRun.h"

class CPixmillDlg;

class CDialogBatchHost : public BatchHost {
   public:
    // A run over the dialog's whole list.
    explicit CDialogBatchHost(CPixmillDlg& dialog);
    // A run over some of it: files[i] is list entry entries[i] (npos: not listed).
    CDialogBatchHost(CPixmillDlg& dialog, std::vector<std::string> files, std::vector<size_t> entries);
    ConvertOptions Options() override;
    bool WantsTestBitmap() override;
    OutputSettings Outputs() override;
    void ShowPreview(const Conversion& conversion) override;
    void StartFile(size_t index, size_t count) override;
    void PumpWaitingMessages() override;
    bool TakeStopRequest() override;
    void ShowRunMessage(const std::string& text) override;
    void ReportFile(size_t index, const std::string& text) override;

   private:
    CPixmillDlg& m_dialog;
    std::vector<std::string> m_files;  // the run's files
    std::vector<size_t> m_entries;     // and where each stands in the list
    bool m_shown = false;              // the file in hand reached the preview
    size_t m_index = 0;                // the file in hand
    size_t m_count = 0;
    std::string m_failed;  // the file the last failure was of
    std::string m_reason;  // and why it failed
    size_t m_converted = 0;
    size_t m_failures = 0;
    std::vector<std::string> m_folders;  // where the outputs went, each once
};
