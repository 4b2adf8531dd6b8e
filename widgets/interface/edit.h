// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "control.h"

#include <memory>
#include <string>
#include <string_view>

// Declares a one-line field that keeps no text of its own: callers read and set it through the
// backend peer it owns.
class TForm;

// A one-line text field.
class TEdit : public TControl {
public:
    class Peer;

    explicit TEdit(TForm& owner);
    ~TEdit() override;

    std::string Text() const;
    void SetText(std::string_view text);

    Peer& EditPeer() const { return *peer; }

private:
    std::unique_ptr<Peer> peer;
};
