// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "form.h"
#include "qt_form.h"

// The form's top-level window; its controls' widgets are its children.
class TForm::Peer : public QtForm {};
