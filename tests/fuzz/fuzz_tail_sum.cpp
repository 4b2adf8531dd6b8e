// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target. The input is split at NUL bytes: the first field is the count text, the next
// twelve are the cell texts; an input without NUL is thus one whole text.

#include "tail_sum.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// Checks the rules of parsing, computing and formatting on arbitrary bytes. LLVMFuzzerTestOneInput
// cuts the input into a count and cells, tries the count alone as integer text, then runs the
// whole command on all fields. EConvertError is a normal outcome; a broken rule ends in this
// abort, which libFuzzer reports as a crash and which, unlike assert, also works under NDEBUG.
void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void CheckIntText(std::string_view text) {
    try {
        const std::int32_t value = tailsum::StrToInt(text);
        // Compares values, not texts: "$1F" reads as 31, is written as "31" and must read as 31
        // again.
        Require(tailsum::StrToInt(tailsum::IntToStr(value)) == value);
    } catch (const tailsum::EConvertError& error) {
        Require(error.Message() == "'" + std::string(text) + "' is not a valid integer value");
    }
}

void CheckLine(std::string_view line) {
    Require(line.size() >= 2 && line.front() == ' ' && line.back() == '\r');
    // Without the first blank and the carriage return, what is left is numbers that each end in
    // one blank.
    std::string_view rest = line.substr(1, line.size() - 2);
    int numbers = 0;
    while (!rest.empty()) {
        const std::size_t blank = rest.find(' ');
        // A blank at position 0 would mean two blanks in a row, that is, a missing number.
        Require(blank != std::string_view::npos && blank > 0);
        std::int64_t value = 0;
        const auto [end, ec] = std::from_chars(rest.data(), rest.data() + blank, value);
        // Parsing has to stop exactly at the blank; "12a" would stop at the "a" and fail.
        Require(ec == std::errc{} && end == rest.data() + blank);
        rest.remove_prefix(blank + 1);
        ++numbers;
    }
    Require(numbers == tailsum::ElementCount);
}

void CheckCommand(std::string_view count,
                  const std::array<std::string, tailsum::ElementCount>& cells) {
    tailsum::ElementArray before{};
    try {
        before = tailsum::ReadElements(cells);
    } catch (const tailsum::EConvertError&) {
        return;
    }
    try {
        const auto after = tailsum::ReplaceMinByTailSum(before, count);
        // Only the first minimum may change.
        const auto minimum = std::ranges::min_element(before) - before.begin();
        for (std::size_t i = 0; i < before.size(); ++i) {
            Require(static_cast<std::ptrdiff_t>(i) == minimum || after[i] == before[i]);
        }
        CheckLine(tailsum::FormatResultLine(after));
    } catch (const tailsum::EConvertError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    auto nextField = [&rest] {
        const std::size_t nul = rest.find('\0');
        // Without a NUL, nul is npos and substr takes all that is left. Later calls then return
        // empty fields, so a short input leaves the remaining cells empty.
        const std::string_view field = rest.substr(0, nul);
        rest = nul == std::string_view::npos ? std::string_view{} : rest.substr(nul + 1);
        return field;
    };
    const std::string_view count = nextField();
    CheckIntText(count);
    std::array<std::string, tailsum::ElementCount> cells;
    for (auto& cell : cells) {
        cell = nextField();
    }
    CheckCommand(count, cells);
    return 0;
}
