// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

// A control on a form. Its peer is the backend's own object that shows it: a widget on the
// desktop, an element on the page. A control is created and owned by its form.
class TControl {
public:
    class Peer;

    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;
    virtual ~TControl() = default;

    // Position and size in the form's client area.
    void SetBounds(int left, int top, int width, int height);
    // The name a screen reader gives the control where no caption names it.
    void SetAccessibleName(std::string_view name);

    Peer& ControlPeer() const { return *controlPeer; }

protected:
    TControl() = default;
    // Called once by each control's constructor with its peer, which it owns.
    void SetControlPeer(Peer& peer) { controlPeer = &peer; }

private:
    Peer* controlPeer = nullptr;
};
