// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

// A text as a screen reader is given it: a NUL becomes a blank, and a text past a few hundred
// characters is cut and ends in an ellipsis.
QString SpokenText(const QString& text);

// Has a screen reader say the message now, wherever the focus is in the window, and leaves the
// focus there: over AT-SPI a notification shown, over UI Automation a notification event too.
void AnnounceToScreenReader(QWidget& window, const QString& message);

// The notification a window's announcements are made through; null before the first.
QWidget* WindowAnnouncer(const QWidget& window);
