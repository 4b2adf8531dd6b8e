// SPDX-License-Identifier: GPL-3.0-or-later
#include "colors.h"
#include "fonts.h"
#include "form_peer.h"

#include <algorithm>
#include <utility>

// Keeps a form as one div with its controls' elements inside it. TForm's methods pass on to the
// Peer, whose setters style the element whether or not it is in the document yet; Show puts it
// there, once, and writes the caption to the page. The Peer holds plain pointers to the controls'
// peers in two lists; Show and FocusNext go by tabOrder, or by controls while tabOrder is empty.
TForm::Peer::Peer()
    : element(page::CreateElement("div", "form")) {
    // Tab scrolls the page to the control it reaches, and no further than needed.
    listeners.Add(element, "focusin", [](const page::val& event) {
        page::val options = page::val::object();
        page::Set(options, "block", page::val("nearest"));
        page::Set(options, "inline", page::val("nearest"));
        event["target"].call<void>("scrollIntoView", options);
    });
}

// The controls' elements still inside go out of the page with it; for a form never shown this does
// nothing.
TForm::Peer::~Peer() {
    element.call<void>("remove");
}

// Before Show the text is only stored, so a form built but not shown leaves the page's title and
// heading alone.
void TForm::Peer::SetCaption(std::string_view text) {
    caption = text;
    if (shown) {
        ShowCaption();
    }
}

void TForm::Peer::ShowCaption() const {
    page::val document = page::Document();
    page::Set(document, "title", page::Text(caption));
    page::val heading = document.call<page::val>("querySelector", page::val("main h1"));
    if (!heading.isNull()) {
        page::SetTextContent(heading, caption);
    }
}

void TForm::Peer::SetColor(TColor color) {
    page::SetStyle(element, "background-color", page::CssColor(color));
}

void TForm::Peer::SetFont(const TFont& font) {
    page::ApplyFont(element, font);
}

void TForm::Peer::SetSize(int width, int height) {
    page::SetStyle(element, "width", page::Px(width));
    page::SetStyle(element, "height", page::Px(height));
}

void TForm::Peer::SetTabOrder(std::vector<TControl::Peer*> order) {
    tabOrder = std::move(order);
    // The browser's Tab follows the document's order, so the controls are put in that order;
    // each is placed by its bounds, so the picture stays the same.
    for (TControl::Peer* control : tabOrder) {
        // Appending an element already in the form moves it to the end. With A, B, C in the form
        // and the order C, A, the result is B, C, A: controls left out of the list come first.
        element.call<void>("append", control->Element());
    }
}

void TForm::Peer::Add(TControl::Peer& control) {
    controls.push_back(&control);
    element.call<void>("append", control.Element());
}

// Both lists hold plain pointers, so a control must be taken out before its peer is destroyed; one
// missing from tabOrder is no error.
void TForm::Peer::Remove(TControl::Peer& control) {
    std::erase(controls, &control);
    std::erase(tabOrder, &control);
}

void TForm::Peer::Show() {
    if (shown) {
        return;
    }
    page::val document = page::Document();
    page::val main = document.call<page::val>("querySelector", page::val("main"));
    if (main.isNull()) {
        main = page::CreateElement("main");
        document["body"].call<void>("append", main);
    }
    page::val standIn = main.call<page::val>("querySelector", page::val(".form-stand-in"));
    if (standIn.isNull()) {
        main.call<void>("append", element);
    } else {
        standIn.call<void>("replaceWith", element);
    }
    shown = true;
    ShowCaption();
    const std::vector<TControl::Peer*>& order = tabOrder.empty() ? controls : tabOrder;
    const auto first = std::find_if(order.begin(), order.end(), [](const TControl::Peer* control) {
        return control->TakesFocus();
    });
    if (first != order.end()) {
        page::val options = page::val::object();
        page::Set(options, "preventScroll", page::val(true));
        (*first)->FocusElement().call<void>("focus", options);
    }
}

void TForm::Peer::FocusNext(const TControl::Peer& from, bool forward) const {
    const std::vector<TControl::Peer*>& order = tabOrder.empty() ? controls : tabOrder;
    const auto at = std::find(order.begin(), order.end(), &from);
    if (at == order.end()) {
        return;
    }
    const auto count = static_cast<std::ptrdiff_t>(order.size());
    std::ptrdiff_t index = at - order.begin();
    // Tries each other control once and stops short of `from`, so the focus stays put when no
    // other takes it.
    for (std::ptrdiff_t step = 1; step < count; ++step) {
        // Going back adds count - 1 rather than taking 1 off, which keeps the remainder from going
        // negative: of 4 controls, back from index 0 gives (0 + 3) % 4 = 3.
        index = (index + (forward ? 1 : count - 1)) % count;
        if (order[index]->TakesFocus()) {
            page::Focus(order[index]->FocusElement());
            return;
        }
    }
}

TForm::TForm()
    : peer(std::make_unique<Peer>()) {}

TForm::~TForm() = default;

std::string TForm::Caption() const {
    return peer->Caption();
}

void TForm::SetCaption(std::string_view caption) {
    peer->SetCaption(caption);
}

void TForm::SetColor(TColor value) {
    color = value;
    peer->SetColor(value);
}

void TForm::SetFont(const TFont& font) {
    peer->SetFont(font);
}

void TForm::SetBounds(int /*left*/, int /*top*/, int width, int height) {
    // The browser places the page; the form keeps only its size, all of it client area.
    peer->SetSize(width, height);
}

void TForm::SetTabOrder(std::initializer_list<TControl*> order) {
    std::vector<TControl::Peer*> peers;
    peers.reserve(order.size());
    for (TControl* control : order) {
        peers.push_back(&control->ControlPeer());
    }
    peer->SetTabOrder(std::move(peers));
}
