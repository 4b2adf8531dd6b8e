// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The rows as an HTML table, as spreadsheets put a block of cells on the clipboard. Each cell's
// text is escaped, so markup in it stays text.
QString TableHtml(const QList<QStringList>& rows);
