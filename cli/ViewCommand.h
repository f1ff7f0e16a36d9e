// pixmill-cli view: options of the screen-file viewer and the run over its files.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/ConvertOptions.h"
#include "core/ScreenMode.h"

struct ViewCommandLine {
    enum class Action { View, Help, Error };
    Action action = Action::View;
    std::string error;                 // what was wrong, for Action::Error
    std::optional<ScreenMode> screen;  // none: from each file's name
    int scale = 2;
    std::string output;   // -o: the one PNG
    std::string folder;   // -d: folder for the PNGs
    std::string palette;  // --palette: the palette file for every file
    // The colours SCREEN 2, 3 and 4 files show that carry no palette of their own.
    Msx1Palette msx1Palette = ConvertOptions().msx1Palette;
    std::vector<std::string> files;
};

// Parses the arguments that follow "view".
ViewCommandLine ParseViewCommandLine(const std::vector<std::string>& args);

// The help, in the user's language.
std::string ViewUsageText();

// Views every file, printing a line for each; returns the exit status: 0 when
// every PNG was written, 1 when a file could not be viewed or a stop was
// requested, which stopRequested (when given) tells between two files.
int RunViewCommand(const ViewCommandLine& line, bool (*stopRequested)() = nullptr);
