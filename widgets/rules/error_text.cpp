// SPDX-License-Identifier: GPL-3.0-or-later
#include "error_text.h"

#include "exception.h"

#include <algorithm>
#include <cstdint>

namespace error_text {

namespace {

bool NeedsFullStop(std::string_view message) {
    // Every byte of a character beyond ASCII sorts after ".", as the character itself does.
    return !message.empty() && static_cast<unsigned char>(message.back()) > '.';
}

// The lower case of a Latin or Cyrillic capital, or the character itself.
char32_t ToLower(char32_t c) {
    if ((c >= U'A' && c <= U'Z') || (c >= U'\u00C0' && c <= U'\u00DE' && c != U'\u00D7') ||
        (c >= U'\u0410' && c <= U'\u042F')) {
        return c + 0x20;
    }
    if (c >= U'\u0400' && c <= U'\u040F') {
        return c + 0x50;
    }
    return c;
}

// Lowers the characters of a UTF-8 text that have a two-byte or one-byte form, which is every
// one ToLower changes; any other byte is kept as it is.
std::string LowerLatinAndCyrillic(std::string_view text) {
    std::string lowered;
    lowered.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            lowered += static_cast<char>(ToLower(lead));
            continue;
        }
        const bool twoBytes = (lead & 0xE0U) == 0xC0U && i + 1 < text.size() &&
                              (static_cast<unsigned char>(text[i + 1]) & 0xC0U) == 0x80U;
        if (!twoBytes) {
            lowered += text[i];
            continue;
        }
        const char32_t c =
            ((lead & 0x1FU) << 6U) | (static_cast<unsigned char>(text[i + 1]) & 0x3FU);
        const char32_t lower = ToLower(c);
        lowered += static_cast<char>(0xC0U | (lower >> 6U));
        lowered += static_cast<char>(0x80U | (lower & 0x3FU));
        ++i;
    }
    return lowered;
}

// The length of the first character of a UTF-8 text, so the first character is kept whole.
std::size_t FirstCharacterLength(std::string_view text) {
    std::size_t length = std::min<std::size_t>(1, text.size());
    while (length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0U) == 0x80U) {
        ++length;
    }
    return length;
}

} // namespace

std::string ApplicationTitleFromPath(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    name = name.substr(0, name.find('.'));
    const std::size_t first = FirstCharacterLength(name);
    return std::string(name.substr(0, first)) + LowerLatinAndCyrillic(name.substr(first));
}

std::string ErrorBoxText(std::string_view message) {
    std::string shown(message);
    if (NeedsFullStop(message)) {
        shown += '.';
    }
    return shown;
}

std::string ErrorBoxMessage::Text() const {
    return before + quoted + after + (fullStop ? "." : "");
}

ErrorBoxMessage MessageOf(const std::exception& error) {
    const auto* own = dynamic_cast<const tailsum::Exception*>(&error);
    const std::string_view message =
        own != nullptr ? std::string_view(own->Message()) : std::string_view(error.what());
    ErrorBoxMessage parts;
    parts.fullStop = NeedsFullStop(message);
    const auto quoted = own != nullptr ? own->QuotedText() : std::nullopt;
    if (!quoted) {
        parts.before = message;
        return parts;
    }
    const std::size_t begin = std::min(quoted->offset, message.size());
    const std::size_t end = begin + std::min(quoted->length, message.size() - begin);
    parts.before = message.substr(0, begin);
    parts.quoted = message.substr(begin, end - begin);
    parts.after = message.substr(end);
    parts.quotes = true;
    return parts;
}

} // namespace error_text
