// The window's side of the batch run: the preview control, the state of the
// "BMP出力" "しない" button, the message pump between files and the closing
// message box owned by the dialog.
#pragma once

#include "batch/BatchRun.h"

class CWnd;

class CDialogBatchHost : public CBatchHost {
   public:
    explicit CDialogBatchHost(CWnd& dialog) : m_dialog(dialog) {}
    void DrawPreview() override;
    bool IsNoTestBitmapChecked() override;
    void PumpWaitingMessages() override;
    void ShowRunMessage(const CString& text) override;

   private:
    CWnd& m_dialog;
};
