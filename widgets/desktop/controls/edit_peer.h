// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "control_peer.h"
#include "edit.h"
#include "qt_edit.h"

// Lets the Qt text field act as its own control peer, passing itself as the widget.
class TEdit::Peer : public QtEdit, public TControl::Peer {
public:
    explicit Peer(QWidget* parent)
        : QtEdit(parent)
        , TControl::Peer(static_cast<QWidget&>(*this)) {}
};
