// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "control.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

class TForm;

// A push button that is never a default button, so Enter elsewhere presses nothing; Enter or
// Space on the focused button presses it. OnClick runs through the application object.
class TButton : public TControl {
public:
    class Peer;

    explicit TButton(TForm& owner);
    ~TButton() override;

    std::string Caption() const;
    void SetCaption(std::string_view caption);

    std::function<void()> OnClick;

    Peer& ButtonPeer() const { return *peer; }

private:
    std::unique_ptr<Peer> peer;
};
