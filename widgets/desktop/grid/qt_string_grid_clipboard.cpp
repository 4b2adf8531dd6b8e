// SPDX-License-Identifier: GPL-3.0-or-later
// Blocks of cells on the clipboard: copied, pasted, and a paste undone and redone.
#include "string_grid.h"
#include "table_html.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <memory>

QList<QStringList> TStringGrid::SelectedBlock() const {
    const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
    if (ranges.size() != 1) {
        return {};
    }
    const QTableWidgetSelectionRange& block = ranges.front();
    QList<QStringList> rows;
    for (int row = block.topRow(); row <= block.bottomRow(); ++row) {
        QStringList fields;
        for (int col = block.leftColumn(); col <= block.rightColumn(); ++col) {
            fields.push_back(Cells(col, row));
        }
        rows.push_back(fields);
    }
    return rows;
}

QString TStringGrid::SelectedBlockText() const {
    QStringList lines;
    for (const QStringList& fields : SelectedBlock()) {
        lines.push_back(fields.join(QLatin1Char('\t')));
    }
    return lines.join(QLatin1Char('\n'));
}

bool TStringGrid::CopyBlock() {
    const QList<QStringList> rows = SelectedBlock();
    if (rows.isEmpty() || rows.size() * rows.front().size() < 2) {
        return false;
    }
    // Beside the text, the table a spreadsheet pastes as cells without asking how to split it.
    auto data = std::make_unique<QMimeData>();
    data->setText(SelectedBlockText());
    data->setHtml(TableHtml(rows));
    QGuiApplication::clipboard()->setMimeData(data.release());
    return true;
}

bool TStringGrid::PasteBlock(const QString& text, QLineEdit* keyEditor) {
    static const QRegularExpression separator(QStringLiteral("\t|\r\n|\r|\n"));
    if (!text.contains(separator) || !(options & goEditing)) {
        return false;
    }
    QString fieldsText = text;
    // A copied block ends with a line break; it closes the last field, it is not one more.
    static const QRegularExpression lastBreak(QStringLiteral("(\r\n|\r|\n)$"));
    fieldsText.remove(lastBreak);
    const QStringList fields = fieldsText.split(separator);
    PastedBlock paste;
    paste.row = Row();
    paste.col = Col();
    paste.editor = keyEditor != nullptr ? keyEditor : editor.data();
    for (qsizetype i = 0; i < fields.size() && Col() + i < ColCount(); ++i) {
        paste.before.push_back(Cells(Col() + static_cast<int>(i), paste.row));
        paste.after.push_back(fields[i]);
    }
    const QScopedValueRollback writing(writingPaste, true);
    for (qsizetype i = 0; i < paste.after.size(); ++i) {
        const int col = paste.col + static_cast<int>(i);
        if (i == 0 && paste.editor != nullptr) {
            // Through the editor, so the cell's own Undo takes the paste back as well.
            paste.editor->selectAll();
            paste.editor->insert(paste.after[i]);
            SelectWholeText(*paste.editor);
        }
        SetCells(col, paste.row, paste.after[i]);
    }
    lastPaste = paste;
    return true;
}

bool TStringGrid::UndoPaste() {
    if (!lastPaste || lastPaste->undone) {
        return false;
    }
    WritePaste(*lastPaste, true);
    lastPaste->undone = true;
    return true;
}

bool TStringGrid::RedoPaste() {
    if (!lastPaste || !lastPaste->undone) {
        return false;
    }
    WritePaste(*lastPaste, false);
    lastPaste->undone = false;
    return true;
}

void TStringGrid::WritePaste(const PastedBlock& paste, bool undo) {
    const QScopedValueRollback writing(writingPaste, true);
    const QStringList& texts = undo ? paste.before : paste.after;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const int col = paste.col + static_cast<int>(i);
        // The editor the paste went through, still open, steps through its own history, so its
        // Undo and Redo stay in step with the grid's.
        if (i == 0 && paste.editor != nullptr && paste.editor == editor) {
            if (undo ? paste.editor->isUndoAvailable() : paste.editor->isRedoAvailable()) {
                undo ? paste.editor->undo() : paste.editor->redo();
            }
            if (paste.editor->text() != texts[i]) {
                paste.editor->setText(texts[i]);
            }
            SelectWholeText(*paste.editor);
        }
        SetCells(col, paste.row, texts[i]);
    }
}
