// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "control.h"
#include "font.h"

#include <memory>
#include <string>
#include <string_view>

class TForm;

// A static text that sizes itself to its caption, on its form's background. The caption is
// always plain text; a carriage return in it breaks the line. A caption changed while its window
// is active is read out by a screen reader.
class TLabel : public TControl {
public:
    class Peer;

    explicit TLabel(TForm& owner);
    ~TLabel() override;

    std::string Caption() const;
    void SetCaption(std::string_view caption);
    void SetFont(const TFont& font);
    // The control the label names, for a screen reader, and which its caption's click focuses.
    void SetFocusControl(TControl& control);

    Peer& LabelPeer() const { return *peer; }

private:
    std::unique_ptr<Peer> peer;
};
