// CPixmillApp: the application object; runs the main dialog and ends with it.
#pragma once

#include "platform/window/WinApp.h"

class CPixmillApp : public CWinApp {
   public:
    CPixmillApp();
    // Runs the main dialog modally; returns FALSE so that the program ends with it.
    BOOL InitInstance() override;
};
