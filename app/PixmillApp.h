// CPixmillApp: the application object; runs the main dialog and ends with it.
#pragma once

#include <string>
#include <vector>

#include "platform/window/WinApp.h"

class CPixmillApp : public CWinApp {
   public:
    CPixmillApp();
    // Runs the main dialog modally, with the start files listed; returns
    // FALSE so that the program ends with it.
    BOOL InitInstance() override;

    // Files and folders named on the command line.
    std::vector<std::string> m_startFiles;
};

// Under the Japanese texts, the toolkit's own (the file dialog's, the
// standard buttons') in Japanese too, when they are installed; true when loaded.
bool UseToolkitTranslations();

// Until the window system has been reached, a failure to reach it (no
// display, no platform) ends the program with one line and status 1 instead
// of the toolkit's own abort.
void CatchWindowStartFailure();
