// SPDX-License-Identifier: GPL-3.0-or-later
// Blocks of cells on the clipboard: copied, pasted, and a paste undone and redone, as the shared
// rules say; the clipboard and the cell editor's own undo are Qt's.
#include "qt_string_grid.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QScopedValueRollback>
#include <memory>

grid_rules::CellRows QtStringGrid::SelectedBlock() const {
    const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
    if (ranges.size() != 1) {
        return {};
    }
    const QTableWidgetSelectionRange& block = ranges.front();
    grid_rules::CellRows rows;
    for (int row = block.topRow(); row <= block.bottomRow(); ++row) {
        std::vector<std::string>& fields = rows.emplace_back();
        for (int col = block.leftColumn(); col <= block.rightColumn(); ++col) {
            fields.push_back(Cells(col, row).toStdString());
        }
    }
    return rows;
}

bool QtStringGrid::CopyBlock() {
    const grid_rules::CellRows rows = SelectedBlock();
    if (rows.empty() || rows.size() * rows.front().size() < 2) {
        return false;
    }
    // Beside the text, the table a spreadsheet pastes as cells without asking how to split it.
    auto data = std::make_unique<QMimeData>();
    data->setText(QString::fromStdString(grid_rules::BlockText(rows)));
    data->setHtml(QString::fromStdString(grid_rules::BlockHtml(rows)));
    QGuiApplication::clipboard()->setMimeData(data.release());
    return true;
}

bool QtStringGrid::PasteBlock(const QString& text, QLineEdit* keyEditor) {
    if (!options.Has(goEditing)) {
        return false;
    }
    const auto fields = grid_rules::PasteFields(text.toStdString());
    if (!fields) {
        return false;
    }
    const int row = Row();
    const int first = Col();
    std::vector<std::string> before;
    for (int col = first; col < ColCount() && col - first < static_cast<int>(fields->size());
         ++col) {
        before.push_back(Cells(col, row).toStdString());
    }
    pasteEditor = keyEditor != nullptr ? keyEditor : editor.data();
    WritePaste(pastes.Paste(row, first, ColCount(), *fields, std::move(before)), PasteStep::Paste);
    return true;
}

bool QtStringGrid::UndoPaste() {
    const auto write = pastes.Undo();
    if (!write) {
        return false;
    }
    WritePaste(*write, PasteStep::Undo);
    return true;
}

bool QtStringGrid::RedoPaste() {
    const auto write = pastes.Redo();
    if (!write) {
        return false;
    }
    WritePaste(*write, PasteStep::Redo);
    return true;
}

void QtStringGrid::WritePaste(const grid_rules::PasteHistory::Write& write, PasteStep step) {
    const QScopedValueRollback writing(writingPaste, true);
    for (std::size_t i = 0; i < write.texts.size(); ++i) {
        const int col = write.col + static_cast<int>(i);
        const QString text = QString::fromStdString(write.texts[i]);
        if (i == 0 && pasteEditor != nullptr) {
            if (step == PasteStep::Paste) {
                // Through the editor, so the cell's own Undo takes the paste back as well.
                pasteEditor->selectAll();
                pasteEditor->insert(text);
                SelectWholeText(*pasteEditor);
            } else if (pasteEditor == editor) {
                // The editor the paste went through, still open, steps through its own history,
                // so its Undo and Redo stay in step with the grid's.
                const bool undo = step == PasteStep::Undo;
                if (undo ? pasteEditor->isUndoAvailable() : pasteEditor->isRedoAvailable()) {
                    undo ? pasteEditor->undo() : pasteEditor->redo();
                }
                if (pasteEditor->text() != text) {
                    pasteEditor->setText(text);
                }
                SelectWholeText(*pasteEditor);
            }
        }
        SetCells(col, write.row, text);
    }
}
