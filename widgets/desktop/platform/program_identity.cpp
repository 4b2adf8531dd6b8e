// SPDX-License-Identifier: GPL-3.0-or-later
#include "program_identity.h"

#include "window_icon.h"

#include <QApplication>

void IdentifyProgram() {
    QGuiApplication::setDesktopFileName(QStringLiteral(TAILSUM_APP_ID));
    // WindowIcon() builds a QPixmap, which Qt supports only while the application object exists.
    QApplication::setWindowIcon(WindowIcon());
}
