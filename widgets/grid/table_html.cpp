// SPDX-License-Identifier: GPL-3.0-or-later
#include "table_html.h"

QString TableHtml(const QList<QStringList>& rows) {
    // The clipboard carries the bytes as UTF-8; the charset says so to a reader that would guess.
    QString html = QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body><table>");
    for (const QStringList& row : rows) {
        html += QStringLiteral("<tr>");
        for (const QString& cell : row) {
            html += QStringLiteral("<td>") + cell.toHtmlEscaped() + QStringLiteral("</td>");
        }
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table></body></html>");
}
