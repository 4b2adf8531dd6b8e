// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>
#include <QString>

class QFontMetrics;
class QScrollBar;

// A static text that sizes itself to its caption, on its parent's background. The caption is
// always plain text; a carriage return in it breaks the line, and so does a blank where the line
// would pass the parent's right edge (its content's, where the parent scrolls). It is never drawn
// over the control below it: a caption taller than the room above that control scrolls within
// that room. A caption changed while its window is active is read out by a screen reader.
class QtLabel : public QLabel {
public:
    explicit QtLabel(QWidget* parent);

    QString Caption() const { return caption; }
    void SetCaption(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void ShowCaption();
    // Sized to the shown text, within the room above the next control below.
    void FitRoom();
    // Where the parent's controls end on the right.
    int ContentRight() const;
    // From the label's top to the first sibling below it that it would otherwise cover.
    int RoomBelow(int width) const;
    bool Scrolls() const;

    QString caption;
    QScrollBar* scroller = nullptr;
};

// The text with each line wider than `width` broken at blanks, as few times as fit; the blank at
// a break becomes the line break. A word wider than `width` stays whole on its own line.
QString WrapAtBlanks(const QString& text, const QFontMetrics& metrics, int width);

// From the top of the text's first line to the lowest pixel its glyphs paint, empty lines at its
// end left out: they paint nothing.
int InkHeight(const QString& text, const QFontMetrics& metrics);
