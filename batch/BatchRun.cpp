// The batch loop shared by every front end.
#include "batch/BatchRun.h"

#include "batch/Dispatch.h"
#include "batch/FileIO.h"
#include "batch/Messages.h"
#include "batch/Options.h"
#include "batch/ScreenFiles.h"
#include "batch/TestBitmap.h"

namespace {

// Converts, shows and writes one file; the first failure's text, else empty.
CString RunOneFile(int nFile, CBatchHost& host) {
    CString text = ConvertFile(nFile);
    if (!text.IsEmpty()) return text;
    host.DrawPreview();
    text = WriteScreenFiles(nFile);
    if (!text.IsEmpty()) return text;
    WorkAlloc(0);
    if (!host.IsNoTestBitmapChecked()) return WriteTestBitmap(nFile);
    return CString();
}

}  // namespace

CString RunBatch(CBatchHost& host) {
    if (g_bBusy == 1) return CString();
    CString runMessage;
    g_bBusy = 1;
    if (g_nFiles == 0) {
        runMessage = msg::kNoFiles;
    } else {
        for (int i = 0; i < g_nFiles; ++i) {
            if (g_bStop == 1) {
                runMessage = msg::kStopped;
                g_bStop = 0;
                break;
            }
            runMessage = RunOneFile(i, host);
            host.ReportFile(i, runMessage);
            if (!runMessage.IsEmpty()) break;
            host.PumpWaitingMessages();
        }
    }
    WorkAlloc(0);
    g_bBusy = 0;
    if (runMessage.IsEmpty()) runMessage = msg::kFinished;
    host.ShowRunMessage(runMessage);
    return runMessage;
}
