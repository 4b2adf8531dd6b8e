// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "control_peer.h"
#include "qt_string_grid.h"
#include "string_grid.h"

// Joins the Qt grid and the control's peer in one object; the grid base comes first, so the widget
// reference binds to a built widget.
class TStringGrid::Peer : public QtStringGrid, public TControl::Peer {
public:
    explicit Peer(QWidget* parent)
        : QtStringGrid(parent)
        , TControl::Peer(static_cast<QWidget&>(*this)) {}
};
