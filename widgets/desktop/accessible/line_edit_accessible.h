// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QLineEdit;

// Screen readers see every QLineEdit of the program through an interface of its own. Qt's gives
// each character a text attribute run of no length, and Orca, which reads a field's text run by
// run, then leaves out its last character; nor does it say the text's language. This one gives
// the whole text as one run, in the language of the field's locale.
void InstallLineEditAccessible();

// Qt tells of a field's selection and caret, when it gets the focus, before it tells of the focus,
// and of a focus passed on from within a focus-in (as a grid does to its editor) after the focus
// that ends elsewhere. Orca then takes the field as focused without reading it, reads the
// selection before the field's name, or takes the grid as focused; it skips such an event when a
// later one of the same kind waits. So a field calls this from its focus-in: its focus, caret
// and selection are told again once the focus has settled.
void RetellFocus(QLineEdit& line);
