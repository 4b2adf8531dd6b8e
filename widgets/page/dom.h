// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <emscripten/val.h>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The few things the page's controls do with the browser's elements, so each control says what
// it wants rather than how val spells it.
namespace page {

using emscripten::val;

// A JavaScript string of UTF-8 text. (A val made from a C string reads it as Latin-1.)
val Text(std::string_view text);

val Document();
// A new element, not yet in the page.
val CreateElement(const char* tag, const char* className = nullptr);
// Sets a property of an element or any other object.
void Set(const val& object, const char* property, const val& value);
// Plain text, never markup.
void SetTextContent(const val& element, std::string_view text);
void SetAttribute(const val& element, const char* name, std::string_view value);
void RemoveAttribute(const val& element, const char* name);
void SetStyle(const val& element, const char* property, std::string_view value);
std::string Px(int pixels);

// Moves the focus to an element and shows it, as Tab does.
void Focus(const val& element);

// The event listeners an object has added, taken away again with it.
class Listeners {
public:
    Listeners() = default;
    Listeners(const Listeners&) = delete;
    Listeners& operator=(const Listeners&) = delete;
    ~Listeners();

    void Add(const val& target, const char* type, std::function<void(val event)> handler);

private:
    struct Added {
        val target;
        val type;
        val listener;
    };
    std::vector<Added> added;
};

} // namespace page
