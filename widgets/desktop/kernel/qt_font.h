// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QWidget;

enum class TFontCharset { Default, Russian };

enum class TFontStyle { None, Bold, Italic };

// A font as the window describes it: a family, a character height in pixels (negative: without
// internal leading, which is what pixel size means in Qt), a colour and one style. The charset is
// kept as asked; Qt itself picks a font that covers each script in the text.
struct TFont {
    QString Name;
    int Height = -11;
    QColor Color;
    TFontCharset Charset = TFontCharset::Default;
    TFontStyle Style = TFontStyle::None;

    QFont ToQFont() const;
};

// Sets the widget's own font and its text colour.
void ApplyFont(QWidget& widget, const TFont& font);
