// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "error_text.h"

#include <QString>

// The message as the error box shows it: the user's text it quotes set apart by IsolatedText, so
// that it cannot reorder the words around it; otherwise the message as the shared rule words it.
QString ErrorBoxShownText(const error_text::ErrorBoxMessage& message);
