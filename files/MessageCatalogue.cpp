// The catalogue folder is looked for from the running program's own path, so
// that an uninstalled build (tests, make run) and an installed copy both find
// theirs without a path fixed at build time.
#include "files/MessageCatalogue.h"

#include <libintl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <string>

#include "core/TextDomain.h"

namespace {

// The folder the running program lies in, or "" when it cannot be told.
std::string ProgramFolder() {
    std::string path(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0 || static_cast<size_t>(length) >= path.size()) return std::string();
    path.resize(static_cast<size_t>(length));
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool IsFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

void UseUsersLanguage(TextEncoding encoding) {
    std::setlocale(LC_MESSAGES, "");
    std::setlocale(LC_CTYPE, "");
    const std::string folder = ProgramFolder();
    if (!folder.empty()) {
        // Beside the program in the build tree, one folder up for the test
        // programs, then share/locale of an installed prefix.
        for (const char* relative : {"/locale", "/../locale", "/../share/locale"}) {
            const std::string candidate = folder + relative;
            if (IsFolder(candidate)) {
                bindtextdomain(msg::kTextDomain, candidate.c_str());
                break;
            }
        }
    }
    if (encoding == TextEncoding::Utf8) bind_textdomain_codeset(msg::kTextDomain, "UTF-8");
}
