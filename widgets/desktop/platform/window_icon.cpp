// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_icon.h"

#include "window_icon_pixels.h"

#include <QImage>
#include <QPixmap>

QIcon WindowIcon() {
    // The image only borrows the pixels; the pixmap is a copy of its own.
    constexpr qsizetype BytesPerLine = qsizetype{WindowIconWidth} * 4;
    const QImage image(reinterpret_cast<const uchar*>(WindowIconPixels.data()), WindowIconWidth,
                       WindowIconHeight, BytesPerLine, QImage::Format_ARGB32);
    return {QPixmap::fromImage(image)};
}
