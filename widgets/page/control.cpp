// SPDX-License-Identifier: GPL-3.0-or-later
#include "control_peer.h"
#include "form_peer.h"

#include <utility>

// Ties a control's element to its form: the peer registers with the form's peer when built, and on
// destruction unregisters before its element leaves the page. TControl's own calls forward to
// virtual peer methods, so SetControlPeer must have run first.
TControl::Peer::Peer(TForm& owner, page::val element)
    : element(std::move(element))
    , owner(owner) {
    owner.FormPeer().Add(*this);
}

TControl::Peer::~Peer() {
    owner.FormPeer().Remove(*this);
    element.call<void>("remove");
}

void TControl::Peer::SetBounds(int left, int top, int width, int height) {
    page::SetStyle(element, "left", page::Px(left));
    page::SetStyle(element, "top", page::Px(top));
    page::SetStyle(element, "width", page::Px(width));
    page::SetStyle(element, "height", page::Px(height));
}

void TControl::Peer::SetAccessibleName(std::string_view name) {
    page::SetAttribute(element, "aria-label", name);
}

// Attributes, inline styles and listeners of the old element do not carry over to the replacement.
void TControl::Peer::ReplaceElement(page::val replacement) {
    element.call<void>("replaceWith", replacement);
    element = std::move(replacement);
}

void TControl::SetBounds(int left, int top, int width, int height) {
    ControlPeer().SetBounds(left, top, width, height);
}

void TControl::SetAccessibleName(std::string_view name) {
    ControlPeer().SetAccessibleName(name);
}
