// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "line_edit_accessible.h"
#include "text_length.h"

#include <QLineEdit>

// A one-line text field that holds a text of any length and retells its focus to a screen reader.
class QtEdit : public QLineEdit {
public:
    explicit QtEdit(QWidget* parent)
        : QLineEdit(parent) {
        setMaxLength(MaxTextLength);
    }

protected:
    void focusInEvent(QFocusEvent* event) override {
        QLineEdit::focusInEvent(event);
        RetellFocus(*this);
    }
};
