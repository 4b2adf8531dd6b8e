// SPDX-License-Identifier: GPL-3.0-or-later
#include "tail_sum.h"

#include <algorithm>
#include <cstddef>
#include <numeric>

namespace tailsum {

// Computes one result from texts: ReadElements parses the cells, ReplaceMinByTailSum overwrites
// the smallest element, and FormatResultLine writes the array out. Each step takes the array of
// the one before, and bad text leaves the first two as StrToInt's EConvertError.
ElementArray ReadElements(const std::array<std::string, ElementCount>& cellTexts) {
    ElementArray elements{};
    std::transform(cellTexts.begin(), cellTexts.end(), elements.begin(),
                   [](const std::string& text) {
                       return text.empty() ? std::int64_t{0} : std::int64_t{StrToInt(text)};
                   });
    return elements;
}

ElementArray ReplaceMinByTailSum(ElementArray elements, std::string_view countText) {
    // min_element keeps the first of equal minima.
    const auto minimum = std::min_element(elements.begin(), elements.end());
    const std::int32_t count = StrToInt(countText);
    // Clamping keeps the iterator below inside the array: -1 gives an empty tail, 13 gives all
    // twelve. The sum is finished before the assignment, so a minimum inside the tail counts with
    // its old value.
    const std::ptrdiff_t tailLength = std::clamp(count, 0, ElementCount);
    *minimum = std::accumulate(elements.end() - tailLength, elements.end(), std::int64_t{0});
    return elements;
}

std::string FormatResultLine(const ElementArray& elements) {
    std::string line(1, ' ');
    for (const std::int64_t element : elements) {
        line += IntToStr(element);
        line += ' ';
    }
    line += '\r';
    return line;
}

} // namespace tailsum
