// pixmill: the window. --help and --version answer on the terminal; otherwise
// the application object runs the main dialog with the files named listed.
#include <cstdio>
#include <string>
#include <vector>

#include "app/PixmillApp.h"
#include "app/WindowCommandLine.h"
#include "files/MessageCatalogue.h"
#include "platform/MemoryReuse.h"

CPixmillApp theApp;

int main(int argc, char** argv) {
    KeepFreedMemoryForReuse();
    UseUsersLanguage(TextEncoding::Utf8);
    const WindowCommandLine line = ParseWindowCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    switch (line.action) {
        case WindowCommandLine::Action::Help: std::fputs(WindowUsageText().c_str(), stdout); return 0;
        case WindowCommandLine::Action::Version: std::fputs(WindowVersionText().c_str(), stdout); return 0;
        case WindowCommandLine::Action::Error: std::fputs(WindowUsageErrorText(line.error).c_str(), stderr); return 2;
        case WindowCommandLine::Action::Open: break;
    }
    theApp.m_startFiles = line.files;
    CatchWindowStartFailure();
    return AfxWinMain(argc, argv);
}
