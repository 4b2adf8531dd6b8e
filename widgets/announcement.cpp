// SPDX-License-Identifier: GPL-3.0-or-later
#include "announcement.h"

#include <QAccessible>
#include <QApplication>
#include <QWidget>

namespace {

// Beyond this a message is cut in speech; whoever wants all of it reads where it is shown.
constexpr qsizetype SpokenChars = 500;

} // namespace

QString SpokenText(const QString& text) {
    QString spoken = text;
    // A NUL would end the text on the accessibility bus.
    spoken.replace(QChar(u'\0'), QLatin1Char(' '));
    if (spoken.size() > SpokenChars) {
        qsizetype cut = SpokenChars;
        if (spoken[cut - 1].isHighSurrogate()) {
            --cut;
        }
        spoken = spoken.left(cut) + QChar(0x2026);
    }
    return spoken;
}

// Qt has no announcement to send, and Orca ignores changes to a label. It does read out a new
// description of the focused object, so the focused widget carries the message for a moment.
void AnnounceToScreenReader(const QString& message) {
    QWidget* focused = QApplication::focusWidget();
    if (focused == nullptr || !QAccessible::isActive()) {
        return;
    }
    const QString kept = focused->accessibleDescription();
    focused->setAccessibleDescription(SpokenText(message));
    focused->setAccessibleDescription(kept);
}
