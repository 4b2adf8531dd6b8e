// SPDX-License-Identifier: GPL-3.0-or-later
#include "int_text.h"

#include <array>
#include <charconv>
#include <optional>
#include <utility>

namespace tailsum {
namespace {

// Converts text to a 32-bit integer and a 64-bit integer back to text. StrToInt strips blanks, one
// sign and a hex prefix, then hands the bare digits to ParseHex or ParseDecimal, which report a
// bad digit or overflow as an empty optional. StrToInt alone turns that into the throw, so the
// message quotes the whole input and not the stripped remainder.
constexpr std::uint32_t MaxHexBeforeDigit = 0x0FFF'FFFF;
// 2147483647 / 10, rounded down. One more digit gives at most 2147483649, so the exact limit is
// left to StrToInt, which knows the sign.
constexpr std::uint32_t MaxDecimalBeforeDigit = 214'748'364;
constexpr std::uint32_t MaxPositive = 2'147'483'647;
constexpr std::uint32_t MaxNegative = 2'147'483'648;

[[noreturn]] void ThrowNotInteger(std::string_view text) {
    std::string message;
    message.reserve(text.size() + 32);
    message += '\'';
    // Offset 1, just past the opening quote. These are plain numbers, so they still fit the string
    // after it is moved.
    const TextSpan quoted{message.size(), text.size()};
    message += text;
    message += "' is not a valid integer value";
    throw EConvertError(std::move(message), quoted);
}

// A table, not comparisons: digits and letters come mixed, and branches on them mispredict.
constexpr std::array<std::int8_t, 256> HexDigitValues = [] {
    std::array<std::int8_t, 256> values{};
    values.fill(-1);
    for (int i = 0; i < 10; ++i) {
        values['0' + i] = static_cast<std::int8_t>(i);
    }
    for (int i = 0; i < 6; ++i) {
        values['A' + i] = static_cast<std::int8_t>(10 + i);
        values['a' + i] = static_cast<std::int8_t>(10 + i);
    }
    return values;
}();

constexpr int HexDigitValue(char c) {
    // Without the cast, a byte above 127 would be a negative index wherever char is signed.
    return HexDigitValues[static_cast<unsigned char>(c)];
}

// The pattern is unsigned; "-" negates it modulo 2^32 and the result is read as signed.
std::optional<std::uint32_t> ParseHex(std::string_view digits) {
    if (digits.empty()) {
        return std::nullopt;
    }
    std::uint32_t pattern = 0;
    for (const char c : digits) {
        const int digit = HexDigitValue(c);
        // Above 0x0FFFFFFF one of the top four bits is set and the shift would drop it. Leading
        // zeros never trip this, whatever their number.
        if (digit < 0 || pattern > MaxHexBeforeDigit) {
            return std::nullopt;
        }
        pattern = pattern << 4U | static_cast<std::uint32_t>(digit);
    }
    return pattern;
}

// The magnitude check runs before each digit, so the accumulator never exceeds 2147483649.
std::optional<std::uint32_t> ParseDecimal(std::string_view digits) {
    if (digits.empty()) {
        return std::nullopt;
    }
    std::uint32_t magnitude = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9' || magnitude > MaxDecimalBeforeDigit) {
            return std::nullopt;
        }
        magnitude = magnitude * 10 + static_cast<std::uint32_t>(c - '0');
    }
    return magnitude;
}

bool IsHexPrefix(char c) {
    return c == '$' || c == 'x' || c == 'X';
}

} // namespace

std::int32_t StrToInt(std::string_view text) {
    std::string_view rest = text;
    while (!rest.empty() && rest.front() == ' ') {
        rest.remove_prefix(1);
    }
    bool negative = false;
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }

    std::size_t prefixLength = 0;
    if (!rest.empty() && IsHexPrefix(rest.front())) {
        prefixLength = 1;
    } else if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) {
        prefixLength = 2;
    }

    if (prefixLength != 0) {
        const auto pattern = ParseHex(rest.substr(prefixLength));
        if (!pattern) {
            ThrowNotInteger(text);
        }
        // "-x10" gives 0 - 0x10 = 0xFFFFFFF0, which reads as -16.
        const std::uint32_t bits = negative ? 0U - *pattern : *pattern;
        return static_cast<std::int32_t>(bits);
    }

    const auto magnitude = ParseDecimal(rest);
    // 2147483648 passes only after "-", where negating it keeps the same bits and reads as the
    // lowest int32.
    if (!magnitude || *magnitude > (negative ? MaxNegative : MaxPositive)) {
        ThrowNotInteger(text);
    }
    return static_cast<std::int32_t>(negative ? 0U - *magnitude : *magnitude);
}

std::string IntToStr(std::int64_t value) {
    // The longest int64, -9223372036854775808, takes 20 characters. to_chars writes no terminator,
    // so the end pointer sets the length.
    std::array<char, 24> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return {buffer.data(), result.ptr};
}

} // namespace tailsum
