// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "message_view.h"

#include <QDialog>
#include <QString>

class QPushButton;

// A modal error box: a stop icon, the message as plain text and a single OK button. The message
// is shown whole at any length: it wraps anywhere, the box stays inside the screen's available
// area, and a message taller than that scrolls. Its size is fixed to what it shows.
class TErrorBox : public QDialog {
public:
    // `spoken` is the message as a screen reader says it when the box opens; the shown text
    // unless told.
    TErrorBox(QWidget* parent, const QString& title, const QString& text,
              const QString& spoken = QString());

    QString Text() const;
    QPlainTextEdit* TextView() const { return textView; }
    QWidget* Content() const { return content; }
    QPushButton* OkButton() const { return okButton; }

    // Shows the box and returns once it is closed.
    static void Show(QWidget* parent, const QString& title, const QString& text,
                     const QString& spoken = QString());

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void FitToScreen(const QString& text);

    // What the box shows, at its designed size, centred in the box.
    QWidget* content;
    TMessageView* textView;
    QPushButton* okButton;
    QString message;
};
