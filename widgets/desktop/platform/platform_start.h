// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

// Held while the application object is made. When no Qt platform plugin can open a display,
// Qt ends the program with abort() and a core dump; under this guard the program says instead,
// in one line, that it needs a graphical display and how to get a virtual one, and exits with
// status 1. Qt's messages of the attempt are held back and passed on once a platform has started,
// so a failed start prints that one line only.
class TPlatformStart {
public:
    explicit TPlatformStart(const char* programPath);
    ~TPlatformStart();

    TPlatformStart(const TPlatformStart&) = delete;
    TPlatformStart& operator=(const TPlatformStart&) = delete;

    // The line said when there is no display.
    static QString NoDisplayLine(const QString& program);

private:
    QtMessageHandler previous = nullptr;
};
