// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "font.h"

#include <QLabel>
#include <QString>

class QFontMetrics;

// A static text that sizes itself to its caption, on its parent's background. The caption is
// always plain text; a carriage return in it breaks the line, and so does a blank where the line
// would pass the parent's right edge. A caption changed while its window is active is read out
// by a screen reader.
class TLabel : public QLabel {
public:
    explicit TLabel(QWidget* parent);

    QString Caption() const { return caption; }
    void SetCaption(const QString& text);

    void SetFont(const TFont& font) { ApplyFont(*this, font); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowCaption();

    QString caption;
};

// The text with each line wider than `width` broken at blanks, as few times as fit; the blank at
// a break becomes the line break. A word wider than `width` stays whole on its own line.
QString WrapAtBlanks(const QString& text, const QFontMetrics& metrics, int width);
