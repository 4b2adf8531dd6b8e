// SPDX-License-Identifier: GPL-3.0-or-later
// What the error box shows of hostile text, and texts longer than Qt's default field length.
#include "application.h"
#include "error_box_text.h"
#include "error_text.h"
#include "form_test.h"
#include "int_text.h"

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

namespace {

// Starts with the apostrophe that closes the quoted text and ends with a full stop. The
// exception's own message lacks that full stop, so comparisons with it add one.
const QString Suffix = QStringLiteral("' is not a valid integer value.");

// The text of the first label or text view in the box that names the error.
QString ShownText(const QWidget* box) {
    // Only a label holding the suffix counts, so a label without the error's words is passed over
    // and the text views are tried next.
    for (const QLabel* label : box->findChildren<QLabel*>()) {
        if (label->text().contains(Suffix)) {
            return label->text();
        }
    }
    // Returns in its first pass: the loop only means "the first view, if there is one".
    for (const QPlainTextEdit* view : box->findChildren<QPlainTextEdit*>()) {
        return view->toPlainText();
    }
    for (const QTextEdit* view : box->findChildren<QTextEdit*>()) {
        return view->toPlainText();
    }
    // A box without any such text gives an empty string, which the caller can still tell from no
    // box at all.
    return {};
}

// Runs the action and closes the modal box it opens, returning the text the box showed.
std::optional<QString> ErrorBoxTextAfter(const std::function<void()>& action) {
    std::optional<QString> seen;
    // Queued before the action because a modal box blocks inside it: the timer then fires in the
    // box's own event loop, and closing the box lets the action return.
    QTimer::singleShot(0, [&seen] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            seen = ShownText(box);
            box->close();
        }
    });
    action();
    // If no box opened, the timer is still pending. It has to run here, while the local it
    // captures by reference exists; the result then stays nullopt.
    QCoreApplication::processEvents();
    return seen;
}

// The text without the isolates and the direction mark the display adds.
QString WithoutMarks(QString text) {
    // Removes these characters wherever they stand, including ones that came with the input, as in
    // the "pop isolate" row. Both sides of a comparison must therefore go through this.
    for (const QChar mark : {u'\u2068', u'\u2069', u'\u200E'}) {
        text.remove(mark);
    }
    return text;
}

// The explicit size keeps a NUL from ending the text. Callers split their literals after \0
// because "\034" would be read as one octal escape, not as NUL, 3, 4.
QString Bytes(const char* text, qsizetype size) {
    return QString::fromUtf8(text, size);
}

} // namespace

// Checks the error text at three depths: laid out in a bare document, read from the box the window
// opens, and carried from the clipboard through a field into the exception. Each _data slot
// supplies the rows for the test of the same name.
class TestErrorText : public FormTest {
    Q_OBJECT

private Q_SLOTS:
    void wordsKeepTheirOrder_data();
    void wordsKeepTheirOrder();
    void boxShowsWholeText_data();
    void boxShowsWholeText();
    void longPasteKeptWhole_data();
    void longPasteKeptWhole();
};

void TestErrorText::wordsKeepTheirOrder_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("letters") << "12a";
    QTest::newRow("right-to-left override") << QStringLiteral("\u202E123");
    QTest::newRow("hebrew") << QStringLiteral("שלום");
    QTest::newRow("arabic with its digits") << QStringLiteral("١٢٣ عربي");
    QTest::newRow("override left open after an embedding") << QStringLiteral("\u202Babc\u202E");
    // The leading U+2069 would end an isolate put around the text, leaving the override after it
    // outside.
    QTest::newRow("pop isolate closing the wrapper") << QStringLiteral("\u2069\u202E123");
    QTest::newRow("isolate left open") << QStringLiteral("\u2067אב");
    // A line feed starts a new paragraph, and an isolate opened in the one before does not reach
    // into it.
    QTest::newRow("override after a line feed") << QStringLiteral("1\n\u202E1");
    QTest::newRow("override after a paragraph separator") << QStringLiteral("\u2029\u202Eא");
    QTest::newRow("NUL") << Bytes("12\0"
                                  "34",
                                  5);
}

// Laid out as a text view lays it out, each paragraph taking its direction from its text: the
// opening apostrophe comes first on the left, and the program's words after the quoted text
// read left to right, to the right of it.
void TestErrorText::wordsKeepTheirOrder() {
    QFETCH(QString, text);
    const std::string bytes = text.toStdString();
    try {
        tailsum::StrToInt(bytes);
        QFAIL("the text was accepted");
    } catch (const tailsum::Exception& error) {
        const QString shown = ErrorBoxShownText(error_text::MessageOf(error));
        QCOMPARE(WithoutMarks(shown),
                 WithoutMarks(QString::fromStdString(error.Message())) + QLatin1Char('.'));
        QVERIFY(shown.endsWith(Suffix));

        QTextDocument document;
        document.setPlainText(shown);
        // Wide enough to keep each paragraph on one line, so that x positions within it can be
        // compared.
        document.setTextWidth(1e6);
        QVERIFY(document.size().width() > 0); // lays the whole text out
        // Maps a position in the whole document to the x of the cursor before that character, or
        // -1 if no laid-out line holds it. Indexes into the shown text serve as document
        // positions.
        const auto x = [&document](int position) {
            const QTextBlock block = document.findBlock(position);
            const int inBlock = position - block.position();
            const QTextLine line = block.layout()->lineForTextPosition(inBlock);
            return line.isValid() ? line.cursorToX(inBlock) : qreal{-1};
        };
        const int quote = static_cast<int>(shown.indexOf(QLatin1Char('\'')));
        const QTextBlock first = document.findBlock(quote);
        // A block's length counts its separator, hence the -1. Only the apostrophe's own paragraph
        // is checked, since x says nothing across paragraphs.
        for (int i = first.position(); i < first.position() + first.length() - 1; ++i) {
            QVERIFY2(x(i) >= x(quote), "the opening apostrophe is not on the left");
        }
        // For "12a" shown without marks, 35 characters less the suffix's 31 give 4, the index of
        // the closing apostrophe.
        const int suffixStart = static_cast<int>(shown.size() - Suffix.size());
        const QTextBlock last = document.findBlock(suffixStart);
        for (int i = last.position(); i < suffixStart; ++i) {
            QVERIFY2(x(i) <= x(suffixStart), "quoted text is drawn right of the words after it");
        }
        // Runs to the position after the last character, so the full stop's right edge is checked
        // too. Each step must move strictly right.
        for (int i = suffixStart + 1; i <= shown.size(); ++i) {
            QVERIFY2(x(i) > x(i - 1),
                     qPrintable(QStringLiteral("character %1 of \"%2\" is drawn left of the one "
                                               "before it")
                                    .arg(i - suffixStart - 1)
                                    .arg(Suffix)));
        }
    }
}

void TestErrorText::boxShowsWholeText_data() {
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("shown");
    const QString nul = Bytes("12\0"
                              "34",
                              5);
    QTest::newRow("NUL in a cell") << nul << "1"
                                   << "'" + nul + Suffix;
    // The cell stays empty here so that the error names the count; in the cell rows the count is a
    // valid 1.
    QTest::newRow("NUL in the count") << "" << nul << "'" + nul + Suffix;
    QTest::newRow("NUL first") << Bytes("\0"
                                        "7",
                                        2)
                               << "1"
                               << "'" +
                                      Bytes("\0"
                                            "7",
                                            2) +
                                      Suffix;
    // The marks expected are U+200E and U+2068 after the opening apostrophe and U+2069 before the
    // closing one. Rows without right-to-left text or controls expect none.
    QTest::newRow("right-to-left override")
        << QStringLiteral("\u202E123") << "1"
        << QStringLiteral("'\u200E\u2068\u202E123\u2069") + Suffix;
    QTest::newRow("hebrew count") << "" << QStringLiteral("שלום")
                                  << QStringLiteral("'\u200E\u2068שלום\u2069") + Suffix;
    QTest::newRow("plain text shown as it is") << "1 2"
                                               << "1"
                                               << "'1 2" + Suffix;
}

void TestErrorText::boxShowsWholeText() {
    QFETCH(QString, cell);
    QFETCH(QString, count);
    QFETCH(QString, shown);
    form->StringGrid1->SetCells(1, 0, cell.toStdString());
    form->Edit1->SetText(count.toStdString());
    const auto seen =
        ErrorBoxTextAfter([this] { QTest::mouseClick(&ComputeButton(), Qt::LeftButton); });
    QVERIFY(seen.has_value());
    // Compared with the marks in place, unlike the layout test, which strips them.
    QCOMPARE(*seen, shown);
}

void TestErrorText::longPasteKeptWhole_data() {
    QTest::addColumn<bool>("intoCell");
    QTest::newRow("cell") << true;
    QTest::newRow("count") << false;
}

// A paste of 1 MiB, far past Qt's default maximum of 32767 characters, is kept whole, and the
// error names all of it.
void TestErrorText::longPasteKeptWhole() {
    QFETCH(bool, intoCell);
    constexpr qsizetype Length = qsizetype{1} << 20;
    QString digits(Length, u'7');
    // A different last digit tells the end of the text from the run of sevens before it.
    digits[Length - 1] = u'8';
    QApplication::clipboard()->setText(digits);

    QLineEdit* field = intoCell ? Grid().InplaceEditor() : &CountField();
    field->setFocus();
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    // Read back through the form's objects rather than the widget, so the text must have reached
    // what the computation uses.
    const QString kept = ToQString(intoCell ? form->StringGrid1->Cells(1, 0) : form->Edit1->Text());
    QCOMPARE(kept.size(), Length);
    QVERIFY(kept == digits);

    if (!intoCell) {
        // A bad cell is reported ahead of a bad count, so the cell must hold nothing for the
        // count's error to appear.
        form->StringGrid1->SetCells(1, 0, "");
    }
    try {
        // Called directly, not by a click, so the exception arrives here instead of being shown in
        // a box.
        form->Button1Click();
        QFAIL("the long text was accepted");
    } catch (const tailsum::Exception& error) {
        QVERIFY(error.Message() == "'" + digits.toStdString() + "' is not a valid integer value");
    }
}

int main(int argc, char* argv[]) {
    // Must exist before any widget is made, and being declared first it also outlives the test
    // object.
    TApplication application(argc, argv);
    TestErrorText test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_error_text.moc"
