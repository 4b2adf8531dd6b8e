// SPDX-License-Identifier: GPL-3.0-or-later
// Qt takes a paste in the page as typed text into the focused field, so cells pasted with Ctrl+V
// all land in one cell, its editing menu pastes Qt's own last copy rather than what the system
// clipboard holds, and a copy event puts Qt's previous copy on the clipboard. Here a paste
// becomes Ctrl+V with the clipboard's text, handled as on the desktop, the menu's paste reads the
// system clipboard first, and a copy is left to Qt's own writing to the clipboard.
#include "page_wasm.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <emscripten/bind.h>
#include <emscripten/val.h>
#include <qpa/qwindowsysteminterface.h>
#include <string>

namespace {

using emscripten::val;

void SetClipboardText(const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard->text() != text) {
        clipboard->setText(text);
    }
}

// Before Qt's own handlers, which would type the text in.
void PasteEvent(val event) {
    if (QApplication::focusWidget() == nullptr) {
        return;
    }
    val data = event["clipboardData"];
    if (data.isNull() || data.isUndefined()) {
        return;
    }
    event.call<void>("preventDefault");
    event.call<void>("stopImmediatePropagation");
    SetClipboardText(
        QString::fromStdString(data.call<std::string>("getData", std::string("text/plain"))));
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QWindowSystemInterface::handleKeyEvent(nullptr, type, Qt::Key_V, Qt::ControlModifier,
                                               QStringLiteral("v"));
    }
}

val TextBlob(const QString& text, const char* type) {
    val parts = val::array();
    parts.call<void>("push", text.toStdString());
    val options = val::object();
    options.set("type", std::string(type));
    return val::global("Blob").new_(parts, options);
}

// The copy the keys just made, as text and, when there is one, as a table: Qt's own writing to
// the clipboard puts only the table there, which most programs, and the browser's readText(),
// do not take. Written after Qt's, so it is the one that stays.
void CopyEvent(val event) {
    if (QApplication::focusWidget() == nullptr) {
        return;
    }
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    if (copied == nullptr || !copied->hasText()) {
        return;
    }
    event.call<void>("preventDefault");
    event.call<void>("stopImmediatePropagation");
    val clipboard = val::global("navigator")["clipboard"];
    if (!clipboard.isUndefined() && !clipboard["write"].isUndefined() &&
        !val::global("ClipboardItem").isUndefined()) {
        val items = val::object();
        items.set("text/plain", TextBlob(copied->text(), "text/plain"));
        if (copied->hasHtml()) {
            items.set("text/html", TextBlob(copied->html(), "text/html"));
        }
        val written = val::array();
        written.call<void>("push", val::global("ClipboardItem").new_(items));
        clipboard.call<val>("write", written)
            .call<val>("catch", val::module_property("tailsumClipboardRefused"));
        return;
    }
    val data = event["clipboardData"];
    data.call<void>("setData", std::string("text/plain"), copied->text().toStdString());
    if (copied->hasHtml()) {
        data.call<void>("setData", std::string("text/html"), copied->html().toStdString());
    }
}

// The editing menu's paste, waiting for the browser to read the clipboard.
class MenuPaste : public QObject {
public:
    static constexpr QLatin1StringView name{"tailsum-menu-paste"};
    explicit MenuPaste(QObject* parent)
        : QObject(parent) {
        setObjectName(name);
    }
    QPointer<QLineEdit> editor;

protected:
    // The field's own menu, but with a paste that asks the browser for the clipboard first.
    bool eventFilter(QObject* receiver, QEvent* event) override {
        auto* edit = qobject_cast<QLineEdit*>(receiver);
        if (event->type() != QEvent::ContextMenu || edit == nullptr) {
            return false;
        }
        QMenu* menu = edit->createStandardContextMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        if (QAction* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"))) {
            // Qt's clipboard may be empty while the system's is not.
            paste->setEnabled(!edit->isReadOnly());
            paste->disconnect(edit);
            connect(paste, &QAction::triggered, this, [this, edit] {
                val clipboard = val::global("navigator")["clipboard"];
                // A page served over plain http has no clipboard to read: Qt's own is all.
                if (clipboard.isUndefined() || clipboard["readText"].isUndefined()) {
                    edit->paste();
                    return;
                }
                editor = edit;
                clipboard.call<val>("readText")
                    .call<val>("then", val::module_property("tailsumClipboardRead"),
                               val::module_property("tailsumClipboardRefused"));
            });
        }
        menu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
};

MenuPaste* WaitingPaste() {
    return static_cast<MenuPaste*>(
        qApp->findChild<QObject*>(MenuPaste::name, Qt::FindDirectChildrenOnly));
}

void ClipboardRead(val text) {
    MenuPaste* waiting = WaitingPaste();
    if (waiting == nullptr || waiting->editor.isNull()) {
        return;
    }
    const QString read = QString::fromStdString(text.as<std::string>());
    SetClipboardText(read);
    waiting->editor->insert(read);
    waiting->editor.clear();
}

// The browser would not read it (no permission, or the user said no): nothing is pasted rather
// than Qt's stale copy.
void ClipboardRefused(val /*error*/) {
    if (MenuPaste* waiting = WaitingPaste()) {
        waiting->editor.clear();
    }
}

} // namespace

EMSCRIPTEN_BINDINGS(tailsum_clipboard) {
    emscripten::function("tailsumPasteEvent", &PasteEvent);
    emscripten::function("tailsumCopyEvent", &CopyEvent);
    emscripten::function("tailsumClipboardRead", &ClipboardRead);
    emscripten::function("tailsumClipboardRefused", &ClipboardRefused);
}

void PasteFromSystemClipboard() {
    qApp->installEventFilter(new MenuPaste(qApp));
    val window = val::global("window");
    window.call<void>("addEventListener", std::string("paste"),
                      val::module_property("tailsumPasteEvent"), true);
    for (const char* type : {"copy", "cut"}) {
        window.call<void>("addEventListener", std::string(type),
                          val::module_property("tailsumCopyEvent"), true);
    }
}
