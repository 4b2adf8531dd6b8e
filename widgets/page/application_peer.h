// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "application.h"
#include "error_box.h"
#include "error_text.h"

#include <memory>
#include <string>

// The application on the page: the error box it shows, and the ids its elements refer to each
// other by.
class TApplication::Peer {
public:
    // An id no other element of the page has.
    std::string NewId();

    void ShowErrorBox(const std::string& title, const error_text::ErrorBoxMessage& message);
    bool ErrorBoxOpen() const { return box && box->IsOpen(); }

private:
    int lastId = 0;
    // The last box shown, kept after it closed until the next one replaces it, so that it never
    // goes while one of its own handlers runs.
    std::unique_ptr<page::ErrorBox> box;
};
