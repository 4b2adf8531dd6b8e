// SPDX-License-Identifier: GPL-3.0-or-later
#include "line_edit_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QTimer>
#include <algorithm>

namespace {

// Presents a QLineEdit to screen readers. Once installed, the factory answers for a line edit with
// a TLineEditAccessible, which keeps no copy of the text but asks the widget each time. Reads go
// through Shown(), so a masked field gives its display text, while edits rebuild the real text and
// set it whole. RetellFocus stands apart from the class and sends focus, caret and selection
// events from the event loop.
class TLineEditAccessible : public QAccessibleWidget,
                            public QAccessibleTextInterface,
                            public QAccessibleEditableTextInterface {
public:
    explicit TLineEditAccessible(QLineEdit* line)
        : QAccessibleWidget(line, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        // Each base lies at its own address in the object, so the cast must come before the
        // pointer turns into void*, or the caller would use the wrong table of methods.
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        // Checked at each request, so the editing interface comes and goes with the read-only
        // state.
        if (type == QAccessible::EditableTextInterface && !Line()->isReadOnly()) {
            return static_cast<QAccessibleEditableTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value) {
            return Shown();
        }
        QString text = QAccessibleWidget::text(kind);
        // The placeholder stands in only where the field has no description of its own.
        if (text.isEmpty() && kind == QAccessible::Description) {
            text = Line()->placeholderText();
        }
        return text;
    }

    void setText(QAccessible::Text kind, const QString& text) override {
        if (kind == QAccessible::Value) {
            Line()->setText(text);
        } else {
            QAccessibleWidget::setText(kind, text);
        }
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = !Line()->isReadOnly();
        state.readOnly = Line()->isReadOnly();
        state.selectableText = true;
        // The same test by which Shown() turns to the display text.
        state.passwordEdit = Line()->echoMode() != QLineEdit::Normal;
        return state;
    }

    // The text interface.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        // A line edit has at most one selection, so an index other than 0 gets the empty range 0
        // to 0.
        if (selectionIndex == 0 && Line()->hasSelectedText()) {
            *startOffset = Line()->selectionStart();
            *endOffset = Line()->selectionEnd();
        }
    }
    int selectionCount() const override { return Line()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int selectionIndex) override {
        if (selectionIndex == 0) {
            Line()->deselect();
        }
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override {
        if (selectionIndex == 0) {
            // Qt takes a start and a length: offsets 2 to 5 become start 2, length 3.
            Line()->setSelection(startOffset, endOffset - startOffset);
        }
    }
    int cursorPosition() const override { return Line()->cursorPosition(); }
    void setCursorPosition(int position) override { Line()->setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override {
        // A range of 5 to 4 would have length -1, which mid() takes as everything up to the end.
        if (startOffset > endOffset) {
            return {};
        }
        return Shown().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(Shown().size()); }
    QRect characterRect(int offset) const override {
        const QString shown = Shown();
        // The offset just past the last character is a place for the caret but has no character to
        // measure.
        if (offset < 0 || offset >= shown.size()) {
            return {};
        }
        // Measured from where the caret stands, which is where the line edit has scrolled to.
        const QFontMetrics metrics = Line()->fontMetrics();
        const int caretX = Line()->inputMethodQuery(Qt::ImCursorRectangle).toRect().x();
        // With the caret at 40 pixels after 30 pixels of text, a character with 10 pixels of text
        // before it starts at 40 + 10 - 30 = 20.
        const int x = caretX + metrics.horizontalAdvance(shown.left(offset)) -
                      metrics.horizontalAdvance(shown.left(Line()->cursorPosition()));
        const QRect rect(x, (Line()->height() - metrics.height()) / 2,
                         metrics.horizontalAdvance(shown.at(offset)), metrics.height());
        return {Line()->mapToGlobal(rect.topLeft()), rect.size()};
    }
    int offsetAtPoint(const QPoint& point) const override {
        return Line()->cursorPositionAt(Line()->mapFromGlobal(point));
    }
    void scrollToSubstring(int startIndex, int /*endIndex*/) override {
        // Moving the caret is what makes a line edit scroll, so the caret does not stay where it
        // was.
        Line()->setCursorPosition(startIndex);
    }
    // The run reaches at least to the offset asked about: for 5 characters and offset 7 it is 0 to
    // 7.
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        // One run over the whole text: it has one font and one language.
        *startOffset = 0;
        *endOffset = std::max(characterCount(), offset);
        // Qt writes a locale as "ru_RU"; the attribute becomes "language:ru-RU;".
        const QString language =
            Line()->locale().name().replace(QLatin1Char('_'), QLatin1Char('-'));
        return QStringLiteral("language:") + language + QLatin1Char(';');
    }

    // The editable text interface.
    void deleteText(int startOffset, int endOffset) override {
        replaceText(startOffset, endOffset, QString());
    }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString& text) override {
        // Starts from text(), not Shown(), or a masked field would be filled with its own mask
        // characters. Replacing 1 to 3 of "abcd" with "X" gives "aXd"; setText then puts the caret
        // at the end and clears the undo history.
        Line()->setText(Line()->text().replace(startOffset, endOffset - startOffset, text));
    }

private:
    // The cast holds because the constructor takes nothing but a QLineEdit.
    QLineEdit* Line() const { return static_cast<QLineEdit*>(widget()); }
    QString Shown() const {
        return Line()->echoMode() == QLineEdit::Normal ? Line()->text() : Line()->displayText();
    }
};

QAccessibleInterface* LineEditAccessible(const QString& className, QObject* object) {
    // QtEdit declares no meta-object of its own, so it too goes by this name.
    if (className == QLatin1String("QLineEdit")) {
        if (auto* line = qobject_cast<QLineEdit*>(object)) {
            return new TLineEditAccessible(line);
        }
    }
    return nullptr;
}

} // namespace

void InstallLineEditAccessible() {
    QAccessible::installFactory(LineEditAccessible);
}

void RetellFocus(QLineEdit& line) {
    if (!QAccessible::isActive()) {
        return;
    }
    // Queued: Qt announces a focus once its focus-in event has been handled.
    QTimer::singleShot(0, &line, [field = QPointer<QLineEdit>(&line)] {
        // The focus may have moved on before the timer fires, and telling it then would draw the
        // reader back to a field already left.
        if (field == nullptr || !field->hasFocus()) {
            return;
        }
        QAccessibleEvent focus(field, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
        QAccessibleTextCursorEvent caret(field, field->cursorPosition());
        QAccessible::updateAccessibility(&caret);
        int start = field->selectionStart();
        int end = field->selectionEnd();
        // Without a selection the start is -1; a caret at 4 is then told as the empty selection 4
        // to 4.
        if (start < 0) {
            start = end = field->cursorPosition();
        }
        QAccessibleTextSelectionEvent selection(field, start, end);
        QAccessible::updateAccessibility(&selection);
    });
}
