// SPDX-License-Identifier: GPL-3.0-or-later
// The grid: its settings, keys and mouse, the cell editor, copy, paste and undo, and
// input methods.
#include "application.h"
#include "cell_block.h"
#include "form_test.h"
#include "grid_cell_delegate.h"

#include <QClipboard>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTextDocument>
#include <QTextTable>
#include <algorithm>
#include <cstdlib>

namespace {

// The cells of the first table in the document, row by row.
QList<QStringList> TableCells(const QTextDocument& document) {
    // A table is a frame of its own in a text document. Without a frame, or if the first one is no
    // table, the pointer is null, the loop below does not run and the result is an empty list,
    // which then fails the caller's comparison without a crash.
    QList<QStringList> rows;
    const QList<QTextFrame*> frames = document.rootFrame()->childFrames();
    const auto* table = frames.isEmpty() ? nullptr : qobject_cast<QTextTable*>(frames.front());
    for (int row = 0; table != nullptr && row < table->rows(); ++row) {
        QStringList cells;
        for (int col = 0; col < table->columns(); ++col) {
            const QTextTableCell cell = table->cellAt(row, col);
            // Selects from the cell's first to its last position, which gives its text without the
            // markup. An empty cell gives an empty string, so the columns keep their places.
            QTextCursor text = cell.firstCursorPosition();
            text.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
            cells.push_back(text.selectedText());
        }
        rows.push_back(cells);
    }
    return rows;
}

// Stands in for a platform input method that commits to the focused widget whenever the focus
// is about to leave it, as Wayland's does: a widget that moves the focus again on that commit
// nests these deliveries without end. Each nesting is counted, and cut short past a few.
class CommittingInputMethod : public QObject {
public:
    // Lets a runaway end in a failed comparison and not in a stack overflow. Another delivery is
    // refused once nine are open, so the count can reach 9, while the tests accept 1 or 2.
    static constexpr int DeepestNesting = 8;
    int deepest = 0;

    // A filter on the application object sees the events of all widgets in its thread before they
    // do. Qt drops it by itself when this object is destroyed at the end of the test.
    CommittingInputMethod() { QCoreApplication::instance()->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        // Acts only on the widget that has the focus and is about to lose it, and only if it takes
        // input methods. The event also passes for objects that are not widgets, where the cast
        // gives null. A false lets the event go on to its receiver.
        if (event->type() != QEvent::FocusAboutToChange || widget == nullptr ||
            widget != QApplication::focusWidget() ||
            !widget->testAttribute(Qt::WA_InputMethodEnabled) || nesting > DeepestNesting) {
            return false;
        }
        // The commit is delivered inside sendEvent, so a widget that moves the focus in answer
        // comes back into this filter before the count goes down again. That makes the count the
        // depth of the nesting.
        ++nesting;
        deepest = std::max(deepest, nesting);
        // An empty commit: it brings the widget into play without changing its text, so the cells'
        // contents stay what the test made them.
        QInputMethodEvent commit;
        QApplication::sendEvent(widget, &commit);
        --nesting;
        return false;
    }

private:
    int nesting = 0;
};

} // namespace

// Grid() is the Qt widget and form->StringGrid1 the program's own access to the same grid, so a
// column set through one can be read through the other. While a cell is being edited the focus is
// in InplaceEditor(), which is where most keys here are sent.
class TestStringGrid : public FormTest {
    Q_OBJECT

private Q_SLOTS:
    void gridSettings();
    void gridLinesEven_data();
    void gridLinesEven();
    void enterMovesRight_data();
    void enterMovesRight();
    void tabWraps_data();
    void tabWraps();
    void ctrlTabLeavesGrid();
    void keyPressComesBeforeEditor();
    void fixedCellIsNeverCurrent();
    void mouseSelectsBlock_data();
    void mouseSelectsBlock();
    void clickThenTypeReplaces_data();
    void clickThenTypeReplaces();
    void arrowsMoveInOnePress_data();
    void arrowsMoveInOnePress();
    void ctrlHomeEnd_data();
    void ctrlHomeEnd();
    void wideNumberShowsItsStart();
    void cellTipIsPlainText_data();
    void cellTipIsPlainText();
    void doubleClickSelectsWholeNumber();
    void dragFromFixedCellSelectsNothing();
    void rightClickOpensMenuAtOnce();
    void blockCopy();
    void tableHtml_data();
    void tableHtml();
    void blockPaste_data();
    void blockPaste();
    void ordinaryPasteAndUndo();
    void blockPasteUndoneInOneStep_data();
    void blockPasteUndoneInOneStep();
    void inputMethodReachesEditor_data();
    void inputMethodReachesEditor();
};

void TestStringGrid::gridSettings() {
    const QtStringGrid* grid = &Grid();
    QCOMPARE(grid->ColCount(), 12);
    QCOMPARE(grid->RowCount(), 1);
    QCOMPARE(grid->FixedCols(), 1);
    QCOMPARE(grid->FixedRows(), 0);
    // The whole set is compared, so an option too many fails as well as one that is missing.
    QCOMPARE(grid->Options(),
             TGridOptions({goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect,
                           goEditing, goTabs, goAlwaysShowEditor}));
    for (int col = 0; col < grid->ColCount(); ++col) {
        // The 64 pixels of the cell and one for its grid line, which Qt draws inside the column's
        // own width. Twelve columns of 65 make the 780 where the last one ends, and the row has 24
        // + 1 in the same way.
        QCOMPARE(grid->columnWidth(col), 64 + 1);
        QCOMPARE(grid->Cells(col, 0), QString());
    }
    QCOMPARE(grid->rowHeight(0), 24 + 1);
    QCOMPARE(grid->columnViewportPosition(11) + grid->columnWidth(11), 780);
    // The fixed cell is an ordinary column of the table, not a header, so Qt's own headers must
    // stay out of sight or they would shift the cells.
    QVERIFY(grid->horizontalHeader()->isHidden());
    QVERIFY(grid->verticalHeader()->isHidden());
    QVERIFY(grid->showGrid());
}

// At a fractional scale a line a pixel wide would cover one device pixel here, two there.
void TestStringGrid::gridLinesEven_data() {
    QTest::addColumn<qreal>("scale");
    QTest::newRow("1") << 1.0;
    QTest::newRow("1.25") << 1.25;
    QTest::newRow("1.5") << 1.5;
    QTest::newRow("1.75") << 1.75;
    QTest::newRow("2") << 2.0;
    // Through the window's own backing store, at the screen's scale (QT_SCALE_FACTOR).
    QTest::newRow("screen") << 0.0;
}

void TestStringGrid::gridLinesEven() {
    QFETCH(qreal, scale);
    // The focus elsewhere, so that no caret stands in a cell.
    CountField().setFocus();
    // Column 1, where the editor is open, is crossed below, and a caret would be counted as one
    // more line.
    QTRY_VERIFY2(!Grid().InplaceEditor()->hasFocus(), "the count field taking the focus");
    const QImage image = scale > 0 ? RenderedAt(Window(), scale) : Window().grab().toImage();
    const qreal device = image.devicePixelRatio();
    // The colours that are no line: the cells' background and the form around the grid. A stretch
    // in another colour counts as a line, and its second number is its width in device pixels.
    const QList<QColor> around{Grid().palette().color(QPalette::Base), Window().Color()};
    const QPoint grid = Grid().mapTo(&Window(), QPoint());
    const int colWidth = Grid().columnWidth(1);
    const int rowHeight = Grid().rowHeight(0);
    const int midCol = colWidth / 2;
    const int midRow = rowHeight / 2;
    // Turns a position of the window into a pixel of the image, rounding down. At a scale of 1.25
    // column 1 starts at 65 * 1.25 = 81.25, so at pixel 81.
    const auto at = [device](qreal logical) { return qFloor(logical * device); };

    // Across the row's middle, from inside the first input cell to inside the last.
    const int firstX = at(grid.x() + colWidth + midCol);
    const int lastX = at(grid.x() + (Grid().columnCount() - 1) * colWidth + midCol);
    const QList<QPair<int, int>> vertical =
        LinesCrossed(image, {firstX, at(grid.y() + midRow)}, {1, 0}, lastX - firstX, around);
    // From the middle of column 1 to the middle of column 11 the lines after columns 1 to 10 are
    // crossed, ten of them, two fewer than the twelve columns. This check also makes sure that the
    // list is not empty before its front is read.
    QCOMPARE(vertical.size(), Grid().columnCount() - 2);
    QStringList widths;
    for (const auto& line : vertical) {
        widths.push_back(QString::number(line.second));
    }
    const int width = vertical.front().second;
    QVERIFY2(std::all_of(vertical.begin(), vertical.end(),
                         [width](const auto& line) { return line.second == width; }),
             qPrintable(QStringLiteral("widths ") + widths.join(QLatin1Char(' '))));

    qInfo("at %.2f: lines %s device pixels wide", device,
          qPrintable(widths.join(QLatin1Char(' '))));

    // Down the middle of each input cell, into the form below: the line under the row is as
    // wide as the lines between the cells.
    for (int col = 1; col < Grid().columnCount(); ++col) {
        // Starts in the middle of the row and runs down one row height, which ends below the grid
        // in the form's colour. The line under the row is then crossed whole and its full width is
        // measured.
        const QPoint from(at(grid.x() + col * colWidth + midCol), at(grid.y() + midRow));
        const QList<QPair<int, int>> horizontal =
            LinesCrossed(image, from, {0, 1}, at(rowHeight), around);
        QCOMPARE(horizontal.size(), 1);
        QCOMPARE(horizontal.front().second, width);
    }
}

void TestStringGrid::enterMovesRight_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    // A browser sends Return without its character.
    QTest::addColumn<bool>("withoutText");
    // Ten rows, from column 1 going to 2 up to column 10 going to 11. The last column has no
    // neighbour and gets a row of its own.
    for (int col = 1; col <= 10; ++col) {
        QTest::addRow("col %d", col) << col << col + 1 << false;
    }
    QTest::newRow("last col stays") << 11 << 11 << false;
    QTest::newRow("col 3, key without text") << 3 << 4 << true;
    QTest::newRow("last col stays, key without text") << 11 << 11 << true;
}

void TestStringGrid::enterMovesRight() {
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, withoutText);
    form->StringGrid1->SetCol(from);
    if (withoutText) {
        // keyClick would add the carriage return to the event's text, so the press without a
        // character is built by hand. The grid must know the key by its code then.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString());
        QApplication::sendEvent(QApplication::focusWidget(), &press);
    } else {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    QCOMPARE(form->StringGrid1->Col(), to);
    // The next cell is open for typing at once, with no click or second key.
    QCOMPARE(QApplication::focusWidget(), Grid().InplaceEditor());
}

void TestStringGrid::tabWraps_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<bool>("backwards");
    QTest::addColumn<int>("to");
    QTest::newRow("tab") << 4 << false << 5;
    // Tab goes from column 11 to column 1, not to 0, because the fixed cell is never entered.
    // Shift and Tab go the other way round, from 1 to 11.
    QTest::newRow("tab from last wraps") << 11 << false << 1;
    QTest::newRow("shift+tab") << 4 << true << 3;
    QTest::newRow("shift+tab from first wraps") << 1 << true << 11;
}

void TestStringGrid::tabWraps() {
    QFETCH(int, from);
    QFETCH(bool, backwards);
    QFETCH(int, to);
    form->StringGrid1->SetCol(from);
    if (backwards) {
        // Qt reports Shift and Tab as a key of its own, Key_Backtab, with the modifier still set.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    } else {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(form->StringGrid1->Col(), to);
    QCOMPARE(QApplication::focusWidget(), Grid().InplaceEditor());
}

void TestStringGrid::ctrlTabLeavesGrid() {
    // Plain Tab moves between the cells, so Ctrl is what takes the keyboard out of the grid. The
    // button is next in the tab order that creationAndTabOrder() in the form's tests expects.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), &ComputeButton());
    // The focused button is marked in its text colour, not only in the form's own highlight.
    const QImage button = ComputeButton().grab().toImage();
    const QColor mark = ComputeButton().palette().color(QPalette::ButtonText);
    int marked = 0;
    for (int x = 10; x < 60; ++x) {
        // Fifty pixels are looked at along one row near the button's top edge, above its caption.
        // More than ten in the text colour are enough, so a dotted or dashed focus line passes
        // too.
        marked += button.pixelColor(x, 4) == mark ? 1 : 0;
    }
    QVERIFY(marked > 10);
}

void TestStringGrid::keyPressComesBeforeEditor() {
    QtStringGrid* grid = &Grid();
    QStringList seen;
    // Records each key with the cell's text at that moment, then lets the window handle it.
    form->StringGrid1->OnKeyPress = [&seen, grid, this](char16_t& key) {
        // Joins the key with the text the cell has before the key is applied. Typing 12 therefore
        // gives "1" for the empty cell and "21" for the cell that holds 1. Had the editor come
        // first, the texts would be "11" and "212".
        seen.push_back(QChar(key) + grid->Cells(1, 0));
        // Setting OnKeyPress puts this function in the place of the handler that was there, so the
        // form's own handler has to be called from here for Enter still to move on.
        form->StringGrid1KeyPress(key);
    };
    QTest::keyClicks(grid->InplaceEditor(), QStringLiteral("12"));
    QCOMPARE(seen, (QStringList{"1", "21"}));
    QCOMPARE(grid->Cells(1, 0), QStringLiteral("12"));

    // A control key the editor has no use for still reaches the handler only once: Ctrl+M is a
    // carriage return.
    seen.clear();
    grid->SetCol(3);
    // Platforms send Ctrl+M with a carriage return as its text, and the form treats that like
    // Enter, so the column goes from 3 to 4. A second call of the handler would show as a second
    // entry in the list and could move it once more.
    QKeyEvent ctrlM(QEvent::KeyPress, Qt::Key_M, Qt::ControlModifier, QStringLiteral("\r"));
    QApplication::sendEvent(grid->InplaceEditor(), &ctrlM);
    QCOMPARE(seen.size(), 1);
    QCOMPARE(grid->Col(), 4);

    grid->SetCol(1);
    grid->InplaceEditor()->end(false); // entering a cell selects its text
    // The handler gets the key by reference and may change it. Setting it to zero swallows it, so
    // of 345 typed after 12 only 4 and 5 arrive, which gives 1245.
    form->StringGrid1->OnKeyPress = [](char16_t& key) { key = key == u'3' ? u'\0' : key; };
    QTest::keyClicks(grid->InplaceEditor(), QStringLiteral("345"));
    QCOMPARE(grid->Cells(1, 0), QStringLiteral("1245"));
}

void TestStringGrid::fixedCellIsNeverCurrent() {
    QtStringGrid* grid = &Grid();
    // Three ways to reach the fixed cell are tried in turn, a click, a call from the program and
    // the Left key, and each must leave column 1 current.
    const QRect fixed = grid->visualRect(grid->model()->index(0, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, fixed.center());
    QCOMPARE(grid->Col(), 1);
    grid->SetCol(0);
    QCOMPARE(grid->Col(), 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QCOMPARE(grid->Col(), 1);
}

void TestStringGrid::mouseSelectsBlock_data() {
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("from another cell") << 1 << 3 << 6;
    QTest::newRow("from another cell leftwards") << 1 << 11 << 2;
    // The press lands on the current cell's editor.
    QTest::newRow("from the current cell") << 1 << 1 << 11;
    QTest::newRow("from the current cell leftwards") << 9 << 9 << 4;
}

void TestStringGrid::mouseSelectsBlock() {
    QFETCH(int, current);
    QFETCH(int, from);
    QFETCH(int, to);
    QtStringGrid* grid = &Grid();
    grid->SetCol(current);
    const QPoint start = grid->visualRect(grid->model()->index(0, from)).center();
    const QPoint end = grid->visualRect(grid->model()->index(0, to)).center();
    // The widget under the press gets the moves and the release, as a real drag sends them.
    QWidget* pressed = grid->viewport()->childAt(start);
    // childAt() finds the open editor if the press is on the current cell. Elsewhere it finds no
    // child, and the press goes to the viewport. Both cases have to lead to the same selection.
    pressed = pressed != nullptr ? pressed : grid->viewport();
    const QPoint at = pressed->mapFrom(grid->viewport(), start);
    QTest::mousePress(pressed, Qt::LeftButton, {}, at);
    // The first move stays in the pressed cell and the second jumps to the last one, so the block
    // has to grow without passing each cell between. Points are mapped to the pressed widget's
    // coordinates, since it receives the moves even when they are outside it.
    for (const QPoint& point : {start + QPoint(2, 0), end}) {
        const QPoint local = pressed->mapFrom(grid->viewport(), point);
        QMouseEvent move(QEvent::MouseMove, local, pressed->mapToGlobal(local), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pressed, &move);
    }
    QTest::mouseRelease(pressed, Qt::LeftButton, {}, pressed->mapFrom(grid->viewport(), end));
    const QList<QTableWidgetSelectionRange> ranges = grid->selectedRanges();
    QCOMPARE(ranges.size(), 1);
    // A drag to the left starts at the higher column, while a range has its lower column on the
    // left.
    QCOMPARE(ranges.front().leftColumn(), std::min(from, to));
    QCOMPARE(ranges.front().rightColumn(), std::max(from, to));
    // Copied, the block is what the clipboard holds, not the cell's own text.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
    // Tabs stand between the fields, so there is one fewer than there are cells: a drag from 3 to
    // 6 copies four cells with three tabs.
    QCOMPARE(QGuiApplication::clipboard()->text().count(u'\t'), std::abs(to - from));
}

void TestStringGrid::clickThenTypeReplaces_data() {
    QTest::addColumn<QString>("click");
    QTest::addColumn<int>("col");      // the current cell afterwards
    QTest::addColumn<QString>("text"); // its text after typing 5
    // Two outcomes are told apart by one typed digit. Where the cell's whole text is selected, 5
    // replaces it; where the click has placed a caret at the start, 5 is put before the old
    // number.
    QTest::newRow("the fixed cell") << "fixed" << 6 << "5";
    QTest::newRow("past the last column") << "past" << 6 << "5";
    QTest::newRow("the current cell, from the count field") << "current from Edit1" << 6 << "5";
    QTest::newRow("another cell") << "cell 8" << 8 << "5";
    // Clicking into the text being edited places the caret, here before its start.
    QTest::newRow("the cell being edited") << "current" << 6 << "5-2147483648";
    QTest::newRow("the fixed cell, then the cell being edited")
        << "fixed, current" << 6 << "5-2147483648";
}

void TestStringGrid::clickThenTypeReplaces() {
    QFETCH(QString, click);
    QFETCH(int, col);
    QFETCH(QString, text);
    QtStringGrid* grid = &Grid();
    for (int c = 1; c <= 11; ++c) {
        grid->SetCells(c, 0, QStringLiteral("-2147483648"));
    }
    grid->SetCol(6);
    const auto cellCentre = [grid](int c) {
        return grid->visualRect(grid->model()->index(0, c)).center();
    };
    // The name of a row says what is clicked. "fixed, current" matches here by its beginning and
    // again below by its ending, so that row makes both clicks, one after the other.
    if (click.startsWith(u"fixed")) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(0));
    } else if (click == u"past") {
        // The columns end at 780, so 782 is on the grid but past its last cell.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(782, 12));
    } else if (click == u"cell 8") {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(8));
    }
    if (click.endsWith(u"current") || click == u"current from Edit1") {
        if (click == u"current from Edit1") {
            // Takes the focus out of the grid first. The click that follows then enters the cell
            // anew and selects its text, whereas a click in an editor that has the focus already
            // only places the caret.
            QTest::mouseClick(&CountField(), Qt::LeftButton);
            QCOMPARE(QApplication::focusWidget(), &CountField());
        }
        QLineEdit* editor = grid->InplaceEditor();
        // One pixel from the left edge, before the first character.
        QTest::mouseClick(editor, Qt::LeftButton, {}, QPoint(1, editor->height() / 2));
    }
    QCOMPARE(grid->Col(), col);
    QCOMPARE(QApplication::focusWidget(), grid->InplaceEditor());
    TypeText(grid->InplaceEditor(), QStringLiteral("5"));
    QCOMPARE(grid->Cells(col, 0), text);
}

void TestStringGrid::arrowsMoveInOnePress_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret"); // -1: the whole text selected, as on entering the cell
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("col");
    // On entry the whole text is selected, and a plain line edit would use the first arrow just to
    // drop the selection. Here that one press must already go to the next cell.
    QTest::newRow("right, whole text selected") << "123" << -1 << int(Qt::Key_Right) << 6;
    QTest::newRow("left, whole text selected") << "123" << -1 << int(Qt::Key_Left) << 4;
    QTest::newRow("right, empty cell") << "" << -1 << int(Qt::Key_Right) << 6;
    QTest::newRow("left, caret at start") << "123" << 0 << int(Qt::Key_Left) << 4;
    QTest::newRow("right, caret at end") << "123" << 3 << int(Qt::Key_Right) << 6;
    // With characters left on that side the arrow belongs to the text, so the cell stays the same.
    // Only a caret at the end of the text, or at its start for Left, lets the arrow leave it.
    QTest::newRow("right, caret inside stays") << "123" << 1 << int(Qt::Key_Right) << 5;
    QTest::newRow("left, caret inside stays") << "123" << 2 << int(Qt::Key_Left) << 5;
}

void TestStringGrid::arrowsMoveInOnePress() {
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(int, key);
    QFETCH(int, col);
    QtStringGrid* grid = &Grid();
    grid->SetCells(5, 0, text);
    // Goes to another cell and back, so that column 5 is entered after its text was set and the
    // text is selected as it would be for a user.
    grid->SetCol(4);
    grid->SetCol(5);
    if (caret >= 0) {
        // Setting the caret also clears the selection made on entry. With -1 this step is left out
        // and the selection stays.
        grid->InplaceEditor()->setCursorPosition(caret);
    }
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key));
    QCOMPARE(grid->Col(), col);
    QCOMPARE(grid->Cells(5, 0), text);
}

void TestStringGrid::ctrlHomeEnd_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("caret"); // where Home and End leave the caret in "12345"
    QTest::newRow("ctrl+home") << 7 << int(Qt::Key_Home) << 1 << -1;
    QTest::newRow("ctrl+end") << 3 << int(Qt::Key_End) << 11 << -1;
    QTest::newRow("home moves the caret") << 7 << int(Qt::Key_Home) << 7 << 0;
    QTest::newRow("end moves the caret") << 7 << int(Qt::Key_End) << 7 << 5;
}

void TestStringGrid::ctrlHomeEnd() {
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, col);
    QFETCH(int, caret);
    Grid().SetCells(from, 0, QStringLiteral("12345"));
    form->StringGrid1->SetCol(from);
    QLineEdit* editor = Grid().InplaceEditor();
    // In the middle of 12345, so that both Home and End have somewhere to go, and with the
    // selection cleared.
    editor->setCursorPosition(2);
    // The caret column also chooses the modifier: -1 stands for the rows with Ctrl, which go to
    // the first or last cell, while the others move the caret within the text.
    QTest::keyClick(editor, static_cast<Qt::Key>(key),
                    caret < 0 ? Qt::ControlModifier : Qt::NoModifier);
    QCOMPARE(form->StringGrid1->Col(), col);
    QCOMPARE(QApplication::focusWidget(), Grid().InplaceEditor());
    // The editor fetched before the key is used again only in rows that stay in the cell. Going to
    // another cell closes one editor and opens the next, so the old pointer must not be read
    // there.
    if (caret >= 0) {
        QCOMPARE(editor->cursorPosition(), caret);
    }
}

void TestStringGrid::wideNumberShowsItsStart() {
    QtStringGrid* grid = &Grid();
    const QString wide = QStringLiteral("-2147483648000000");
    grid->SetCells(3, 0, wide);
    grid->SetCol(3);
    QLineEdit* editor = grid->InplaceEditor();
    // The whole number is selected and yet the caret is at its start. QLineEdit's selectAll()
    // leaves the caret at the end, which would scroll a wide number to its last digits and hide
    // the sign.
    QCOMPARE(editor->selectedText(), wide);
    QCOMPARE(editor->cursorPosition(), 0);
    // Scrolled to the start: the caret before the sign is at the editor's left edge, not
    // scrolled out of sight.
    const QRect caretAt = editor->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    QVERIFY2(caretAt.center().x() >= 0 && caretAt.center().x() < 8,
             qPrintable(QString::number(caretAt.center().x())));
}

void TestStringGrid::cellTipIsPlainText_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("markup") << "<b>1</b>&amp;";
    QTest::newRow("wide number") << "-2147483648000000";
    QTest::newRow("several tip lines") << QString(150, QLatin1Char('9'));
}

void TestStringGrid::cellTipIsPlainText() {
    QFETCH(QString, text);
    QTextDocument shown;
    // The tip is read as rich text, as Qt's tooltips may do. Markup in a cell has to come out as
    // the characters typed, so <b> must be seen and not turn the text bold.
    shown.setHtml(GridCellTip(text));
    // A long text may be broken over several lines in the tip. The breaks are taken out before
    // comparing, so only lost or changed characters fail.
    QCOMPARE(shown.toPlainText().remove(QChar::LineSeparator).remove(u'\n'), text);
}

void TestStringGrid::doubleClickSelectsWholeNumber() {
    QtStringGrid* grid = &Grid();
    grid->SetCells(2, 0, QStringLiteral("-3"));
    grid->SetCol(2);
    QLineEdit* editor = grid->InplaceEditor();
    // Puts the caret after the digit, so that its rectangle tells where the digit ends. Two pixels
    // to the left of it is on the digit in whatever font is used.
    editor->setCursorPosition(2);
    // On the digit, after the sign.
    const QPoint onDigit =
        editor->inputMethodQuery(Qt::ImCursorRectangle).toRect().center() - QPoint(2, 0);
    QTest::mouseDClick(editor, Qt::LeftButton, {}, onDigit);
    // For Qt a minus sign ends a word, so a plain line edit would select 3 alone, and typing over
    // it would keep the old sign.
    QCOMPARE(editor->selectedText(), QStringLiteral("-3"));
}

void TestStringGrid::dragFromFixedCellSelectsNothing() {
    QtStringGrid* grid = &Grid();
    const QPoint from = grid->visualRect(grid->model()->index(0, 0)).center();
    const QPoint to = grid->visualRect(grid->model()->index(0, 5)).center();
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, to, grid->viewport()->mapToGlobal(to), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &move);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, to);
    // The press on the fixed cell must not start a selection that the move to column 5 then
    // extends. The current cell may still be selected, so column 1 is allowed.
    QCOMPARE(grid->Col(), 1);
    for (const QModelIndex& selected : grid->selectionModel()->selectedIndexes()) {
        QCOMPARE(selected.column(), 1);
    }
}

void TestStringGrid::rightClickOpensMenuAtOnce() {
    QtStringGrid* grid = &Grid();
    const QPoint at = grid->visualRect(grid->model()->index(0, 6)).center();
    QTest::mousePress(grid->viewport(), Qt::RightButton, {}, at);
    // The menu event is sent by hand while the button is still down, so the menu has to open
    // without waiting for the release.
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid->viewport(), &menuEvent);
    QString menuSeen;
    // Read straight after sendEvent returns, so the menu has to be opened without blocking; one
    // run by exec() would hold the test until somebody closed it. It is closed before the
    // comparisons, because a failed one leaves the function and would keep the popup open.
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        menuSeen = menu->actions().value(0)->text();
        menu->close();
    }
    QCOMPARE(grid->Col(), 6);
    // The cell editor's own menu, its first entry Undo in Russian.
    QCOMPARE(menuSeen.section(u'\t', 0, 0), QCoreApplication::translate("QLineEdit", "&Undo"));
    // With no menu open the text stays empty, and this check says so plainly.
    QVERIFY(!menuSeen.isEmpty());
}

void TestStringGrid::blockCopy() {
    QtStringGrid* grid = &Grid();
    TypeCells({"1", "-2", "", "$F"});
    // The range is given as top, left, bottom, right: row 0, columns 1 to 4.
    grid->setRangeSelected(QTableWidgetSelectionRange(0, 1, 0, 4), true);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
    // The empty third cell gives two tabs in a row, which keeps the fourth field in its column. $F
    // is copied as it was typed and not as the number 15.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("1\t-2\t\t$F"));
    // Beside the text, an HTML table of the same cells, for spreadsheets.
    QTextDocument table;
    table.setHtml(QGuiApplication::clipboard()->mimeData()->html());
    QCOMPARE(TableCells(table), (QList<QStringList>{{"1", "-2", "", "$F"}}));

    // Pasted back two cells on, the block lands there as it was.
    grid->SetCol(6);
    // Four fields from column 6 fill 6 to 9. The empty one has to arrive as an empty cell and not
    // be skipped.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    QStringList pasted;
    for (int col = 6; col <= 9; ++col) {
        pasted.push_back(grid->Cells(col, 0));
    }
    QCOMPARE(pasted, (QStringList{"1", "-2", "", "$F"}));
}

void TestStringGrid::tableHtml_data() {
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::newRow("one row") << QList<QStringList>{{"1", "-2", "", "$F"}};
    // Tags, an entity and both kinds of quotes must come back as the characters they are, so the
    // writer has to escape them. The text a&amp;b would come back as a&b if its ampersand were
    // left alone.
    QTest::newRow("markup stays text") << QList<QStringList>{{"<b>7</b>", "a&amp;b", "\"'"}};
    QTest::newRow("two rows, Cyrillic") << QList<QStringList>{{"пять", "5"}, {"", "-2147483648"}};
}

// The shared rule's table, as Qt's own HTML reader takes it from the clipboard.
void TestStringGrid::tableHtml() {
    QFETCH(QList<QStringList>, rows);
    grid_rules::CellRows cells;
    for (const QStringList& row : rows) {
        // The reference is good only until the next row is added, which may move the rows in
        // memory. Each row is therefore filled completely before the outer loop goes on.
        std::vector<std::string>& fields = cells.emplace_back();
        for (const QString& cell : row) {
            // The shared rules work on standard strings, which Qt converts to and from UTF-8, so
            // the Cyrillic row checks that no letter is lost on the way.
            fields.push_back(cell.toStdString());
        }
    }
    QTextDocument table;
    table.setHtml(QString::fromStdString(grid_rules::BlockHtml(cells)));
    QCOMPARE(TableCells(table), rows);
}

void TestStringGrid::blockPaste_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QStringList>("cells"); // columns 1 to 11 afterwards
    const QStringList before{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k"};
    QTest::newRow("tabs") << 2 << "1\t2\t3"
                          << QStringList{"a", "1", "2", "3", "e", "f", "g", "h", "i", "j", "k"};
    // A carriage return with a line feed is one break, while a line feed followed by a carriage
    // return is two. The fields are thus " 4", "5 ", an empty one and "6". With a single row in
    // the grid, lines go on to the right like tabs.
    QTest::newRow("line breaks, blanks kept")
        << 1 << " 4\r\n5 \n\r6"
        << QStringList{" 4", "5 ", "", "6", "e", "f", "g", "h", "i", "j", "k"};
    QTest::newRow("trailing line break ends the last field")
        << 10 << "7\t8\n"
        << QStringList{"a", "b", "c", "d", "e", "f", "g", "h", "i", "7", "8"};
    // From column 10 only two columns are left, so 1 and 2 are pasted and 3 and 4 go nowhere; they
    // do not wrap to the first column.
    QTest::newRow("past the last column dropped")
        << 10 << "1\t2\t3\t4" << QStringList{"a", "b", "c", "d", "e", "f", "g", "h", "i", "1", "2"};
    // Two tabs separate three empty fields, so c, d and e in columns 3 to 5 are cleared. An empty
    // field does not mean that the old text is kept.
    QTest::newRow("empty fields empty the cells")
        << 3 << "\t\t" << QStringList{"a", "b", "", "", "", "f", "g", "h", "i", "j", "k"};
}

void TestStringGrid::blockPaste() {
    QFETCH(int, from);
    QFETCH(QString, clipboard);
    QFETCH(QStringList, cells);
    QtStringGrid* grid = &Grid();
    for (int col = 1; col <= 11; ++col) {
        // Each column starts with its own letter, a in column 1 to k in column 11, so a field that
        // lands in the wrong place can be seen at once.
        grid->SetCells(col, 0, QString(QChar(u'a' + col - 1)));
    }
    grid->SetCol(from);
    QGuiApplication::clipboard()->setText(clipboard);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    QStringList after;
    for (int col = 1; col <= 11; ++col) {
        after.push_back(grid->Cells(col, 0));
    }
    QCOMPARE(after, cells);
    QCOMPARE(grid->Col(), from);
    // The editor is open on the first pasted cell, and it must show the new text. If it kept the
    // old one, it could write that back over the paste.
    QCOMPARE(grid->InplaceEditor()->text(), cells[from - 1]);
}

void TestStringGrid::ordinaryPasteAndUndo() {
    QtStringGrid* grid = &Grid();
    grid->SetCells(4, 0, QStringLiteral("12"));
    grid->SetCells(5, 0, QStringLiteral("x"));
    grid->SetCol(4);
    QLineEdit* editor = grid->InplaceEditor();
    // Clears the selection and puts the caret after 12, so the paste adds to the text and gives
    // 1234.
    editor->end(false);
    // One field, without a tab or a line break, goes into the editor like an ordinary paste. The x
    // in the next cell shows that no block was laid over the row.
    QGuiApplication::clipboard()->setText(QStringLiteral("34"));
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(grid->Cells(4, 0), QStringLiteral("1234"));
    QCOMPARE(grid->Cells(5, 0), QStringLiteral("x"));
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(editor->text(), QStringLiteral("12"));

    // A block paste into the open cell is undone in it the same way.
    QGuiApplication::clipboard()->setText(QStringLiteral("7\t8"));
    // Though the caret is inside the text, a block replaces the cell's whole content, so column 4
    // becomes 7. Undo must bring back 12, the text from before the block.
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(grid->Cells(4, 0), QStringLiteral("7"));
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(editor->text(), QStringLiteral("12"));
}

void TestStringGrid::blockPasteUndoneInOneStep_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("cells"); // columns 4 to 6 afterwards
    QTest::newRow("undo") << QStringList{"paste", "undo"} << QStringList{"d", "e", "f"};
    QTest::newRow("undo, redo") << QStringList{"paste", "undo", "redo"}
                                << QStringList{"1", "2", "3"};
    // The second undo finds nothing of the paste left to take back, and the second redo nothing to
    // bring back. Neither may disturb the cells or lose the redo.
    QTest::newRow("undo twice, redo twice")
        << QStringList{"paste", "undo", "undo", "redo", "redo"} << QStringList{"1", "2", "3"};
    // The paste belongs to the grid and not to one cell's editor, so it can be undone from column
    // 9 as well.
    QTest::newRow("undo in another cell")
        << QStringList{"paste", "move", "undo"} << QStringList{"d", "e", "f"};
    // Typed into afterwards, the cell's own Undo takes the typing back, and the paste stays.
    QTest::newRow("typing after it")
        << QStringList{"paste", "type", "undo"} << QStringList{"1", "2", "3"};
}

void TestStringGrid::blockPasteUndoneInOneStep() {
    QFETCH(QStringList, steps);
    QFETCH(QStringList, cells);
    QtStringGrid* grid = &Grid();
    for (int col = 1; col <= 11; ++col) {
        grid->SetCells(col, 0, QString(QChar(u'a' + col - 1)));
    }
    grid->SetCol(4);
    QGuiApplication::clipboard()->setText(QStringLiteral("1\t2\t3"));
    // The keys for Redo differ between platforms, so Qt is asked for them; the first of its
    // bindings is used.
    const QKeySequence redo = QKeySequence::keyBindings(QKeySequence::Redo).value(0);
    for (const QString& step : steps) {
        // Looked up again for each step, because a move to another cell opens another editor and
        // the earlier one must not get the keys.
        QWidget* focused = QApplication::focusWidget();
        if (step == u"paste") {
            QTest::keyClick(focused, Qt::Key_V, Qt::ControlModifier);
        } else if (step == u"undo") {
            QTest::keyClick(focused, Qt::Key_Z, Qt::ControlModifier);
        } else if (step == u"redo") {
            QTest::keySequence(focused, redo);
        } else if (step == u"move") {
            grid->SetCol(9);
        } else if (step == u"type") {
            TypeText(focused, QStringLiteral("9"));
            // After the paste the cell's text is selected, so 9 replaces the 1. The undo that
            // follows then takes back the typing only, which leaves 1 and not the d from before
            // the paste.
            QCOMPARE(grid->Cells(4, 0), QStringLiteral("9"));
        }
    }
    QCOMPARE((QStringList{grid->Cells(4, 0), grid->Cells(5, 0), grid->Cells(6, 0)}), cells);
    // The open editor and the cell beneath it must agree after the last step, whichever cell is
    // current by then.
    QCOMPARE(grid->InplaceEditor()->text(), grid->Cells(grid->Col(), 0));
    // Three fields reach columns 4 to 6, so the next one must keep its letter through paste, undo
    // and redo.
    QCOMPARE(grid->Cells(7, 0), QStringLiteral("g"));
}

void TestStringGrid::inputMethodReachesEditor_data() {
    QTest::addColumn<QString>("preedit");
    QTest::addColumn<QString>("commit");
    QTest::addColumn<QString>("cell");
    const QString none;
    QTest::newRow("empty commit") << none << none << none;
    QTest::newRow("committed text") << none << QStringLiteral("5") << QStringLiteral("5");
    // Text still being composed is only shown by the editor and is no part of its content, so the
    // cell stays empty until it is committed.
    QTest::newRow("composing") << QStringLiteral("5") << none << none;
    QTest::newRow("cyrillic committed") << none << QStringLiteral("пять") << QStringLiteral("пять");
}

// An input method may talk to the grid rather than to its open editor: while the focus passes
// from one to the other, or when it still thinks the grid is focused. Whatever it sends goes
// to the editor, and the focus settles there at once.
void TestStringGrid::inputMethodReachesEditor() {
    QFETCH(QString, preedit);
    QFETCH(QString, commit);
    QFETCH(QString, cell);
    QtStringGrid* grid = &Grid();
    const CommittingInputMethod inputMethod;
    // Leaves the grid and comes back by keyboard focus, so the input method commits while the
    // focus is moving. The grid passes the focus on to its editor, and a depth of 1 means that no
    // commit was delivered inside another.
    ComputeButton().setFocus(Qt::TabFocusReason);
    grid->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), grid->InplaceEditor());
    QCOMPARE(inputMethod.deepest, 1);

    QInputMethodEvent event(preedit, {});
    event.setCommitString(commit);
    // Sent to the grid and not to the editor, which has the focus, so the text arrives in the cell
    // only if the grid hands the event on.
    QApplication::sendEvent(grid, &event);
    QCOMPARE(QApplication::focusWidget(), grid->InplaceEditor());
    QCOMPARE(grid->Cells(1, 0), cell);
    QCOMPARE(grid->InplaceEditor()->text(), cell);
    // An input method asks the widget it talks to for the text around the caret. The grid has to
    // answer with its editor's text, or the method would work on a text that is not there.
    QCOMPARE(grid->inputMethodQuery(Qt::ImSurroundingText).toString(), cell);
    QCOMPARE(inputMethod.deepest, 1);

    // Moving on to the next cell closes this editor and opens the next one.
    QTest::keyClick(grid->InplaceEditor(), Qt::Key_Tab);
    QCOMPARE(grid->Col(), 2);
    QCOMPARE(QApplication::focusWidget(), grid->InplaceEditor());
    // While one editor closes and the next opens, a second commit may fall inside the first. Two
    // levels are accepted; more would mean that the widgets keep passing the focus to each other.
    QVERIFY(inputMethod.deepest <= 2);
}

int main(int argc, char* argv[]) {
    // The application comes first because the form's widgets cannot be made without it, and being
    // declared first it also outlives the test that holds them.
    TApplication application(argc, argv);
    TestStringGrid test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_string_grid.moc"
