// SPDX-License-Identifier: GPL-3.0-or-later
#include "application_peer.h"
#include "dom.h"
#include "form_peer.h"

#include <cassert>
#include <emscripten.h>

TApplication* Application = nullptr;

std::string TApplication::Peer::NewId() {
    return "tailsum-" + std::to_string(++lastId);
}

void TApplication::Peer::ShowErrorBox(const std::string& title,
                                      const error_text::ErrorBoxMessage& message) {
    box.reset();
    box = std::make_unique<page::ErrorBox>(title, message, NewId(), NewId());
}

TApplication::TApplication(int& /*argc*/, char** argv)
    : peer(std::make_unique<Peer>())
    // argv[0] is the address of the program's script, which the page loads as Tailsum.js.
    , title(error_text::ApplicationTitleFromPath(argv != nullptr && argv[0] != nullptr ? argv[0]
                                                                                       : "")) {
    assert(Application == nullptr);
    Application = this;
}

TApplication::~TApplication() {
    forms.clear();
    Application = nullptr;
}

int TApplication::Run() {
    if (TForm* form = MainForm()) {
        form->FormPeer().Show();
    }
    // What a test of the page waits for: the form is made and the handlers listen.
    page::val::global().set("tailsumReady",
                            page::val::global("performance").call<page::val>("now"));
    page::Document()["documentElement"]["dataset"].set("ready", page::val("true"));
    // The browser's own loop runs the page: main ends here, with its objects kept alive.
    emscripten_exit_with_live_runtime();
    return 0;
}

void TApplication::ShowException(const std::exception& error) {
    peer->ShowErrorBox(title, error_text::MessageOf(error));
}
