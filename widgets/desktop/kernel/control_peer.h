// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "control.h"

class QWidget;

// What every control's peer is to the form: the Qt widget that shows the control. Each control's
// own peer is that widget and this at once; the control owns it.
class TControl::Peer {
public:
    explicit Peer(QWidget& widget)
        : widget(widget) {}
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    QWidget& Widget() const { return widget; }

protected:
    ~Peer() = default;

private:
    QWidget& widget;
};
