// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "exception.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tailsum {

// Raised when a text is not integer text.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// Reads integer text: leading blanks (character 32 only), one optional sign, then decimal digits
// or a hex pattern after "$", "x", "X" or "0x"/"0X". Anything else throws EConvertError whose
// message quotes the whole text unchanged.
std::int32_t StrToInt(std::string_view text);

// Plain decimal, "-" for negatives, no "+", no leading zeros, no grouping.
std::string IntToStr(std::int64_t value);

} // namespace tailsum
