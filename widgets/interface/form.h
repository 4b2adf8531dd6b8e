// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "color.h"
#include "control.h"
#include "font.h"

#include <concepts>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A top-level window. Its bounds are its outer size, frame included; its colour fills the client
// area and its font is the one its controls inherit. It owns the controls made on it.
class TForm {
public:
    class Peer;

    TForm();
    virtual ~TForm();
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;

    std::string Caption() const;
    void SetCaption(std::string_view caption);
    TColor Color() const { return color; }
    void SetColor(TColor value);
    void SetFont(const TFont& font);
    // Outer frame: left and top on the screen, width and height with title bar and borders.
    void SetBounds(int left, int top, int width, int height);
    // The order Tab and Shift+Tab go through the controls.
    void SetTabOrder(std::initializer_list<TControl*> order);

    // A new control on this form, owned by it.
    template <std::derived_from<TControl> Control> Control* Create() {
        auto control = std::make_unique<Control>(*this);
        Control* made = control.get();
        controls.push_back(std::move(control));
        return made;
    }

    Peer& FormPeer() const { return *peer; }

private:
    // Declared first, so the controls are gone before the window they stand on.
    std::unique_ptr<Peer> peer;
    std::vector<std::unique_ptr<TControl>> controls;
    TColor color = clBtnFace;
};
