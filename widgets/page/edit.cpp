// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit.h"

#include "application_peer.h"
#include "control_peer.h"

#include <string>

// Shows the field as an HTML input element whose value property is the only copy of the text, so
// Text returns whatever the user has typed so far.
class TEdit::Peer : public TControl::Peer {
public:
    // Application must already exist here, since its peer hands out the id.
    explicit Peer(TForm& owner)
        : TControl::Peer(owner, page::CreateElement("input", "edit"))
        , id(Application->ApplicationPeer().NewId()) {
        page::SetAttribute(element, "type", "text");
        page::SetAttribute(element, "id", id);
        // What is typed is a number: no completion, correction or capitals of the browser's.
        page::SetAttribute(element, "autocomplete", "off");
        page::SetAttribute(element, "autocapitalize", "off");
        page::SetAttribute(element, "spellcheck", "false");
    }

    bool TakesFocus() const override { return true; }
    // The same id the element carries, so a label can refer to this field.
    std::string LabelledId() const override { return id; }

private:
    std::string id;
};

TEdit::TEdit(TForm& owner)
    : peer(std::make_unique<Peer>(owner)) {
    SetControlPeer(*peer);
}

TEdit::~TEdit() = default;

std::string TEdit::Text() const {
    return peer->Element()["value"].as<std::string>();
}

void TEdit::SetText(std::string_view text) {
    // Sets the property, not the attribute: once the user has typed, changing the value attribute
    // no longer changes the text shown.
    page::Set(peer->Element(), "value", page::Text(text));
}
