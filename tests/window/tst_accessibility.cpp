// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader is told: the controls' roles and names, the fields' text runs,
// the result line's announcement and the error box's message.
#include "announcement.h"
#include "application.h"
#include "error_box.h"
#include "form_test.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

namespace {

// What a cell of the table is called: by UI Automation its column and text, over AT-SPI its
// text alone.
QString CellName(const QString& windowsName, const QString& text) {
    return QGuiApplication::platformName() == QLatin1String("windows") ? windowsName : text;
}

// The text values told of while it lives, as Qt hands them to the platform's bridge, which it
// does only while a screen reader is there: the bridge is told one is. (The offscreen platform
// has no bridge, and so tells nothing.)
class ToldValues {
public:
    ToldValues()
        : bridge(QGuiApplicationPrivate::platformIntegration()->accessibility())
        , wasActive(QAccessible::isActive())
        , previous(QAccessible::installUpdateHandler(&ToldValues::Record)) {
        Values().clear();
        if (bridge != nullptr) {
            bridge->setActive(true);
        }
    }
    ToldValues(const ToldValues&) = delete;
    ToldValues& operator=(const ToldValues&) = delete;
    ~ToldValues() {
        QAccessible::installUpdateHandler(previous);
        if (bridge != nullptr) {
            bridge->setActive(wasActive);
        }
    }
    static QStringList& Values() {
        static QStringList values;
        return values;
    }

private:
    static void Record(QAccessibleEvent* event) {
        if (event->type() == QAccessible::ValueChanged) {
            Values().push_back(
                static_cast<QAccessibleValueChangeEvent*>(event)->value().toString());
        }
    }
    QPlatformAccessibility* bridge;
    bool wasActive;
    QAccessible::UpdateHandler previous;
};

} // namespace

class TestAccessibility : public FormTest {
    Q_OBJECT

private Q_SLOTS:
    void accessibility();
    void screenReaderRoles_data();
    void screenReaderRoles();
    void cellEditorNames_data();
    void cellEditorNames();
    void cellItemNames_data();
    void cellItemNames();
    void cellEditorNamedOnReturn_data();
    void cellEditorNamedOnReturn();
    void cellEditorAncestorsKnowTheirPlace();
    void fieldTextIsOneRussianRun_data();
    void fieldTextIsOneRussianRun();
    void resultLineIsAnnounced();
    void errorBoxSpeaksMessage_data();
    void errorBoxSpeaksMessage();
};

void TestAccessibility::accessibility() {
    TypeCells({"17"});
    CountField().setText(QStringLiteral("1"));
    Compute();

    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&Window());
    QCOMPARE(window->text(QAccessible::Name), ToQString(form->Caption()));
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(&Grid());
    QCOMPARE(grid->role(), QAccessible::Table);
    QAccessibleTableInterface* table = grid->tableInterface();
    QVERIFY(table != nullptr);
    QCOMPARE(table->columnCount(), 12);
    QCOMPARE(table->cellAt(0, 1)->text(QAccessible::Name),
             CellName(QStringLiteral("Столбец 1, 17"), QStringLiteral("17")));
    QCOMPARE(QAccessible::queryAccessibleInterface(&CountField())->role(),
             QAccessible::EditableText);
    QCOMPARE(QAccessible::queryAccessibleInterface(&ComputeButton())->text(QAccessible::Name),
             QStringLiteral("Вычислить"));
    QCOMPARE(QAccessible::queryAccessibleInterface(&Prompt())->text(QAccessible::Name),
             QStringLiteral("Введите колличество последних чисел"));
    QVERIFY(Result().accessibleName().isEmpty());
    QVERIFY(QAccessible::queryAccessibleInterface(&Result())
                ->text(QAccessible::Name)
                .contains(QStringLiteral(" 0 17 0 ")));
}

void TestAccessibility::screenReaderRoles_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QAccessible::Role>("role");
    // A bare top-level QWidget is a filler to AT-SPI, and a screen reader cannot say its title.
    QTest::newRow("the form is a window") << "form" << QAccessible::Window;
    // The control names are the keys of the map in FormTest::Control; a name missing there makes
    // map::at throw.
    QTest::newRow("the grid is a table") << "StringGrid1" << QAccessible::Table;
    QTest::newRow("the count field is a text") << "Edit1" << QAccessible::EditableText;
}

void TestAccessibility::screenReaderRoles() {
    QFETCH(QString, control);
    QFETCH(QAccessible::Role, role);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(Control(control));
    QCOMPARE(accessible->role(), role);
    // Each has a name of its own: the form its caption, the grid "Массив", the field its prompt.
    QVERIFY(!accessible->text(QAccessible::Name).isEmpty());
}

void TestAccessibility::cellEditorNames_data() {
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("name");
    QTest::newRow("an empty cell is blank") << QStringList() << 1 << "Столбец 1, пусто";
    QTest::newRow("a cell with text") << QStringList{"5"} << 1 << "Столбец 1";
    QTest::newRow("the last column") << QStringList() << 11 << "Столбец 11, пусто";
    // The empty first text only moves the typing on to column 2. A blank counts as content, so the
    // name lacks "пусто" although the cell looks empty.
    QTest::newRow("a blank typed into a cell") << QStringList{"", " "} << 2 << "Столбец 2";
}

void TestAccessibility::cellEditorNames() {
    QFETCH(QStringList, cells);
    QFETCH(int, col);
    QFETCH(QString, name);
    TypeCells(cells);
    // Arriving from elsewhere: the editor is made anew for the cell.
    form->StringGrid1->SetCol(col == 1 ? 2 : 1);
    form->StringGrid1->SetCol(col);
    QAccessibleInterface* editor = QAccessible::queryAccessibleInterface(Grid().InplaceEditor());
    QCOMPARE(editor->text(QAccessible::Name), name);
    QCOMPARE(editor->role(), QAccessible::EditableText);
    QVERIFY(editor->state().editable);
}

void TestAccessibility::cellItemNames_data() {
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("typed");
    QTest::addColumn<QString>("windowsName");
    QTest::newRow("an empty cell is blank") << 1 << "" << false << "Столбец 1, пусто";
    QTest::newRow("typed into") << 1 << "42" << true << "Столбец 1, 42";
    QTest::newRow("the last column") << 11 << "-7" << false << "Столбец 11, -7";
    QTest::newRow("the fixed cell is left as it is") << 0 << "" << false << "";
    QTest::newRow("a long text is cut as in speech")
        << 2 << QString(600, QLatin1Char('1')) << false
        << QStringLiteral("Столбец 2, ") + QString(500, QLatin1Char('1')) + QChar(0x2026);
}

void TestAccessibility::cellItemNames() {
    QFETCH(int, col);
    QFETCH(QString, text);
    QFETCH(bool, typed);
    QFETCH(QString, windowsName);
    if (typed) {
        form->StringGrid1->SetCol(col);
        TypeText(Grid().InplaceEditor(), text);
    } else {
        Grid().SetCells(col, 0, text);
    }
    QCOMPARE(Cell(col), text);
    // The table's own item for the cell, which a Windows screen reader comes to in the table.
    QAccessibleTableInterface* table =
        QAccessible::queryAccessibleInterface(&Grid())->tableInterface();
    QCOMPARE(table->cellAt(0, col)->text(QAccessible::Name), CellName(windowsName, text));
}

void TestAccessibility::cellEditorNamedOnReturn_data() {
    QTest::addColumn<bool>("emptied");
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("name");
    // The editor of the current cell stays open while the focus is elsewhere; it was named as
    // the cell was when it opened.
    QTest::newRow("7 typed, Ctrl+Tab out, Shift+Tab back") << false << "shift+tab"
                                                           << "Столбец 1";
    QTest::newRow("7 typed, Ctrl+Tab out, clicked") << false << "click"
                                                    << "Столбец 1";
    QTest::newRow("7 typed, Ctrl+Tab out, Tab round") << false << "tab"
                                                      << "Столбец 1";
    QTest::newRow("7 typed, → and ←") << false << "arrows"
                                      << "Столбец 1";
    QTest::newRow("emptied, Ctrl+Tab out, Shift+Tab back") << true << "shift+tab"
                                                           << "Столбец 1, пусто";
    QTest::newRow("emptied, Ctrl+Tab out, clicked") << true << "click"
                                                    << "Столбец 1, пусто";
}

void TestAccessibility::cellEditorNamedOnReturn() {
    QFETCH(bool, emptied);
    QFETCH(QString, way);
    QFETCH(QString, name);
    form->StringGrid1->SetCells(1, 0, emptied ? "5" : "");
    form->StringGrid1->SetCol(2);
    form->StringGrid1->SetCol(1);
    QCOMPARE(QApplication::focusWidget(), Grid().InplaceEditor());
    if (emptied) {
        QTest::keyClick(Grid().InplaceEditor(), Qt::Key_Backspace);
    } else {
        TypeText(Grid().InplaceEditor(), QStringLiteral("7"));
    }
    QCOMPARE(Cell(1), emptied ? QString() : QStringLiteral("7"));
    QLineEdit* editor = Grid().InplaceEditor();
    if (way == QStringLiteral("arrows")) {
        QTest::keyClick(editor, Qt::Key_Right);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    } else {
        QTest::keyClick(editor, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), &ComputeButton());
        if (way == QStringLiteral("shift+tab")) {
            QTest::keyClick(&ComputeButton(), Qt::Key_Backtab, Qt::ShiftModifier);
        } else if (way == QStringLiteral("click")) {
            QTest::mouseClick(editor, Qt::LeftButton, {}, editor->rect().center());
        } else {
            // Round the rest of the form and into the grid again.
            for (int controls = 0; controls < 8 && QApplication::focusWidget() != editor;
                 ++controls) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            }
        }
    }
    QCOMPARE(Grid().Col(), 1);
    QCOMPARE(QApplication::focusWidget(), Grid().InplaceEditor());
    // Qt tells of the focus as the focus-in ends, with the name the editor has by then.
    QCOMPARE(QAccessible::queryAccessibleInterface(Grid().InplaceEditor())->text(QAccessible::Name),
             name);
}

void TestAccessibility::cellEditorAncestorsKnowTheirPlace() {
    // A screen reader asks each ancestor of the focus for its index in its parent; Qt's table
    // warns for a child it does not count, as the viewport the editor lies on.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("indexOfChild")));
    form->StringGrid1->SetCol(3);
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(Grid().InplaceEditor());
    QStringList path;
    while (node->object() != &Window()) {
        QAccessibleInterface* parent = node->parent();
        QVERIFY(parent != nullptr);
        const int index = parent->indexOfChild(node);
        path.push_back(QString::number(index));
        QVERIFY2(index >= 0, qPrintable(path.join(QLatin1Char(' '))));
        node = parent;
    }
    // The editor, the viewport it lies on, the grid.
    QCOMPARE(path.size(), 3);
    // Every part of the grid on the screen, which a screen reader may come to by the mouse too.
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(&Grid());
    for (QWidget* part : Grid().findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(part);
        if (part->isVisible() && accessible != nullptr && accessible->parent() == grid) {
            grid->indexOfChild(accessible);
        }
    }
}

void TestAccessibility::fieldTextIsOneRussianRun_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("offset");
    // Qt's own runs are empty, and Orca then leaves out a field's last character.
    QTest::newRow("three characters") << "abc" << 0;
    QTest::newRow("one character") << "5" << 0;
    // The text has 11 characters, so 10 is the last valid offset. The run must still be reported
    // from 0 to 11, not from the offset asked for.
    QTest::newRow("asked at the last character") << "-2147483648" << 10;
    QTest::newRow("empty") << "" << 0;
}

void TestAccessibility::fieldTextIsOneRussianRun() {
    QFETCH(QString, text);
    QFETCH(int, offset);
    CountField().setText(text);
    TypeCells({text});
    for (QWidget* field : std::initializer_list<QWidget*>{&CountField(), Grid().InplaceEditor()}) {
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

void TestAccessibility::resultLineIsAnnounced() {
    TypeCells({"17"});
    CountField().setText(QStringLiteral("1"));
    ComputeButton().setFocus();
    const ToldValues told;
    Compute();
    QWidget* announcer = WindowAnnouncer(Window());
    QVERIFY(announcer != nullptr);
    QAccessibleInterface* notification = QAccessible::queryAccessibleInterface(announcer);
    QCOMPARE(notification->role(), QAccessible::Notification);
    QCOMPARE(notification->text(QAccessible::Name), QStringLiteral("0 17 0 0 0 0 0 0 0 0 0 0"));
    // The focus stays on the button, and the line is not read as a second one.
    QCOMPARE(QApplication::focusWidget(), &ComputeButton());
    QVERIFY(announcer->focusPolicy() == Qt::NoFocus);

    QTest::mouseClick(&AgainButton(), Qt::LeftButton);
    QCOMPARE(notification->text(QAccessible::Name), QStringLiteral("пусто"));
    QCOMPARE(WindowAnnouncer(Window()), announcer);
    // UI Automation raises a text value's change as a notification; AT-SPI is told nothing more.
    QStringList expected;
    if (QGuiApplication::platformName() == QLatin1String("windows")) {
        expected = {QStringLiteral("0 17 0 0 0 0 0 0 0 0 0 0"), QStringLiteral("пусто")};
    }
    QCOMPARE(told.Values().filter(QRegularExpression(QStringLiteral("^(0 |пусто)"))), expected);
}

void TestAccessibility::errorBoxSpeaksMessage_data() {
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("spoken");
    // The spoken message ends in a period, which the text thrown by StrToInt does not have.
    QTest::newRow("markup as text") << "<b>7</b>"
                                    << "'<b>7</b>' is not a valid integer value.";
    // The marks that keep a right-to-left text apart on the screen are not read.
    QTest::newRow("right-to-left text, without its isolate")
        << QStringLiteral("\u05D0\u05D1")
        << QStringLiteral("'\u05D0\u05D1' is not a valid integer value.");
    // The opening quote and 499 sevens make 500 characters, then comes the ellipsis. The other
    // sevens and the end of the message are not spoken.
    QTest::newRow("a long text is cut with an ellipsis")
        << QString(1000, QLatin1Char('7'))
        << QLatin1Char('\'') + QString(499, QLatin1Char('7')) + QChar(0x2026);
}

void TestAccessibility::errorBoxSpeaksMessage() {
    QFETCH(QString, count);
    QFETCH(QString, spoken);
    CountField().setText(count);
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

int main(int argc, char* argv[]) {
    // Declared before the test object, so it is destroyed after it and outlives the forms the
    // tests create.
    TApplication application(argc, argv);
    TestAccessibility test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_accessibility.moc"
