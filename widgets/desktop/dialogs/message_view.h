// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <vector>

// The error box's read-only view of its message. Qt lays a paragraph out whole as soon as any of
// it is seen, at some hundred bytes a character; a paragraph longer than a screenful many times
// over is shown instead as its lines, broken where they fill the view, so that only the blocks
// of lines on screen are laid out. Copying the view, or any part of it, gives the message's own
// text, without those breaks, and so does a screen reader reading it.
class TMessageView : public QPlainTextEdit {
public:
    explicit TMessageView(QWidget* parent);

    // Shows the message, its long paragraphs broken to the view's present width.
    void SetMessage(const QString& text);

    const QString& Message() const { return message; }
    // The message's text between two places in the view.
    QString MessageText(int from, int to) const;
    // Where a place in the view is in the message, and where a place in the message is shown.
    qsizetype MessageOffset(int position) const;
    int ViewPosition(qsizetype offset) const;

protected:
    QMimeData* createMimeDataFromSelection() const override;

private:
    QString message;
    // Places in the view's text of a break the message does not have, in order.
    std::vector<qsizetype> inserted;
    // Places in the view's text of a paragraph end that stands for the message's "\r\n".
    std::vector<qsizetype> collapsed;
};
