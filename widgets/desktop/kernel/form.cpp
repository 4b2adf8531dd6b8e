// SPDX-License-Identifier: GPL-3.0-or-later
#include "form.h"

#include "control_peer.h"
#include "form_peer.h"
#include "qt_color.h"
#include "qt_font.h"
#include "qt_text.h"

// Drives a top-level Qt window through its peer, converting text, colours and fonts on the way.
// The colour is also kept here as a TColor, and the constructor paints the window with its initial
// value.
TForm::TForm()
    : peer(std::make_unique<Peer>()) {
    peer->SetColor(ToQColor(color));
}

TForm::~TForm() = default;

std::string TForm::Caption() const {
    return ToUtf8(peer->windowTitle());
}

void TForm::SetCaption(std::string_view caption) {
    peer->setWindowTitle(ToQString(caption));
}

void TForm::SetColor(TColor value) {
    color = value;
    peer->SetColor(ToQColor(value));
}

void TForm::SetFont(const TFont& font) {
    ApplyFont(*peer, font);
}

void TForm::SetBounds(int left, int top, int width, int height) {
    peer->SetBounds(left, top, width, height);
}

void TForm::SetTabOrder(std::initializer_list<TControl*> order) {
    const TControl* previous = nullptr;
    // Qt links widgets in pairs, so A, B, C becomes A to B, then B to C. A list of one links
    // nothing, and entries must not be null.
    for (const TControl* control : order) {
        if (previous != nullptr) {
            QWidget::setTabOrder(&previous->ControlPeer().Widget(),
                                 &control->ControlPeer().Widget());
        }
        previous = control;
    }
}
