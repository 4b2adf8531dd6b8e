// SPDX-License-Identifier: GPL-3.0-or-later
// The form: its controls' places, fonts and colours, its keys and buttons, the compute
// and the result line, and how the window fits its screen.
#include "application.h"
#include "form_test.h"
#include "qt_color.h"
#include "qt_font.h"

#include <QFontInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <qpa/qplatformfontdatabase.h>

namespace {

// A desktop's palette as its platform theme hands it to Qt: the roles the form and the grid
// take their colours from.
QPalette DesktopPalette(const QColor& window, const QColor& text, const QColor& base,
                        const QColor& button, const QColor& highlight) {
    // Qt works out the shades not set here, such as Light, Mid and Dark, from the button and
    // window colours. setColor without a colour group sets active, inactive and disabled alike, so
    // the calls below replace the derived colours in each group.
    QPalette palette(button, window);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(role, text);
    }
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::Highlight, highlight);
    palette.setColor(QPalette::HighlightedText, QColor(252, 252, 252));
    return palette;
}

// The application's palette for the while of a test.
class PaletteSwap {
public:
    // The old palette is saved before the new one is set, since member initialisers run ahead of
    // the constructor's body. The destructor puts it back on each way out of a test, also when a
    // failed QCOMPARE returns early, so one row's palette does not leak into the next.
    explicit PaletteSwap(const QPalette& palette)
        : saved(QApplication::palette()) {
        QApplication::setPalette(palette);
    }
    ~PaletteSwap() { QApplication::setPalette(saved); }
    // A copy would put the palette back a second time, at the end of its own life.
    PaletteSwap(const PaletteSwap&) = delete;
    PaletteSwap& operator=(const PaletteSwap&) = delete;

private:
    QPalette saved;
};

// Builds the result caption as the form is expected to write it: a blank before the first number,
// a blank after the last and a carriage return. Line("42 0") gives " 42 0 \r", so a missing or
// doubled blank fails the comparison.
QString Line(const QString& numbers) {
    return QStringLiteral(" ") + numbers + QStringLiteral(" \r");
}

} // namespace

// Qt Test runs the private slots as tests. Where a slot of the same name ending in _data exists,
// it is called first to fill a table, and the test then runs once for each row. The form is
// reached through helpers of the base class, such as Grid(), Compute() and ResultLine().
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
    void coloursStandOut_data();
    void coloursStandOut();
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
    // The grid is neither a label, a button nor a line edit, so geometry() compares its bounds
    // alone and the caption column stays empty.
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
    // A label is asked for its Caption(), not its text(), because the shown text may hold line
    // breaks that the caption does not. The static_cast relies on the form's labels being QtLabel
    // objects; a plain QLabel here would make the call undefined.
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        QCOMPARE(static_cast<QtLabel*>(label)->Caption(), caption);
    } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
        QCOMPARE(button->text(), caption);
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        QCOMPARE(edit->text(), caption);
    }
    QCOMPARE(ToQString(form->Caption()),
             QStringLiteral("На место минимального массива записать сумму последних N элементов."));
    // Both sizes include the window's frame: the client area is 889 wide, 8 less than the 897
    // here. The comparison has no condition, so it needs a screen whose free area reaches at least
    // to x 1089 and y 654, or the window could not stand at its designed place.
    QCOMPARE(Window().Bounds(), QRect(192, 114, 897, 540));
    QCOMPARE(Window().frameGeometry(), QRect(192, 114, 897, 540));
}

// Each row names the family the control asks for and the installed family that has to stand in for
// it. The inheriting controls repeat the form's row, while Label1 and Label2 have fonts of their
// own.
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
    // The same rows serve both tests; fontsAfterDatabaseRebuilt() reads just the control and the
    // substitute from them.
    fonts_data();
}

void TestForm1::fontsAfterDatabaseRebuilt() {
    QFETCH(QString, control);
    QFETCH(QString, substitute);
    // Starts the rebuild directly, so that no font has to be installed or removed for the test.
    // The call comes from Qt's platform headers, which carry no promise of compatibility between
    // Qt versions. The font is looked up afterwards, so that it is matched against the new
    // database.
    QPlatformFontDatabase::repopulateFontDatabase();
    const QFont font = Control(control)->font();
    QCOMPARE(QFontInfo(font).family().section(QStringLiteral(" ["), 0, 0), substitute);
}

void TestForm1::colours() {
    QVERIFY(form->Color() == clActiveCaption);
    // The title bar's colour as the backend takes it from the system: what it stands on is
    // coloursStandOut's.
    QCOMPARE(Window().Color(), ToQColor(clActiveCaption));
    // The labels must not paint a background of their own: the form's colour has to show behind
    // their yellow text, and it is against that colour that coloursStandOut() measures the
    // contrast.
    QVERIFY(!Prompt().autoFillBackground());
    QVERIFY(!Result().autoFillBackground());
    QCOMPARE(Prompt().palette().color(QPalette::WindowText), QColor(255, 255, 0));
    QCOMPARE(Result().palette().color(QPalette::WindowText), QColor(255, 255, 0));
    // The yellow belongs to the two labels. Set on the window instead, it would be inherited by
    // the other controls.
    QCOMPARE(Window().palette().color(QPalette::WindowText), ToQColor(clWindowText));

    // Selected cells and focus marks must stand out from a form of the highlight colour.
    QVERIFY(Grid().palette().color(QPalette::Highlight) != Window().Color());

    // The fixed cell is painted in the button face colour.
    const QImage image = Grid().grab().toImage();
    // The first column is 65 pixels wide and the row 25 high, so this point lies near the middle
    // of the fixed cell, clear of its lines. The cell is empty, so no text can cover the point
    // either.
    QCOMPARE(image.pixelColor(30, 12), ToQColor(clBtnFace));
}

// Yellow text on the form's colour, and the grid's lines on its cells, as WCAG 2 AA asks: the
// prompt (16 px bold) 4.5:1, the result line (24 px) 3:1, lines 3:1; in light and dark palettes.
void TestForm1::coloursStandOut_data() {
    QTest::addColumn<QPalette>("palette");
    QTest::newRow("Fusion") << QApplication::style()->standardPalette();
    // Linux desktops' palettes, under the style Qt gives Linux, which paints the cells in the
    // palette. Windows' own style paints them as the system does, whatever the palette: there the
    // system's palette is the row above.
    if (QApplication::style()->name().startsWith(QLatin1String("windows"), Qt::CaseInsensitive)) {
        // Only the standard palette's row is made under a Windows style; the desktop palettes
        // below would not reach the cells there.
        return;
    }
    // The colours run window, text, base, button, highlight, the order of DesktopPalette's
    // parameters. They are all of one type, so a swapped pair would compile and quietly test
    // another palette.
    QTest::newRow("Breeze") << DesktopPalette({239, 240, 241}, {35, 38, 41}, {255, 255, 255},
                                              {252, 252, 252}, {61, 174, 233});
    QTest::newRow("Breeze Dark") << DesktopPalette({32, 35, 38}, {252, 252, 252}, {20, 22, 24},
                                                   {41, 44, 48}, {61, 174, 233});
    QTest::newRow("GNOME dark") << DesktopPalette({36, 36, 36}, {255, 255, 255}, {30, 30, 30},
                                                  {48, 48, 48}, {53, 132, 228});
}

void TestForm1::coloursStandOut() {
    QFETCH(QPalette, palette);
    // The palette has to be in place before the form is made, because the form reads the system's
    // colours while it is being constructed. A swap placed after that would leave the form in the
    // colours of the palette before.
    const PaletteSwap swap(palette);
    // The form takes the system's colours as it is made.
    form = std::make_unique<TForm1>();
    Window().show();
    QVERIFY(QTest::qWaitForWindowActive(&Window()));
    // The cell measured below is in column 1, where the cell editor is open from the start. With
    // the focus elsewhere, no caret or selection of that editor can be taken for the cell's
    // colour. Focus changes may take a moment to settle, hence the waiting check.
    CountField().setFocus();
    QTRY_VERIFY2(!Grid().InplaceEditor()->hasFocus(), "the count field taking the focus");
    // At scale 1 a pixel of the image is a unit of the window's coordinates, so the widget
    // positions used below can index the image directly.
    const QImage image = RenderedAt(Window(), 1);

    // The form's own pixels, left of the grid, and the ink its yellow labels write in.
    const QColor background = image.pixelColor(8, 8);
    // Taken from the palette handed in, not from the grid, whose own highlight has to differ from
    // the form's colour, as colours() checks.
    const QColor highlight = palette.color(QPalette::Active, QPalette::Highlight);
    const QColor prompt = Prompt().palette().color(QPalette::WindowText);
    const QColor result = Result().palette().color(QPalette::WindowText);
    QCOMPARE(prompt, QColor(255, 255, 0));
    QCOMPARE(result, QColor(255, 255, 0));
    // By the WCAG formula pure yellow has a luminance of about 0.93. Breeze's highlight (61, 174,
    // 233) has about 0.37, which makes (0.93 + 0.05) / (0.37 + 0.05), or about 2.3:1. Used as it
    // is, that highlight would fail the 4.5 asked here, so the form needs a darker shade of it.
    const double promptRatio = Contrast(prompt, background);
    QVERIFY2(promptRatio >= 4.5, qPrintable(QStringLiteral("prompt %1:1 on %2")
                                                .arg(promptRatio, 0, 'f', 2)
                                                .arg(background.name())));
    QVERIFY(Contrast(result, background) >= 3.0);
    // Still the highlight's colour, of its hue, only darker.
    QVERIFY2(std::abs(background.hsvHue() - highlight.hsvHue()) <= 5,
             qPrintable(background.name() + QStringLiteral(" from ") + highlight.name()));
    // Equal lightness passes too, so a highlight that is dark enough already may be used
    // unchanged.
    QVERIFY(background.lightness() <= highlight.lightness());

    // A line between two input cells, in the row's middle, against the cell beside it.
    const QPoint grid = Grid().mapTo(&Window(), QPoint());
    // Cells start at the grid's left edge, and a line takes the last pixel of its column. With
    // columns of 65, column 0 covers 0 to 64 and column 1 covers 65 to 129, so the line stands at
    // 2 * 65 - 1 = 129. The cell is sampled 8 pixels to its left, at 121, and the height is 25 / 2
    // = 12.
    const int y = grid.y() + Grid().rowHeight(0) / 2;
    const int lineX = grid.x() + 2 * Grid().columnWidth(1) - 1;
    const QColor line = image.pixelColor(lineX, y);
    const QColor cell = image.pixelColor(lineX - 8, y);
    // Makes sure that the sample is a plain cell before it is used. A pixel of the editor's text
    // or of a line would make the ratio below meaningless.
    QCOMPARE(cell, palette.color(QPalette::Base));
    const double lineRatio = Contrast(line, cell);
    QVERIFY2(lineRatio >= 3.0, qPrintable(QStringLiteral("line %1 on %2, %3:1")
                                              .arg(line.name(), cell.name())
                                              .arg(lineRatio, 0, 'f', 2)));
    // Written for passing rows as well, so the ratios can be read and compared after a change of
    // colours, before they fall below their limits.
    qInfo("%s: prompt %.2f:1 on %s, line %s on %s %.2f:1", QTest::currentDataTag(), promptRatio,
          qPrintable(background.name()), qPrintable(line.name()), qPrintable(cell.name()),
          lineRatio);
}

void TestForm1::creationAndTabOrder() {
    // Qt keeps children in the order they were added, so this list shows the order of creation.
    // Only direct children are taken, which leaves out the grid's viewport and cell editor. The
    // lists must match whole: one more direct child, a scroll bar for instance, would fail the
    // test.
    const QList<QWidget*> created = Window().findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    const QList<QWidget*> expected{&Result(),        &Prompt(),     &Grid(),
                                   &ComputeButton(), &CountField(), &AgainButton()};
    QCOMPARE(created, expected);

    QList<QWidget*> tabs;
    QWidget* widget = &Grid();
    // The focus chain is a ring, so the walk ends when it is back at the grid, and the test comes
    // after the first step because start and end are the same widget. The ring also holds inner
    // widgets such as the grid's editor, which the expected list filters out; the labels drop out
    // for want of a tab focus policy.
    do {
        if (expected.contains(widget) && (widget->focusPolicy() & Qt::TabFocus)) {
            tabs.push_back(widget);
        }
        widget = widget->nextInFocusChain();
    } while (widget != &Grid());
    QCOMPARE(tabs, (QList<QWidget*>{&Grid(), &ComputeButton(), &CountField(), &AgainButton()}));
}

void TestForm1::startsInFirstEditableCell() {
    const QtStringGrid* grid = &Grid();
    QCOMPARE(grid->Col(), 1);
    QCOMPARE(grid->Row(), 0);
    QVERIFY(grid->InplaceEditor() != nullptr);
    // The focus is in the cell's editor and not on the grid itself, so the first key typed goes
    // into the cell without a click. Column 1 is the first that can be edited, column 0 being
    // fixed.
    QCOMPARE(QApplication::focusWidget(), grid->InplaceEditor());
    QVERIFY(CountField().text().isEmpty());
    QVERIFY(ResultLine().isEmpty());
}

void TestForm1::unconfirmedNumberCounts() {
    // No Enter follows the digits and the cell is not left, yet they must count already. The array
    // is then eleven zeros, the fixed cell first, and 42. With a count of 1 the sum is 42, and it
    // replaces the first of the equal minimums, which is the fixed cell.
    form->StringGrid1->SetCol(11);
    QTest::keyClicks(Grid().InplaceEditor(), QStringLiteral("42"));
    QCOMPARE(Cell(11), QStringLiteral("42"));
    CountField().setText(QStringLiteral("1"));
    Compute();
    QCOMPARE(ResultLine(), Line("42 0 0 0 0 0 0 0 0 0 0 42"));
}

void TestForm1::compute_data() {
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("line");
    // The empty fixed cell counts as 0 and is the smallest of the twelve values. The last two are
    // 10 and 11, so 21 takes its place at the front of the line.
    QTest::newRow("fixed cell is the minimum")
        << QStringList{"5", "8", "2", "7", "3", "9", "4", "6", "1", "10", "11"} << "2"
        << Line("21 5 8 2 7 3 9 4 6 1 10 11");
    // Twelve takes in the fixed cell as well: 0 + 1 + 2 and so on up to 11 makes 66, which
    // replaces the leading 0.
    QTest::newRow("count twelve") << QStringList{"1", "2", "3", "4",  "5", "6",
                                                 "7", "8", "9", "10", "11"}
                                  << "12" << Line("66 1 2 3 4 5 6 7 8 9 10 11");
    // The count is written in hexadecimal, $1 for 1. The last value is an empty cell, so the sum
    // is 0, and it replaces -9 in column 2, while the fixed cell keeps its own 0 at the front.
    QTest::newRow("negative minimum in a cell")
        << QStringList{"1", "-9", "3"} << "$1" << Line("0 1 0 3 0 0 0 0 0 0 0 0");
}

void TestForm1::compute() {
    QFETCH(QStringList, cells);
    QFETCH(QString, count);
    QFETCH(QString, line);
    TypeCells(cells);
    QTest::keyClicks(&CountField(), count);
    Compute();
    QCOMPARE(ResultLine(), line);
    // The grid is never written back.
    for (qsizetype i = 0; i < cells.size(); ++i) {
        // The list starts at 0 and the editable cells at column 1, hence the shift by one. The
        // minimum is replaced in the result line alone.
        QCOMPARE(Cell(static_cast<int>(i) + 1), cells[i]);
    }
}

void TestForm1::computeTwiceGivesSameLine() {
    TypeCells({"4", "-1", "7"});
    CountField().setText(QStringLiteral("3"));
    Compute();
    const QString first = ResultLine();
    Compute();
    QCOMPARE(ResultLine(), first);
}

void TestForm1::resultShownOnTwoLines() {
    CountField().setText(QStringLiteral("1"));
    Compute();
    // The caption's closing carriage return is shown as a line break, which leaves an empty second
    // line. One line would be about one font height tall, so asking for more than one and a half
    // tells the two cases apart without depending on the exact line spacing.
    const QFontMetrics metrics(Result().font());
    QVERIFY(!Result().text().contains(u'\r'));
    QVERIFY(Result().height() > metrics.height() * 3 / 2);
    QVERIFY(Result().width() >= metrics.horizontalAdvance(Result().text().trimmed()));
}

void TestForm1::onceMoreBlanksOnly() {
    TypeCells({"3", "2"});
    CountField().setText(QStringLiteral("12"));
    Compute();
    QTest::mouseClick(&AgainButton(), Qt::LeftButton);
    // The button leaves a single blank, not an empty caption. The cells and the count stay, so
    // computing again gives 3 + 2 = 5 in place of the fixed cell's 0.
    QCOMPARE(ResultLine(), QStringLiteral(" "));
    QCOMPARE(Cell(1), QStringLiteral("3"));
    QCOMPARE(Cell(2), QStringLiteral("2"));
    QCOMPARE(CountField().text(), QStringLiteral("12"));
    Compute();
    QCOMPARE(ResultLine(), Line("5 3 2 0 0 0 0 0 0 0 0 0"));
}

void TestForm1::enterInEditPressesNothing() {
    CountField().setFocus();
    // With a valid count a button pressed by mistake would write a result line, so the empty line
    // checked below proves that none was pressed.
    CountField().setText(QStringLiteral("1"));
    // Key_Return is the main key and Key_Enter the one on the number pad. The helper reports a
    // message box that opened during the key press, and none may.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        const auto box = CloseErrorBoxAfter([this, key] { QTest::keyClick(&CountField(), key); });
        QVERIFY(!box.has_value());
    }
    QVERIFY(ResultLine().isEmpty());
    QVERIFY(!ComputeButton().isDefault() && !ComputeButton().autoDefault());
    QVERIFY(!AgainButton().isDefault() && !AgainButton().autoDefault());
}

void TestForm1::enterPressesFocusedButton_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("line");
    QTest::newRow("Return on Вычислить")
        << "Button1" << int(Qt::Key_Return) << Line("0 0 0 0 0 0 0 0 0 0 0 0");
    QTest::newRow("Enter on Вычислить")
        << "Button1" << int(Qt::Key_Enter) << Line("0 0 0 0 0 0 0 0 0 0 0 0");
    // The result line starts out empty and the button sets it to one blank, so the blank expected
    // here shows that the key really pressed the button.
    QTest::newRow("Return on Еще раз") << "Button2" << int(Qt::Key_Return) << " ";
    QTest::newRow("Space on Еще раз") << "Button2" << int(Qt::Key_Space) << " ";
}

void TestForm1::enterPressesFocusedButton() {
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(QString, line);
    CountField().setText(QStringLiteral("1"));
    QWidget* target = Control(button);
    // Neither button is a default button, so Qt's handling of default buttons does not turn Return
    // into a click. The key has to work through the focus alone.
    target->setFocus();
    QTest::keyClick(target, static_cast<Qt::Key>(key));
    QCOMPARE(ResultLine(), line);
    QVERIFY(!ComputeButton().isDefault() && !AgainButton().isDefault());
}

void TestForm1::longResultWraps() {
    const QString min = QStringLiteral("-2147483648");
    // Eleven times -2147483648 with a count of 12 sums to -23622320128, which does not fit 32
    // bits. It replaces the first minimum, in column 1, so the line begins with the fixed cell's 0
    // followed by the sum.
    TypeCells(QStringList(11, min));
    CountField().setText(QStringLiteral("12"));
    Compute();
    const QString caption = ResultLine();
    QVERIFY(caption.endsWith(QStringLiteral(" \r")));
    // Wrapping may change the shown text only. The caption keeps the form's own string, so that it
    // can be wrapped anew for another width.
    QCOMPARE(caption.count(u'\n'), 0);
    // Every number is shown whole, and nothing passes the window's right edge.
    const QString shown = Result().text();
    // A wrap turns one blank into a line break, and the carriage return is shown as a line break
    // too. With both turned back into blanks the two strings must be equal, so no digit is lost or
    // doubled. Copies are made because replace() changes the string it is called on.
    QCOMPARE(QString(shown).replace(u'\n', u' '), QString(caption).replace(u'\r', u' '));
    // One line break always comes from the closing carriage return, so only a second one shows
    // that the line was wrapped.
    QVERIFY(shown.count(u'\n') > 1);
    QVERIFY(Result().geometry().right() < Window().width());
    const QFontMetrics metrics(Result().font());
    for (const QString& text : shown.split(u'\n')) {
        QVERIFY(metrics.horizontalAdvance(text) <= Window().width() - Result().x());
    }
    QVERIFY(shown.startsWith(QStringLiteral(" 0 -23622320128 -2147483648")));

    // A wider window, maximised say, takes the line on one line again.
    Window().resize(1900, Window().height());
    // The one break left is the closing carriage return's. The label has been laid out again by
    // the resize alone, without another compute.
    QCOMPARE(Result().text().count(u'\n'), 1);
    QCOMPARE(ResultLine(), caption);

    // A short line, computed after it, is one line again.
    for (int col = 1; col <= 11; ++col) {
        Grid().SetCells(col, 0, QString());
    }
    Compute();
    QCOMPARE(Result().text(), QStringLiteral(" 0 0 0 0 0 0 0 0 0 0 0 0 \n"));
}

void TestForm1::longResultStaysInItsRoom_data() {
    QTest::addColumn<int>("width"); // the window's client width
    // The rows' names give the width with the frame and the numbers the width without it, 8 pixels
    // less: 897 gives 889, 620 gives 612 and 400 gives 392. The maximised row gives its client
    // width directly.
    QTest::newRow("designed width") << 889;
    QTest::newRow("narrowed to 620") << 612;
    QTest::newRow("narrowed to 400") << 392;
    QTest::newRow("maximised") << 1900;
}

void TestForm1::longResultStaysInItsRoom() {
    QFETCH(int, width);
    Window().resize(width, Window().height());
    TypeCells(QStringList(11, QStringLiteral("-2147483648")));
    CountField().setText(QStringLiteral("12"));
    Compute();
    QtLabel* result = &Result();
    // The label and the others are children of the same window, so their geometries share one
    // coordinate system and can be compared as they are.
    for (const QWidget* other :
         QList<QWidget*>{&Prompt(), &Grid(), &CountField(), &ComputeButton(), &AgainButton()}) {
        QVERIFY2(!result->geometry().intersects(other->geometry()),
                 qPrintable(other->metaObject()->className()));
    }
    QCOMPARE(QString(result->text()).replace(u'\n', u' '),
             QString(result->Caption()).replace(u'\r', u' '));

    // A line that fits is drawn as it always was: its own size, its text and an empty line.
    CountField().setText(QStringLiteral("1"));
    for (int col = 1; col <= 11; ++col) {
        Grid().SetCells(col, 0, QString());
    }
    Compute();
    QCOMPARE(result->text(), QStringLiteral(" 0 0 0 0 0 0 0 0 0 0 0 0 \n"));
    // After the long line the label has to give up the room it took and be exactly as large as its
    // short text needs.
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
    // The parent is never shown; it owns the label and the control below and deletes them with
    // itself.
    parent.resize(400, 300);
    auto* label = new QtLabel(&parent);
    // The font that fonts_data() expects for Label2, 24 pixels and italic, so the number of lines
    // that fit is that of the real result label.
    ApplyFont(*label, {.Name = "Monotype Corsiva",
                       .Height = -24,
                       .Color = clYellow,
                       .Style = TFontStyle::Italic});
    label->move(10, 10);
    auto* below = new QLabel(QStringLiteral("below"), &parent);
    below->setGeometry(10, 80, 200, 20);
    // The caption is set last, once the label has its place and its neighbour stands below, since
    // both decide how much room the text gets.
    label->SetCaption(QStringList(words, QStringLiteral("-2147483648")).join(u' ') +
                      QStringLiteral("\r"));
    QVERIFY(!label->geometry().intersects(below->geometry()));
    auto* bar = label->findChild<QScrollBar*>();
    // isVisible() would be false for any child of a parent that is not shown, so the bar is asked
    // whether it was hidden itself. A label whose text fits may have no bar at all.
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
    // Looks through the lowest line's height of the image, and only left of the scroll bar, whose
    // own pixels do not count. Smoothed edges of the letters have mixed colours, so only pixels
    // fully in the label's colour are counted, and one is enough.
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
    // " 11 22" takes 6 of the 7 widths and " 33" would make it 9, so the blank before 33 becomes
    // the break. The last blank and the line break at the end stay as they are.
    QTest::newRow("breaks between numbers") << " 11 22 33 44 \n" << 7 << " 11 22\n33 44 \n";
    // A number is never split, even where it is wider than the room. Nor is the leading blank made
    // a break, which would put an empty line on top.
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
    // Its right edge would be at 384 + 897 = 1281, one pixel past the screen, so the frame moves
    // left by one to 383. Its bottom edge, 228 + 540 = 768, fits and stays.
    QTest::newRow("moved in, size kept")
        << QRect(384, 228, 897, 540) << screen << QRect(383, 228, 897, 540);
    // The designed place and size doubled. 1794 by 1080 is larger than the screen both ways, so
    // the frame is cut to the screen's size and starts at its corner.
    QTest::newRow("moved and shrunk")
        << QRect(384, 228, 1794, 1080) << screen << QRect(0, 0, 1280, 800);
    // The free area starts at y 30, under a panel, so the frame is moved down by 30 and keeps its
    // size.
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
    const QRect available = Window().screen()->availableGeometry();
    QVERIFY2(available.contains(Window().frameGeometry()),
             qPrintable(QStringLiteral("frame %1,%2 %3x%4 on %5x%6")
                            .arg(Window().frameGeometry().x())
                            .arg(Window().frameGeometry().y())
                            .arg(Window().frameGeometry().width())
                            .arg(Window().frameGeometry().height())
                            .arg(available.width())
                            .arg(available.height())));
    // The designed place can be asked for only where the screen has room for it; on a smaller one
    // it is enough that the whole frame is in the free area.
    if (available.contains(QRect(192, 114, 897, 540))) {
        QCOMPARE(Window().frameGeometry(), QRect(192, 114, 897, 540));
    }
}

void TestForm1::smallWindowScrolls() {
    const QSize designed = Window().size();
    // The bars are looked up anew on each call, because they come and go with the window's size.
    // One that is no longer needed may still exist, hidden, and does not count.
    const auto bars = [this] {
        QList<QScrollBar*> shown;
        for (QScrollBar* bar : Window().findChildren<QScrollBar*>(Qt::FindDirectChildrenOnly)) {
            if (!bar->isHidden()) {
                shown.push_back(bar);
            }
        }
        return shown;
    };
    QVERIFY(bars().isEmpty());
    Window().resize(500, 300);
    QCOMPARE(bars().size(), 2);
    // The controls keep their designed room and are scrolled; they are not squeezed into the
    // smaller window.
    QCOMPARE(Window().ContentRect().size(), designed);
    // Each control the keyboard reaches is scrolled into sight, the last cell and "Еще раз" too.
    const int extent = Window().style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The part of the window that the two bars leave free. A control under a bar is not in sight,
    // although it is inside the window.
    const QRect viewport(0, 0, 500 - extent, 300 - extent);
    const auto inSight = [this, &viewport](const QWidget* control) {
        return viewport.contains(QRect(control->mapTo(&Window(), QPoint(0, 0)), control->size()));
    };
    // At its designed place the button spans 640 to 817 across and 432 to 465 down, outside a
    // window of 500 by 300 both ways, so the focus has to scroll in both directions.
    AgainButton().setFocus(Qt::TabFocusReason);
    QVERIFY(inSight(&AgainButton()));
    Grid().setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(form->StringGrid1->Col(), 11);
    QVERIFY(inSight(Grid().InplaceEditor()));
    // The wheel scrolls too.
    QScrollBar* down = bars().value(0)->orientation() == Qt::Vertical ? bars()[0] : bars()[1];
    // Starts from the top, since the focus has scrolled the window before. The button's y then
    // stands for an unscrolled window, and after the wheel it must have moved up by just the bar's
    // value.
    down->setValue(0);
    const int top = ComputeButton().y();
    // An angle of -120 is one notch of a common wheel, turned towards the user, which scrolls
    // down. The event goes to the window itself, so it does not matter which control lies under
    // the point.
    QWheelEvent wheel(QPointF(100, 100), Window().mapToGlobal(QPointF(100, 100)), {}, {0, -120},
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&Window(), &wheel);
    QVERIFY(down->value() > 0);
    QCOMPARE(ComputeButton().y(), top - down->value());

    // Back at its designed size, the window lays its controls out as designed.
    Window().resize(designed);
    QVERIFY(bars().isEmpty());
    // The window had been scrolled, so equal geometries show that the scroll offset was taken back
    // and did not stay in the controls' positions.
    QCOMPARE(AgainButton().geometry(), QRect(640, 432, 177, 33));
    QCOMPARE(Grid().geometry(), QRect(40, 112, 785, 25));
}

void TestForm1::qtTextsInRussian() {
    // translate() gives back the English text when no loaded translation has it, so the Russian
    // word shows that Qt's own texts are translated too, as in the menu of an edit field.
    QCOMPARE(QCoreApplication::translate("QLineEdit", "&Paste"), QStringLiteral("В&ставить"));
}

int main(int argc, char* argv[]) {
    // Widgets need the application object before they are made and must not outlive it. Declared
    // first, it is destroyed last, after the test and the form it holds.
    TApplication application(argc, argv);
    TestForm1 test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_form1.moc"
