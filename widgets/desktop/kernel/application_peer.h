// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "application.h"

#include <QApplication>
#include <QTranslator>

// The Qt application the program runs on, with what Qt is told before any window opens: the
// font stand-ins, the fields' screen reader interface, the program's identity and the Russian
// locale with Qt's own texts in Russian.
class TApplication::Peer : public QApplication {
public:
    Peer(int& argc, char** argv);

private:
    QTranslator qtTranslations;
};
