// SPDX-License-Identifier: GPL-3.0-or-later
#include "control.h"

#include "control_peer.h"
#include "qt_text.h"

#include <QWidget>

// Places and names a control through its peer's widget, so the peer must be set before either
// call.
void TControl::SetBounds(int left, int top, int width, int height) {
    ControlPeer().Widget().setGeometry(left, top, width, height);
}

void TControl::SetAccessibleName(std::string_view name) {
    ControlPeer().Widget().setAccessibleName(ToQString(name));
}
