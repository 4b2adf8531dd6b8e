// SPDX-License-Identifier: GPL-3.0-or-later
#include "error_box.h"

namespace page {

namespace {

// The message, the user's text it quotes set apart in its own direction, so that a
// right-to-left text does not turn the words around it.
val MessageElement(const error_text::ErrorBoxMessage& message, const std::string& id) {
    val text = CreateElement("p", "message");
    SetAttribute(text, "id", id);
    text.call<void>("append", Text(message.before));
    if (message.quotes) {
        val quoted = CreateElement("bdi");
        SetTextContent(quoted, message.quoted);
        text.call<void>("append", quoted);
    }
    text.call<void>("append", Text(message.after + (message.fullStop ? "." : "")));
    return text;
}

} // namespace

ErrorBox::ErrorBox(std::string_view title, const error_text::ErrorBoxMessage& message,
                   const std::string& titleId, const std::string& messageId)
    : dialog(CreateElement("dialog", "error-box"))
    , returnFocus(Document()["activeElement"]) {
    // A plain modal dialog, not an alert dialog: screen readers read an alert's message once
    // for the alert and again for its description. OK, which has the focus, is described by
    // the message too, for the readers that say only the focused control.
    SetAttribute(dialog, "aria-labelledby", titleId);
    SetAttribute(dialog, "aria-describedby", messageId);

    val titleBar = CreateElement("div", "title-bar");
    SetAttribute(titleBar, "id", titleId);
    SetTextContent(titleBar, title);

    val body = CreateElement("div", "body");
    val icon = CreateElement("span", "stop-icon");
    SetAttribute(icon, "aria-hidden", "true");
    body.call<void>("append", icon, MessageElement(message, messageId));

    val buttons = CreateElement("div", "buttons");
    val ok = CreateElement("button", "button");
    SetAttribute(ok, "type", "button");
    SetTextContent(ok, "OK");
    SetAttribute(ok, "aria-describedby", messageId);
    buttons.call<void>("append", ok);

    dialog.call<void>("append", titleBar, body, buttons);
    Document()["body"].call<void>("append", dialog);

    listeners.Add(ok, "click", [this](const val&) { Close(); });
    // Enter closes the box wherever its focus is, as OK does, and so does Escape, which the
    // dialog asks to cancel it.
    listeners.Add(dialog, "keydown", [this](const val& event) {
        if (event["key"].as<std::string>() == "Enter" && !event["isComposing"].as<bool>()) {
            event.call<void>("preventDefault");
            Close();
        }
    });
    listeners.Add(dialog, "cancel", [this](const val& event) {
        event.call<void>("preventDefault");
        Close();
    });

    dialog.call<void>("showModal");
    Focus(ok);
}

ErrorBox::~ErrorBox() {
    if (IsOpen()) {
        dialog.call<void>("close");
    }
    dialog.call<void>("remove");
}

bool ErrorBox::IsOpen() const {
    return dialog["open"].as<bool>();
}

void ErrorBox::Close() {
    if (!IsOpen()) {
        return;
    }
    // The focus goes back while the key or click that closed the box is still being handled.
    dialog.call<void>("close");
    if (!returnFocus.isNull() && !returnFocus.isUndefined() &&
        returnFocus["isConnected"].as<bool>()) {
        val options = val::object();
        Set(options, "preventScroll", val(true));
        returnFocus.call<void>("focus", options);
    }
    dialog.call<void>("remove");
}

} // namespace page
