// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "button.h"
#include "edit.h"
#include "form.h"
#include "label.h"
#include "string_grid.h"

// The main window: a one-row grid of numbers, the count N, and the line with the changed array.
class TForm1 : public TForm {
public:
    TForm1();

    TStringGrid* StringGrid1 = nullptr;
    TButton* Button1 = nullptr;
    TLabel* Label2 = nullptr;
    TEdit* Edit1 = nullptr;
    TLabel* Label1 = nullptr;
    TButton* Button2 = nullptr;

    // Replaces the first minimum by the sum of the last N numbers and shows the changed array.
    void Button1Click();
    // Blanks the result line.
    void Button2Click();
    // Enter moves one column right, except in the last column.
    void StringGrid1KeyPress(char16_t& key);
};

extern TForm1* Form1;
