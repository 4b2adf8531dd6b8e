// SPDX-License-Identifier: GPL-3.0-or-later
// What one compute command gives for texts read back from the running window: the result line,
// or the error's message. Reads thirteen texts from standard input, the twelve cells and then the
// count, each as its length in bytes on a line of its own followed by that many bytes, and writes
// "line\n" or "error\n" and then the line or message, byte for byte.
#include "tail_sum.h"

#include <array>
#include <iostream>
#include <string>

namespace {

bool ReadText(std::string& text) {
    std::size_t length = 0;
    if (!(std::cin >> length) || std::cin.get() != '\n') {
        return false;
    }
    text.resize(length);
    return length == 0 || static_cast<bool>(std::cin.read(text.data(), std::streamsize(length)));
}

} // namespace

int main() {
    std::array<std::string, tailsum::ElementCount> cells;
    std::string count;
    for (std::string& cell : cells) {
        if (!ReadText(cell)) {
            std::cerr << "expect_line: expected a length line and its bytes for each cell\n";
            return 2;
        }
    }
    if (!ReadText(count)) {
        std::cerr << "expect_line: expected a length line and its bytes for the count\n";
        return 2;
    }
    try {
        const auto line = tailsum::FormatResultLine(
            tailsum::ReplaceMinByTailSum(tailsum::ReadElements(cells), count));
        std::cout << "line\n" << line;
    } catch (const tailsum::Exception& error) {
        std::cout << "error\n" << error.Message();
    }
    return 0;
}
