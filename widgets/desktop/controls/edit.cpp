// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit.h"

#include "edit_peer.h"
#include "form_peer.h"
#include "qt_text.h"

// Keeps a field's text in its Qt peer alone, converting between UTF-8 and QString on each read and
// write.
TEdit::TEdit(TForm& owner)
    : peer(std::make_unique<Peer>(&owner.FormPeer())) {
    SetControlPeer(*peer);
}

TEdit::~TEdit() = default;

std::string TEdit::Text() const {
    return ToUtf8(peer->text());
}

void TEdit::SetText(std::string_view text) {
    peer->setText(ToQString(text));
}
