// SPDX-License-Identifier: GPL-3.0-or-later
// Reads tailsum.exe as a Windows screen reader reads it, through UI Automation: starts the
// program, lists its window's controls with their names, types 42 into the first cell, and
// checks that the cells are named by their columns, the typed one with its text; then brings up
// the error box and computes, listing the tree each time and checking the box's name, message
// and focus and the result line.
// Usage: uia_client.exe <tailsum.exe>   (exit 0: all checks passed)
// The order matters: Windows' types, the GUIDs defined here, then Qt's UI Automation types
// before the interfaces that use them. (MinGW's UI Automation headers lack the client's
// interfaces and most identifiers; Qt, which works without them, declares its own.)
// clang-format off
#include <windows.h>
#include <initguid.h>
#include <ole2.h>
#include <QtGui/private/uiatypes_p.h>
#include <QtGui/private/uiaclientinterfaces_p.h>
#include <QtGui/private/uiacontroltypeids_p.h>
#include <QtGui/private/uiapropertyids_p.h>
// clang-format on

#include <cmath>
#include <cstdio>
#include <cwchar>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// Qt's header only names it; a condition is used here only as an IUnknown to hand back.
struct IUIAutomationCondition : public IUnknown {};

namespace {

// One reference to a COM object, released when it goes.
template <typename T> class ComRef {
public:
    ComRef() = default;
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;
    ComRef(ComRef&& other) noexcept
        : object(std::exchange(other.object, nullptr)) {}
    ComRef& operator=(ComRef&& other) noexcept {
        std::swap(object, other.object);
        return *this;
    }
    ~ComRef() {
        if (object != nullptr) {
            object->Release();
        }
    }
    T* operator->() const { return object; }
    T& operator*() const { return *object; }
    T** Out() { return &object; }
    explicit operator bool() const { return object != nullptr; }

private:
    T* object = nullptr;
};

std::string Utf8(const std::wstring& text) {
    if (text.empty()) {
        return {};
    }
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size,
                        nullptr, nullptr);
    return bytes;
}

std::wstring Wide(const std::string& text) {
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    return wide;
}

// What one element tells of itself.
struct Element {
    std::wstring name;
    std::wstring description;
    int type = 0;
    bool enabled = false;
    bool value = false;
    bool focused = false;
    bool dialog = false;
    int live = 0;
};

std::wstring StringProperty(IUIAutomationElement& element, PROPERTYID property) {
    VARIANT variant;
    VariantInit(&variant);
    std::wstring text;
    // Wine has only the Ex form.
    if (SUCCEEDED(element.GetCurrentPropertyValueEx(property, FALSE, &variant)) &&
        variant.vt == VT_BSTR && variant.bstrVal != nullptr) {
        text.assign(variant.bstrVal, SysStringLen(variant.bstrVal));
    }
    VariantClear(&variant);
    return text;
}

int IntProperty(IUIAutomationElement& element, PROPERTYID property) {
    VARIANT variant;
    VariantInit(&variant);
    int number = 0;
    if (SUCCEEDED(element.GetCurrentPropertyValueEx(property, FALSE, &variant))) {
        if (variant.vt == VT_I4) {
            number = variant.lVal;
        } else if (variant.vt == VT_BOOL) {
            number = variant.boolVal != VARIANT_FALSE ? 1 : 0;
        }
    }
    VariantClear(&variant);
    return number;
}

Element Describe(IUIAutomationElement& element) {
    Element described;
    described.name = StringProperty(element, UIA_NamePropertyId);
    described.description = StringProperty(element, UIA_FullDescriptionPropertyId);
    described.type = IntProperty(element, UIA_ControlTypePropertyId);
    described.enabled = IntProperty(element, UIA_IsEnabledPropertyId) != 0;
    described.value = IntProperty(element, UIA_IsValuePatternAvailablePropertyId) != 0;
    described.focused = IntProperty(element, UIA_HasKeyboardFocusPropertyId) != 0;
    described.dialog = IntProperty(element, UIA_IsDialogPropertyId) != 0;
    described.live = IntProperty(element, UIA_LiveSettingPropertyId);
    return described;
}

const char* TypeName(int type) {
    switch (type) {
    case UIA_WindowControlTypeId:
        return "window";
    case UIA_PaneControlTypeId:
        return "pane";
    case UIA_ButtonControlTypeId:
        return "button";
    case UIA_EditControlTypeId:
        return "edit";
    case UIA_TextControlTypeId:
        return "text";
    case UIA_TableControlTypeId:
        return "table";
    case UIA_DataGridControlTypeId:
        return "data grid";
    case UIA_DataItemControlTypeId:
        return "data item";
    case UIA_HeaderControlTypeId:
        return "header";
    case UIA_CustomControlTypeId:
        return "custom";
    case UIA_ImageControlTypeId:
        return "image";
    default:
        return "other";
    }
}

std::string Line(const Element& element) {
    std::string line = std::string(TypeName(element.type)) + " \"" + Utf8(element.name) + "\"";
    if (!element.description.empty()) {
        line += " description \"" + Utf8(element.description) + "\"";
    }
    if (!element.enabled) {
        line += " disabled";
    }
    if (element.focused) {
        line += " focused";
    }
    if (element.value) {
        line += " value-pattern";
    }
    if (element.dialog) {
        line += " dialog";
    }
    if (element.live != 0) {
        line += element.live == 1 ? " live-polite" : " live-assertive";
    }
    return line;
}

struct Node {
    Element element;
    std::vector<Node> children;
};

// Every element under this one, bounded in depth and breadth.
Node Walk(IUIAutomationTreeWalker& walker, IUIAutomationElement& element, int depth) {
    Node node{Describe(element), {}};
    if (depth > 12) {
        return node;
    }
    ComRef<IUIAutomationElement> child;
    walker.GetFirstChildElement(&element, child.Out());
    while (child && node.children.size() < 64) {
        node.children.push_back(Walk(walker, *child, depth + 1));
        ComRef<IUIAutomationElement> next;
        walker.GetNextSiblingElement(&*child, next.Out());
        child = std::move(next);
    }
    return node;
}

void Print(const Node& node, int depth) {
    std::printf("%*s%s\n", depth * 2, "", Line(node.element).c_str());
    for (const Node& child : node.children) {
        Print(child, depth + 1);
    }
}

const Node* Find(const Node& node, const std::function<bool(const Element&)>& match) {
    if (match(node.element)) {
        return &node;
    }
    for (const Node& child : node.children) {
        if (const Node* found = Find(child, match)) {
            return found;
        }
    }
    return nullptr;
}

int failures = 0;

void Check(const std::string& what, const std::wstring& got, const std::wstring& expected) {
    if (got == expected) {
        std::printf("ok   %s: \"%s\"\n", what.c_str(), Utf8(got).c_str());
    } else {
        std::printf("FAIL %s: \"%s\", expected \"%s\"\n", what.c_str(), Utf8(got).c_str(),
                    Utf8(expected).c_str());
        ++failures;
    }
}

struct WindowSearch {
    DWORD process;
    std::wstring title;
    HWND found;
};

BOOL CALLBACK FindWindowOf(HWND window, LPARAM data) {
    auto& search = *reinterpret_cast<WindowSearch*>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    wchar_t title[256] = {};
    GetWindowTextW(window, title, 256);
    if (process == search.process && IsWindowVisible(window) && search.title == title) {
        search.found = window;
        return FALSE;
    }
    return TRUE;
}

// Every bound stretches by TAILSUM_TIMEOUT_SCALE, as the other tests' bounds do.
int Bound(int seconds) {
    wchar_t value[32] = {};
    const DWORD length = GetEnvironmentVariableW(L"TAILSUM_TIMEOUT_SCALE", value, 32);
    const double scale = length > 0 && length < 32 ? std::wcstod(value, nullptr) : 1.0;
    return static_cast<int>(std::ceil(seconds * (scale > 1.0 ? scale : 1.0)));
}

// Polls until `ready` holds, at most `seconds` (stretched) however long each poll takes; says
// what it waited for when time runs out.
bool WaitFor(const char* what, int seconds, const std::function<bool()>& ready) {
    seconds = Bound(seconds);
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(seconds) * 1000;
    while (!ready()) {
        if (GetTickCount64() >= deadline) {
            std::printf("FAIL timed out after %d s waiting for %s\n", seconds, what);
            ++failures;
            return false;
        }
        Sleep(100);
    }
    return true;
}

HWND WaitForWindow(DWORD process, const std::wstring& title, const char* what) {
    WindowSearch search{process, title, nullptr};
    WaitFor(what, 60, [&] {
        search.found = nullptr;
        EnumWindows(FindWindowOf, reinterpret_cast<LPARAM>(&search));
        return search.found != nullptr;
    });
    return search.found;
}

void Key(WORD key, WORD modifier = 0) {
    std::vector<INPUT> inputs;
    auto add = [&](WORD virtualKey, DWORD flags) {
        INPUT input = {};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = virtualKey;
        input.ki.dwFlags = flags;
        inputs.push_back(input);
    };
    if (modifier != 0) {
        add(modifier, 0);
    }
    add(key, 0);
    add(key, KEYEVENTF_KEYUP);
    if (modifier != 0) {
        add(modifier, KEYEVENTF_KEYUP);
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    Sleep(150);
}

Node Tree(IUIAutomation& automation, HWND window) {
    ComRef<IUIAutomationElement> root;
    ComRef<IUIAutomationCondition> all;
    ComRef<IUIAutomationTreeWalker> walker;
    // Wine has no ready-made walkers: one over every element.
    if (FAILED(automation.ElementFromHandle(window, root.Out())) || !root ||
        FAILED(automation.CreateTrueCondition(all.Out())) || !all ||
        FAILED(automation.CreateTreeWalker(&*all, walker.Out())) || !walker) {
        return {};
    }
    return Walk(*walker, *root, 0);
}

// Waits until the element of `window` of that type and name has the keyboard focus, as the tree
// flags it: Wine's focused-element call names only its desktop.
bool WaitForFocus(IUIAutomation& automation, HWND window, int type, const std::wstring& name,
                  const char* what) {
    return WaitFor(what, 20, [&] {
        return Find(Tree(automation, window), [&](const Element& element) {
                   return element.focused && element.type == type && element.name == name;
               }) != nullptr;
    });
}

std::vector<const Node*> Cells(const Node& window) {
    std::vector<const Node*> cells;
    const Node* table = Find(window, [](const Element& element) -> bool {
        return element.type == UIA_TableControlTypeId || element.type == UIA_DataGridControlTypeId;
    });
    if (table != nullptr) {
        for (const Node& child : table->children) {
            if (child.element.type == UIA_DataItemControlTypeId) {
                cells.push_back(&child);
            }
        }
    }
    return cells;
}

// What a screen reader says as the focus moves: the focused element.
void PrintFocus(IUIAutomation& automation) {
    ComRef<IUIAutomationElement> focus;
    if (SUCCEEDED(automation.GetFocusedElement(focus.Out())) && focus) {
        std::printf("focus: %s\n", Line(Describe(*focus)).c_str());
    } else {
        std::printf("focus: none told\n");
    }
}

std::wstring CellName(IUIAutomation& automation, HWND window, size_t col) {
    const Node tree = Tree(automation, window);
    const std::vector<const Node*> cells = Cells(tree);
    return col < cells.size() ? cells[col]->element.name : L"(no such cell)";
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: uia_client.exe <tailsum.exe>\n");
        return 2;
    }
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    ComRef<IUIAutomation> automation;
    if (FAILED(CoCreateInstance(CLSID_CUIAutomation, nullptr, CLSCTX_INPROC_SERVER,
                                __uuidof(IUIAutomation),
                                reinterpret_cast<void**>(automation.Out())))) {
        std::printf("FAIL no UI Automation here\n");
        return 1;
    }

    std::wstring command = L"\"" + Wide(argv[1]) + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        std::printf("FAIL could not start %s\n", argv[1]);
        return 1;
    }
    const std::wstring caption =
        L"На место минимального массива записать сумму последних N элементов.";
    HWND window = WaitForWindow(process.dwProcessId, caption, "the program's window");
    if (window == nullptr) {
        TerminateProcess(process.hProcess, 1);
        return 1;
    }
    SetForegroundWindow(window);

    // Qt builds its tree once a client has asked for it.
    WaitFor("the grid's twelve cells in the UI Automation tree", 30,
            [&] { return Cells(Tree(*automation, window)).size() == 12; });
    std::printf("== the window as UI Automation shows it\n");
    Node tree = Tree(*automation, window);
    Print(tree, 0);
    PrintFocus(*automation);
    std::vector<const Node*> cells = Cells(tree);
    if (cells.size() == 12) {
        Check("the fixed cell", cells[0]->element.name, L"");
        for (size_t col = 1; col < cells.size(); ++col) {
            Check("cell " + std::to_string(col), cells[col]->element.name,
                  L"Столбец " + std::to_wstring(col) + L", пусто");
        }
    }
    for (const wchar_t* name : {L"Массив", L"Вычислить", L"Еще раз"}) {
        const Node* found =
            Find(tree, [&](const Element& element) { return element.name == name; });
        Check("a control named so", found != nullptr ? found->element.name : L"(none)", name);
    }

    // The first cell has the caret as the window opens.
    WaitForFocus(*automation, window, UIA_DataItemControlTypeId, L"Столбец 1, пусто",
                 "the first cell to have the focus as the window opens");
    Key('4');
    Key('2');
    const std::wstring typed = L"Столбец 1, 42";
    WaitFor("the first cell to be named with the text typed", 20,
            [&] { return CellName(*automation, window, 1) == typed; });
    std::printf("== after typing 42 into the first cell\n");
    tree = Tree(*automation, window);
    Print(tree, 0);
    PrintFocus(*automation);
    Check("the cell typed into", CellName(*automation, window, 1), typed);
    Check("the next cell", CellName(*automation, window, 2), L"Столбец 2, пусто");

    // Ctrl+Tab to Вычислить and Space, the count still blank: the error box.
    Key(VK_TAB, VK_CONTROL);
    WaitForFocus(*automation, window, UIA_ButtonControlTypeId, L"Вычислить",
                 "Вычислить to have the focus after Ctrl+Tab");
    Key(VK_SPACE);
    HWND box = WaitForWindow(process.dwProcessId, L"tailsum", "the error box");
    if (box != nullptr) {
        std::printf("== the error box\n");
        const Node boxTree = Tree(*automation, box);
        Print(boxTree, 0);
        PrintFocus(*automation);
        // Its title names it and its message describes it, as a screen reader reads a dialog.
        Check("the error box's name", boxTree.element.name, L"tailsum");
        Check("the error box's message", boxTree.element.description,
              L"'' is not a valid integer value.");
        const Node* ok = Find(boxTree, [](const Element& element) -> bool {
            return element.type == UIA_ButtonControlTypeId && element.focused;
        });
        Check("the error box's focus", ok != nullptr ? ok->element.name : L"(none)", L"OK");
        Key(VK_RETURN);
        WaitFor("the error box to close after Enter", 20, [&] { return !IsWindowVisible(box); });
    }

    // A count of 1 in the field after the button, back to the button, Space: the result line.
    const std::wstring prompt = L"Введите колличество последних чисел";
    WaitForFocus(*automation, window, UIA_ButtonControlTypeId, L"Вычислить",
                 "Вычислить to have the focus again once the box has closed");
    Key(VK_TAB);
    WaitForFocus(*automation, window, UIA_EditControlTypeId, prompt,
                 "the count field to have the focus after Tab");
    Key('1');
    Key(VK_TAB, VK_SHIFT);
    WaitForFocus(*automation, window, UIA_ButtonControlTypeId, L"Вычислить",
                 "Вычислить to have the focus after Shift+Tab");
    Key(VK_SPACE);
    // The line on the form, and the announcement that carries it.
    const std::wstring line = L"0 42 0 0 0 0 0 0 0 0 0 0";
    const auto resultLine = [&](const Node& node) {
        return Find(node, [&](const Element& element) -> bool {
            return element.type == UIA_TextControlTypeId &&
                   element.name.find(line) != std::wstring::npos;
        });
    };
    WaitFor("the result line after Вычислить", 20,
            [&] { return resultLine(Tree(*automation, window)) != nullptr; });
    std::printf("== after Вычислить\n");
    tree = Tree(*automation, window);
    Print(tree, 0);
    PrintFocus(*automation);
    Check("the result line", resultLine(tree) != nullptr ? line : L"(none)", line);

    PostMessageW(window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process.hProcess, static_cast<DWORD>(Bound(30)) * 1000) !=
        WAIT_OBJECT_0) {
        std::printf("FAIL the program did not exit after its window was closed\n");
        ++failures;
        TerminateProcess(process.hProcess, 1);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    std::printf(failures == 0 ? "UI Automation: all checks passed\n"
                              : "UI Automation: %d check(s) failed\n",
                failures);
    return failures == 0 ? 0 : 1;
}
