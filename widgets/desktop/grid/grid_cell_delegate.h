// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStyledItemDelegate>

class QLineEdit;
class QtStringGrid;

// A cell's text for a tooltip: plain, as typed, in lines that fit a screen.
QString GridCellTip(const QString& text);

// Draws the grid's cells and runs its cell editor: fixed cells look like buttons, and every
// keystroke in the editor reaches the grid first and the cell's text at once.
class TGridCellDelegate : public QStyledItemDelegate {
public:
    explicit TGridCellDelegate(QtStringGrid* grid);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    // A cell too narrow for its text shows it whole in a tip.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What a screen reader calls the editor of the cell: named when it opens and again on every
    // focus-in, as its text decides whether it is blank.
    void NameEditor(QLineEdit& editor, const QModelIndex& cell) const;

    QtStringGrid* grid;
    // Kept, so events that come while the grid is being destroyed never ask it for it.
    const QObject* gridViewport;
    // Set from the moment a click gives the editor the focus until that click's press arrives.
    bool focusedByPress = false;
    // What the left button held down on the editor does: nothing to its text after the press
    // that focused it, and a block selection once it has left the cell.
    enum class Drag { None, Kept, Block };
    Drag drag = Drag::None;
};
