// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "control.h"
#include "dom.h"

#include <string>
#include <string_view>

class TForm;

// What every control is on the page: an element in its form's element, placed at its bounds.
class TControl::Peer {
public:
    // Puts the element into the form.
    Peer(TForm& owner, page::val element);
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;
    virtual ~Peer();

    const page::val& Element() const { return element; }

    virtual void SetBounds(int left, int top, int width, int height);
    virtual void SetAccessibleName(std::string_view name);
    // Whether Tab stops at the control, and the element that then has the focus.
    virtual bool TakesFocus() const { return false; }
    virtual page::val FocusElement() const { return element; }
    // The id of the element a label's caption names, or empty where a label names nothing.
    virtual std::string LabelledId() const { return {}; }

    TForm& Owner() const { return owner; }

protected:
    // For a control whose element changes kind; the new one takes the old one's place.
    void ReplaceElement(page::val replacement);

    page::val element;

private:
    TForm& owner;
};
