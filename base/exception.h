// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <exception>
#include <memory>
#include <optional>
#include <string>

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
    explicit Exception(std::string message);
    Exception(std::string message, TextSpan quoted);

    const char* what() const noexcept override;
    const std::string& Message() const noexcept { return *text; }
    // The part of the message that quotes the user's own text, which a display may need to set
    // apart; empty for a message that quotes none.
    std::optional<TextSpan> QuotedText() const noexcept { return quoted; }

private:
    // Shared, so that copying the exception never allocates and never throws.
    std::shared_ptr<const std::string> text;
    std::optional<TextSpan> quoted;
};

} // namespace tailsum
