// SPDX-License-Identifier: GPL-3.0-or-later
// Qt follows a change of density that comes with a resize of the page (a zoom, a pinch), but not
// one that comes alone (the browser's window moved to a screen of another density): the canvas
// keeps its old size and the form is drawn at the old density. A change of density here resizes
// the canvas and repaints the window whole.
#include "page_wasm.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>
#include <emscripten/bind.h>
#include <emscripten/val.h>
#include <qpa/qplatformwindow.h>
#include <string>

namespace {

using emscripten::val;

// A media query that stops matching once the density is no longer today's; watched anew after
// each change. The density is written as the browser writes the number, every digit of it
// (1.100000023841858 at a zoom of 110 %), so that the query holds it exactly.
void WatchDensity() {
    const val density = val::global("window")["devicePixelRatio"];
    const std::string query =
        "(resolution: " + val::global("String")(density).as<std::string>() + "dppx)";
    val watched = val::global("window").call<val>("matchMedia", query);
    val once = val::object();
    once.set("once", true);
    watched.call<void>("addEventListener", std::string("change"),
                       val::module_property("tailsumDensityChanged"), once);
}

void RedrawWindows() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        QWindow* window = widget->windowHandle();
        if (!widget->isVisible() || window == nullptr || window->handle() == nullptr) {
            continue;
        }
        // The same geometry again: the platform window sizes its canvas for the new density.
        window->handle()->setGeometry(window->geometry());
        widget->update();
    }
}

void DensityChanged(val /*event*/) {
    RedrawWindows();
    WatchDensity();
}

} // namespace

EMSCRIPTEN_BINDINGS(tailsum_density) {
    emscripten::function("tailsumDensityChanged", &DensityChanged);
}

void RedrawOnDensityChange() {
    WatchDensity();
}
