// The batch run behind "変換": every listed file in turn is converted, shown,
// written and optionally written again as a test bitmap; the run ends at the
// first error or on a stop request with exactly one closing message. The
// window and the command line both run this one loop through a host. No
// file is written over one of the listed files, nor written for two of them.
#pragma once

#include "platform/CString.h"

class CBatchHost {
   public:
    virtual ~CBatchHost() = default;
    // Paint g_previewBmp where the user sees it.
    virtual void DrawPreview() = 0;
    // Check state of control 1019 ("BMP出力" "しない"), read afresh for every file.
    virtual bool IsNoTestBitmapChecked() = 0;
    // Let waiting messages run between two files (option changes, stop requests).
    virtual void PumpWaitingMessages() = 0;
    // The run's one closing message.
    virtual void ShowRunMessage(const CString& text) = 0;
    // How file number nFile ended: empty text when all its files were written.
    virtual void ReportFile(int /*nFile*/, const CString& /*text*/) {}
};

// Runs the batch; returns at once, doing nothing, while another run is busy.
// Returns the closing message (empty when refused).
CString RunBatch(CBatchHost& host);
