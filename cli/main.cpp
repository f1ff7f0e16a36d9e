// pixmill-cli: converts the named pictures with the same batch loop as the window.
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "batch/BatchRun.h"
#include "batch/Messages.h"
#include "batch/Options.h"
#include "cli/CommandLine.h"
#include "cli/ViewCommand.h"

#ifndef PIXMILL_VERSION
#define PIXMILL_VERSION "0.0.0"
#endif

namespace {

volatile std::sig_atomic_t g_interrupted = 0;

void OnInterrupt(int) { g_interrupted = 1; }

// Prints each file's result; Ctrl+C stops the run after the current file.
class CCommandLineHost : public CBatchHost {
   public:
    explicit CCommandLineHost(bool testBitmap) : m_testBitmap(testBitmap) {}
    void DrawPreview() override {}
    bool IsNoTestBitmapChecked() override { return !m_testBitmap; }
    void PumpWaitingMessages() override {
        if (g_interrupted) g_bStop = 1;
    }
    void ShowRunMessage(const CString& text) override {
        std::FILE* out = text == msg::kFinished ? stdout : stderr;
        std::fprintf(out, "%s\n", text.GetString());
    }
    void ReportFile(int nFile, const CString& text) override {
        std::printf("%s: %s\n", g_fileNames[nFile].GetString(), text.IsEmpty() ? "ok" : text.GetString());
        std::fflush(stdout);
    }

   private:
    bool m_testBitmap;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "view") {
        const ViewCommandLine view = ParseViewCommandLine(std::vector<std::string>(argv + 2, argv + argc));
        switch (view.action) {
            case ViewCommandLine::Action::Help: std::fputs(ViewUsageText(), stdout); return 0;
            case ViewCommandLine::Action::Error:
                std::fprintf(stderr, "pixmill-cli view: %s\n\n%s", view.error.c_str(), ViewUsageText());
                return 2;
            case ViewCommandLine::Action::View: break;
        }
        return RunViewCommand(view);
    }
    const CommandLine line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    switch (line.action) {
        case CommandLine::Action::Help: std::fputs(UsageText(), stdout); return 0;
        case CommandLine::Action::Version: std::printf("pixmill-cli %s\n", PIXMILL_VERSION); return 0;
        case CommandLine::Action::Error:
            std::fprintf(stderr, "pixmill-cli: %s\n\n%s", line.error.c_str(), UsageText());
            return 2;
        case CommandLine::Action::Convert: break;
    }
    g_nFiles = static_cast<int>(line.files.size());
    for (int i = 0; i < g_nFiles; ++i) g_fileNames[i] = CString(line.files[static_cast<size_t>(i)]);

    std::signal(SIGINT, OnInterrupt);
    CCommandLineHost host(line.testBitmap);
    const CString message = RunBatch(host);
    return message == msg::kFinished ? 0 : 1;
}
