// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "control_peer.h"
#include "label.h"
#include "qt_label.h"

// Joins label and control peer; the label base comes first, so it is built before being passed on.
class TLabel::Peer : public QtLabel, public TControl::Peer {
public:
    explicit Peer(QWidget* parent)
        : QtLabel(parent)
        , TControl::Peer(static_cast<QWidget&>(*this)) {}
};
