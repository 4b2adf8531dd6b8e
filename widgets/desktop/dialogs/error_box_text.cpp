// SPDX-License-Identifier: GPL-3.0-or-later
#include "error_box_text.h"

#include "isolated_text.h"

QString ErrorBoxShownText(const error_text::ErrorBoxMessage& message) {
    if (!message.quotes) {
        return QString::fromStdString(message.Text());
    }
    const QString before = QString::fromStdString(message.before);
    const QString after = QString::fromStdString(message.after);
    const Qt::LayoutDirection words =
        (before + after).isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    QString shown = before + IsolatedText(QString::fromStdString(message.quoted), words) + after;
    // The full stop follows the message as it is, not its isolated display form.
    if (message.fullStop) {
        shown += QLatin1Char('.');
    }
    return shown;
}
