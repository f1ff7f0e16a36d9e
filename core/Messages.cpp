// Texts through the message catalogue bound at start-up (files/MessageCatalogue).
#include "core/Messages.h"

#include <libintl.h>

#include "core/TextDomain.h"

namespace msg {

const char* Tr(const char* english) {
    // The empty text names the catalogue's header in gettext: never look it up.
    if (english == nullptr || english[0] == '\0') return english;
    return dgettext(kTextDomain, english);
}

std::string Fill(const char* english, const std::string& first, const std::string& second, const std::string& third) {
    const std::string* names[] = {&first, &second, &third};
    std::string filled;
    for (const char* at = Tr(english); *at != '\0'; ++at) {
        if (at[0] == '%' && at[1] >= '1' && at[1] <= '3') {
            filled += *names[*++at - '1'];
        } else {
            filled += *at;
        }
    }
    return filled;
}

}  // namespace msg
