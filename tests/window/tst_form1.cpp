// SPDX-License-Identifier: GPL-3.0-or-later
// The form: its controls' places, fonts and colours, its keys and buttons, the compute
// and the result line, and how the window fits its screen.
#include "application.h"
#include "colors.h"
#include "form_test.h"

#include <QFontInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <qpa/qplatformfontdatabase.h>

namespace {

// Exercises the main form through its controls and compares what they show with fixed
// expectations. A compute takes twelve numbers, a zero for the fixed cell and the eleven editable
// cells, replaces the first smallest with the sum of the last ones counted in Edit1, and writes
// the line to Label2. That label is read in two ways: Caption() is the line as computed, ending in
// a carriage return, and text() is what is drawn, with line breaks. The remaining tests cover
// layout, fonts, keys and scrolling, partly through the free functions that wrap text and fit a
// frame.
QString Line(const QString& numbers) {
    return QStringLiteral(" ") + numbers + QStringLiteral(" \r");
}

} // namespace

// Qt Test pairs a slot with its rows by name alone, so a slot and its _data partner must be
// renamed together.
class TestForm1 : public FormTest {
    Q_OBJECT

private Q_SLOTS:
    void geometry_data();
    void geometry();
    void fonts_data();
    void fonts();
    void fontsAfterDatabaseRebuilt_data();
    void fontsAfterDatabaseRebuilt();
    void colours();
    void creationAndTabOrder();
    void startsInFirstEditableCell();
    void unconfirmedNumberCounts();
    void compute_data();
    void compute();
    void computeTwiceGivesSameLine();
    void resultShownOnTwoLines();
    void onceMoreBlanksOnly();
    void enterInEditPressesNothing();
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
    void qtTextsInRussian();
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
        // Caption() is not part of QLabel, so the cast holds only while every label Control()
        // returns here is a TLabel. The grid matches none of these branches and has only its
        // bounds checked.
        QCOMPARE(static_cast<TLabel*>(label)->Caption(), caption);
    } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
        QCOMPARE(button->text(), caption);
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        QCOMPARE(edit->text(), caption);
    }
    QCOMPARE(form->Caption(),
             QStringLiteral("На место минимального массива записать сумму последних N элементов."));
    // The form's rectangle is in screen coordinates and includes the window frame, while the rows
    // above are relative to the form's client area.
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
    // The font keeps the family name it was asked for; QFontInfo tells which installed family
    // stands in for it. Both are checked, so a substitute written straight into the font would
    // fail.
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
    // This call rebuilds the database at once, without any font being installed. The font is
    // looked up afterwards, so that the substitute is resolved against the new database.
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

void TestForm1::creationAndTabOrder() {
    // Direct children come in the order they were made. An additional child widget present at the
    // start, such as a scroll bar created in advance, would break this comparison, and so would
    // raising or lowering a control.
    const QList<QWidget*> created = form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    const QList<QWidget*> expected{form->Label2,  form->Label1, form->StringGrid1,
                                   form->Button1, form->Edit1,  form->Button2};
    QCOMPARE(created, expected);

    QList<QWidget*> tabs;
    QWidget* widget = form->StringGrid1;
    // The focus chain is a ring that also holds widgets Tab does not stop at and children of the
    // controls. The walk keeps only the expected controls that accept Tab and ends on coming back
    // to the grid.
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
    // The keyboard focus is in the cell's editor and not in the grid itself, so a test that types
    // must send its keys to the editor.
    QCOMPARE(QApplication::focusWidget(), grid->InplaceEditor());
    QVERIFY(form->Edit1->text().isEmpty());
    QVERIFY(form->Label2->Caption().isEmpty());
}

void TestForm1::unconfirmedNumberCounts() {
    // Column 11 is the last cell and so the one that a count of 1 adds up. No Enter or change of
    // cell follows the typing, yet the cell must already hold 42. All other numbers are 0, and the
    // first of them, the fixed cell, is replaced by the sum.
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
    // The fixed cell's 0 is below every typed number, so it gives way to 10 + 11 = 21 and the
    // typed cells follow unchanged.
    QTest::newRow("fixed cell is the minimum")
        << QStringList{"5", "8", "2", "7", "3", "9", "4", "6", "1", "10", "11"} << "2"
        << Line("21 5 8 2 7 3 9 4 6 1 10 11");
    // Twelve is the full count, fixed cell included: 0 + 1 + ... + 11 = 66.
    QTest::newRow("count twelve") << QStringList{"1", "2", "3", "4",  "5", "6",
                                                 "7", "8", "9", "10", "11"}
                                  << "12" << Line("66 1 2 3 4 5 6 7 8 9 10 11");
    // "$1" is 1 in hexadecimal notation. The last cell is empty, so the sum is 0 and takes the
    // place of -9 in the third number; the leading 0 is the fixed cell.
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
    // One and a half line heights lie between one line and two, so this tells them apart without
    // depending on exact font metrics. The second line is the empty one that the carriage return
    // leaves.
    QVERIFY(form->Label2->height() > metrics.height() * 3 / 2);
    QVERIFY(form->Label2->width() >= metrics.horizontalAdvance(form->Label2->text().trimmed()));
}

void TestForm1::onceMoreBlanksOnly() {
    TypeCells({"3", "2"});
    form->Edit1->setText(QStringLiteral("12"));
    Compute();
    QTest::mouseClick(form->Button2, Qt::LeftButton);
    // The button leaves a single blank in the label, not an empty caption. Cells and count stay,
    // so the next compute gives a full line again: 3 + 2 = 5 replaces the first zero.
    QCOMPARE(form->Label2->Caption(), QStringLiteral(" "));
    QCOMPARE(form->StringGrid1->Cells(1, 0), QStringLiteral("3"));
    QCOMPARE(form->StringGrid1->Cells(2, 0), QStringLiteral("2"));
    QCOMPARE(form->Edit1->text(), QStringLiteral("12"));
    Compute();
    QCOMPARE(form->Label2->Caption(), Line("5 3 2 0 0 0 0 0 0 0 0 0"));
}

void TestForm1::enterInEditPressesNothing() {
    form->Edit1->setFocus();
    // With a valid count, a button pressed by mistake would compute without error and open no box.
    // The empty caption checked after the loop is what reveals that case.
    form->Edit1->setText(QStringLiteral("1"));
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        const auto box = CloseErrorBoxAfter([this, key] { QTest::keyClick(form->Edit1, key); });
        QVERIFY(!box.has_value());
    }
    QVERIFY(form->Label2->Caption().isEmpty());
    // In a dialog, an automatic default button would answer Enter pressed in another control, so
    // both properties must be off.
    QVERIFY(!form->Button1->isDefault() && !form->Button1->autoDefault());
    QVERIFY(!form->Button2->isDefault() && !form->Button2->autoDefault());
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
    // A valid count makes the compute rows succeed. With every cell empty the sum is 0, so the
    // line is twelve zeros.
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
    // Wrapping changes only the drawn text; the caption keeps the computed line without added
    // breaks.
    QCOMPARE(caption.count(u'\n'), 0);
    // Every number is shown whole, and nothing passes the window's right edge.
    const QString shown = form->Label2->text();
    // Each break takes the place of exactly one blank, so turning breaks back into blanks must
    // give the caption again. A lost or doubled character would show here.
    QCOMPARE(QString(shown).replace(u'\n', u' '), QString(caption).replace(u'\r', u' '));
    // The carriage return alone accounts for one break, so a second one proves that the line was
    // wrapped.
    QVERIFY(shown.count(u'\n') > 1);
    QVERIFY(form->Label2->geometry().right() < form->width());
    const QFontMetrics metrics(form->Label2->font());
    for (const QString& text : shown.split(u'\n')) {
        // The room runs from the label's left edge to the window's right: at the designed size 889
        // - 248 = 641 pixels.
        QVERIFY(metrics.horizontalAdvance(text) <= form->width() - form->Label2->x());
    }
    // The fixed cell's 0 is not the smallest here, so the first typed cell is replaced: 11 times
    // -2147483648 is -23622320128, which does not fit in 32 bits.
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
    // The row names give the outer width and the values the client width, 8 pixels less: 620 gives
    // 612, 400 gives 392, and the designed 897 gives 889.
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
    // Label2 starts at y 192 and Label1 at y 280, so at the designed size a wrapped result has 88
    // pixels before it would cover the control below.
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
    // A result that fits must also give back the size an earlier long one took, so this runs on
    // the same label after the long line.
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
    // The lower control is in place before the caption is set, so the label's layout can take it
    // into account. From y 10 to y 80 there are 70 pixels.
    below->setGeometry(10, 80, 200, 20);
    label->SetCaption(QStringList(words, QStringLiteral("-2147483648")).join(u' ') +
                      QStringLiteral("\r"));
    QVERIFY(!label->geometry().intersects(below->geometry()));
    auto* bar = label->findChild<QScrollBar*>();
    // The parent is never shown, so isVisible() would be false for any bar; isHidden() tells
    // whether the bar itself is hidden. Having no bar at all also counts as not scrolling.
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
    // Only the lowest line's height is searched, and only left of the scroll bar. The caption ends
    // in a carriage return, so scrolling on to the empty line after it would leave this strip
    // without ink and fail. Blended edge pixels do not match the colour exactly, but one full
    // pixel is enough.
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
    // " 11 22" takes 6 of the 7 places and " 33" would make 9, so the blank before 33 becomes the
    // break. The blanks at the start and the end stay.
    QTest::newRow("breaks between numbers") << " 11 22 33 44 \n" << 7 << " 11 22\n33 44 \n";
    // The word is wider than the room but is not split. The blank before it is no place to break
    // either, as that would leave an empty first line.
    QTest::newRow("a wide word stays whole") << " 123456789 1\n" << 4 << " 123456789\n1\n";
    // A break already in the text starts a new count. "3 4 5" fills the 5 places exactly and still
    // fits.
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
    // 384 + 897 = 1281 is one pixel past the right edge, so x becomes 383. The bottom edge, 228 +
    // 540 = 768, is within 800 and y stays.
    QTest::newRow("moved in, size kept")
        << QRect(384, 228, 897, 540) << screen << QRect(383, 228, 897, 540);
    // Both sides are larger than the screen, so they are cut to its size, and the frame then fits
    // only at the corner.
    QTest::newRow("moved and shrunk")
        << QRect(384, 228, 1794, 1080) << screen << QRect(0, 0, 1280, 800);
    // The available area starts at y 30, so the top edge moves down to it. The lower edge is then
    // at 570, and the height need not change.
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
    // The designed place is required only where the work area holds it, that is, where it reaches
    // at least 1089 across and 654 down. On a smaller one the frame just has to lie inside.
    if (available.contains(QRect(192, 114, 897, 540))) {
        QCOMPARE(form->frameGeometry(), QRect(192, 114, 897, 540));
    }
}

void TestForm1::smallWindowScrolls() {
    const QSize designed = form->size();
    const auto bars = [this] {
        QList<QScrollBar*> shown;
        // Only the form's own bars are wanted, as controls may have scroll bars of their own
        // inside them.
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
    // The controls are not squeezed into the smaller window: the content keeps the designed size,
    // and the window shows a part of it.
    QCOMPARE(form->ContentRect().size(), designed);
    // Each control the keyboard reaches is scrolled into sight, the last cell and "Еще раз" too.
    const int extent = form->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Each bar takes its thickness from one side, so a control lying under a bar does not count as
    // in sight.
    const QRect viewport(0, 0, 500 - extent, 300 - extent);
    const auto inSight = [this, &viewport](const QWidget* control) {
        return viewport.contains(QRect(control->mapTo(form.get(), QPoint(0, 0)), control->size()));
    };
    // Button2 is laid out at 640,432, outside a window of 500 by 300, so it comes into sight only
    // if taking the focus scrolls the form.
    form->Button2->setFocus(Qt::TabFocusReason);
    QVERIFY(inSight(form->Button2));
    form->StringGrid1->setFocus(Qt::TabFocusReason);
    // The key goes to whichever widget has the focus, because the grid passes it on to the cell's
    // editor. Ctrl+End moves to the last column.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(form->StringGrid1->Col(), 11);
    QVERIFY(inSight(form->StringGrid1->InplaceEditor()));
    // The wheel scrolls too.
    QScrollBar* down = bars().value(0)->orientation() == Qt::Vertical ? bars()[0] : bars()[1];
    down->setValue(0);
    const int top = form->Button1->y();
    // An angle of -120 is one wheel notch towards the user, which scrolls down. sendEvent delivers
    // it at once, so the bar can be read on the next line.
    QWheelEvent wheel(QPointF(100, 100), form->mapToGlobal(QPointF(100, 100)), {}, {0, -120},
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(form.get(), &wheel);
    QVERIFY(down->value() > 0);
    // Scrolling moves the controls themselves, so their geometry matches the design only while
    // both bars are at 0.
    QCOMPARE(form->Button1->y(), top - down->value());

    // Back at its designed size, the window lays its controls out as designed.
    form->resize(designed);
    QVERIFY(bars().isEmpty());
    // The bars were scrolled when the window grew back, so hiding them must also undo the offset
    // they gave the controls.
    QCOMPARE(form->Button2->geometry(), QRect(640, 432, 177, 33));
    QCOMPARE(form->StringGrid1->geometry(), QRect(40, 112, 785, 25));
}

void TestForm1::qtTextsInRussian() {
    // translate() returns the source text when no translation is loaded, so this holds only if
    // Qt's Russian texts were installed. The main function below does not do it itself, so
    // starting the application or the form must.
    QCOMPARE(QCoreApplication::translate("QLineEdit", "&Paste"), QStringLiteral("В&ставить"));
}

int main(int argc, char* argv[]) {
    // Built first because the form's widgets, fonts and palette all need a running application
    // object. The value main returns is 0 only if every test passed.
    TApplication application(argc, argv);
    TestForm1 test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_form1.moc"
