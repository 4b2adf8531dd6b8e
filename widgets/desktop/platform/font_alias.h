// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QString;

// Makes `family`, which this system has, answer to the name `alias` as well, so a font asking
// for `alias` finds that family at once. Qt's substitution table reaches the same face, but only
// after fontconfig has sorted every installed face for the missing name and again for the
// substitute's fallbacks, once per script: on a desktop with thousands of faces that is a large
// part of start-up. Where `family` is missing the substitution table takes the name instead.
void AliasFontFamily(const QString& alias, const QString& family);
