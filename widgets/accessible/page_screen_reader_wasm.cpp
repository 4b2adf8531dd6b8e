// SPDX-License-Identifier: GPL-3.0-or-later
#include "announcement.h"
#include "page_screen_reader.h"
#include "page_wasm.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <emscripten/bind.h>
#include <emscripten/val.h>
#include <string>
#include <utility>

namespace {

using emscripten::val;

// Attributes and texts are set only when they change: a screen reader takes each change as news.
void SetAttribute(val& element, const char* name, const QString& value) {
    const std::string text = value.toStdString();
    const val old = element.call<val>("getAttribute", std::string(name));
    if (old.isNull() || old.as<std::string>() != text) {
        element.call<void>("setAttribute", std::string(name), text);
    }
}

void SetOrRemoveAttribute(val& element, const char* name, const QString& value) {
    if (value.isEmpty()) {
        element.call<void>("removeAttribute", std::string(name));
    } else {
        SetAttribute(element, name, value);
    }
}

// A live region says a text again only when its text node is replaced, even by the same text.
void SetText(val& element, const QString& text, bool anew) {
    const std::string wanted = text.toStdString();
    if (anew || element["textContent"].as<std::string>() != wanted) {
        element.set("textContent", wanted);
    }
}

QString Key(const QObject* object, const QString& part) {
    return QString::number(reinterpret_cast<quintptr>(object), 16) + QLatin1Char(':') + part;
}

const QString& TreeName() {
    static const QString name = QStringLiteral("tailsum_screen_reader_tree");
    return name;
}

class TScreenReaderTree : public QObject {
public:
    TScreenReaderTree(QWidget& form, val root)
        : QObject(&form)
        , form(form)
        , root(std::move(root))
        , document(val::global("document"))
        , qtInput(QtTextInput()) {
        setObjectName(TreeName());
        // Qt's input is only where Qt puts the browser's focus for a moment as the program's
        // moves; this copy takes it to the field's own element. Read, it would be a field with
        // no name.
        if (!qtInput.isUndefined()) {
            qtInput.call<void>("setAttribute", std::string("aria-hidden"), std::string("true"));
        }
        refresh.setSingleShot(true);
        refresh.setInterval(0);
        connect(&refresh, &QTimer::timeout, this, &TScreenReaderTree::Refresh);
        connect(qApp, &QApplication::focusChanged, this, [this] { refresh.start(); });
        qApp->installEventFilter(this);
        for (const char* type : {"click", "focusin"}) {
            this->root.call<void>("addEventListener", std::string(type),
                                  val::module_property("tailsumScreenReaderEvent"));
        }
        // Wherever the browser's focus goes, it is checked against the program's.
        val::global("window").call<void>("addEventListener", std::string("focusin"),
                                         val::module_property("tailsumScreenReaderFocusMoved"),
                                         true);
        refresh.start();
    }

    void PageFocusMoved() {
        if (!refresh.isActive()) {
            refresh.start();
        }
    }

    void Composition(bool started) {
        composing = started;
        if (!composing && !refresh.isActive()) {
            refresh.start();
        }
    }

    // A screen reader's own doing on an element: a click presses its button, a focus moves
    // the program's focus there. The click a key makes on a focused button is the key's own,
    // which the program has already had; a widget out of reach behind a box stays so.
    void PageEvent(const std::string& type, const std::string& key) {
        const auto it = elements.find(QString::fromStdString(key));
        QWidget* widget = it == elements.end() ? nullptr : qobject_cast<QWidget*>(it->object);
        const QWidget* modal = QApplication::activeModalWidget();
        if (widget == nullptr || !widget->isEnabled() ||
            (modal != nullptr && widget->window() != modal)) {
            return;
        }
        if (type == "click") {
            if (auto* button = qobject_cast<QAbstractButton*>(widget); button && !keyHandled) {
                button->click();
            }
        } else if (widget != QApplication::focusWidget()) {
            widget->activateWindow();
            widget->setFocus(Qt::OtherFocusReason);
        }
    }

protected:
    // Whatever may change a name, a value or the focus is followed by one refresh, once the
    // events waiting have been handled.
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Show:
            if (auto* widget = qobject_cast<QWidget*>(watched);
                widget != nullptr && !widget->isWindow() && widget == WindowAnnouncer(*widget)) {
                announced = widget->accessibleName();
            }
            [[fallthrough]];
        case QEvent::Hide:
            if (!refresh.isActive()) {
                refresh.start();
            }
            break;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            if (!keyHandled) {
                keyHandled = true;
                QTimer::singleShot(0, this, [this] { keyHandled = false; });
            }
            [[fallthrough]];
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::InputMethod:
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
            if (!refresh.isActive()) {
                refresh.start();
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    struct TElement {
        val element;
        quint64 generation = 0;
        // What the screen reader's doings on the element go to.
        QPointer<QObject> object{};
    };

    void Refresh() {
        ++generation;
        focusTarget = val::undefined();
        focusInterface = nullptr;
        int at = 0;
        RenderWindow(form, at);
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window != &form) {
                RenderWindow(*window, at);
            }
        }
        for (auto it = elements.begin(); it != elements.end();) {
            if (it->generation != generation) {
                it->element.call<void>("remove");
                it = elements.erase(it);
            } else {
                ++it;
            }
        }
        HideQtOwnCopies();
        FollowFocus();
        announced.clear();
        if (std::exchange(refreshAgain, false)) {
            refresh.start();
        }
    }

    // Each window Qt draws has its own switch for Qt's partial copy of it, and a box its title
    // bar as the page's elements: a screen reader would read them beside this copy, which
    // names each window already.
    void HideQtOwnCopies() {
        const val scope = root.call<val>("getRootNode");
        const val found =
            scope.call<val>("querySelectorAll",
                            std::string(".qt-window-a11y-container > button:not([aria-hidden]), "
                                        ".title-bar:not([aria-hidden])"));
        for (int i = 0; i < found["length"].as<int>(); ++i) {
            val element = found[i];
            element.call<void>("setAttribute", std::string("aria-hidden"), std::string("true"));
            if (element["tagName"].as<std::string>() == "BUTTON") {
                element.call<void>("setAttribute", std::string("tabindex"), std::string("-1"));
            }
        }
    }

    // The element under this key, made on first use, as the index-th child of its parent.
    val Element(const QString& key, const char* tag, val& parent, int& index) {
        auto it = elements.find(key);
        if (it == elements.end()) {
            it = elements.insert(key, {document.call<val>("createElement", std::string(tag))});
        }
        it->generation = generation;
        Place(it->element, parent, index);
        return it->element;
    }

    static void Place(const val& element, val& parent, int& index) {
        const val there = parent["children"][index];
        if (!there.strictlyEquals(element)) {
            parent.call<void>("insertBefore", element, there.isUndefined() ? val::null() : there);
        }
        ++index;
    }

    void Focusable(val& element, const QString& key, QAccessibleInterface& accessible) {
        SetAttribute(element, "tabindex", QStringLiteral("-1"));
        SetAttribute(element, "data-key", key);
        if (auto it = elements.find(key); it != elements.end()) {
            it->object = accessible.object();
        }
        if (accessible.object() != nullptr && accessible.object() == QApplication::focusWidget()) {
            focusTarget = element;
            focusInterface = &accessible;
        }
    }

    void RenderWindow(QWidget& window, int& at) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&window);
        if (!window.isVisible() || accessible == nullptr) {
            return;
        }
        const QAccessible::Role role = accessible->role();
        if (role == QAccessible::PopupMenu) {
            RenderMenu(window, at, *accessible);
            return;
        }
        if (role != QAccessible::Window && role != QAccessible::Dialog &&
            role != QAccessible::AlertMessage) {
            return;
        }
        val element = Element(Key(&window, QStringLiteral("window")), "div", root, at);
        // The program takes every key itself: a screen reader passes them on rather than using
        // them to read the page (its browse mode would take digits for its own commands).
        if (role == QAccessible::Window) {
            SetAttribute(element, "role", QStringLiteral("application"));
            SetAttribute(element, "aria-label", accessible->text(QAccessible::Name));
        } else {
            SetAttribute(element, "role",
                         role == QAccessible::AlertMessage ? QStringLiteral("alertdialog")
                                                           : QStringLiteral("dialog"));
            SetAttribute(element, "aria-label", accessible->text(QAccessible::Name));
            SetOrRemoveAttribute(element, "aria-description",
                                 accessible->text(QAccessible::Description));
            SetOrRemoveAttribute(element, "aria-modal",
                                 window.isModal() ? QStringLiteral("true") : QString());
        }
        // Behind a modal box the rest is out of reach, to a screen reader too: it leaves the page
        // until the box goes (a browser keeps a hidden or inert element in reach while it has the
        // focus, and a focus cannot go back to an inert one).
        const QWidget* modal = QApplication::activeModalWidget();
        if (modal != nullptr && modal != &window) {
            return;
        }
        RenderChildren(element, *accessible);
    }

    // A menu (a cell's editing menu) with its items; the item the keys are on has the focus,
    // as the program's focus stays where the menu was opened.
    void RenderMenu(QWidget& window, int& at, QAccessibleInterface& accessible) {
        val menu = Element(Key(&window, QStringLiteral("menu")), "div", root, at);
        SetAttribute(menu, "role", QStringLiteral("menu"));
        int itemAt = 0;
        for (int i = 0; i < accessible.childCount(); ++i) {
            QAccessibleInterface* item = accessible.child(i);
            if (item == nullptr || item->state().invisible) {
                continue;
            }
            const bool separator = item->role() == QAccessible::Separator;
            val element =
                Element(Key(&window, QStringLiteral("item %1").arg(i)), "div", menu, itemAt);
            SetAttribute(element, "role",
                         separator ? QStringLiteral("separator") : QStringLiteral("menuitem"));
            // An item's text ends in its shortcut after a tab: the shortcut is said as one.
            const QString text = separator ? QString() : item->text(QAccessible::Name);
            SetText(element, text.section(QLatin1Char('\t'), 0, 0), false);
            SetOrRemoveAttribute(
                element, "aria-keyshortcuts",
                text.section(QLatin1Char('\t'), 1).replace(QLatin1Char(' '), QLatin1Char('+')));
            SetOrRemoveAttribute(element, "aria-disabled",
                                 item->state().disabled ? QStringLiteral("true") : QString());
            if (!separator && item->state().focused) {
                SetAttribute(element, "tabindex", QStringLiteral("-1"));
                focusTarget = element;
                focusInterface = nullptr;
            }
        }
    }

    void RenderChildren(val& parent, QAccessibleInterface& accessible) {
        int at = 0;
        for (int i = 0; i < accessible.childCount(); ++i) {
            if (QAccessibleInterface* child = accessible.child(i)) {
                Render(parent, at, *child);
            }
        }
    }

    void Render(val& parent, int& at, QAccessibleInterface& accessible) {
        if (!accessible.isValid() || accessible.state().invisible) {
            return;
        }
        switch (accessible.role()) {
        case QAccessible::PushButton:
            RenderButton(parent, at, accessible);
            break;
        case QAccessible::EditableText:
            RenderEdit(parent, at, accessible);
            break;
        case QAccessible::StaticText:
            RenderLabel(parent, at, accessible);
            break;
        case QAccessible::Table:
            RenderTable(parent, at, accessible);
            break;
        case QAccessible::Notification:
            // What it says reaches the page through the label that announced it.
            break;
        default:
            // A scroll area, a viewport, a group: only what they hold is seen.
            RenderChildren(parent, accessible);
            break;
        }
    }

    void RenderButton(val& parent, int& at, QAccessibleInterface& accessible) {
        const QString key = Key(accessible.object(), QStringLiteral("button"));
        val button = Element(key, "button", parent, at);
        SetAttribute(button, "type", QStringLiteral("button"));
        SetText(button, accessible.text(QAccessible::Name), false);
        SetOrRemoveAttribute(button, "aria-disabled",
                             accessible.state().disabled ? QStringLiteral("true") : QString());
        Focusable(button, key, accessible);
    }

    void RenderEdit(val& parent, int& at, QAccessibleInterface& accessible) {
        const QAccessible::State state = accessible.state();
        const QString value = accessible.text(QAccessible::Value);
        val edit = val::undefined();
        const QString key = Key(accessible.object(),
                                state.multiLine ? QStringLiteral("text") : QStringLiteral("input"));
        if (state.multiLine) {
            // A box's message: a text area, read whole.
            edit = Element(key, "div", parent, at);
            SetAttribute(edit, "role", QStringLiteral("textbox"));
            SetAttribute(edit, "aria-multiline", QStringLiteral("true"));
            SetOrRemoveAttribute(edit, "aria-readonly",
                                 state.readOnly ? QStringLiteral("true") : QString());
            SetText(edit, value, false);
        } else {
            const bool made = !elements.contains(key);
            edit = Element(key, "input", parent, at);
            if (made) {
                TakeTextAsQtInputDoes(edit);
            }
            SetAttribute(edit, "type", QStringLiteral("text"));
            SetOrRemoveAttribute(edit, "readonly",
                                 state.readOnly ? QStringLiteral("readonly") : QString());
            // A composition's text is the browser's own until it is committed.
            if (!composing && edit["value"].as<std::string>() != value.toStdString()) {
                edit.set("value", value.toStdString());
            }
            SetAttribute(edit, "inputmode",
                         state.readOnly ? QStringLiteral("none") : QStringLiteral("numeric"));
        }
        SetOrRemoveAttribute(edit, "aria-label", accessible.text(QAccessible::Name));
        SetOrRemoveAttribute(edit, "aria-description", accessible.text(QAccessible::Description));
        SetAttribute(edit, "lang", QStringLiteral("ru"));
        Focusable(edit, key, accessible);
    }

    // A field's element has the browser's focus while the field has the program's, so a screen
    // reader hears each field, and each cell's editor, as a new focus. A phone's keyboard types
    // into that element, not into the hidden input Qt reads typed text from: the element reads
    // what is typed and composed there as Qt's input does, with Qt's own handlers (they find
    // Qt's input handling through the element's "data-qinputcontext"). Keys pressed there reach
    // the program through the window the element is in, and a key Qt takes is not typed again.
    // A phone keyboard's digits and signs suit every text the program's fields take.
    void TakeTextAsQtInputDoes(val& edit) {
        if (qtInput.isUndefined()) {
            return;
        }
        edit.set("data-qinputcontext", qtInput["data-qinputcontext"]);
        for (const char* attribute : {"autocomplete", "autocorrect", "autocapitalize"}) {
            edit.call<void>("setAttribute", std::string(attribute), std::string("off"));
        }
        edit.set("spellcheck", false);
        for (const auto& [type, handler] :
             {std::pair{"compositionstart", "qtCompositionStartCallback"},
              std::pair{"compositionupdate", "qtCompositionUpdateCallback"},
              std::pair{"compositionend", "qtCompositionEndCallback"},
              std::pair{"input", "qtInputCallback"}}) {
            edit.call<void>("addEventListener", std::string(type), val::module_property(handler));
        }
        for (const char* type : {"compositionstart", "compositionend"}) {
            edit.call<void>("addEventListener", std::string(type),
                            val::module_property("tailsumScreenReaderComposition"));
        }
    }

    // A label of the program's own that names no field is a status line: a change of its text is
    // read out, and once it has been, a blank one reads as blank, as the desktop announces it.
    // It is a live region from the start when it starts blank; one that comes with a text (after
    // a box) becomes one in the next refresh, so what it already shows is not news.
    void RenderLabel(val& parent, int& at, QAccessibleInterface& accessible) {
        const auto* own = AnnouncingLabel(accessible.object());
        const bool statusLine = own != nullptr && own->buddy() == nullptr;
        const QString key = Key(accessible.object(), QStringLiteral("label"));
        QString text = SpokenText(accessible.text(QAccessible::Name).simplified());
        const QString blank = QStringLiteral("пусто");
        // Said just now by the announcer: read again, even when the text is as it was.
        const bool anew = statusLine && !announced.isEmpty() &&
                          (text == announced || (text.isEmpty() && announced == blank));
        if (anew) {
            spokenLines.insert(key);
        }
        if (statusLine && text.isEmpty() && spokenLines.contains(key)) {
            text = blank;
        }
        if (text.isEmpty() && !statusLine) {
            return;
        }
        const bool shown = elements.contains(key);
        val label = Element(key, "p", parent, at);
        if (statusLine && (shown || text.isEmpty())) {
            SetAttribute(label, "aria-live", QStringLiteral("polite"));
            SetAttribute(label, "aria-atomic", QStringLiteral("true"));
        } else if (statusLine) {
            refreshAgain = true;
        }
        SetText(label, text, anew);
    }

    // A grid of rows of cells; the current cell holds its editor while one is open.
    void RenderTable(val& parent, int& at, QAccessibleInterface& accessible) {
        QAccessibleTableInterface* table = accessible.tableInterface();
        if (table == nullptr) {
            RenderChildren(parent, accessible);
            return;
        }
        QObject* object = accessible.object();
        val grid = Element(Key(object, QStringLiteral("grid")), "div", parent, at);
        SetAttribute(grid, "role", QStringLiteral("grid"));
        SetOrRemoveAttribute(grid, "aria-label", accessible.text(QAccessible::Name));
        const auto* view = qobject_cast<const QAbstractItemView*>(object);
        QWidget* focus = QApplication::focusWidget();
        QAccessibleInterface* editor = nullptr;
        if (view != nullptr && focus != nullptr && focus != view && view->isAncestorOf(focus)) {
            editor = QAccessible::queryAccessibleInterface(focus);
        }
        const QModelIndex current = view != nullptr ? view->currentIndex() : QModelIndex();
        int rowAt = 0;
        for (int row = 0; row < table->rowCount(); ++row) {
            val rowElement =
                Element(Key(object, QStringLiteral("row %1").arg(row)), "div", grid, rowAt);
            SetAttribute(rowElement, "role", QStringLiteral("row"));
            int cellAt = 0;
            for (int column = 0; column < table->columnCount(); ++column) {
                QAccessibleInterface* cell = table->cellAt(row, column);
                if (cell == nullptr) {
                    continue;
                }
                const QString cellKey = QStringLiteral("cell %1 %2").arg(row).arg(column);
                val cellElement = Element(Key(object, cellKey), "div", rowElement, cellAt);
                SetAttribute(cellElement, "role", QStringLiteral("gridcell"));
                SetAttribute(cellElement, "aria-selected",
                             cell->state().selected ? QStringLiteral("true")
                                                    : QStringLiteral("false"));
                int inCell = 0;
                if (editor != nullptr && current.row() == row && current.column() == column) {
                    RenderEdit(cellElement, inCell, *editor);
                    continue;
                }
                val text = Element(Key(object, cellKey + QStringLiteral(" text")), "span",
                                   cellElement, inCell);
                SetText(text, cell->text(QAccessible::Name), false);
                if (view == focus && current.row() == row && current.column() == column) {
                    SetAttribute(cellElement, "tabindex", QStringLiteral("-1"));
                    focusTarget = cellElement;
                }
            }
        }
    }

    // The browser's focus goes where the program's is, unless it is somewhere else on the page:
    // it is taken from the page's body, Qt's screen (its canvas, a window's title bar) and Qt's
    // own input when that is not where the program's focus is.
    void FollowFocus() {
        if (focusTarget.isUndefined()) {
            return;
        }
        const val scope = root.call<val>("getRootNode");
        const val active = scope["activeElement"];
        const val pageActive = document["activeElement"];
        const val host = scope["host"];
        const bool onProgram = pageActive.isNull() || pageActive.strictlyEquals(document["body"]) ||
                               pageActive.strictlyEquals(qtInput) ||
                               root.call<bool>("contains", pageActive) ||
                               (!host.isUndefined() && pageActive.strictlyEquals(host));
        if (onProgram && !active.strictlyEquals(focusTarget)) {
            val options = val::object();
            options.set("preventScroll", true);
            focusTarget.call<void>("focus", options);
        }
        // The caret and the selection of a focused field, for a screen reader's reading of them.
        QAccessibleTextInterface* text =
            focusInterface != nullptr ? focusInterface->textInterface() : nullptr;
        if (text == nullptr || focusTarget["tagName"].as<std::string>() != "INPUT" || composing) {
            return;
        }
        int start = text->cursorPosition();
        int end = start;
        if (text->selectionCount() > 0) {
            text->selection(0, &start, &end);
        }
        if (focusTarget["selectionStart"].as<int>() != start ||
            focusTarget["selectionEnd"].as<int>() != end) {
            focusTarget.call<void>("setSelectionRange", start, end);
        }
    }

    QWidget& form;
    val root;
    val document;
    // Qt's text input, where Qt puts the browser's focus as a widget takes the program's.
    val qtInput;
    // A phone's keyboard or an input method is composing text in a field's element.
    bool composing = false;
    QHash<QString, TElement> elements;
    quint64 generation = 0;
    QTimer refresh;
    // What the announcer last said: the label that shows it says it anew.
    QString announced;
    val focusTarget = val::undefined();
    QAccessibleInterface* focusInterface = nullptr;
    // The status lines that have announced something, which now read blank as "пусто".
    QSet<QString> spokenLines;
    // A status line came on the page: it becomes live in the next refresh.
    bool refreshAgain = false;
    // Set while the program handles a key, until its events have been dealt with.
    bool keyHandled = false;
};

template <typename Call> void ForEachTree(Call call) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* tree = dynamic_cast<TScreenReaderTree*>(
                window->findChild<QObject*>(TreeName(), Qt::FindDirectChildrenOnly))) {
            call(*tree);
        }
    }
}

// The page's events on the hidden elements, passed to the tree of the form that owns them.
void PageEvent(val event) {
    const val target = event["target"];
    if (!target.as<bool>() || target["closest"].isUndefined()) {
        return;
    }
    const val element = target.call<val>("closest", std::string("[data-key]"));
    if (element.isNull()) {
        return;
    }
    const std::string type = event["type"].as<std::string>();
    const std::string key =
        element.call<val>("getAttribute", std::string("data-key")).as<std::string>();
    ForEachTree([&](TScreenReaderTree& tree) { tree.PageEvent(type, key); });
}

void Composition(val event) {
    const bool started = event["type"].as<std::string>() == "compositionstart";
    ForEachTree([&](TScreenReaderTree& tree) { tree.Composition(started); });
}

void PageFocusMoved(val /*event*/) {
    ForEachTree([](TScreenReaderTree& tree) { tree.PageFocusMoved(); });
}

EMSCRIPTEN_BINDINGS(tailsum_page_screen_reader) {
    emscripten::function("tailsumScreenReaderEvent", &PageEvent);
    emscripten::function("tailsumScreenReaderComposition", &Composition);
    emscripten::function("tailsumScreenReaderFocusMoved", &PageFocusMoved);
}

} // namespace

namespace {

// Qt draws each window into an element "qt-window-<id>" in a shadow root below the page's screen
// element; what is inside it gets the window's keys. The copy goes into its place for what a
// screen reader reads, beside Qt's own switch for its partial copy (hidden by the copy's
// refresh: with two copies a screen reader would read each thing twice).
val RootInWindow(QWidget& form) {
    const val document = val::global("document");
    if (form.windowHandle() == nullptr) {
        return val::null();
    }
    const std::string id = "qt-window-" + std::to_string(form.windowHandle()->winId());
    const val all = document.call<val>("querySelectorAll", std::string("*"));
    const int count = all["length"].as<int>();
    for (int i = 0; i < count; ++i) {
        const val shadow = all[i]["shadowRoot"];
        if (shadow.isNull() || shadow.isUndefined()) {
            continue;
        }
        val window = shadow.call<val>("getElementById", id);
        if (window.isNull()) {
            continue;
        }
        val place = window.call<val>("querySelector", std::string(".qt-window-a11y-container"));
        if (place.isNull()) {
            place = window;
        }
        val root = document.call<val>("createElement", std::string("div"));
        root.set("id", std::string("screen-reader"));
        root.call<void>("setAttribute", std::string("lang"), std::string("ru"));
        place.call<void>("appendChild", root);
        return root;
    }
    return val::null();
}

} // namespace

void MirrorForScreenReaders(QWidget& form) {
    val root = val::global("document").call<val>("getElementById", std::string("screen-reader"));
    if (!root.as<bool>()) {
        root = RootInWindow(form);
    }
    if (root.as<bool>()) {
        new TScreenReaderTree(form, root);
    }
}
