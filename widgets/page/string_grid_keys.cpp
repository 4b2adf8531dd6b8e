// SPDX-License-Identifier: GPL-3.0-or-later
#include "application_peer.h"
#include "form_peer.h"
#include "grid_keys.h"
#include "string_grid_peer.h"

#include <optional>
#include <string>

namespace {

struct Modifiers {
    bool shift = false;
    // Ctrl, or Cmd on a Mac.
    bool command = false;
    bool alt = false;
};

Modifiers ModifiersOf(const page::val& event) {
    return {event["shiftKey"].as<bool>(),
            event["ctrlKey"].as<bool>() || event["metaKey"].as<bool>(), event["altKey"].as<bool>()};
}

// The grid's own keys; the others go on to the cell's field.
std::optional<grid_rules::GridKey> GridKeyOf(const std::string& key, Modifiers with) {
    using grid_rules::GridKey;
    if (with.alt) {
        return std::nullopt;
    }
    if (key == "Tab") {
        if (with.command) {
            return with.shift ? GridKey::LeaveBackward : GridKey::LeaveForward;
        }
        return with.shift ? GridKey::BackTab : GridKey::Tab;
    }
    if (with.command) {
        // The browser keeps Ctrl+Tab for its own tabs; Ctrl+Down and Ctrl+Up stand in for it.
        if (key == "ArrowDown" && !with.shift) {
            return GridKey::LeaveForward;
        }
        if (key == "ArrowUp" && !with.shift) {
            return GridKey::LeaveBackward;
        }
        if (key == "Home" && !with.shift) {
            return GridKey::CtrlHome;
        }
        if (key == "End" && !with.shift) {
            return GridKey::CtrlEnd;
        }
        return std::nullopt;
    }
    // Shift with an arrow moves too, selecting a block of cells as it goes.
    if (key == "ArrowLeft") {
        return GridKey::Left;
    }
    if (key == "ArrowRight") {
        return GridKey::Right;
    }
    return std::nullopt;
}

// The key's name. WebKitGTK names Shift+Tab by the keyboard's own symbol for it (ISO_Left_Tab),
// not as Tab; its key code is the same.
std::string KeyOf(const page::val& event) {
    constexpr int TabKeyCode = 9;
    if (event["keyCode"].as<int>() == TabKeyCode) {
        return "Tab";
    }
    return event["key"].as<std::string>();
}

grid_rules::EditorCaret CaretOf(const page::val& editor) {
    const auto length = editor["value"]["length"].as<std::size_t>();
    const auto start = editor["selectionStart"].as<std::size_t>();
    const auto end = editor["selectionEnd"].as<std::size_t>();
    return {length, start, end - start};
}

// The letter of a shortcut whatever the keyboard's layout: the key's own where it is a Latin
// letter, else the one at its place on a US keyboard.
char ShortcutLetter(const page::val& event) {
    const std::string key = event["key"].as<std::string>();
    if (key.size() == 1 && ((key[0] >= 'a' && key[0] <= 'z') || (key[0] >= 'A' && key[0] <= 'Z'))) {
        return static_cast<char>(key[0] | 0x20);
    }
    const std::string code = event["code"].as<std::string>();
    if (code.size() == 4 && code.starts_with("Key")) {
        return static_cast<char>(code[3] | 0x20);
    }
    return 0;
}

} // namespace

void TStringGrid::Peer::KeyDown(const page::val& event) {
    // A composition's keys are the input method's.
    if (event["isComposing"].as<bool>() || event["keyCode"].as<int>() == 229) {
        return;
    }
    const page::val editor = Editor(col, row);
    if (editor.isUndefined() || !(event["target"] == editor)) {
        return;
    }
    const Modifiers with = ModifiersOf(event);
    const std::string key = KeyOf(event);

    if (with.command && !with.alt) {
        const char letter = ShortcutLetter(event);
        const bool undo = letter == 'z' && !with.shift;
        const bool redo = (letter == 'z' && with.shift) || (letter == 'y' && !with.shift);
        if ((undo || redo) && UndoPaste(redo)) {
            event.call<void>("preventDefault");
            return;
        }
    }

    if (const auto gridKey = GridKeyOf(key, with)) {
        const grid_rules::EditorCaret caret = CaretOf(editor);
        const grid_rules::GridPlace place{col, fixedCols, colCount, options.Has(goTabs)};
        if (const auto move = grid_rules::MoveForKey(*gridKey, place, &caret)) {
            event.call<void>("preventDefault");
            switch (move->kind) {
            case grid_rules::GridMove::Kind::ToCol: {
                const bool extend = with.shift && (*gridKey == grid_rules::GridKey::Left ||
                                                   *gridKey == grid_rules::GridKey::Right);
                if (extend && options.Has(goRangeSelect)) {
                    const int anchor = blockAnchor;
                    MoveTo(move->col, row, true);
                    SetBlock(anchor, col);
                } else {
                    MoveTo(move->col, row);
                }
                break;
            }
            case grid_rules::GridMove::Kind::LeaveForward:
            case grid_rules::GridMove::Kind::LeaveBackward:
                Owner().FormPeer().FocusNext(*this, move->kind ==
                                                        grid_rules::GridMove::Kind::LeaveForward);
                break;
            }
            return;
        }
    }

    // A character typed, or Enter as a carriage return, goes to OnKeyPress first.
    if (with.command && !with.alt) {
        return;
    }
    if (key == "Enter") {
        // Nothing on the page is submitted by Enter in a cell.
        event.call<void>("preventDefault");
        TypeCharacter(event, u'\r');
        return;
    }
    if (key.size() <= 4) {
        const page::val text = event["key"];
        if (text["length"].as<int>() == 1) {
            TypeCharacter(event, static_cast<char16_t>(text.call<int>("charCodeAt", 0)));
        }
    }
}

bool TStringGrid::Peer::TypeCharacter(const page::val& event, char16_t typed) {
    if (!grid.OnKeyPress || Application == nullptr) {
        return true;
    }
    char16_t key = typed;
    const page::val editor = Editor(col, row);
    Application->Invoke([this, &key] { grid.OnKeyPress(key); });
    // An error shown stops the key, as does a handler that swallows it.
    if (Application->ApplicationPeer().ErrorBoxOpen() || key == 0) {
        event.call<void>("preventDefault");
        return false;
    }
    if (key != typed) {
        event.call<void>("preventDefault");
        if (key != u'\r' && !editor.isUndefined()) {
            const page::val changed =
                page::val::global("String").call<page::val>("fromCharCode", static_cast<int>(key));
            editor.call<void>("setRangeText", changed, editor["selectionStart"],
                              editor["selectionEnd"], page::val("end"));
            pastes.Forget();
        }
    }
    return true;
}
