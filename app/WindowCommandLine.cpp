// Parsing of the window's command line and its help.
#include "app/WindowCommandLine.h"

#include "core/Messages.h"

#ifndef PIXMILL_VERSION
#define PIXMILL_VERSION "0.0.0"
#endif

WindowCommandLine ParseWindowCommandLine(const std::vector<std::string>& args) {
    WindowCommandLine line;
    bool options = true;
    for (const std::string& arg : args) {
        if (options && arg == "--") {
            options = false;
        } else if (options && (arg == "-h" || arg == "--help")) {
            line.action = WindowCommandLine::Action::Help;
            return line;
        } else if (options && arg == "--version") {
            line.action = WindowCommandLine::Action::Version;
            return line;
        } else if (options && arg.size() > 1 && arg[0] == '-') {
            line.action = WindowCommandLine::Action::Error;
            line.error = msg::Fill("unknown option: %1", arg);
            return line;
        } else {
            line.files.push_back(arg);
        }
    }
    return line;
}

namespace {

std::string UsageLine() { return msg::Tr("Usage: pixmill [FILE or FOLDER]..."); }

}  // namespace

std::string WindowUsageText() {
    std::string text = UsageLine();
    text += "\n";
    text += msg::Tr(
        "Opens the window with the pictures named listed, ready to convert (pixmill-cli converts "
        "without a window).");
    text += "\n\n  -h, --help              ";
    text += msg::Tr("show this help");
    text += "\n      --version           ";
    text += msg::Tr("show the version");
    text += "\n";
    return text;
}

std::string WindowUsageErrorText(const std::string& error) {
    return "pixmill: " + error + "\n" + UsageLine() + "\n" + msg::Fill("try '%1 --help'", "pixmill") + "\n";
}

std::string WindowVersionText() { return std::string("pixmill ") + PIXMILL_VERSION + "\n"; }
