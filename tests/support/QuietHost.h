// A batch host that shows nothing: the options and the test-bitmap choice it
// is given, the last conversion shown and the closing message kept.
#pragma once

#include <optional>
#include <string>

#include "batch/BatchRun.h"

class QuietHost : public BatchHost {
   public:
    ConvertOptions Options() override { return options; }
    bool WantsTestBitmap() override { return testBitmap; }
    void ShowPreview(const Conversion& conversion) override { shown = conversion; }
    void PumpWaitingMessages() override {}
    bool TakeStopRequest() override { return false; }
    void ShowRunMessage(const std::string& text) override { message = text; }

    ConvertOptions options;
    bool testBitmap = false;
    std::optional<Conversion> shown;
    std::string message;
};
