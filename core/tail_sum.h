// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "int_text.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tailsum {

inline constexpr int ElementCount = 12;

// Inputs are 32-bit; 64 bits hold any tail sum of twelve of them exactly.
using ElementArray = std::array<std::int64_t, ElementCount>;

// Converts the texts left to right; an empty text is 0. Throws EConvertError on the first bad
// text and looks at none to its right.
ElementArray ReadElements(const std::array<std::string, ElementCount>& cellTexts);

// Replaces the first (leftmost) minimum by the sum of the last N elements, N read from countText
// after the minimum is found. N <= 0 gives 0; N > ElementCount sums all elements.
ElementArray ReplaceMinByTailSum(ElementArray elements, std::string_view countText);

// " " then each element followed by " ", then a carriage return.
std::string FormatResultLine(const ElementArray& elements);

} // namespace tailsum
