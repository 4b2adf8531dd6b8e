// SPDX-License-Identifier: GPL-3.0-or-later
// The error box: what it shows, where it opens and how it closes. The rules for its title and the
// message's full stop are the shared rules' own, tested with them.
#include "application.h"
#include "error_box.h"
#include "form_test.h"

#include <QAccessible>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QWindow>
#include <array>
#include <cstdlib>
#include <optional>

class TestErrorBox : public FormTest {
    Q_OBJECT

private Q_SLOTS:
    void errorBox_data();
    void errorBox();
    void computeAtStartShowsEmptyCountError();
    void errorBoxShowsWholeText_data();
    void errorBoxShowsWholeText();
    void errorBoxKeepsItsDesign_data();
    void errorBoxKeepsItsDesign();
};

void TestErrorBox::errorBox_data() {
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("message");
    // Empty cells count as zero and raise no error, so the '' in this message is the count.
    QTest::newRow("empty count") << QStringList{} << ""
                                 << "'' is not a valid integer value.";
    QTest::newRow("markup stays plain text") << QStringList{} << "<b>7</b>"
                                             << "'<b>7</b>' is not a valid integer value.";
    QTest::newRow("trailing blank in cell") << QStringList{"1", "7 "} << "1"
                                            << "'7 ' is not a valid integer value.";
    // Both inputs are bad here. The cells are converted before the count, so the message names abc
    // and not x.
    QTest::newRow("bad cell wins over bad count") << QStringList{"1", "2", "abc"} << "x"
                                                  << "'abc' is not a valid integer value.";
    QTest::newRow("cyrillic text")
        << QStringList{"пять"} << "1" << QStringLiteral("'пять' is not a valid integer value.");
}

void TestErrorBox::errorBox() {
    QFETCH(QStringList, cells);
    QFETCH(QString, count);
    QFETCH(QString, message);
    // A line from an earlier command must survive the failed one.
    CountField().setText(QStringLiteral("1"));
    Compute();
    const QString lineBefore = ResultLine();
    TypeCells(cells);
    CountField().setText(count);

    const auto box = CloseErrorBoxAfter([this] { Compute(); });
    QVERIFY(box.has_value());
    QCOMPARE(box->text, message);
    QCOMPARE(box->title, ToQString(Application->Title()));
    QVERIFY(box->stopIcon);
    QCOMPARE(box->buttonCount, 1);
    QCOMPARE(box->buttonText, QStringLiteral("OK"));
    QVERIFY(!box->buttonIcon);
    QVERIFY(box->plainText);
    QVERIFY(box->okFocused);
    // A dialog of the window, over its middle, that can only be closed.
    QVERIFY(box->closeButtonOnly);
    QCOMPARE(box->transientParent, Window().windowHandle());
    // Without window frames the box is centred to the pixel. Qt places it before it has a frame
    // of its own, and a system that adds frames and its own metrics (Windows) may move it a little
    // from there: over the window's middle tenth is still over its middle.
    const QSize frames = Window().frameGeometry().size() - Window().geometry().size() +
                         box->frame.size() - box->client.size();
    const QPoint offCentre = box->frame.center() - Window().frameGeometry().center();
    const QSize room = frames.isNull() ? QSize(2, 2) : Window().frameGeometry().size() / 10;
    QVERIFY2(std::abs(offCentre.x()) <= room.width() && std::abs(offCentre.y()) <= room.height(),
             qPrintable(QStringLiteral("box centre off by %1,%2; frames %3x%4")
                            .arg(offCentre.x())
                            .arg(offCentre.y())
                            .arg(frames.width())
                            .arg(frames.height())));

    QCOMPARE(ResultLine(), lineBefore);
    QCOMPARE(CountField().text(), count);
    for (qsizetype i = 0; i < cells.size(); ++i) {
        QCOMPARE(Cell(static_cast<int>(i) + 1), cells[i]);
    }
    QVERIFY(Window().isVisible());
}

void TestErrorBox::computeAtStartShowsEmptyCountError() {
    const auto box = CloseErrorBoxAfter([this] { Compute(); });
    QVERIFY(box.has_value());
    QCOMPARE(box->text, QStringLiteral("'' is not a valid integer value."));
    QVERIFY(ResultLine().isEmpty());
}

void TestErrorBox::errorBoxShowsWholeText_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("short") << "'abc' is not a valid integer value.";
    QTest::newRow("150 digits") << QLatin1Char('\'') + QString(150, QLatin1Char('9')) +
                                       QStringLiteral("' is not a valid integer value.");
    QTest::newRow("1 MiB") << QLatin1Char('\'') + QString(1 << 20, QLatin1Char('7')) +
                                  QStringLiteral("' is not a valid integer value.");
    QTest::newRow("many lines") << QStringLiteral("line\n").repeated(500) + QStringLiteral("end.");
    // Shown as lines broken to the view's width: copying still gives the message as it is.
    QTest::newRow("long paragraphs, CRLF between")
        << QString(100000, QLatin1Char('7')) + QStringLiteral("\r\n") +
               QString(70000, QLatin1Char('8')) + QStringLiteral("\r\nend.");
    QTest::newRow("long paragraph of words and pairs")
        << QStringLiteral("12 \U0001F600\u0301 abc ").repeated(20000);
    QTest::newRow("50 MiB") << QLatin1Char('\'') + QString(50 << 20, QLatin1Char('7')) +
                                   QStringLiteral("' is not a valid integer value.");
}

void TestErrorBox::errorBoxShowsWholeText() {
    QFETCH(QString, text);
    std::optional<QString> last;
    QString read;
    QString partCopied;
    QString partShown;
    int unevenLines = -1;
    bool fitsScreen = false;
    bool scrollsToEnd = false;
    std::optional<std::array<QSize, 3>> sizes;
    QTimer::singleShot(0, [&] {
        auto* box = dynamic_cast<TErrorBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            return;
        }
        QPlainTextEdit* view = box->TextView();
        view->selectAll();
        view->copy();
        last = QApplication::clipboard()->text();
        // And a screen reader reads the message itself, not the view's breaks.
        if (QAccessibleTextInterface* reader =
                QAccessible::queryAccessibleInterface(view)->textInterface()) {
            read = reader->text(0, reader->characterCount());
        }
        // A part of it, across the breaks of a long paragraph's lines.
        QTextCursor part(view->document());
        part.setPosition(3);
        part.setPosition(std::min(12003, view->document()->characterCount() - 1),
                         QTextCursor::KeepAnchor);
        view->setTextCursor(part);
        view->copy();
        partCopied = QApplication::clipboard()->text();
        partShown = part.selectedText();
        partShown.remove(QChar::LineSeparator).remove(QChar::ParagraphSeparator);
        // Each line the box breaks a paragraph into fits the view: Qt wraps none of them again.
        unevenLines = 0;
        for (QTextBlock block = view->cursorForPosition(QPoint(0, 0)).block();
             block.isValid() && block.layout() && block.layout()->lineCount() > 0;
             block = block.next()) {
            const auto breaks = static_cast<int>(block.text().count(QChar::LineSeparator));
            if (breaks > 0) {
                unevenLines += block.layout()->lineCount() - breaks - 1;
            }
        }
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
    TErrorBox::Show(&Window(), ToQString(Application->Title()), text);
    QVERIFY(last.has_value());
    QCOMPARE(last->size(), text.size());
    QVERIFY(*last == text);
    QCOMPARE(read.size(), text.size());
    QVERIFY(read == text);
    if (!text.contains(QLatin1Char('\n'))) {
        QCOMPARE(partCopied, partShown);
    }
    QCOMPARE(unevenLines, 0);
    QVERIFY(fitsScreen);
    QVERIFY(scrollsToEnd);
    // Fixed to its content: nothing can maximise or resize it into a broken layout.
    QVERIFY(sizes.has_value());
    QCOMPARE((*sizes)[1], (*sizes)[0]);
    QCOMPARE((*sizes)[2], (*sizes)[0]);
}

void TestErrorBox::errorBoxKeepsItsDesign_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("short") << "'x' is not a valid integer value.";
    QTest::newRow("long, wrapped") << QLatin1Char('\'') + QStringLiteral("12 ").repeated(200) +
                                          QStringLiteral("' is not a valid integer value.");
}

namespace {

// The icon's, the message's and OK's places in the box, and the middle of what they cover.
struct Design {
    QRect icon;
    QRect text;
    QRect ok;

    static Design Of(const TErrorBox& box) {
        const auto in = [&box](const QWidget& w) {
            return QRect(w.mapTo(&box, QPoint(0, 0)), w.size());
        };
        return {in(*box.findChild<QLabel*>()), in(*box.TextView()), in(*box.OkButton())};
    }
    // Relative to the icon: the design, wherever the box puts it.
    Design Relative() const {
        const QPoint origin = icon.topLeft();
        return {icon.translated(-origin), text.translated(-origin), ok.translated(-origin)};
    }
    QPoint Centre() const { return icon.united(text).united(ok).center(); }
    bool operator==(const Design&) const = default;
};

// Lets the box take in what it was sent, within a bounded number of rounds of events.
bool SettlesUnmaximised(const TErrorBox& box) {
    for (int round = 0; round < 50; ++round) {
        QCoreApplication::processEvents();
        if (box.windowState() == Qt::WindowNoState) {
            return true;
        }
    }
    return false;
}

} // namespace

void TestErrorBox::errorBoxKeepsItsDesign() {
    QFETCH(QString, text);
    TErrorBox box(&Window(), ToQString(Application->Title()), text);
    box.show();
    QVERIFY2(QTest::qWaitForWindowExposed(&box), "waited for the error box to be shown");
    const QSize size = box.size();
    const Design designed = Design::Of(box);
    QVERIFY(box.rect().contains(designed.icon.united(designed.text).united(designed.ok)));

    // Its own title bar offers closing only.
    const Qt::WindowFlags flags = box.windowFlags();
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));

    // A maximise asked of it anyway is undone.
    box.setWindowState(Qt::WindowMaximized);
    QVERIFY2(SettlesUnmaximised(box),
             qPrintable(QStringLiteral("waited for the box to leave window state %1")
                            .arg(static_cast<int>(box.windowState()))));
    QCOMPARE(box.size(), size);
    QCOMPARE(Design::Of(box), designed);

    // A surface larger than it asked for, as a compositor may force one: the content keeps its
    // design, in the middle of the surface. A window system that holds a window to its fixed
    // size (Windows) refuses it, and the box stays as designed.
    const QSize forced(1600, 1000);
    box.windowHandle()->resize(forced);
    QCoreApplication::processEvents();
    if (box.size() == size) {
        QCOMPARE(Design::Of(box), designed);
        box.close();
        return;
    }
    QCOMPARE(box.size(), forced);
    const Design spread = Design::Of(box);
    QCOMPARE(spread.Relative(), designed.Relative());
    const QPoint offCentre = spread.Centre() - box.rect().center();
    QVERIFY2(std::abs(offCentre.x()) <= 1 && std::abs(offCentre.y()) <= 1,
             qPrintable(QStringLiteral("content off the middle by %1,%2")
                            .arg(offCentre.x())
                            .arg(offCentre.y())));
    box.close();
}

int main(int argc, char* argv[]) {
    // Qt needs the application object before any widget is made, so it is built ahead of the test
    // and outlives it.
    TApplication application(argc, argv);
    TestErrorBox test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_error_box.moc"
