// Command-line options of pixmill-cli and their parsing into the option values.
#pragma once

#include <string>
#include <vector>

struct CommandLine {
    enum class Action { Convert, Help, Version, Error };
    Action action = Action::Convert;
    std::string error;  // what was wrong, for Action::Error
    bool testBitmap = false;
    std::vector<std::string> files;
};

// Parses argv (without argv[0]) and sets the option values (g_nScreen, ...)
// it names, starting from the values the program starts with.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

const char* UsageText();
