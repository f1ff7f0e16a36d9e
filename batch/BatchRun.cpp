// The batch loop shared by every front end.
#include "batch/BatchRun.h"

#include "batch/Dispatch.h"
#include "batch/FileIO.h"
#include "batch/Messages.h"
#include "batch/Options.h"
#include "batch/RunFiles.h"
#include "batch/ScreenFiles.h"
#include "batch/SourcePath.h"
#include "batch/TestBitmap.h"

namespace {

// Empty when every name may be written for file nFile, else why not.
CString ClaimOutputs(CRunFiles& files, const std::vector<CString>& names, int nFile) {
    for (const CString& name : names) {
        const FileClash clash = files.Claim(name.Str(), nFile);
        if (clash.with == FileClash::With::Nothing) continue;
        const char* text = clash.with == FileClash::With::Input ? msg::kOutputIsInput : msg::kOutputWrittenTwice;
        return msg::Fill(text, name.Str(), g_fileNames[clash.input].Str());
    }
    return CString();
}

void RecordOutputs(CRunFiles& files, const std::vector<CString>& names, int nFile) {
    for (const CString& name : names) files.Record(name.Str(), nFile);
}

// Converts, shows and writes one file; the first failure's text, else empty.
CString RunOneFile(int nFile, CBatchHost& host, CRunFiles& files) {
    CString text = ConvertFile(nFile);
    if (!text.IsEmpty()) return text;
    host.DrawPreview();
    const std::vector<CString> screenFiles = ScreenFileNames(nFile);
    text = ClaimOutputs(files, screenFiles, nFile);
    if (text.IsEmpty()) text = WriteScreenFiles(nFile);
    if (!text.IsEmpty()) return text;
    RecordOutputs(files, screenFiles, nFile);
    WorkAlloc(0);
    if (host.IsNoTestBitmapChecked()) return CString();
    const std::vector<CString> testBitmap = {TestBitmapName(g_fileNames[nFile])};
    text = ClaimOutputs(files, testBitmap, nFile);
    if (text.IsEmpty()) text = WriteTestBitmap(nFile);
    if (text.IsEmpty()) RecordOutputs(files, testBitmap, nFile);
    return text;
}

// The run's inputs: every listed file.
CRunFiles ListedFiles() {
    std::vector<std::string> inputs;
    inputs.reserve(static_cast<size_t>(g_nFiles));
    for (int i = 0; i < g_nFiles; ++i) inputs.push_back(g_fileNames[i].Str());
    return CRunFiles(inputs);
}

}  // namespace

CString RunBatch(CBatchHost& host) {
    if (g_bBusy == 1) return CString();
    CString runMessage;
    g_bBusy = 1;
    if (g_nFiles == 0) {
        runMessage = msg::kNoFiles;
    } else {
        CRunFiles files = ListedFiles();
        for (int i = 0; i < g_nFiles; ++i) {
            if (g_bStop == 1) {
                runMessage = msg::kStopped;
                g_bStop = 0;
                break;
            }
            runMessage = RunOneFile(i, host, files);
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
