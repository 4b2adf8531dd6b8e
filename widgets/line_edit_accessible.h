// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Screen readers see every QLineEdit of the program through an interface of its own. Qt's gives
// each character a text attribute run of no length, and Orca, which reads a field's text run by
// run, then leaves out its last character; nor does it say the text's language. This one gives
// the whole text as one run, in the language of the field's locale.
void InstallLineEditAccessible();
