// SPDX-License-Identifier: GPL-3.0-or-later
#include "font_stand_ins.h"

#include "font_alias.h"

#include <QFontDatabase>
#include <QString>
#include <utility>

// Linux rarely has the families the window asks for; the packaged stand-ins answer to their names.
void InstallFontSubstitutions() {
    for (const auto& [family, standIn] :
         {std::pair{QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")},
          std::pair{QStringLiteral("Monotype Corsiva"), QStringLiteral("Z003")}}) {
        if (!QFontDatabase::hasFamily(family)) {
            AliasFontFamily(family, standIn);
        }
    }
}
