// Command-line options of pixmill-cli and their parsing into the conversion options.
#pragma once

#include <string>
#include <vector>

#include "batch/OutputPlan.h"
#include "core/ConvertOptions.h"

struct CommandLine {
    enum class Action { Convert, Help, Version, Error };
    Action action = Action::Convert;
    std::string error;       // what was wrong, for Action::Error
    ConvertOptions options;  // the start values, changed as the arguments say
    bool testBitmap = false;
    OutputSettings outputs;  // -o, -d, --names, --format, --lines
    bool quiet = false;      // print failures only
    bool keepGoing = false;  // convert the rest after a failure
    int jobs = 0;            // files converted side by side; 0: one per processor core
    std::vector<std::string> files;
};

// Files one run takes at most.
constexpr size_t kMaxCommandLineFiles = 99999;
// Files converted side by side at most.
constexpr int kMaxJobs = 256;

// Parses argv (without argv[0]).
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The help, in the user's language.
std::string UsageText();
