// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "button.h"
#include "control_peer.h"
#include "qt_button.h"

// Makes one object both the Qt button and the control peer that TButton registers.
class TButton::Peer : public QtButton, public TControl::Peer {
public:
    explicit Peer(QWidget* parent)
        : QtButton(parent)
        , TControl::Peer(static_cast<QWidget&>(*this)) {}
};
