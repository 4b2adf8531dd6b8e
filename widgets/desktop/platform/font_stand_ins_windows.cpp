// SPDX-License-Identifier: GPL-3.0-or-later
#include "font_stand_ins.h"

#include <QFont>
#include <QFontDatabase>
#include <QString>
#include <array>
#include <string_view>

namespace {

struct FontStandIn {
    std::u16string_view family;
    // What Windows itself shows for the family where the family is gone; empty if nothing.
    std::u16string_view systemSuccessor;
    std::u16string_view standIn;
    // Font files built into the program, registered only when they are needed.
    std::array<std::u16string_view, 2> files;
};

constexpr std::array standIns{
    FontStandIn{u"MS Sans Serif",
                u"Microsoft Sans Serif",
                u"Liberation Sans",
                {u":/fonts/LiberationSans-Regular.ttf", u":/fonts/LiberationSans-Bold.ttf"}},
    FontStandIn{u"Monotype Corsiva", u"", u"Z003", {u":/fonts/Z003-MediumItalic.otf", u""}},
};

QString ToQString(std::u16string_view text) {
    return QString(reinterpret_cast<const QChar*>(text.data()),
                   static_cast<qsizetype>(text.size()));
}

} // namespace

// Windows may have the families the window asks for; the built-in stand-ins cover the rest, so
// the window looks the same whatever fonts the machine has.
void InstallFontSubstitutions() {
    for (const FontStandIn& entry : standIns) {
        const QString family = ToQString(entry.family);
        if (QFontDatabase::hasFamily(family)) {
            continue;
        }
        const QString successor = ToQString(entry.systemSuccessor);
        if (!successor.isEmpty() && QFontDatabase::hasFamily(successor)) {
            QFont::insertSubstitution(family, successor);
            continue;
        }
        for (const std::u16string_view file : entry.files) {
            if (!file.empty()) {
                QFontDatabase::addApplicationFont(ToQString(file));
            }
        }
        QFont::insertSubstitution(family, ToQString(entry.standIn));
    }
}
