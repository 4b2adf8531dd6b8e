// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <exception>
#include <string>
#include <string_view>

// What the error box says, the same on every system.
namespace error_text {

// The program file's name without its directory, cut at its first full stop, with every
// character after the first in lower case (Latin and Cyrillic letters).
std::string ApplicationTitleFromPath(std::string_view path);

// The message as the error box shows it: a full stop is added when the last character sorts
// after ".".
std::string ErrorBoxText(std::string_view message);

// An error's message in three parts, so that a display can set the user's own text it quotes
// apart from the words around it (a display whose bidirectional text needs it); joined, with the
// full stop, they are the box's text.
struct ErrorBoxMessage {
    std::string before;
    std::string quoted;
    std::string after;
    bool quotes = false; // the message quotes the user's text, in `quoted`
    bool fullStop = false;

    std::string Text() const;
};

// The whole message of the program's own errors, NUL characters included; what() of others.
ErrorBoxMessage MessageOf(const std::exception& error);

} // namespace error_text
