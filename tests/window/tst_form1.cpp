// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unit1.h"
#include "announcement.h"
#include "application.h"
#include "colors.h"
#include "error_box.h"
#include "grid_cell_delegate.h"
#include "table_html.h"

#include <QAccessible>
#include <QClipboard>
#include <QFontInfo>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QTextDocument>
#include <QTextTable>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <qpa/qplatformfontdatabase.h>

namespace {

struct ErrorBox {
    QString title;
    QString text;
    bool stopIcon = false;
    qsizetype buttonCount = 0;
    QString buttonText;
    bool buttonIcon = false;
    bool plainText = false;
    QRect frame;
    QRect client;
    bool okFocused = false;
    bool closeButtonOnly = false;
    const QWindow* transientParent = nullptr;
};

// Runs the action and closes the modal box it opens, if any, recording what the box showed.
std::optional<ErrorBox> CloseErrorBoxAfter(const std::function<void()>& action) {
    std::optional<ErrorBox> seen;
    QTimer::singleShot(0, [&seen] {
        auto* box = dynamic_cast<TErrorBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            return;
        }
        const QList<QPushButton*> buttons = box->findChildren<QPushButton*>();
        const QList<QLabel*> labels = box->findChildren<QLabel*>();
        seen = ErrorBox{
            box->windowTitle(), box->TextView()->toPlainText(),
            labels.size() == 1 && !labels.front()->pixmap().isNull(), buttons.size(),
            buttons.value(0)->text(), !buttons.value(0)->icon().isNull(),
            // A plain text view: markup is never read as rich text.
            box->TextView()->document()->toPlainText() == box->Text(), box->frameGeometry(),
            box->geometry(), box->focusWidget() == box->OkButton(),
            (box->windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint)) ==
                Qt::WindowCloseButtonHint,
            box->windowHandle()->transientParent()};
        QTest::keyClick(box, Qt::Key_Enter);
    });
    action();
    QCoreApplication::processEvents();
    return seen;
}

// Key events carrying each character, as a keyboard layout produces them; QTest::keyClicks
// knows ASCII only.
void TypeText(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

// The cells of the first table in the document, row by row.
QList<QStringList> TableCells(const QTextDocument& document) {
    QList<QStringList> rows;
    const QList<QTextFrame*> frames = document.rootFrame()->childFrames();
    const auto* table = frames.isEmpty() ? nullptr : qobject_cast<QTextTable*>(frames.front());
    for (int row = 0; table != nullptr && row < table->rows(); ++row) {
        QStringList cells;
        for (int col = 0; col < table->columns(); ++col) {
            const QTextTableCell cell = table->cellAt(row, col);
            QTextCursor text = cell.firstCursorPosition();
            text.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
            cells.push_back(text.selectedText());
        }
        rows.push_back(cells);
    }
    return rows;
}

QString Line(const QString& numbers) {
    return QStringLiteral(" ") + numbers + QStringLiteral(" \r");
}

// Stands in for a platform input method that commits to the focused widget whenever the focus
// is about to leave it, as Wayland's does: a widget that moves the focus again on that commit
// nests these deliveries without end. Each nesting is counted, and cut short past a few.
class CommittingInputMethod : public QObject {
public:
    static constexpr int DeepestNesting = 8;
    int deepest = 0;

    CommittingInputMethod() { QCoreApplication::instance()->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() != QEvent::FocusAboutToChange || widget == nullptr ||
            widget != QApplication::focusWidget() ||
            !widget->testAttribute(Qt::WA_InputMethodEnabled) || nesting > DeepestNesting) {
            return false;
        }
        ++nesting;
        deepest = std::max(deepest, nesting);
        QInputMethodEvent commit;
        QApplication::sendEvent(widget, &commit);
        --nesting;
        return false;
    }

private:
    int nesting = 0;
};

} // namespace

class TestForm1 : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TForm1> form;

    // The window as the user types: keystrokes into the editor of each cell in turn.
    void TypeCells(const QStringList& texts) {
        for (qsizetype i = 0; i < texts.size(); ++i) {
            form->StringGrid1->SetCol(static_cast<int>(i) + 1);
            TypeText(form->StringGrid1->InplaceEditor(), texts[i]);
        }
    }
    void Compute() { QTest::mouseClick(form->Button1, Qt::LeftButton); }
    // The form or one of its controls, by the name the data tables use.
    QWidget* Control(const QString& name) const {
        const std::map<QString, QWidget*> controls{
            {"form", form.get()},       {"Label2", form->Label2},
            {"Label1", form->Label1},   {"StringGrid1", form->StringGrid1},
            {"Button1", form->Button1}, {"Edit1", form->Edit1},
            {"Button2", form->Button2}};
        return controls.at(name);
    }

private Q_SLOTS:
    void init() {
        form = std::make_unique<TForm1>();
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }
    void cleanup() { form.reset(); }

    void geometry_data();
    void geometry();
    void fonts_data();
    void fonts();
    void fontsAfterDatabaseRebuilt_data();
    void fontsAfterDatabaseRebuilt();
    void colours();
    void gridSettings();
    void creationAndTabOrder();
    void startsInFirstEditableCell();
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
    void unconfirmedNumberCounts();
    void compute_data();
    void compute();
    void computeTwiceGivesSameLine();
    void resultShownOnTwoLines();
    void onceMoreBlanksOnly();
    void errorBox_data();
    void errorBox();
    void computeAtStartShowsEmptyCountError();
    void enterInEditPressesNothing();
    void accessibility();
    void screenReaderRoles_data();
    void screenReaderRoles();
    void cellEditorNames_data();
    void cellEditorNames();
    void fieldTextIsOneRussianRun_data();
    void fieldTextIsOneRussianRun();
    void resultLineIsAnnounced();
    void errorBoxSpeaksMessage_data();
    void errorBoxSpeaksMessage();
    void applicationTitle_data();
    void applicationTitle();
    void errorBoxText_data();
    void errorBoxText();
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
    void enterPressesFocusedButton_data();
    void enterPressesFocusedButton();
    void longResultWraps();
    void longResultStaysInItsRoom_data();
    void longResultStaysInItsRoom();
    void labelScrollsInItsRoom_data();
    void labelScrollsInItsRoom();
    void wrapAtBlanks_data();
    void wrapAtBlanks();
    void fitFrameInside_data();
    void fitFrameInside();
    void staysOnScreen();
    void smallWindowScrolls();
    void errorBoxShowsWholeText_data();
    void errorBoxShowsWholeText();
    void qtTextsInRussian();
    void inputMethodReachesEditor_data();
    void inputMethodReachesEditor();
};

void TestForm1::geometry_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("bounds");
    QTest::addColumn<QString>("caption");
    QTest::newRow("Label2") << "Label2" << QRect(248, 192, 5, 28) << QString();
    QTest::newRow("Label1") << "Label1" << QRect(248, 280, 340, 20)
                            << QStringLiteral("Введите колличество последних чисел");
    QTest::newRow("StringGrid1") << "StringGrid1" << QRect(40, 112, 785, 25) << QString();
    QTest::newRow("Button1") << "Button1" << QRect(320, 376, 177, 33)
                             << QStringLiteral("Вычислить");
    QTest::newRow("Edit1") << "Edit1" << QRect(248, 320, 329, 21) << QString();
    QTest::newRow("Button2") << "Button2" << QRect(640, 432, 177, 33) << QStringLiteral("Еще раз");
}

void TestForm1::geometry() {
    QFETCH(QString, control);
    QFETCH(QRect, bounds);
    QFETCH(QString, caption);
    QWidget* widget = Control(control);
    QCOMPARE(widget->geometry(), bounds);
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        QCOMPARE(static_cast<TLabel*>(label)->Caption(), caption);
    } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
        QCOMPARE(button->text(), caption);
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        QCOMPARE(edit->text(), caption);
    }
    QCOMPARE(form->Caption(),
             QStringLiteral("На место минимального массива записать сумму последних N элементов."));
    QCOMPARE(form->Bounds(), QRect(192, 114, 897, 540));
    QCOMPARE(form->frameGeometry(), QRect(192, 114, 897, 540));
}

void TestForm1::fonts_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("substitute");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::newRow("form") << "form"
                          << "MS Sans Serif"
                          << "Liberation Sans" << 11 << false << false;
    QTest::newRow("Label2") << "Label2"
                            << "Monotype Corsiva"
                            << "Z003" << 24 << false << true;
    QTest::newRow("Label1") << "Label1"
                            << "MS Sans Serif"
                            << "Liberation Sans" << 16 << true << false;
    QTest::newRow("grid inherits") << "StringGrid1"
                                   << "MS Sans Serif"
                                   << "Liberation Sans" << 11 << false << false;
    QTest::newRow("edit inherits") << "Edit1"
                                   << "MS Sans Serif"
                                   << "Liberation Sans" << 11 << false << false;
    QTest::newRow("button inherits") << "Button1"
                                     << "MS Sans Serif"
                                     << "Liberation Sans" << 11 << false << false;
}

void TestForm1::fonts() {
    QFETCH(QString, control);
    QFETCH(QString, family);
    QFETCH(QString, substitute);
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    const QFont font = Control(control)->font();
    QCOMPARE(font.family(), family);
    QCOMPARE(font.pixelSize(), pixelSize);
    QCOMPARE(font.bold(), bold);
    QCOMPARE(font.italic(), italic);
    // Qt names the foundry after the family, as in "Z003 [urw]".
    QCOMPARE(QFontInfo(font).family().section(QStringLiteral(" ["), 0, 0), substitute);
}

// Fonts installed or removed while the program runs make Qt rebuild its font database; the
// controls keep their stand-ins.
void TestForm1::fontsAfterDatabaseRebuilt_data() {
    fonts_data();
}

void TestForm1::fontsAfterDatabaseRebuilt() {
    QFETCH(QString, control);
    QFETCH(QString, substitute);
    QPlatformFontDatabase::repopulateFontDatabase();
    const QFont font = Control(control)->font();
    QCOMPARE(QFontInfo(font).family().section(QStringLiteral(" ["), 0, 0), substitute);
}

void TestForm1::colours() {
    QCOMPARE(form->Color(),
             QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight));
    QVERIFY(!form->Label1->autoFillBackground());
    QVERIFY(!form->Label2->autoFillBackground());
    QCOMPARE(form->Label1->palette().color(QPalette::WindowText), QColor(255, 255, 0));
    QCOMPARE(form->Label2->palette().color(QPalette::WindowText), QColor(255, 255, 0));
    QCOMPARE(form->palette().color(QPalette::WindowText), clWindowText());

    // Selected cells and focus marks must stand out from a form of the highlight colour.
    QVERIFY(form->StringGrid1->palette().color(QPalette::Highlight) != form->Color());

    // The fixed cell is painted in the button face colour.
    const QImage image = form->StringGrid1->grab().toImage();
    QCOMPARE(image.pixelColor(30, 12), clBtnFace());
}

void TestForm1::gridSettings() {
    const TStringGrid* grid = form->StringGrid1;
    QCOMPARE(grid->ColCount(), 12);
    QCOMPARE(grid->RowCount(), 1);
    QCOMPARE(grid->FixedCols(), 1);
    QCOMPARE(grid->FixedRows(), 0);
    QCOMPARE(grid->Options(),
             TGridOptions({goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect,
                           goEditing, goTabs, goAlwaysShowEditor}));
    for (int col = 0; col < grid->ColCount(); ++col) {
        QCOMPARE(grid->columnWidth(col), 64 + 1);
        QCOMPARE(grid->Cells(col, 0), QString());
    }
    QCOMPARE(grid->rowHeight(0), 24 + 1);
    QCOMPARE(grid->columnViewportPosition(11) + grid->columnWidth(11), 780);
    QVERIFY(grid->horizontalHeader()->isHidden());
    QVERIFY(grid->verticalHeader()->isHidden());
    QVERIFY(grid->showGrid());
}

void TestForm1::creationAndTabOrder() {
    const QList<QWidget*> created = form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    const QList<QWidget*> expected{form->Label2,  form->Label1, form->StringGrid1,
                                   form->Button1, form->Edit1,  form->Button2};
    QCOMPARE(created, expected);

    QList<QWidget*> tabs;
    QWidget* widget = form->StringGrid1;
    do {
        if (expected.contains(widget) && (widget->focusPolicy() & Qt::TabFocus)) {
            tabs.push_back(widget);
        }
        widget = widget->nextInFocusChain();
    } while (widget != form->StringGrid1);
    QCOMPARE(tabs, (QList<QWidget*>{form->StringGrid1, form->Button1, form->Edit1, form->Button2}));
}

void TestForm1::startsInFirstEditableCell() {
    const TStringGrid* grid = form->StringGrid1;
    QCOMPARE(grid->Col(), 1);
    QCOMPARE(grid->Row(), 0);
    QVERIFY(grid->InplaceEditor() != nullptr);
    QCOMPARE(QApplication::focusWidget(), grid->InplaceEditor());
    QVERIFY(form->Edit1->text().isEmpty());
    QVERIFY(form->Label2->Caption().isEmpty());
}

void TestForm1::enterMovesRight_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    // A browser sends Return without its character.
    QTest::addColumn<bool>("withoutText");
    for (int col = 1; col <= 10; ++col) {
        QTest::addRow("col %d", col) << col << col + 1 << false;
    }
    QTest::newRow("last col stays") << 11 << 11 << false;
    QTest::newRow("col 3, key without text") << 3 << 4 << true;
    QTest::newRow("last col stays, key without text") << 11 << 11 << true;
}

void TestForm1::enterMovesRight() {
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, withoutText);
    form->StringGrid1->SetCol(from);
    if (withoutText) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString());
        QApplication::sendEvent(QApplication::focusWidget(), &press);
    } else {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    QCOMPARE(form->StringGrid1->Col(), to);
    QCOMPARE(QApplication::focusWidget(), form->StringGrid1->InplaceEditor());
}

void TestForm1::tabWraps_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<bool>("backwards");
    QTest::addColumn<int>("to");
    QTest::newRow("tab") << 4 << false << 5;
    QTest::newRow("tab from last wraps") << 11 << false << 1;
    QTest::newRow("shift+tab") << 4 << true << 3;
    QTest::newRow("shift+tab from first wraps") << 1 << true << 11;
}

void TestForm1::tabWraps() {
    QFETCH(int, from);
    QFETCH(bool, backwards);
    QFETCH(int, to);
    form->StringGrid1->SetCol(from);
    if (backwards) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    } else {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(form->StringGrid1->Col(), to);
    QCOMPARE(QApplication::focusWidget(), form->StringGrid1->InplaceEditor());
}

void TestForm1::ctrlTabLeavesGrid() {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), form->Button1);
    // The focused button is marked in its text colour, not only in the form's own highlight.
    const QImage button = form->Button1->grab().toImage();
    const QColor mark = form->Button1->palette().color(QPalette::ButtonText);
    int marked = 0;
    for (int x = 10; x < 60; ++x) {
        marked += button.pixelColor(x, 4) == mark ? 1 : 0;
    }
    QVERIFY(marked > 10);
}

void TestForm1::keyPressComesBeforeEditor() {
    TStringGrid* grid = form->StringGrid1;
    QStringList seen;
    // Records each key with the cell's text at that moment, then lets the window handle it.
    grid->OnKeyPress = [&seen, grid, this](QChar& key) {
        seen.push_back(key + grid->Cells(1, 0));
        form->StringGrid1KeyPress(key);
    };
    QTest::keyClicks(grid->InplaceEditor(), QStringLiteral("12"));
    QCOMPARE(seen, (QStringList{"1", "21"}));
    QCOMPARE(grid->Cells(1, 0), QStringLiteral("12"));

    // A control key the editor has no use for still reaches the handler only once: Ctrl+M is a
    // carriage return.
    seen.clear();
    grid->SetCol(3);
    QKeyEvent ctrlM(QEvent::KeyPress, Qt::Key_M, Qt::ControlModifier, QStringLiteral("\r"));
    QApplication::sendEvent(grid->InplaceEditor(), &ctrlM);
    QCOMPARE(seen.size(), 1);
    QCOMPARE(grid->Col(), 4);

    grid->SetCol(1);
    grid->InplaceEditor()->end(false); // entering a cell selects its text
    grid->OnKeyPress = [](QChar& key) { key = key == u'3' ? QChar() : key; };
    QTest::keyClicks(grid->InplaceEditor(), QStringLiteral("345"));
    QCOMPARE(grid->Cells(1, 0), QStringLiteral("1245"));
}

void TestForm1::fixedCellIsNeverCurrent() {
    TStringGrid* grid = form->StringGrid1;
    const QRect fixed = grid->visualRect(grid->model()->index(0, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, fixed.center());
    QCOMPARE(grid->Col(), 1);
    grid->SetCol(0);
    QCOMPARE(grid->Col(), 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QCOMPARE(grid->Col(), 1);
}

void TestForm1::mouseSelectsBlock_data() {
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("from another cell") << 1 << 3 << 6;
    QTest::newRow("from another cell leftwards") << 1 << 11 << 2;
    // The press lands on the current cell's editor.
    QTest::newRow("from the current cell") << 1 << 1 << 11;
    QTest::newRow("from the current cell leftwards") << 9 << 9 << 4;
}

void TestForm1::mouseSelectsBlock() {
    QFETCH(int, current);
    QFETCH(int, from);
    QFETCH(int, to);
    TStringGrid* grid = form->StringGrid1;
    grid->SetCol(current);
    const QPoint start = grid->visualRect(grid->model()->index(0, from)).center();
    const QPoint end = grid->visualRect(grid->model()->index(0, to)).center();
    // The widget under the press gets the moves and the release, as a real drag sends them.
    QWidget* pressed = grid->viewport()->childAt(start);
    pressed = pressed != nullptr ? pressed : grid->viewport();
    const QPoint at = pressed->mapFrom(grid->viewport(), start);
    QTest::mousePress(pressed, Qt::LeftButton, {}, at);
    for (const QPoint& point : {start + QPoint(2, 0), end}) {
        const QPoint local = pressed->mapFrom(grid->viewport(), point);
        QMouseEvent move(QEvent::MouseMove, local, pressed->mapToGlobal(local), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pressed, &move);
    }
    QTest::mouseRelease(pressed, Qt::LeftButton, {}, pressed->mapFrom(grid->viewport(), end));
    const QList<QTableWidgetSelectionRange> ranges = grid->selectedRanges();
    QCOMPARE(ranges.size(), 1);
    QCOMPARE(ranges.front().leftColumn(), std::min(from, to));
    QCOMPARE(ranges.front().rightColumn(), std::max(from, to));
    // Copied, the block is what the clipboard holds, not the cell's own text.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text().count(u'\t'), std::abs(to - from));
}

void TestForm1::clickThenTypeReplaces_data() {
    QTest::addColumn<QString>("click");
    QTest::addColumn<int>("col");      // the current cell afterwards
    QTest::addColumn<QString>("text"); // its text after typing 5
    QTest::newRow("the fixed cell") << "fixed" << 6 << "5";
    QTest::newRow("past the last column") << "past" << 6 << "5";
    QTest::newRow("the current cell, from the count field") << "current from Edit1" << 6 << "5";
    QTest::newRow("another cell") << "cell 8" << 8 << "5";
    // Clicking into the text being edited places the caret, here before its start.
    QTest::newRow("the cell being edited") << "current" << 6 << "5-2147483648";
    QTest::newRow("the fixed cell, then the cell being edited")
        << "fixed, current" << 6 << "5-2147483648";
}

void TestForm1::clickThenTypeReplaces() {
    QFETCH(QString, click);
    QFETCH(int, col);
    QFETCH(QString, text);
    TStringGrid* grid = form->StringGrid1;
    for (int c = 1; c <= 11; ++c) {
        grid->SetCells(c, 0, QStringLiteral("-2147483648"));
    }
    grid->SetCol(6);
    const auto cellCentre = [grid](int c) {
        return grid->visualRect(grid->model()->index(0, c)).center();
    };
    if (click.startsWith(u"fixed")) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(0));
    } else if (click == u"past") {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(782, 12));
    } else if (click == u"cell 8") {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(8));
    }
    if (click.endsWith(u"current") || click == u"current from Edit1") {
        if (click == u"current from Edit1") {
            QTest::mouseClick(form->Edit1, Qt::LeftButton);
            QCOMPARE(QApplication::focusWidget(), form->Edit1);
        }
        QLineEdit* editor = grid->InplaceEditor();
        QTest::mouseClick(editor, Qt::LeftButton, {}, QPoint(1, editor->height() / 2));
    }
    QCOMPARE(grid->Col(), col);
    QCOMPARE(QApplication::focusWidget(), grid->InplaceEditor());
    TypeText(grid->InplaceEditor(), QStringLiteral("5"));
    QCOMPARE(grid->Cells(col, 0), text);
}

void TestForm1::unconfirmedNumberCounts() {
    form->StringGrid1->SetCol(11);
    QTest::keyClicks(form->StringGrid1->InplaceEditor(), QStringLiteral("42"));
    QCOMPARE(form->StringGrid1->Cells(11, 0), QStringLiteral("42"));
    form->Edit1->setText(QStringLiteral("1"));
    Compute();
    QCOMPARE(form->Label2->Caption(), Line("42 0 0 0 0 0 0 0 0 0 0 42"));
}

void TestForm1::compute_data() {
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("line");
    QTest::newRow("fixed cell is the minimum")
        << QStringList{"5", "8", "2", "7", "3", "9", "4", "6", "1", "10", "11"} << "2"
        << Line("21 5 8 2 7 3 9 4 6 1 10 11");
    QTest::newRow("count twelve") << QStringList{"1", "2", "3", "4",  "5", "6",
                                                 "7", "8", "9", "10", "11"}
                                  << "12" << Line("66 1 2 3 4 5 6 7 8 9 10 11");
    QTest::newRow("negative minimum in a cell")
        << QStringList{"1", "-9", "3"} << "$1" << Line("0 1 0 3 0 0 0 0 0 0 0 0");
}

void TestForm1::compute() {
    QFETCH(QStringList, cells);
    QFETCH(QString, count);
    QFETCH(QString, line);
    TypeCells(cells);
    QTest::keyClicks(form->Edit1, count);
    Compute();
    QCOMPARE(form->Label2->Caption(), line);
    // The grid is never written back.
    for (qsizetype i = 0; i < cells.size(); ++i) {
        QCOMPARE(form->StringGrid1->Cells(static_cast<int>(i) + 1, 0), cells[i]);
    }
}

void TestForm1::computeTwiceGivesSameLine() {
    TypeCells({"4", "-1", "7"});
    form->Edit1->setText(QStringLiteral("3"));
    Compute();
    const QString first = form->Label2->Caption();
    Compute();
    QCOMPARE(form->Label2->Caption(), first);
}

void TestForm1::resultShownOnTwoLines() {
    form->Edit1->setText(QStringLiteral("1"));
    Compute();
    const QFontMetrics metrics(form->Label2->font());
    QVERIFY(!form->Label2->text().contains(u'\r'));
    QVERIFY(form->Label2->height() > metrics.height() * 3 / 2);
    QVERIFY(form->Label2->width() >= metrics.horizontalAdvance(form->Label2->text().trimmed()));
}

void TestForm1::onceMoreBlanksOnly() {
    TypeCells({"3", "2"});
    form->Edit1->setText(QStringLiteral("12"));
    Compute();
    QTest::mouseClick(form->Button2, Qt::LeftButton);
    QCOMPARE(form->Label2->Caption(), QStringLiteral(" "));
    QCOMPARE(form->StringGrid1->Cells(1, 0), QStringLiteral("3"));
    QCOMPARE(form->StringGrid1->Cells(2, 0), QStringLiteral("2"));
    QCOMPARE(form->Edit1->text(), QStringLiteral("12"));
    Compute();
    QCOMPARE(form->Label2->Caption(), Line("5 3 2 0 0 0 0 0 0 0 0 0"));
}

void TestForm1::errorBox_data() {
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty count") << QStringList{} << ""
                                 << "'' is not a valid integer value.";
    QTest::newRow("markup stays plain text") << QStringList{} << "<b>7</b>"
                                             << "'<b>7</b>' is not a valid integer value.";
    QTest::newRow("trailing blank in cell") << QStringList{"1", "7 "} << "1"
                                            << "'7 ' is not a valid integer value.";
    QTest::newRow("bad cell wins over bad count") << QStringList{"1", "2", "abc"} << "x"
                                                  << "'abc' is not a valid integer value.";
    QTest::newRow("cyrillic text")
        << QStringList{"пять"} << "1" << QStringLiteral("'пять' is not a valid integer value.");
}

void TestForm1::errorBox() {
    QFETCH(QStringList, cells);
    QFETCH(QString, count);
    QFETCH(QString, message);
    // A line from an earlier command must survive the failed one.
    form->Edit1->setText(QStringLiteral("1"));
    Compute();
    const QString lineBefore = form->Label2->Caption();
    TypeCells(cells);
    form->Edit1->setText(count);

    const auto box = CloseErrorBoxAfter([this] { Compute(); });
    QVERIFY(box.has_value());
    QCOMPARE(box->text, message);
    QCOMPARE(box->title, Application->Title());
    QVERIFY(box->stopIcon);
    QCOMPARE(box->buttonCount, 1);
    QCOMPARE(box->buttonText, QStringLiteral("OK"));
    QVERIFY(!box->buttonIcon);
    QVERIFY(box->plainText);
    QVERIFY(box->okFocused);
    // A dialog of the window, over its middle, that can only be closed.
    QVERIFY(box->closeButtonOnly);
    QCOMPARE(box->transientParent, form->windowHandle());
    // Without window frames the box is centred to the pixel. Qt places it before it has a frame
    // of its own, and a system that adds frames and its own metrics (Windows) may move it a little
    // from there: over the window's middle tenth is still over its middle.
    const QSize frames = form->frameGeometry().size() - form->geometry().size() +
                         box->frame.size() - box->client.size();
    const QPoint offCentre = box->frame.center() - form->frameGeometry().center();
    const QSize room = frames.isNull() ? QSize(2, 2) : form->frameGeometry().size() / 10;
    QVERIFY2(std::abs(offCentre.x()) <= room.width() && std::abs(offCentre.y()) <= room.height(),
             qPrintable(QStringLiteral("box centre off by %1,%2; frames %3x%4")
                            .arg(offCentre.x())
                            .arg(offCentre.y())
                            .arg(frames.width())
                            .arg(frames.height())));

    QCOMPARE(form->Label2->Caption(), lineBefore);
    QCOMPARE(form->Edit1->text(), count);
    for (qsizetype i = 0; i < cells.size(); ++i) {
        QCOMPARE(form->StringGrid1->Cells(static_cast<int>(i) + 1, 0), cells[i]);
    }
    QVERIFY(form->isVisible());
}

void TestForm1::computeAtStartShowsEmptyCountError() {
    const auto box = CloseErrorBoxAfter([this] { Compute(); });
    QVERIFY(box.has_value());
    QCOMPARE(box->text, QStringLiteral("'' is not a valid integer value."));
    QVERIFY(form->Label2->Caption().isEmpty());
}

void TestForm1::enterInEditPressesNothing() {
    form->Edit1->setFocus();
    form->Edit1->setText(QStringLiteral("1"));
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        const auto box = CloseErrorBoxAfter([this, key] { QTest::keyClick(form->Edit1, key); });
        QVERIFY(!box.has_value());
    }
    QVERIFY(form->Label2->Caption().isEmpty());
    QVERIFY(!form->Button1->isDefault() && !form->Button1->autoDefault());
    QVERIFY(!form->Button2->isDefault() && !form->Button2->autoDefault());
}

void TestForm1::accessibility() {
    TypeCells({"17"});
    form->Edit1->setText(QStringLiteral("1"));
    Compute();

    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form.get());
    QCOMPARE(window->text(QAccessible::Name), form->Caption());
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(form->StringGrid1);
    QCOMPARE(grid->role(), QAccessible::Table);
    QAccessibleTableInterface* table = grid->tableInterface();
    QVERIFY(table != nullptr);
    QCOMPARE(table->columnCount(), 12);
    QCOMPARE(table->cellAt(0, 1)->text(QAccessible::Name), QStringLiteral("17"));
    QCOMPARE(QAccessible::queryAccessibleInterface(form->Edit1)->role(), QAccessible::EditableText);
    QCOMPARE(QAccessible::queryAccessibleInterface(form->Button1)->text(QAccessible::Name),
             QStringLiteral("Вычислить"));
    QCOMPARE(QAccessible::queryAccessibleInterface(form->Label1)->text(QAccessible::Name),
             QStringLiteral("Введите колличество последних чисел"));
    QVERIFY(form->Label2->accessibleName().isEmpty());
    QVERIFY(QAccessible::queryAccessibleInterface(form->Label2)
                ->text(QAccessible::Name)
                .contains(QStringLiteral(" 0 17 0 ")));
}

void TestForm1::applicationTitle_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("installed") << "/usr/bin/tailsum"
                               << "tailsum";
    QTest::newRow("cut at first full stop") << "/opt/x/tail.sum.bin"
                                            << "tail";
    QTest::newRow("first letter kept, rest lowered") << "/tmp/TailSUM.EXE"
                                                     << "Tailsum";
    QTest::newRow("bare name") << "Project1"
                               << "Project1";
}

void TestForm1::applicationTitle() {
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(ApplicationTitleFromPath(path), title);
}

void TestForm1::errorBoxText_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter gets a full stop") << "bad value"
                                             << "bad value.";
    QTest::newRow("full stop kept") << "done."
                                    << "done.";
    QTest::newRow("sorts before full stop") << "what!"
                                            << "what!";
    QTest::newRow("non-ASCII sorts after") << QStringLiteral("ошибка") << QStringLiteral("ошибка.");
    QTest::newRow("empty") << ""
                           << "";
}

void TestForm1::errorBoxText() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(ErrorBoxText(message), shown);
}

void TestForm1::arrowsMoveInOnePress_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret"); // -1: the whole text selected, as on entering the cell
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("col");
    QTest::newRow("right, whole text selected") << "123" << -1 << int(Qt::Key_Right) << 6;
    QTest::newRow("left, whole text selected") << "123" << -1 << int(Qt::Key_Left) << 4;
    QTest::newRow("right, empty cell") << "" << -1 << int(Qt::Key_Right) << 6;
    QTest::newRow("left, caret at start") << "123" << 0 << int(Qt::Key_Left) << 4;
    QTest::newRow("right, caret at end") << "123" << 3 << int(Qt::Key_Right) << 6;
    QTest::newRow("right, caret inside stays") << "123" << 1 << int(Qt::Key_Right) << 5;
    QTest::newRow("left, caret inside stays") << "123" << 2 << int(Qt::Key_Left) << 5;
}

void TestForm1::arrowsMoveInOnePress() {
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(int, key);
    QFETCH(int, col);
    TStringGrid* grid = form->StringGrid1;
    grid->SetCells(5, 0, text);
    grid->SetCol(4);
    grid->SetCol(5);
    if (caret >= 0) {
        grid->InplaceEditor()->setCursorPosition(caret);
    }
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key));
    QCOMPARE(grid->Col(), col);
    QCOMPARE(grid->Cells(5, 0), text);
}

void TestForm1::ctrlHomeEnd_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("caret"); // where Home and End leave the caret in "12345"
    QTest::newRow("ctrl+home") << 7 << int(Qt::Key_Home) << 1 << -1;
    QTest::newRow("ctrl+end") << 3 << int(Qt::Key_End) << 11 << -1;
    QTest::newRow("home moves the caret") << 7 << int(Qt::Key_Home) << 7 << 0;
    QTest::newRow("end moves the caret") << 7 << int(Qt::Key_End) << 7 << 5;
}

void TestForm1::ctrlHomeEnd() {
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, col);
    QFETCH(int, caret);
    form->StringGrid1->SetCells(from, 0, QStringLiteral("12345"));
    form->StringGrid1->SetCol(from);
    QLineEdit* editor = form->StringGrid1->InplaceEditor();
    editor->setCursorPosition(2);
    QTest::keyClick(editor, static_cast<Qt::Key>(key),
                    caret < 0 ? Qt::ControlModifier : Qt::NoModifier);
    QCOMPARE(form->StringGrid1->Col(), col);
    QCOMPARE(QApplication::focusWidget(), form->StringGrid1->InplaceEditor());
    if (caret >= 0) {
        QCOMPARE(editor->cursorPosition(), caret);
    }
}

void TestForm1::wideNumberShowsItsStart() {
    TStringGrid* grid = form->StringGrid1;
    const QString wide = QStringLiteral("-2147483648000000");
    grid->SetCells(3, 0, wide);
    grid->SetCol(3);
    QLineEdit* editor = grid->InplaceEditor();
    QCOMPARE(editor->selectedText(), wide);
    QCOMPARE(editor->cursorPosition(), 0);
    // Scrolled to the start: the caret before the sign is at the editor's left edge, not
    // scrolled out of sight.
    const QRect caretAt = editor->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    QVERIFY2(caretAt.center().x() >= 0 && caretAt.center().x() < 8,
             qPrintable(QString::number(caretAt.center().x())));
}

void TestForm1::cellTipIsPlainText_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("markup") << "<b>1</b>&amp;";
    QTest::newRow("wide number") << "-2147483648000000";
    QTest::newRow("several tip lines") << QString(150, QLatin1Char('9'));
}

void TestForm1::cellTipIsPlainText() {
    QFETCH(QString, text);
    QTextDocument shown;
    shown.setHtml(GridCellTip(text));
    QCOMPARE(shown.toPlainText().remove(QChar::LineSeparator).remove(u'\n'), text);
}

void TestForm1::doubleClickSelectsWholeNumber() {
    TStringGrid* grid = form->StringGrid1;
    grid->SetCells(2, 0, QStringLiteral("-3"));
    grid->SetCol(2);
    QLineEdit* editor = grid->InplaceEditor();
    editor->setCursorPosition(2);
    // On the digit, after the sign.
    const QPoint onDigit =
        editor->inputMethodQuery(Qt::ImCursorRectangle).toRect().center() - QPoint(2, 0);
    QTest::mouseDClick(editor, Qt::LeftButton, {}, onDigit);
    QCOMPARE(editor->selectedText(), QStringLiteral("-3"));
}

void TestForm1::dragFromFixedCellSelectsNothing() {
    TStringGrid* grid = form->StringGrid1;
    const QPoint from = grid->visualRect(grid->model()->index(0, 0)).center();
    const QPoint to = grid->visualRect(grid->model()->index(0, 5)).center();
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, to, grid->viewport()->mapToGlobal(to), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &move);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, to);
    QCOMPARE(grid->Col(), 1);
    for (const QModelIndex& selected : grid->selectionModel()->selectedIndexes()) {
        QCOMPARE(selected.column(), 1);
    }
}

void TestForm1::rightClickOpensMenuAtOnce() {
    TStringGrid* grid = form->StringGrid1;
    const QPoint at = grid->visualRect(grid->model()->index(0, 6)).center();
    QTest::mousePress(grid->viewport(), Qt::RightButton, {}, at);
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid->viewport(), &menuEvent);
    QString menuSeen;
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        menuSeen = menu->actions().value(0)->text();
        menu->close();
    }
    QCOMPARE(grid->Col(), 6);
    // The cell editor's own menu, its first entry Undo in Russian.
    QCOMPARE(menuSeen.section(u'\t', 0, 0), QCoreApplication::translate("QLineEdit", "&Undo"));
    QVERIFY(!menuSeen.isEmpty());
}

void TestForm1::blockCopy() {
    TStringGrid* grid = form->StringGrid1;
    TypeCells({"1", "-2", "", "$F"});
    grid->setRangeSelected(QTableWidgetSelectionRange(0, 1, 0, 4), true);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("1\t-2\t\t$F"));
    // Beside the text, an HTML table of the same cells, for spreadsheets.
    QTextDocument table;
    table.setHtml(QGuiApplication::clipboard()->mimeData()->html());
    QCOMPARE(TableCells(table), (QList<QStringList>{{"1", "-2", "", "$F"}}));

    // Pasted back two cells on, the block lands there as it was.
    grid->SetCol(6);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    QStringList pasted;
    for (int col = 6; col <= 9; ++col) {
        pasted.push_back(grid->Cells(col, 0));
    }
    QCOMPARE(pasted, (QStringList{"1", "-2", "", "$F"}));
}

void TestForm1::tableHtml_data() {
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::newRow("one row") << QList<QStringList>{{"1", "-2", "", "$F"}};
    QTest::newRow("markup stays text") << QList<QStringList>{{"<b>7</b>", "a&amp;b", "\"'"}};
    QTest::newRow("two rows, Cyrillic") << QList<QStringList>{{"пять", "5"}, {"", "-2147483648"}};
}

void TestForm1::tableHtml() {
    QFETCH(QList<QStringList>, rows);
    QTextDocument table;
    table.setHtml(TableHtml(rows));
    QCOMPARE(TableCells(table), rows);
}

void TestForm1::blockPaste_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QStringList>("cells"); // columns 1 to 11 afterwards
    const QStringList before{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k"};
    QTest::newRow("tabs") << 2 << "1\t2\t3"
                          << QStringList{"a", "1", "2", "3", "e", "f", "g", "h", "i", "j", "k"};
    QTest::newRow("line breaks, blanks kept")
        << 1 << " 4\r\n5 \n\r6"
        << QStringList{" 4", "5 ", "", "6", "e", "f", "g", "h", "i", "j", "k"};
    QTest::newRow("trailing line break ends the last field")
        << 10 << "7\t8\n"
        << QStringList{"a", "b", "c", "d", "e", "f", "g", "h", "i", "7", "8"};
    QTest::newRow("past the last column dropped")
        << 10 << "1\t2\t3\t4" << QStringList{"a", "b", "c", "d", "e", "f", "g", "h", "i", "1", "2"};
    QTest::newRow("empty fields empty the cells")
        << 3 << "\t\t" << QStringList{"a", "b", "", "", "", "f", "g", "h", "i", "j", "k"};
}

void TestForm1::blockPaste() {
    QFETCH(int, from);
    QFETCH(QString, clipboard);
    QFETCH(QStringList, cells);
    TStringGrid* grid = form->StringGrid1;
    for (int col = 1; col <= 11; ++col) {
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
    QCOMPARE(grid->InplaceEditor()->text(), cells[from - 1]);
}

void TestForm1::ordinaryPasteAndUndo() {
    TStringGrid* grid = form->StringGrid1;
    grid->SetCells(4, 0, QStringLiteral("12"));
    grid->SetCells(5, 0, QStringLiteral("x"));
    grid->SetCol(4);
    QLineEdit* editor = grid->InplaceEditor();
    editor->end(false);
    QGuiApplication::clipboard()->setText(QStringLiteral("34"));
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(grid->Cells(4, 0), QStringLiteral("1234"));
    QCOMPARE(grid->Cells(5, 0), QStringLiteral("x"));
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(editor->text(), QStringLiteral("12"));

    // A block paste into the open cell is undone in it the same way.
    QGuiApplication::clipboard()->setText(QStringLiteral("7\t8"));
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(grid->Cells(4, 0), QStringLiteral("7"));
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(editor->text(), QStringLiteral("12"));
}

void TestForm1::blockPasteUndoneInOneStep_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("cells"); // columns 4 to 6 afterwards
    QTest::newRow("undo") << QStringList{"paste", "undo"} << QStringList{"d", "e", "f"};
    QTest::newRow("undo, redo") << QStringList{"paste", "undo", "redo"}
                                << QStringList{"1", "2", "3"};
    QTest::newRow("undo twice, redo twice")
        << QStringList{"paste", "undo", "undo", "redo", "redo"} << QStringList{"1", "2", "3"};
    QTest::newRow("undo in another cell")
        << QStringList{"paste", "move", "undo"} << QStringList{"d", "e", "f"};
    // Typed into afterwards, the cell's own Undo takes the typing back, and the paste stays.
    QTest::newRow("typing after it")
        << QStringList{"paste", "type", "undo"} << QStringList{"1", "2", "3"};
}

void TestForm1::blockPasteUndoneInOneStep() {
    QFETCH(QStringList, steps);
    QFETCH(QStringList, cells);
    TStringGrid* grid = form->StringGrid1;
    for (int col = 1; col <= 11; ++col) {
        grid->SetCells(col, 0, QString(QChar(u'a' + col - 1)));
    }
    grid->SetCol(4);
    QGuiApplication::clipboard()->setText(QStringLiteral("1\t2\t3"));
    const QKeySequence redo = QKeySequence::keyBindings(QKeySequence::Redo).value(0);
    for (const QString& step : steps) {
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
            QCOMPARE(grid->Cells(4, 0), QStringLiteral("9"));
        }
    }
    QCOMPARE((QStringList{grid->Cells(4, 0), grid->Cells(5, 0), grid->Cells(6, 0)}), cells);
    QCOMPARE(grid->InplaceEditor()->text(), grid->Cells(grid->Col(), 0));
    QCOMPARE(grid->Cells(7, 0), QStringLiteral("g"));
}

void TestForm1::enterPressesFocusedButton_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("line");
    QTest::newRow("Return on Вычислить")
        << "Button1" << int(Qt::Key_Return) << Line("0 0 0 0 0 0 0 0 0 0 0 0");
    QTest::newRow("Enter on Вычислить")
        << "Button1" << int(Qt::Key_Enter) << Line("0 0 0 0 0 0 0 0 0 0 0 0");
    QTest::newRow("Return on Еще раз") << "Button2" << int(Qt::Key_Return) << " ";
    QTest::newRow("Space on Еще раз") << "Button2" << int(Qt::Key_Space) << " ";
}

void TestForm1::enterPressesFocusedButton() {
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(QString, line);
    form->Edit1->setText(QStringLiteral("1"));
    QWidget* target = Control(button);
    target->setFocus();
    QTest::keyClick(target, static_cast<Qt::Key>(key));
    QCOMPARE(form->Label2->Caption(), line);
    QVERIFY(!form->Button1->isDefault() && !form->Button2->isDefault());
}

void TestForm1::longResultWraps() {
    const QString min = QStringLiteral("-2147483648");
    TypeCells(QStringList(11, min));
    form->Edit1->setText(QStringLiteral("12"));
    Compute();
    const QString caption = form->Label2->Caption();
    QVERIFY(caption.endsWith(QStringLiteral(" \r")));
    QCOMPARE(caption.count(u'\n'), 0);
    // Every number is shown whole, and nothing passes the window's right edge.
    const QString shown = form->Label2->text();
    QCOMPARE(QString(shown).replace(u'\n', u' '), QString(caption).replace(u'\r', u' '));
    QVERIFY(shown.count(u'\n') > 1);
    QVERIFY(form->Label2->geometry().right() < form->width());
    const QFontMetrics metrics(form->Label2->font());
    for (const QString& text : shown.split(u'\n')) {
        QVERIFY(metrics.horizontalAdvance(text) <= form->width() - form->Label2->x());
    }
    QVERIFY(shown.startsWith(QStringLiteral(" 0 -23622320128 -2147483648")));

    // A wider window, maximised say, takes the line on one line again.
    form->resize(1900, form->height());
    QCOMPARE(form->Label2->text().count(u'\n'), 1);
    QCOMPARE(form->Label2->Caption(), caption);

    // A short line, computed after it, is one line again.
    for (int col = 1; col <= 11; ++col) {
        form->StringGrid1->SetCells(col, 0, QString());
    }
    Compute();
    QCOMPARE(form->Label2->text(), QStringLiteral(" 0 0 0 0 0 0 0 0 0 0 0 0 \n"));
}

void TestForm1::longResultStaysInItsRoom_data() {
    QTest::addColumn<int>("width"); // the window's client width
    QTest::newRow("designed width") << 889;
    QTest::newRow("narrowed to 620") << 612;
    QTest::newRow("narrowed to 400") << 392;
    QTest::newRow("maximised") << 1900;
}

void TestForm1::longResultStaysInItsRoom() {
    QFETCH(int, width);
    form->resize(width, form->height());
    TypeCells(QStringList(11, QStringLiteral("-2147483648")));
    form->Edit1->setText(QStringLiteral("12"));
    Compute();
    TLabel* result = form->Label2;
    for (const QWidget* other : QList<QWidget*>{form->Label1, form->StringGrid1, form->Edit1,
                                                form->Button1, form->Button2}) {
        QVERIFY2(!result->geometry().intersects(other->geometry()),
                 qPrintable(other->metaObject()->className()));
    }
    QCOMPARE(QString(result->text()).replace(u'\n', u' '),
             QString(result->Caption()).replace(u'\r', u' '));

    // A line that fits is drawn as it always was: its own size, its text and an empty line.
    form->Edit1->setText(QStringLiteral("1"));
    for (int col = 1; col <= 11; ++col) {
        form->StringGrid1->SetCells(col, 0, QString());
    }
    Compute();
    QCOMPARE(result->text(), QStringLiteral(" 0 0 0 0 0 0 0 0 0 0 0 0 \n"));
    QCOMPARE(result->size(), result->sizeHint());
}

void TestForm1::labelScrollsInItsRoom_data() {
    QTest::addColumn<int>("words");
    QTest::addColumn<bool>("scrolls");
    QTest::newRow("one line") << 3 << false;
    QTest::newRow("two lines fit") << 6 << false;
    QTest::newRow("many lines scroll") << 60 << true;
}

void TestForm1::labelScrollsInItsRoom() {
    QFETCH(int, words);
    QFETCH(bool, scrolls);
    // A label above another control, 70 pixels below it.
    QWidget parent;
    parent.resize(400, 300);
    auto* label = new TLabel(&parent);
    label->SetFont({.Name = QStringLiteral("Monotype Corsiva"),
                    .Height = -24,
                    .Color = clYellow(),
                    .Style = TFontStyle::Italic});
    label->move(10, 10);
    auto* below = new QLabel(QStringLiteral("below"), &parent);
    below->setGeometry(10, 80, 200, 20);
    label->SetCaption(QStringList(words, QStringLiteral("-2147483648")).join(u' ') +
                      QStringLiteral("\r"));
    QVERIFY(!label->geometry().intersects(below->geometry()));
    auto* bar = label->findChild<QScrollBar*>();
    QCOMPARE(bar != nullptr && !bar->isHidden(), scrolls);
    QVERIFY(label->geometry().right() < parent.width());
    if (!scrolls) {
        QCOMPARE(label->size().width(), label->sizeHint().width());
        return;
    }
    // Scrolled to its end, the room shows the last line, drawn in the label's colour.
    QVERIFY(bar->maximum() > 0);
    bar->setValue(bar->maximum());
    const QImage drawn = label->grab().toImage();
    const QColor ink = label->palette().color(QPalette::WindowText);
    int inkInLastLine = 0;
    for (int y = drawn.height() - label->fontMetrics().lineSpacing(); y < drawn.height(); ++y) {
        for (int x = 0; x < bar->x(); ++x) {
            inkInLastLine += drawn.pixelColor(x, y) == ink ? 1 : 0;
        }
    }
    QVERIFY(inkInLastLine > 0);
}

void TestForm1::wrapAtBlanks_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("chars"); // room, in widths of "0"
    QTest::addColumn<QString>("wrapped");
    QTest::newRow("fits") << " 1 2 3 \n" << 20 << " 1 2 3 \n";
    QTest::newRow("breaks between numbers") << " 11 22 33 44 \n" << 7 << " 11 22\n33 44 \n";
    QTest::newRow("a wide word stays whole") << " 123456789 1\n" << 4 << " 123456789\n1\n";
    QTest::newRow("each line on its own") << "1 2\n3 4 5 6 7" << 5 << "1 2\n3 4 5\n6 7";
}

void TestForm1::wrapAtBlanks() {
    QFETCH(QString, text);
    QFETCH(int, chars);
    QFETCH(QString, wrapped);
    // A font whose digits and blank are the same width where it is installed; elsewhere a blank is
    // narrower than a digit. The room is measured as a whole run of zeros, since a run's advance
    // is not the rounded advance of one digit times its length.
    QFont font(QStringLiteral("Liberation Mono"));
    font.setPixelSize(12);
    const QFontMetrics metrics(font);
    const int room = metrics.horizontalAdvance(QString(chars, QLatin1Char('0')));
    QCOMPARE(WrapAtBlanks(text, metrics, room), wrapped);
}

void TestForm1::fitFrameInside_data() {
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("fitted");
    const QRect screen(0, 0, 1280, 800);
    QTest::newRow("inside stays") << QRect(192, 114, 897, 540) << screen
                                  << QRect(192, 114, 897, 540);
    QTest::newRow("moved in, size kept")
        << QRect(384, 228, 897, 540) << screen << QRect(383, 228, 897, 540);
    QTest::newRow("moved and shrunk")
        << QRect(384, 228, 1794, 1080) << screen << QRect(0, 0, 1280, 800);
    QTest::newRow("below a top panel")
        << QRect(192, 0, 897, 540) << QRect(0, 30, 1280, 770) << QRect(192, 30, 897, 540);
}

void TestForm1::fitFrameInside() {
    QFETCH(QRect, frame);
    QFETCH(QRect, available);
    QFETCH(QRect, fitted);
    QCOMPARE(FitFrameInside(frame, available), fitted);
}

void TestForm1::staysOnScreen() {
    const QRect available = form->screen()->availableGeometry();
    QVERIFY2(available.contains(form->frameGeometry()),
             qPrintable(QStringLiteral("frame %1,%2 %3x%4 on %5x%6")
                            .arg(form->frameGeometry().x())
                            .arg(form->frameGeometry().y())
                            .arg(form->frameGeometry().width())
                            .arg(form->frameGeometry().height())
                            .arg(available.width())
                            .arg(available.height())));
    if (available.contains(QRect(192, 114, 897, 540))) {
        QCOMPARE(form->frameGeometry(), QRect(192, 114, 897, 540));
    }
}

void TestForm1::smallWindowScrolls() {
    const QSize designed = form->size();
    const auto bars = [this] {
        QList<QScrollBar*> shown;
        for (QScrollBar* bar : form->findChildren<QScrollBar*>(Qt::FindDirectChildrenOnly)) {
            if (!bar->isHidden()) {
                shown.push_back(bar);
            }
        }
        return shown;
    };
    QVERIFY(bars().isEmpty());
    form->resize(500, 300);
    QCOMPARE(bars().size(), 2);
    QCOMPARE(form->ContentRect().size(), designed);
    // Each control the keyboard reaches is scrolled into sight, the last cell and "Еще раз" too.
    const int extent = form->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const QRect viewport(0, 0, 500 - extent, 300 - extent);
    const auto inSight = [this, &viewport](const QWidget* control) {
        return viewport.contains(QRect(control->mapTo(form.get(), QPoint(0, 0)), control->size()));
    };
    form->Button2->setFocus(Qt::TabFocusReason);
    QVERIFY(inSight(form->Button2));
    form->StringGrid1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(form->StringGrid1->Col(), 11);
    QVERIFY(inSight(form->StringGrid1->InplaceEditor()));
    // The wheel scrolls too.
    QScrollBar* down = bars().value(0)->orientation() == Qt::Vertical ? bars()[0] : bars()[1];
    down->setValue(0);
    const int top = form->Button1->y();
    QWheelEvent wheel(QPointF(100, 100), form->mapToGlobal(QPointF(100, 100)), {}, {0, -120},
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(form.get(), &wheel);
    QVERIFY(down->value() > 0);
    QCOMPARE(form->Button1->y(), top - down->value());

    // Back at its designed size, the window lays its controls out as designed.
    form->resize(designed);
    QVERIFY(bars().isEmpty());
    QCOMPARE(form->Button2->geometry(), QRect(640, 432, 177, 33));
    QCOMPARE(form->StringGrid1->geometry(), QRect(40, 112, 785, 25));
}

void TestForm1::errorBoxShowsWholeText_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("short") << "'abc' is not a valid integer value.";
    QTest::newRow("150 digits") << QLatin1Char('\'') + QString(150, QLatin1Char('9')) +
                                       QStringLiteral("' is not a valid integer value.");
    QTest::newRow("1 MiB") << QLatin1Char('\'') + QString(1 << 20, QLatin1Char('7')) +
                                  QStringLiteral("' is not a valid integer value.");
    QTest::newRow("many lines") << QStringLiteral("line\n").repeated(500) + QStringLiteral("end.");
}

void TestForm1::errorBoxShowsWholeText() {
    QFETCH(QString, text);
    std::optional<QString> last;
    bool fitsScreen = false;
    bool scrollsToEnd = false;
    std::optional<std::array<QSize, 3>> sizes;
    QTimer::singleShot(0, [&] {
        auto* box = dynamic_cast<TErrorBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            return;
        }
        QPlainTextEdit* view = box->TextView();
        last = view->toPlainText();
        sizes = {box->size(), box->minimumSize(), box->maximumSize()};
        fitsScreen = box->screen()->availableGeometry().contains(box->frameGeometry()) &&
                     box->OkButton()->isVisible() &&
                     box->rect().contains(box->OkButton()->geometry());
        // Scrolled to its end, the view shows the message's last line.
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
        const QTextCursor end = view->cursorForPosition(
            QPoint(view->viewport()->width() - 1, view->viewport()->height() - 1));
        scrollsToEnd = end.position() >= text.size() - 40;
        QTest::keyClick(box, Qt::Key_Return);
    });
    TErrorBox::Show(form.get(), Application->Title(), text);
    QVERIFY(last.has_value());
    QCOMPARE(last->size(), text.size());
    QVERIFY(*last == text);
    QVERIFY(fitsScreen);
    QVERIFY(scrollsToEnd);
    // Fixed to its content: nothing can maximise or resize it into a broken layout.
    QVERIFY(sizes.has_value());
    QCOMPARE((*sizes)[1], (*sizes)[0]);
    QCOMPARE((*sizes)[2], (*sizes)[0]);
}

void TestForm1::screenReaderRoles_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QAccessible::Role>("role");
    // A bare top-level QWidget is a filler to AT-SPI, and a screen reader cannot say its title.
    QTest::newRow("the form is a window") << "form" << QAccessible::Window;
    QTest::newRow("the grid is a table") << "StringGrid1" << QAccessible::Table;
    QTest::newRow("the count field is a text") << "Edit1" << QAccessible::EditableText;
}

void TestForm1::screenReaderRoles() {
    QFETCH(QString, control);
    QFETCH(QAccessible::Role, role);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(Control(control));
    QCOMPARE(accessible->role(), role);
    // Each has a name of its own: the form its caption, the grid "Массив", the field its prompt.
    QVERIFY(!accessible->text(QAccessible::Name).isEmpty());
}

void TestForm1::cellEditorNames_data() {
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("name");
    QTest::newRow("an empty cell is blank") << QStringList() << 1 << "Столбец 1, пусто";
    QTest::newRow("a cell with text") << QStringList{"5"} << 1 << "Столбец 1";
    QTest::newRow("the last column") << QStringList() << 11 << "Столбец 11, пусто";
    QTest::newRow("a blank typed into a cell") << QStringList{"", " "} << 2 << "Столбец 2";
}

void TestForm1::cellEditorNames() {
    QFETCH(QStringList, cells);
    QFETCH(int, col);
    QFETCH(QString, name);
    TypeCells(cells);
    // Arriving from elsewhere: the editor is made anew for the cell.
    form->StringGrid1->SetCol(col == 1 ? 2 : 1);
    form->StringGrid1->SetCol(col);
    QAccessibleInterface* editor =
        QAccessible::queryAccessibleInterface(form->StringGrid1->InplaceEditor());
    QCOMPARE(editor->text(QAccessible::Name), name);
    QCOMPARE(editor->role(), QAccessible::EditableText);
    QVERIFY(editor->state().editable);
}

void TestForm1::fieldTextIsOneRussianRun_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("offset");
    // Qt's own runs are empty, and Orca then leaves out a field's last character.
    QTest::newRow("three characters") << "abc" << 0;
    QTest::newRow("one character") << "5" << 0;
    QTest::newRow("asked at the last character") << "-2147483648" << 10;
    QTest::newRow("empty") << "" << 0;
}

void TestForm1::fieldTextIsOneRussianRun() {
    QFETCH(QString, text);
    QFETCH(int, offset);
    form->Edit1->setText(text);
    TypeCells({text});
    for (QWidget* field :
         std::initializer_list<QWidget*>{form->Edit1, form->StringGrid1->InplaceEditor()}) {
        QAccessibleTextInterface* textInterface =
            QAccessible::queryAccessibleInterface(field)->textInterface();
        QVERIFY(textInterface != nullptr);
        int start = -1;
        int end = -1;
        const QString attributes = textInterface->attributes(offset, &start, &end);
        QCOMPARE(start, 0);
        QCOMPARE(end, text.size());
        QVERIFY2(attributes.contains(QStringLiteral("language:ru-RU")), qPrintable(attributes));
        QCOMPARE(textInterface->text(0, textInterface->characterCount()), text);
    }
}

void TestForm1::resultLineIsAnnounced() {
    TypeCells({"17"});
    form->Edit1->setText(QStringLiteral("1"));
    form->Button1->setFocus();
    Compute();
    QWidget* announcer = WindowAnnouncer(*form);
    QVERIFY(announcer != nullptr);
    QAccessibleInterface* notification = QAccessible::queryAccessibleInterface(announcer);
    QCOMPARE(notification->role(), QAccessible::Notification);
    QCOMPARE(notification->text(QAccessible::Name), QStringLiteral("0 17 0 0 0 0 0 0 0 0 0 0"));
    // The focus stays on the button, and the line is not read as a second one.
    QCOMPARE(QApplication::focusWidget(), form->Button1);
    QVERIFY(announcer->focusPolicy() == Qt::NoFocus);

    QTest::mouseClick(form->Button2, Qt::LeftButton);
    QCOMPARE(notification->text(QAccessible::Name), QStringLiteral("пусто"));
    QCOMPARE(WindowAnnouncer(*form), announcer);
}

void TestForm1::errorBoxSpeaksMessage_data() {
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("spoken");
    QTest::newRow("markup as text") << "<b>7</b>"
                                    << "'<b>7</b>' is not a valid integer value.";
    // The marks that keep a right-to-left text apart on the screen are not read.
    QTest::newRow("right-to-left text, without its isolate")
        << QStringLiteral("\u05D0\u05D1")
        << QStringLiteral("'\u05D0\u05D1' is not a valid integer value.");
    QTest::newRow("a long text is cut with an ellipsis")
        << QString(1000, QLatin1Char('7'))
        << QLatin1Char('\'') + QString(499, QLatin1Char('7')) + QChar(0x2026);
}

void TestForm1::errorBoxSpeaksMessage() {
    QFETCH(QString, count);
    QFETCH(QString, spoken);
    form->Edit1->setText(count);
    QString description;
    QString shown;
    QTimer::singleShot(0, [&] {
        auto* box = dynamic_cast<TErrorBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            return;
        }
        QAccessibleInterface* alert = QAccessible::queryAccessibleInterface(box);
        description = alert->role() == QAccessible::AlertMessage
                          ? alert->text(QAccessible::Description)
                          : QStringLiteral("not an alert");
        shown = box->TextView()->toPlainText();
        QTest::keyClick(box, Qt::Key_Enter);
    });
    Compute();
    QCOMPARE(description, spoken);
    // The box itself still shows the whole message.
    QVERIFY(shown.contains(count));
}

void TestForm1::qtTextsInRussian() {
    QCOMPARE(QCoreApplication::translate("QLineEdit", "&Paste"), QStringLiteral("В&ставить"));
}

void TestForm1::inputMethodReachesEditor_data() {
    QTest::addColumn<QString>("preedit");
    QTest::addColumn<QString>("commit");
    QTest::addColumn<QString>("cell");
    const QString none;
    QTest::newRow("empty commit") << none << none << none;
    QTest::newRow("committed text") << none << QStringLiteral("5") << QStringLiteral("5");
    QTest::newRow("composing") << QStringLiteral("5") << none << none;
    QTest::newRow("cyrillic committed") << none << QStringLiteral("пять") << QStringLiteral("пять");
}

// An input method may talk to the grid rather than to its open editor: while the focus passes
// from one to the other, or when it still thinks the grid is focused. Whatever it sends goes
// to the editor, and the focus settles there at once.
void TestForm1::inputMethodReachesEditor() {
    QFETCH(QString, preedit);
    QFETCH(QString, commit);
    QFETCH(QString, cell);
    TStringGrid* grid = form->StringGrid1;
    const CommittingInputMethod inputMethod;
    form->Button1->setFocus(Qt::TabFocusReason);
    grid->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), grid->InplaceEditor());
    QCOMPARE(inputMethod.deepest, 1);

    QInputMethodEvent event(preedit, {});
    event.setCommitString(commit);
    QApplication::sendEvent(grid, &event);
    QCOMPARE(QApplication::focusWidget(), grid->InplaceEditor());
    QCOMPARE(grid->Cells(1, 0), cell);
    QCOMPARE(grid->InplaceEditor()->text(), cell);
    QCOMPARE(grid->inputMethodQuery(Qt::ImSurroundingText).toString(), cell);
    QCOMPARE(inputMethod.deepest, 1);

    // Moving on to the next cell closes this editor and opens the next one.
    QTest::keyClick(grid->InplaceEditor(), Qt::Key_Tab);
    QCOMPARE(grid->Col(), 2);
    QCOMPARE(QApplication::focusWidget(), grid->InplaceEditor());
    QVERIFY(inputMethod.deepest <= 2);
}

int main(int argc, char* argv[]) {
    TApplication application(argc, argv);
    TestForm1 test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_form1.moc"
