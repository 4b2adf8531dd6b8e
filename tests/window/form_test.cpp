// SPDX-License-Identifier: GPL-3.0-or-later
#include "form_test.h"

#include "error_box.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <optional>

// Drives the form as a user would: this function runs an action and records the error box it
// opens, while TypeText sends characters as key events. A modal box holds the action up until it
// is closed, so the look at the box is queued first and runs in the box's own event loop, where
// Enter ends it. If no box opens, processEvents gives the timer its turn and the result stays
// empty.
std::optional<ErrorBox> CloseErrorBoxAfter(const std::function<void()>& action) {
    std::optional<ErrorBox> seen;
    QTimer::singleShot(0, [&seen] {
        auto* box = dynamic_cast<TErrorBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            return;
        }
        const QList<QPushButton*> buttons = box->findChildren<QPushButton*>();
        const QList<QLabel*> labels = box->findChildren<QLabel*>();
        // Copied out before the key press, since the box may be gone afterwards.
        seen = ErrorBox{
            box->windowTitle(), box->TextView()->toPlainText(),
            labels.size() == 1 && !labels.front()->pixmap().isNull(), buttons.size(),
            buttons.value(0)->text(), !buttons.value(0)->icon().isNull(),
            // A plain text view: markup is never read as rich text.
            box->TextView()->document()->toPlainText() == box->Text(), box->frameGeometry(),
            box->geometry(), box->focusWidget() == box->OkButton(),
            (box->windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint)) ==
                Qt::WindowCloseButtonHint,
            box->windowHandle()->transientParent()};
        QTest::keyClick(box, Qt::Key_Enter);
    });
    action();
    QCoreApplication::processEvents();
    return seen;
}

void TypeText(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        // The key code is 0, so the character travels only as the event's text.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}
