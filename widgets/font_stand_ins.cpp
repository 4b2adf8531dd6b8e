// SPDX-License-Identifier: GPL-3.0-or-later
#include "font_stand_ins.h"

#include <QFont>
#include <QString>

// Linux rarely has the families the window asks for; the packaged stand-ins take their place.
void InstallFontSubstitutions() {
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Monotype Corsiva"), QStringLiteral("Z003"));
}
