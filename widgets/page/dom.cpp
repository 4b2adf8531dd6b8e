// SPDX-License-Identifier: GPL-3.0-or-later
#include "dom.h"

#include <emscripten/bind.h>
#include <utility>

namespace page {

namespace {

// What the browser calls for an event: an object with a handleEvent method, which embind makes
// of this class, so no JavaScript of the program's own is needed.
class EventListener {
public:
    explicit EventListener(std::function<void(val)> handler)
        : handler(std::move(handler)) {}
    void HandleEvent(val event) const { handler(std::move(event)); }

private:
    std::function<void(val)> handler;
};

} // namespace

EMSCRIPTEN_BINDINGS(tailsum_event_listener) {
    emscripten::class_<EventListener>("TailsumEventListener")
        .function("handleEvent", &EventListener::HandleEvent);
}

val Text(std::string_view text) {
    return val(std::string(text));
}

val Document() {
    return val::global("document");
}

val CreateElement(const char* tag, const char* className) {
    val element = Document().call<val>("createElement", val(tag));
    if (className != nullptr) {
        element.set("className", val(className));
    }
    return element;
}

void Set(const val& object, const char* property, const val& value) {
    // A val stands for its object, so a copy sets the same one.
    val target = object;
    target.set(property, value);
}

void SetTextContent(const val& element, std::string_view text) {
    Set(element, "textContent", Text(text));
}

void SetAttribute(const val& element, const char* name, std::string_view value) {
    element.call<void>("setAttribute", val(name), Text(value));
}

void RemoveAttribute(const val& element, const char* name) {
    element.call<void>("removeAttribute", val(name));
}

void SetStyle(const val& element, const char* property, std::string_view value) {
    element["style"].call<void>("setProperty", val(property), Text(value));
}

std::string Px(int pixels) {
    return std::to_string(pixels) + "px";
}

void Focus(const val& element) {
    element.call<void>("focus");
}

Listeners::~Listeners() {
    for (Added& one : added) {
        one.target.call<void>("removeEventListener", one.type, one.listener);
        // The listener's C++ object belongs to its JavaScript handle until deleted.
        one.listener.call<void>("delete");
    }
}

void Listeners::Add(const val& target, const char* type, std::function<void(val event)> handler) {
    Added one{target, val(type), val(EventListener(std::move(handler)))};
    target.call<void>("addEventListener", one.type, one.listener);
    added.push_back(std::move(one));
}

} // namespace page
