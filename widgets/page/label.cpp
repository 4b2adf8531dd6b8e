// SPDX-License-Identifier: GPL-3.0-or-later
#include "label.h"

#include "control_peer.h"
#include "fonts.h"
#include "form.h"

#include <utility>

namespace {

// A label that names no control is a live line: a screen reader reads out its new caption. No
// status role: a reader's browse mode skips a status line as it reads the page down.
page::val StatusElement() {
    page::val element = page::CreateElement("div", "label");
    page::SetAttribute(element, "aria-live", "polite");
    return element;
}

} // namespace

class TLabel::Peer : public TControl::Peer {
public:
    explicit Peer(TForm& owner)
        : TControl::Peer(owner, StatusElement()) {}

    // The label sizes itself to its caption; it never reaches past the form's right edge, and
    // a longer line scrolls inside it.
    void SetBounds(int left, int top, int /*width*/, int /*height*/) override {
        page::SetStyle(element, "left", page::Px(left));
        page::SetStyle(element, "top", page::Px(top));
        page::SetStyle(element, "max-width", "calc(100% - " + page::Px(left) + ")");
    }

    const std::string& Caption() const { return caption; }
    void SetCaption(std::string_view text) {
        caption = text;
        ShowCaption();
    }

    // The caption becomes the control's label: a click on it focuses the control.
    void SetFocusControl(const TControl::Peer& control) {
        const std::string id = control.LabelledId();
        if (id.empty()) {
            return;
        }
        page::val label = page::CreateElement("label", "label");
        page::Set(label["style"], "cssText", element["style"]["cssText"]);
        page::SetAttribute(label, "for", id);
        ReplaceElement(std::move(label));
        ShowCaption();
    }

private:
    // The caption as its text, every character kept; a carriage return alone, which no browser
    // breaks a line at, is followed by a line break element, which adds nothing to the text.
    void ShowCaption() const {
        // A blank line is said to be blank, as the desktop's screen readers are told.
        const bool blank = caption.find_first_not_of(' ') == std::string::npos;
        element["classList"].call<void>("toggle", page::val("blank"), page::val(blank));
        element.call<void>("replaceChildren");
        std::size_t start = 0;
        for (std::size_t at = caption.find('\r'); at != std::string::npos;
             at = caption.find('\r', at + 1)) {
            if (at + 1 < caption.size() && caption[at + 1] == '\n') {
                continue;
            }
            element.call<void>("append",
                               page::Text(std::string_view(caption).substr(start, at + 1 - start)),
                               page::CreateElement("br"));
            start = at + 1;
        }
        if (start < caption.size()) {
            element.call<void>("append", page::Text(std::string_view(caption).substr(start)));
        }
    }

    std::string caption;
};

TLabel::TLabel(TForm& owner)
    : peer(std::make_unique<Peer>(owner)) {
    SetControlPeer(*peer);
}

TLabel::~TLabel() = default;

std::string TLabel::Caption() const {
    return peer->Caption();
}

void TLabel::SetCaption(std::string_view caption) {
    peer->SetCaption(caption);
}

void TLabel::SetFont(const TFont& font) {
    page::ApplyFont(peer->Element(), font);
}

void TLabel::SetFocusControl(TControl& control) {
    peer->SetFocusControl(control.ControlPeer());
}
