// SPDX-License-Identifier: GPL-3.0-or-later
#include "main_window_host.h"
#include "page_screen_reader.h"
#include "page_wasm.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFont>
#include <QKeyEvent>
#include <QWidget>
#include <emscripten/val.h>
#include <string>

namespace {

// The page's title and the caption it shows above the window; set as text, never as markup.
void ShowCaption(const QString& caption) {
    const std::string text = caption.toStdString();
    emscripten::val document = emscripten::val::global("document");
    document.set("title", text);
    emscripten::val heading =
        document.call<emscripten::val>("getElementById", std::string("caption"));
    if (heading.as<bool>()) {
        heading.set("textContent", text);
    }
}

bool InsideItemView(const QWidget* widget) {
    for (; widget != nullptr; widget = widget->parentWidget()) {
        if (qobject_cast<const QAbstractItemView*>(widget) != nullptr) {
            return true;
        }
    }
    return false;
}

// Browsers keep Ctrl+Tab and Ctrl+Shift+Tab for their own tabs, so a page never gets the keys
// that leave the grid: Ctrl+Down and Ctrl+Up stand in for them there.
class GridLeavingKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) {
            return false;
        }
        const auto* key = static_cast<const QKeyEvent*>(event);
        const bool down = key->key() == Qt::Key_Down;
        if (key->modifiers() != Qt::ControlModifier || (!down && key->key() != Qt::Key_Up) ||
            !InsideItemView(qobject_cast<const QWidget*>(receiver))) {
            return false;
        }
        QKeyEvent tab(QEvent::KeyPress, down ? Qt::Key_Tab : Qt::Key_Backtab,
                      down ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier);
        QCoreApplication::sendEvent(receiver, &tab);
        return true;
    }
};

} // namespace

// The program file is the one the browser loads, named by the build.
QString ProgramFilePath() {
    return QStringLiteral(TAILSUM_PROGRAM_FILE);
}

// A page has no fonts of the system's: the boxes Qt draws use the built-in stand-in too.
void PrepareHost() {
    QFont font = QApplication::font();
    font.setFamily(QStringLiteral("MS Sans Serif"));
    font.setPointSize(9);
    QApplication::setFont(font);
    qApp->installEventFilter(new GridLeavingKeys(qApp));
    KeepKeyboardInPage();
    RedrawOnDensityChange();
    PasteFromSystemClipboard();
}

// The page is the window's frame: the form has none of Qt's own and fills the area the page
// keeps for it at the top left of the canvas.
void ShowMainForm(QWidget& form) {
    form.setWindowFlag(Qt::FramelessWindowHint);
    form.move(0, 0);
    ShowCaption(form.windowTitle());
    QObject::connect(&form, &QWidget::windowTitleChanged, &form, ShowCaption);
    form.show();
    MirrorForScreenReaders(form);
}
