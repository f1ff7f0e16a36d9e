// The window's command line: the files and folders to list at start-up, or
// --help and --version, answered on the terminal without opening the window.
#pragma once

#include <string>
#include <vector>

struct WindowCommandLine {
    enum class Action { Open, Help, Version, Error };
    Action action = Action::Open;
    std::string error;               // what was wrong, for Action::Error
    std::vector<std::string> files;  // as given; a folder stands for the pictures in it
};

// Parses argv (without argv[0]). "--" ends the options: what follows is a
// file even when it starts with a dash.
WindowCommandLine ParseWindowCommandLine(const std::vector<std::string>& args);

// The help, in the user's language.
std::string WindowUsageText();
// What bad usage prints: the error, the usage line and where the help is.
std::string WindowUsageErrorText(const std::string& error);
// "pixmill " and the version.
std::string WindowVersionText();
