// SPDX-License-Identifier: GPL-3.0-or-later
#include "button.h"

#include "application.h"
#include "control_peer.h"

// Builds the button from an HTML button element that holds the caption itself, so no C++ copy can
// go stale.
class TButton::Peer : public TControl::Peer {
public:
    explicit Peer(TButton& button, TForm& owner)
        : TControl::Peer(owner, page::CreateElement("button", "button")) {
        // Never a form's submit button, so Enter elsewhere presses nothing.
        page::SetAttribute(element, "type", "button");
        // OnClick is read from the button at each click, so a handler assigned after construction
        // still runs.
        listeners.Add(element, "click", [&button](const page::val&) {
            if (Application != nullptr) {
                Application->Invoke(button.OnClick);
            }
        });
    }

    bool TakesFocus() const override { return true; }

private:
    // Destroyed before the base peer, so the click listener is gone before the element leaves the
    // form.
    page::Listeners listeners;
};

TButton::TButton(TForm& owner)
    : peer(std::make_unique<Peer>(*this, owner)) {
    SetControlPeer(*peer);
}

TButton::~TButton() = default;

std::string TButton::Caption() const {
    return peer->Element()["textContent"].as<std::string>();
}

void TButton::SetCaption(std::string_view caption) {
    page::SetTextContent(peer->Element(), caption);
}
