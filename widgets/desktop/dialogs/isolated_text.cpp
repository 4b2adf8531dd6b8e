// SPDX-License-Identifier: GPL-3.0-or-later
#include "isolated_text.h"

#include <algorithm>

namespace {

constexpr QChar FirstStrongIsolate = u'\u2068';
constexpr QChar PopDirectionalIsolate = u'\u2069';
constexpr QChar LeftToRightMark = u'\u200E';
constexpr QChar RightToLeftMark = u'\u200F';

// Characters that can give text a right-to-left level; without any, all of it reads left to right.
bool CanReorder(QChar c) {
    switch (c.direction()) {
    case QChar::DirR:
    case QChar::DirAL:
    case QChar::DirAN:
    case QChar::DirLRE:
    case QChar::DirLRO:
    case QChar::DirRLE:
    case QChar::DirRLO:
    case QChar::DirPDF:
    case QChar::DirLRI:
    case QChar::DirRLI:
    case QChar::DirFSI:
    case QChar::DirPDI:
        return true;
    default:
        return false;
    }
}

} // namespace

QString IsolatedText(const QString& text, Qt::LayoutDirection around) {
    if (std::none_of(text.begin(), text.end(), CanReorder)) {
        return text;
    }
    const QString open =
        QString(around == Qt::RightToLeft ? RightToLeftMark : LeftToRightMark) + FirstStrongIsolate;
    QString shown;
    shown.reserve(text.size() + 3);
    shown += open;
    qsizetype opened = 0; // isolates the text itself has opened in the current paragraph
    for (const QChar c : text) {
        switch (c.direction()) {
        case QChar::DirLRI:
        case QChar::DirRLI:
        case QChar::DirFSI:
            ++opened;
            shown += c;
            break;
        case QChar::DirPDI:
            if (opened > 0) {
                --opened;
                shown += c;
            }
            break;
        case QChar::DirB:
            // Closed before the separator too, for a layout that does not end the paragraph.
            shown += QString(opened + 1, PopDirectionalIsolate);
            shown += c;
            shown += open;
            opened = 0;
            break;
        default:
            shown += c;
            break;
        }
    }
    shown += QString(opened + 1, PopDirectionalIsolate);
    return shown;
}
