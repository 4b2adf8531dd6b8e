// SPDX-License-Identifier: GPL-3.0-or-later
// Qt resizes a window's backing image when the density changes but repaints only what was due,
// and leaves the canvas at its old size: the rest shows stale or blank pixels. A change of
// density here resizes the canvas and repaints the window whole.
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
// each change.
void WatchDensity() {
    const double density = val::global("window")["devicePixelRatio"].as<double>();
    const std::string query = "(resolution: " + std::to_string(density) + "dppx)";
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

// A pinch changes the visual viewport's scale, which Qt counts into the density too.
void ViewportChanged(val /*event*/) {
    RedrawWindows();
}

} // namespace

EMSCRIPTEN_BINDINGS(tailsum_density) {
    emscripten::function("tailsumDensityChanged", &DensityChanged);
    emscripten::function("tailsumViewportChanged", &ViewportChanged);
}

void RedrawOnDensityChange() {
    WatchDensity();
    val viewport = val::global("window")["visualViewport"];
    if (!viewport.isUndefined()) {
        viewport.call<void>("addEventListener", std::string("resize"),
                            val::module_property("tailsumViewportChanged"));
    }
}
