// The name of the program's message catalogue: pixmill.mo in
// LOCALEDIR/LANGUAGE/LC_MESSAGES.
#pragma once

namespace msg {
inline constexpr const char* kTextDomain = "pixmill";
}  // namespace msg
