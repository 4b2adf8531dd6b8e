// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt widgets behind the window's controls, which the tests drive and look into.
#pragma once

#include "button_peer.h"
#include "edit_peer.h"
#include "form_peer.h"
#include "label_peer.h"
#include "string_grid_peer.h"

inline QWidget& Widget(const TControl& control) {
    return control.ControlPeer().Widget();
}
inline QtForm& Widget(const TForm& form) {
    return form.FormPeer();
}
inline QtLabel& Widget(const TLabel& label) {
    return label.LabelPeer();
}
inline QtButton& Widget(const TButton& button) {
    return button.ButtonPeer();
}
inline QtEdit& Widget(const TEdit& edit) {
    return edit.EditPeer();
}
inline QtStringGrid& Widget(const TStringGrid& grid) {
    return grid.GridPeer();
}
