// pixmill-cli: converts the named pictures with the same batch loop as the window.
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "batch/BatchRun.h"
#include "cli/ArgumentWalk.h"
#include "cli/CommandLine.h"
#include "cli/SourceList.h"
#include "cli/StopSignals.h"
#include "cli/ViewCommand.h"
#include "core/Messages.h"
#include "files/MessageCatalogue.h"
#include "platform/MemoryReuse.h"

#ifndef PIXMILL_VERSION
#define PIXMILL_VERSION "0.0.0"
#endif

namespace {

// Prints each file's result (with --quiet only the failures); a stop signal
// ends the run after the current file. With the output on standard output
// ("-o -") the lines go beside it, on standard error.
class CommandLineHost : public BatchHost {
   public:
    explicit CommandLineHost(const CommandLine& line)
        : m_line(line), m_lines(line.outputs.output == "-" ? stderr : stdout) {}
    ConvertOptions Options() override { return m_line.options; }
    bool WantsTestBitmap() override { return m_line.testBitmap; }
    OutputSettings Outputs() override { return m_line.outputs; }
    void ShowPreview(const Conversion&) override {}
    bool WantsPreview() override { return false; }
    void PumpWaitingMessages() override {
        if (StopRequested()) m_stop = true;
    }
    bool TakeStopRequest() override { return std::exchange(m_stop, false); }
    void ShowRunMessage(const std::string& text) override {
        const bool finished = text == msg::Tr(msg::kFinished);
        if (finished && m_line.quiet) return;
        // A run ended by a file's failure closes with that failure, already
        // said on the file's own line.
        if (!finished && text == m_failure) return;
        std::fprintf(finished ? m_lines : stderr, "%s\n", text.c_str());
    }
    void ReportFile(size_t index, const std::string& text) override {
        if (!text.empty()) m_failure = text;
        if (text.empty() && m_line.quiet) return;
        const std::string& note = index == m_notedIndex ? m_note : std::string();
        std::fprintf(m_lines, "%s\n", ReportLine(m_line.files[index], text, note).c_str());
        std::fflush(m_lines);
    }
    void NoteFile(size_t index, const std::string& note) override {
        m_notedIndex = index;
        m_note = note;
    }

   private:
    const CommandLine& m_line;
    std::FILE* m_lines;     // where the lines of the files and the closing message go
    std::string m_failure;  // the last file failure reported
    bool m_stop = false;
    size_t m_notedIndex = SIZE_MAX;  // the file the note is of
    std::string m_note;
};

// Runs the command the words name; its exit status.
int Run(const std::vector<std::string>& args) {
    if (!args.empty() && args[0] == "view") {
        const ViewCommandLine view = ParseViewCommandLine(std::vector<std::string>(args.begin() + 1, args.end()));
        switch (view.action) {
            case ViewCommandLine::Action::Help: std::fputs(ViewUsageText().c_str(), stdout); return 0;
            case ViewCommandLine::Action::Error:
                std::fprintf(stderr, "pixmill-cli view: %s\n%s\n", view.error.c_str(),
                             HelpPointer("pixmill-cli view").c_str());
                return 2;
            case ViewCommandLine::Action::View: break;
        }
        return RunViewCommand(view, StopRequested);
    }
    CommandLine line = ParseCommandLine(args);
    switch (line.action) {
        case CommandLine::Action::Help: std::fputs(UsageText().c_str(), stdout); return 0;
        case CommandLine::Action::Version: std::printf("pixmill-cli %s\n", PIXMILL_VERSION); return 0;
        case CommandLine::Action::Error:
            std::fprintf(stderr, "pixmill-cli: %s\n%s\n", line.error.c_str(), HelpPointer("pixmill-cli").c_str());
            return 2;
        case CommandLine::Action::Convert: break;
    }
    SourceList sources = PicturesNamed(line.files, kMaxCommandLineFiles);
    if (!sources.failure.empty()) {
        std::fprintf(stderr, "%s\n", sources.failure.c_str());
        return 1;
    }
    line.files = std::move(sources.files);
    if (!line.outputs.output.empty() && line.files.size() != 1) {
        std::fprintf(stderr, "pixmill-cli: %s\n%s\n",
                     msg::Tr("-o names the outputs of one FILE: give one FILE, or use -d"),
                     HelpPointer("pixmill-cli").c_str());
        return 2;
    }
    // The folder of the outputs is made when missing, as a build wants it.
    const std::string folder = !line.outputs.folder.empty()
                                   ? line.outputs.folder
                                   : std::filesystem::path(line.outputs.output).parent_path().string();
    if (!folder.empty()) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (!std::filesystem::is_directory(folder)) {
            std::fprintf(stderr, "pixmill-cli: %s\n",
                         msg::Fill("cannot make the folder %1: %2", folder, error.message()).c_str());
            return 1;
        }
    }
    const Engine engine;
    BatchRun run(engine);
    run.jobs = line.jobs > 0 ? line.jobs : engine.ThreadCount();
    run.keepGoing = line.keepGoing;
    CommandLineHost host(line);
    const std::string message = run.Run(line.files, host);
    // Stopped by a signal during the last file, the run still did not end as asked.
    return message == msg::Tr(msg::kFinished) && !StopRequested() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    KeepFreedMemoryForReuse();
    UseUsersLanguage(TextEncoding::Locale);
    CatchStopSignals();
    // A closed pipe on standard output is then a write error like any other.
    std::signal(SIGPIPE, SIG_IGN);
    int status = Run(std::vector<std::string>(argv + 1, argv + argc));
    // The per-file lines are the command's answer: losing them is a failure.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "pixmill-cli: %s\n", msg::Tr(msg::kStandardOutputError));
        if (status == 0) status = 1;
    }
    return status;
}
