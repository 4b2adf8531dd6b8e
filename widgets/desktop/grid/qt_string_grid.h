// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cell_block.h"
#include "grid_keys.h"
#include "grid_options.h"

#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QTableWidget>
#include <functional>

class QInputMethodEvent;
class QKeyEvent;

// A grid of text cells. Fixed columns and rows on the left and top are drawn like buttons and
// can be neither selected nor edited. With goAlwaysShowEditor the current cell's editor stays
// open; each character typed reaches OnKeyPress before the editor acts on it. Which cell a key
// moves to, how a block is copied and pasted, and what one undo takes back follow the shared rules.
class QtStringGrid : public QTableWidget {
public:
    static constexpr int DefaultColWidth = 64;
    static constexpr int DefaultRowHeight = 24;
    static constexpr int GridLineWidth = 1;

    explicit QtStringGrid(QWidget* parent);

    int ColCount() const { return columnCount(); }
    void SetColCount(int count);
    int RowCount() const { return rowCount(); }
    void SetRowCount(int count);
    int FixedCols() const { return fixedCols; }
    void SetFixedCols(int count);
    int FixedRows() const { return fixedRows; }
    void SetFixedRows(int count);
    TGridOptions Options() const { return options; }
    void SetOptions(TGridOptions value);

    QString Cells(int col, int row) const;
    void SetCells(int col, int row, const QString& text);

    // The current cell; moving it moves the editor with it.
    int Col() const { return currentColumn(); }
    void SetCol(int col);
    int Row() const { return currentRow(); }

    // May change the key, or set it to 0 to swallow it.
    std::function<void(QChar& key)> OnKeyPress;

    bool IsFixed(int col, int row) const { return col < fixedCols || row < fixedRows; }
    // The editor of the current cell, when one is open.
    QLineEdit* InplaceEditor() const { return editor; }

    // Fills cells from the current one rightwards, one field of a text with tabs or line breaks
    // each; false, changing nothing, for a text with neither.
    bool PasteBlock(const QString& text, QLineEdit* keyEditor);

    // While the editor is open, answered for it.
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

    // Ctrl+Z and the redo key take a block paste back, and redo it, all its cells in one step,
    // as long as no cell has changed since; false when there is no such paste.
    bool UndoPaste();
    bool RedoPaste();

    // For the cell delegate.
    bool HandleKey(const QKeyEvent& event, QLineEdit* keyEditor);
    void EditorCreated(QLineEdit* created) { editor = created; }
    // Typing into a cell, or clicking it, ends a block selection.
    void SelectOnlyCurrent();
    // A drag from the current cell: the block from it to the cell at the point of the viewport,
    // or the nearest cell that can be selected.
    void DragBlockTo(QPoint at);
    static void SelectWholeText(QLineEdit& line);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void focusInEvent(QFocusEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void RebuildCells();
    // The lines after each column and row, drawn whole device pixels wide at whole device pixels
    // whatever the scale, in the style's colour shaded until it stands out from the cells.
    void PaintGridLines();
    QColor GridLineColor();
    void UpdateEditor();
    // Carries out the move the key makes, if it makes one.
    bool Move(grid_rules::GridKey key, const QLineEdit* keyEditor);
    void LeaveGrid(bool forward);
    bool HasFocusWithin() const;
    // The selected block's texts, row by row; empty unless one block is selected.
    grid_rules::CellRows SelectedBlock() const;
    bool CopyBlock();

    int fixedCols = 1;
    int fixedRows = 1;
    TGridOptions options = {goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine};
    QPersistentModelIndex editorCell;
    QPointer<QLineEdit> editor;
    bool pressOutsideCells = false;
    // Set while the focus or an input method event is being passed on to the editor.
    bool passingFocus = false;
    bool passingInputMethod = false;

    // The last block paste, and the editor it was pasted through, whose own Undo holds it too.
    grid_rules::PasteHistory pastes;
    QPointer<QLineEdit> pasteEditor;
    enum class PasteStep { Paste, Undo, Redo };
    void WritePaste(const grid_rules::PasteHistory::Write& write, PasteStep step);
    bool writingPaste = false;

    // The last line colour worked out, and the style's colour and cells' colour it came from.
    QColor lineStyled;
    QColor lineCells;
    QColor lineShaded;
};
