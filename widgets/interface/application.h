// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "form.h"

#include <concepts>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The application object: owns the forms, runs the message loop, and is the one place where a
// handler's exception stops, so none ever unwinds through the toolkit's event loop.
class TApplication {
public:
    class Peer;

    TApplication(int& argc, char** argv);
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // The program file's name without its directory, cut at its first full stop, with every
    // character after the first in lower case. It names the error boxes.
    const std::string& Title() const { return title; }

    // Creates a form owned by the application; the first one becomes the main form.
    template <std::derived_from<TForm> Form> void CreateForm(Form*& reference) {
        auto form = std::make_unique<Form>();
        reference = form.get();
        forms.push_back(std::move(form));
    }
    TForm* MainForm() const { return forms.empty() ? nullptr : forms.front().get(); }

    // Shows the main form and runs the message loop until it is closed. On the page the loop is
    // the browser's: it returns at once and the program lives on with the page.
    int Run();

    // Runs an event handler; an exception it throws is shown in the error box. The same on every
    // system, so it is written here once.
    void Invoke(const std::function<void()>& handler) {
        if (!handler) {
            return;
        }
        try {
            handler();
        } catch (const std::exception& error) {
            ShowException(error);
        }
    }
    // The modal error box for an exception that reached the application.
    void ShowException(const std::exception& error);

    Peer& ApplicationPeer() const { return *peer; }

private:
    // Declared first, so the forms go before the toolkit they stand on.
    std::unique_ptr<Peer> peer;
    std::string title;
    std::vector<std::unique_ptr<TForm>> forms;
};

extern TApplication* Application;
