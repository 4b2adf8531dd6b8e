// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialog_placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QWidget>
#include <QWindow>
#include <cstring>
#include <qpa/qplatformnativeinterface.h>
#include <wayland-client.h>

namespace {

// The part of GNOME's gtk_shell1 protocol the program uses, at its version 1: a gtk_surface1 for
// a wl_surface, and its set_modal request. Each interface lists its messages in the protocol's
// own order, as their opcodes are their places; the events are listed so that any the
// compositor sends can be read, although nothing listens to them.
extern const wl_interface GtkSurfaceInterface;

const wl_interface* const GetGtkSurfaceTypes[] = {&GtkSurfaceInterface, &wl_surface_interface};
const wl_interface* const NoTypes[] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

const wl_message GtkShellRequests[] = {
    {"get_gtk_surface", "no", const_cast<const wl_interface**>(GetGtkSurfaceTypes)},
    {"set_startup_id", "?s", const_cast<const wl_interface**>(NoTypes)},
};
const wl_message GtkShellEvents[] = {
    {"capabilities", "u", const_cast<const wl_interface**>(NoTypes)},
};
const wl_interface GtkShellInterface = {"gtk_shell1", 1, 2, GtkShellRequests, 1, GtkShellEvents};

const wl_message GtkSurfaceRequests[] = {
    {"set_dbus_properties", "?s?s?s?s?s?s", const_cast<const wl_interface**>(NoTypes)},
    {"set_modal", "", const_cast<const wl_interface**>(NoTypes)},
};
const wl_message GtkSurfaceEvents[] = {
    {"configure", "2a", const_cast<const wl_interface**>(NoTypes)},
    {"configure_edges", "2a", const_cast<const wl_interface**>(NoTypes)},
};
const wl_interface GtkSurfaceInterface = {"gtk_surface1",     1, 2,
                                          GtkSurfaceRequests, 2, GtkSurfaceEvents};

constexpr uint32_t GetGtkSurfaceOpcode = 0;
constexpr uint32_t SetModalOpcode = 1;

struct Globals {
    wl_registry* registry = nullptr;
    uint32_t gtkShell = 0;
};

void OnGlobal(void* data, wl_registry* /*registry*/, uint32_t name, const char* interface,
              uint32_t /*version*/) {
    if (std::strcmp(interface, GtkShellInterface.name) == 0) {
        static_cast<Globals*>(data)->gtkShell = name;
    }
}

void OnGlobalRemove(void* /*data*/, wl_registry* /*registry*/, uint32_t /*name*/) {}

const wl_registry_listener RegistryListener = {OnGlobal, OnGlobalRemove};

// Says "modal dialog" for the surface on a queue of its own, so nothing of Qt's queue is read
// or disturbed, and leaves the compositor's answer, if any, unread.
void SayModal(wl_display* display, wl_surface* surface) {
    wl_event_queue* queue = wl_display_create_queue(display);
    auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue);
    Globals globals;
    globals.registry = wl_display_get_registry(wrapper);
    wl_registry_add_listener(globals.registry, &RegistryListener, &globals);
    if (wl_display_roundtrip_queue(display, queue) >= 0 && globals.gtkShell != 0) {
        auto* shell = static_cast<wl_proxy*>(
            wl_registry_bind(globals.registry, globals.gtkShell, &GtkShellInterface, 1));
        wl_proxy* gtkSurface = wl_proxy_marshal_constructor(shell, GetGtkSurfaceOpcode,
                                                            &GtkSurfaceInterface, nullptr, surface);
        wl_proxy_marshal(gtkSurface, SetModalOpcode);
        wl_display_flush(display);
        // The compositor keeps what it was told; these are only the program's handles on it.
        wl_proxy_destroy(gtkSurface);
        wl_proxy_destroy(shell);
    }
    wl_registry_destroy(globals.registry);
    wl_proxy_wrapper_destroy(wrapper);
    wl_event_queue_destroy(queue);
}

// Acts on the window's first expose: its Wayland surface and toplevel exist by then, and its
// first frame, on which mutter places it, is not yet drawn. The window is looked for when the
// dialog is shown, as asking for it earlier (winId()) would make every control of the parent
// window a native window of its own.
class ModalOnFirstExpose : public QObject {
public:
    explicit ModalOnFirstExpose(QWidget& dialog)
        : QObject(&dialog) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched == parent()) {
            watched->removeEventFilter(this);
            if (QWindow* window = static_cast<QWidget*>(watched)->windowHandle()) {
                window->installEventFilter(this);
            }
        } else if (event->type() == QEvent::Expose && watched != parent()) {
            auto* window = static_cast<QWindow*>(watched);
            window->removeEventFilter(this);
            if (QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface()) {
                auto* display = static_cast<wl_display*>(
                    native->nativeResourceForIntegration(QByteArrayLiteral("wl_display")));
                auto* surface = static_cast<wl_surface*>(
                    native->nativeResourceForWindow(QByteArrayLiteral("surface"), window));
                if (display != nullptr && surface != nullptr) {
                    SayModal(display, surface);
                }
            }
        }
        return false;
    }
};

} // namespace

void PlaceOverParent(QWidget& dialog) {
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        dialog.installEventFilter(new ModalOnFirstExpose(dialog));
    }
}
