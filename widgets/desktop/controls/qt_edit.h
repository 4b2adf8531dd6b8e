// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "line_edit_accessible.h"
#include "text_length.h"

#include <QLineEdit>
#include <QString>

// A one-line text field.
class TEdit : public QLineEdit {
public:
    explicit TEdit(QWidget* parent)
        : QLineEdit(parent) {
        setMaxLength(MaxTextLength);
    }

    QString Text() const { return text(); }
    void SetText(const QString& value) { setText(value); }

protected:
    void focusInEvent(QFocusEvent* event) override {
        QLineEdit::focusInEvent(event);
        RetellFocus(*this);
    }
};
