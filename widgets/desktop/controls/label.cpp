// SPDX-License-Identifier: GPL-3.0-or-later
#include "label.h"

#include "form_peer.h"
#include "label_peer.h"
#include "qt_font.h"
#include "qt_text.h"

// Keeps a label's caption and font in its Qt peer, converting text at the border.
TLabel::TLabel(TForm& owner)
    : peer(std::make_unique<Peer>(&owner.FormPeer())) {
    SetControlPeer(*peer);
}

TLabel::~TLabel() = default;

std::string TLabel::Caption() const {
    return ToUtf8(peer->Caption());
}

void TLabel::SetCaption(std::string_view caption) {
    peer->SetCaption(ToQString(caption));
}

void TLabel::SetFont(const TFont& font) {
    ApplyFont(*peer, font);
}

void TLabel::SetFocusControl(TControl& control) {
    // The peer works with Qt widgets, so the control is followed through its own peer to its
    // widget.
    peer->setBuddy(&control.ControlPeer().Widget());
}
