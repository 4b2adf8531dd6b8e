// SPDX-License-Identifier: GPL-3.0-or-later
#include "font_alias.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QString>
#include <qpa/qplatformfontdatabase.h>

namespace {

bool RegisterAlias(const QString& alias, const QString& family) {
    // Asking first also fills the database, which keeps an alias only on a family it holds.
    if (!QFontDatabase::hasFamily(family)) {
        return false;
    }
    QPlatformFontDatabase::registerAliasToFontFamily(family, alias);
    return true;
}

} // namespace

void AliasFontFamily(const QString& alias, const QString& family) {
    if (!RegisterAlias(alias, family)) {
        QFont::insertSubstitution(alias, family);
        return;
    }
    // A database rebuilt after fonts come or go has forgotten its aliases.
    QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, qGuiApp,
                     [alias, family] { RegisterAlias(alias, family); });
}
