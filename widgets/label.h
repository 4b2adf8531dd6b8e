// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "font.h"

#include <QLabel>
#include <QString>

// A static text that sizes itself to its caption, on its parent's background. The caption is
// always plain text; a carriage return in it breaks the line.
class TLabel : public QLabel {
public:
    explicit TLabel(QWidget* parent);

    QString Caption() const { return caption; }
    void SetCaption(const QString& text);

    void SetFont(const TFont& font) { ApplyFont(*this, font); }

private:
    QString caption;
};
