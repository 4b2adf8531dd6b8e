// SPDX-License-Identifier: GPL-3.0-or-later
#include "button.h"

#include "application.h"
#include "button_peer.h"
#include "form_peer.h"
#include "qt_text.h"

// Joins the program's button to the Qt widget that holds its caption, converting text to and from
// UTF-8 and passing clicks to OnClick through Application.
TButton::TButton(TForm& owner)
    : peer(std::make_unique<Peer>(&owner.FormPeer())) {
    SetControlPeer(*peer);
    QObject::connect(peer.get(), &QPushButton::clicked, peer.get(),
                     [this] { Application->Invoke(OnClick); });
}

// Defaulted here, where Peer is a complete type that unique_ptr can delete.
TButton::~TButton() = default;

std::string TButton::Caption() const {
    return ToUtf8(peer->text());
}

void TButton::SetCaption(std::string_view caption) {
    peer->setText(ToQString(caption));
}
