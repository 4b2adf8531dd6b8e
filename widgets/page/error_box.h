// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dom.h"
#include "error_text.h"

#include <string>
#include <string_view>

namespace page {

// The modal box that shows an error: a dialog with a title bar, a stop sign, the message as plain
// text and an OK button, which has the focus. Enter, Escape and OK close it, and the focus goes
// back to where it was.
class ErrorBox {
public:
    // Opens the box at once; `titleId` and `messageId` are ids no other element has.
    ErrorBox(std::string_view title, const error_text::ErrorBoxMessage& message,
             const std::string& titleId, const std::string& messageId);
    ErrorBox(const ErrorBox&) = delete;
    ErrorBox& operator=(const ErrorBox&) = delete;
    ~ErrorBox();

    bool IsOpen() const;

private:
    void Closed();

    val dialog;
    // Where the focus was when the box opened.
    val returnFocus;
    Listeners listeners;
};

} // namespace page
