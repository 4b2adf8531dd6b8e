// SPDX-License-Identifier: GPL-3.0-or-later
#include "exception.h"

#include <utility>

namespace tailsum {

// Out of line, so the class's type information lives in this one library and a catch or a
// dynamic_cast in any layer above it finds the same type.
Exception::Exception(std::string message)
    : text(std::make_shared<const std::string>(std::move(message))) {}

Exception::Exception(std::string message, TextSpan quoted)
    : text(std::make_shared<const std::string>(std::move(message)))
    , quoted(quoted) {}

const char* Exception::what() const noexcept {
    return text->c_str();
}

} // namespace tailsum
