// SPDX-License-Identifier: GPL-3.0-or-later
#include "main_window_host.h"

#include <QApplication>
#include <QFont>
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
}

// The page is the window's frame: the form has none of Qt's own and fills the area the page
// keeps for it at the top left of the canvas.
void ShowMainForm(QWidget& form) {
    form.setWindowFlag(Qt::FramelessWindowHint);
    form.move(0, 0);
    ShowCaption(form.windowTitle());
    QObject::connect(&form, &QWidget::windowTitleChanged, &form, ShowCaption);
    form.show();
}
