// SPDX-License-Identifier: GPL-3.0-or-later
// Qt reads keys and typed text from a hidden text input it keeps in the page, and focuses it
// only when the widget with the focus changes. A window that hides while it has the browser's
// focus (a menu whose item was clicked) can leave the browser's focus elsewhere. A click on a
// window the box blocks goes through it (Qt's page makes a blocked window's elements ignore the
// pointer) to the screen behind, and the browser moves its focus from the input to the page's
// body; the box keeps Qt's focus, so Qt never focuses the input again. Either way the keys go
// nowhere. Here such a press leaves the browser's focus where it is, the window that should
// have the keys is activated again, and the browser's focus goes back to the input whenever the
// program has a focused widget and the browser's focus is not there.
#include "page_wasm.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <emscripten/bind.h>
#include <emscripten/val.h>
#include <string>

using emscripten::val;

// Qt makes it in the page's body; the screen reader's copy of the form may have moved it into
// Qt's shadow root, as the element of the field that has the focus.
val QtTextInput() {
    const val document = val::global("document");
    val scopes = val::array();
    scopes.call<void>("push", document);
    const val all = document.call<val>("querySelectorAll", std::string("*"));
    for (int i = 0; i < all["length"].as<int>(); ++i) {
        const val shadow = all[i]["shadowRoot"];
        if (!shadow.isNull() && !shadow.isUndefined()) {
            scopes.call<void>("push", shadow);
        }
    }
    for (int s = 0; s < scopes["length"].as<int>(); ++s) {
        const val inputs = scopes[s].call<val>("querySelectorAll", std::string("input"));
        for (int i = 0; i < inputs["length"].as<int>(); ++i) {
            val input = inputs[i];
            if (!input["data-qinputcontext"].isUndefined()) {
                return input;
            }
        }
    }
    return val::undefined();
}

namespace {

// A phone shows the keyboard that fits the field: digits for the program's number fields, and
// no correction or completion, which would rewrite what was typed as it is committed.
void PrepareTextInput(val input) {
    input.call<void>("setAttribute", std::string("inputmode"),
                     std::string(qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr
                                     ? "numeric"
                                     : "none"));
    for (const char* name : {"autocomplete", "autocorrect", "autocapitalize"}) {
        input.call<void>("setAttribute", std::string(name), std::string("off"));
    }
    input.set("spellcheck", false);
}

// Whether the browser's focus is somewhere keys are lost: the page itself, or a window's canvas or
// box inside Qt's screen. An element of the screen reader's copy of the form keeps it: the copy
// puts it there, on the element of the widget with the program's focus, whose keys reach the
// program through the window around it.
bool KeyboardLost(val input) {
    val active = val::global("document")["activeElement"];
    while (!active.isNull() && !active.isUndefined() && !active.strictlyEquals(input)) {
        val shadow = active["shadowRoot"];
        if (shadow.isNull() || shadow.isUndefined() || shadow["activeElement"].isNull()) {
            break;
        }
        active = shadow["activeElement"];
    }
    if (active.isNull() || active.isUndefined()) {
        return true;
    }
    if (active.strictlyEquals(input) ||
        !active.call<val>("closest", std::string("#screen-reader")).isNull()) {
        return false;
    }
    const auto tag = active["tagName"].call<std::string>("toLowerCase");
    return tag == "body" || tag == "canvas" || tag == "div";
}

// The window that should have the keyboard when none has: the modal box if one is open, else the
// form.
QWidget* WindowForKeyboard() {
    if (QWidget* modal = QApplication::activeModalWidget()) {
        return modal;
    }
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->windowType() == Qt::Window) {
            return widget;
        }
    }
    return nullptr;
}

// The form's widget that last had the keyboard, given it back when the form has the keyboard
// again with no widget of its own: Qt in a browser forgets it once a box has been open.
class KeyboardKeeper : public QObject {
public:
    static constexpr QLatin1StringView name{"tailsum-keyboard-keeper"};
    explicit KeyboardKeeper(QObject* parent)
        : QObject(parent) {
        setObjectName(name);
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            // The form's, not a box's: a box goes once it has closed.
            if (now != nullptr && now->window()->windowType() == Qt::Window) {
                lastFocused = now;
            }
            ReturnSoon();
        });
        connect(qApp, &QGuiApplication::focusWindowChanged, this, &KeyboardKeeper::ReturnSoon);
    }

    // Once the events of the moment are handled: Qt moves the browser's focus itself as windows
    // show and hide, and the last move counts.
    void ReturnSoon() { QTimer::singleShot(0, this, &KeyboardKeeper::Return); }

private:
    void Return() {
        // Qt leaves the keyboard with a box that has closed, or with no window; keys would
        // reach none.
        const QWindow* focused = QGuiApplication::focusWindow();
        if (focused == nullptr || !focused->isVisible()) {
            if (QWidget* window = WindowForKeyboard()) {
                window->activateWindow();
            }
        }
        QWidget* active = QApplication::activeWindow();
        if (QApplication::focusWidget() == nullptr && active != nullptr && lastFocused &&
            lastFocused->window() == active && lastFocused->isVisible()) {
            lastFocused->setFocus(Qt::ActiveWindowFocusReason);
        }
        if (QApplication::focusWidget() == nullptr) {
            return;
        }
        val input = QtTextInput();
        if (input.isUndefined()) {
            return;
        }
        PrepareTextInput(input);
        if (KeyboardLost(input)) {
            val options = val::object();
            options.set("preventScroll", true);
            input.call<void>("focus", options);
        }
    }

    QPointer<QWidget> lastFocused;
};

// What has the keyboard inside the program, for the page's tests and a developer's console: the
// title of the window keys go to, the focused widget's class and text, and whether it is the
// grid or its cell's editor.
val KeyboardOwner() {
    val owner = val::object();
    const QWindow* window = QGuiApplication::focusWindow();
    owner.set("window", window != nullptr ? window->title().toStdString() : std::string());
    const QWidget* widget = QApplication::focusWidget();
    owner.set("widget", std::string(widget != nullptr ? widget->metaObject()->className() : ""));
    QString text;
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
        text = edit->text();
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        text = button->text();
    }
    owner.set("text", text.toStdString());
    bool inGrid = false;
    for (const QWidget* up = widget; up != nullptr && !inGrid; up = up->parentWidget()) {
        inGrid = qobject_cast<const QAbstractItemView*>(up) != nullptr;
    }
    owner.set("inGrid", inGrid);
    return owner;
}

void PageFocusMoved(val /*event*/) {
    if (auto* keeper = static_cast<KeyboardKeeper*>(
            qApp->findChild<QObject*>(KeyboardKeeper::name, Qt::FindDirectChildrenOnly))) {
        keeper->ReturnSoon();
    }
}

// A press on Qt's screen that no window of Qt's takes (it went through a window the box blocks)
// would move the browser's focus from the input to the page's body before any key could follow:
// while a widget has the keyboard, the press leaves the focus where it is.
void PageMouseDown(const val& event) {
    val target = event["target"];
    if (QApplication::focusWidget() == nullptr || target.isNull() || target.isUndefined() ||
        target["closest"].isUndefined()) {
        return;
    }
    // The page sees a press inside Qt's shadow root as one on the root's host, which Qt names.
    if (!target.call<val>("closest", std::string("#qt-shadow-container")).isNull()) {
        event.call<void>("preventDefault");
    }
}

} // namespace

EMSCRIPTEN_BINDINGS(tailsum_keyboard) {
    emscripten::function("tailsumPageFocusMoved", &PageFocusMoved);
    emscripten::function("tailsumPageMouseDown", &PageMouseDown);
    emscripten::function("tailsumKeyboardOwner", &KeyboardOwner);
}

void KeepKeyboardInPage() {
    new KeyboardKeeper(qApp);
    // A click anywhere, and the browser's focus leaving the input, are checked too.
    val window = val::global("window");
    window.set("tailsumKeyboardOwner", val::module_property("tailsumKeyboardOwner"));
    for (const char* type : {"pointerup", "focusin", "focusout"}) {
        window.call<void>("addEventListener", std::string(type),
                          val::module_property("tailsumPageFocusMoved"), true);
    }
    window.call<void>("addEventListener", std::string("mousedown"),
                      val::module_property("tailsumPageMouseDown"), true);
}
