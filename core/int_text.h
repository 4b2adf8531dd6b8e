// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace tailsum {

// A part of a message, in bytes.
struct TextSpan {
    std::size_t offset = 0;
    std::size_t length = 0;
};

// Base of every error the program reports to the user. Message() is the whole message, NUL
// bytes included; what() gives the same bytes as a C string, so it ends at the first NUL.
class Exception : public std::exception {
public:
    explicit Exception(std::string message)
        : text(std::make_shared<const std::string>(std::move(message))) {}
    Exception(std::string message, TextSpan quoted)
        : text(std::make_shared<const std::string>(std::move(message)))
        , quoted(quoted) {}

    const char* what() const noexcept override { return text->c_str(); }
    const std::string& Message() const noexcept { return *text; }
    // The part of the message that quotes the user's own text, which a display may need to set
    // apart; empty for a message that quotes none.
    std::optional<TextSpan> QuotedText() const noexcept { return quoted; }

private:
    // Shared, so that copying the exception never allocates and never throws.
    std::shared_ptr<const std::string> text;
    std::optional<TextSpan> quoted;
};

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
