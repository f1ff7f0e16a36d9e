// The message of a write the system refused: the create message, then the
// output and why.
#pragma once

#include <string>

#include "core/Messages.h"

inline std::string CannotCreate(const std::string& output, const char* why) {
    return msg::Tr(msg::kCannotCreate) + msg::Fill(msg::kCannotCreateDetail, output, msg::Tr(why));
}
