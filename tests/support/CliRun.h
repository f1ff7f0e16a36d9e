// Runs the built pixmill-cli with arguments and collects its status and output.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/TestBitmaps.h"

struct CliRun {
    int status;
    std::string output;  // standard output and standard error together
};

// The text as one shell word.
inline std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// The English texts unless the locale is given: environment settings such
// as "LANG=ja_JP.UTF-8" put before the command.
inline CliRun RunCli(const std::string& args, const testbmp::ScratchDir& dir,
                     const std::string& locale = "LC_ALL=C.UTF-8 LANGUAGE=") {
    const auto log = dir / "cli.log";
    const std::string command = "env -u LC_ALL -u LANGUAGE -u LC_MESSAGES -u LANG " + locale + " " +
                                std::string(PIXMILL_CLI_PATH) + " " + args + " > " + Quote(log.string()) + " 2>&1";
    const int raw = std::system(command.c_str());
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    std::filesystem::remove(log);
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, text.str()};
}
