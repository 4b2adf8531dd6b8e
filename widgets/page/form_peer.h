// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "control_peer.h"
#include "dom.h"
#include "form.h"

#include <string>
#include <string_view>
#include <vector>

// A form on the page: a positioned element of the form's client size, its controls placed in it.
// The page draws no title bar: the caption is the page's title and its heading.
class TForm::Peer {
public:
    Peer();
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;
    ~Peer();

    const page::val& Element() const { return element; }

    const std::string& Caption() const { return caption; }
    void SetCaption(std::string_view text);
    void SetColor(TColor color);
    void SetFont(const TFont& font);
    void SetSize(int width, int height);
    void SetTabOrder(std::vector<TControl::Peer*> order);

    void Add(TControl::Peer& control);
    void Remove(TControl::Peer& control);

    // Puts the form into the page, in place of the stand-in the page shows while it loads, and
    // gives its first control the focus, as a window that opens does.
    void Show();
    // The focus to the control after or before `from` in the tab order, round at the ends.
    void FocusNext(const TControl::Peer& from, bool forward) const;

private:
    void ShowCaption() const;

    page::val element;
    std::string caption;
    bool shown = false;
    // In the order they were made, and in the order Tab goes through them.
    std::vector<TControl::Peer*> controls;
    std::vector<TControl::Peer*> tabOrder;
    page::Listeners listeners;
};
