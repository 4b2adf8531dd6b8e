// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unit1.h"

#include "color.h"
#include "tail_sum.h"

#include <array>
#include <string>

// Builds a window that takes a row of numbers and a count as text, and shows the array computed
// from them in a label. The constructor creates the child controls, lays them out and binds their
// events to the form's methods. On a click, text flows from the grid and the edit field through
// the tailsum functions into Label2. The controls hold the input between events, as the form keeps
// no copy of the numbers.
TForm1* Form1 = nullptr;

TForm1::TForm1() {
    // Children are created in this order, which is not the order the fields are declared in.
    Label2 = Create<TLabel>();
    Label1 = Create<TLabel>();
    StringGrid1 = Create<TStringGrid>();
    Button1 = Create<TButton>();
    Edit1 = Create<TEdit>();
    Button2 = Create<TButton>();

    SetCaption("На место минимального массива записать сумму последних N элементов.");
    SetColor(clActiveCaption);
    SetFont({.Name = "MS Sans Serif", .Height = -11, .Color = clWindowText});
    SetBounds(192, 114, 897, 540);

    Label2->SetFont({.Name = "Monotype Corsiva",
                     .Height = -24,
                     .Color = clYellow,
                     .Charset = TFontCharset::Russian,
                     .Style = TFontStyle::Italic});
    Label2->SetBounds(248, 192, 5, 28);

    Label1->SetFont(
        {.Name = "MS Sans Serif", .Height = -16, .Color = clYellow, .Style = TFontStyle::Bold});
    Label1->SetCaption("Введите колличество последних чисел");
    Label1->SetBounds(248, 280, 340, 20);

    StringGrid1->SetBounds(40, 112, 785, 25);
    // Button1Click reads columns 0 to ElementCount - 1, so the grid's width and that loop must
    // share this constant.
    StringGrid1->SetColCount(tailsum::ElementCount);
    StringGrid1->SetRowCount(1);
    StringGrid1->SetFixedRows(0);
    StringGrid1->SetFixedCols(1);
    StringGrid1->SetOptions({goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine,
                             goRangeSelect, goEditing, goTabs, goAlwaysShowEditor});
    // The handlers capture this, so the form must still exist whenever a control fires one.
    StringGrid1->OnKeyPress = [this](char16_t& key) { StringGrid1KeyPress(key); };
    // No label names the grid; a screen reader says this on entering it.
    StringGrid1->SetAccessibleName("Массив");

    Button1->SetBounds(320, 376, 177, 33);
    Button1->SetCaption("Вычислить");
    Button1->OnClick = [this] { Button1Click(); };

    Edit1->SetBounds(248, 320, 329, 21);
    // A screen reader names the count field by the caption that asks for it.
    Label1->SetFocusControl(*Edit1);

    Button2->SetBounds(640, 432, 177, 33);
    Button2->SetCaption("Еще раз");
    Button2->OnClick = [this] { Button2Click(); };

    SetTabOrder({StringGrid1, Button1, Edit1, Button2});
}

void TForm1::Button1Click() {
    std::array<std::string, tailsum::ElementCount> cellTexts;
    for (int col = 0; col < tailsum::ElementCount; ++col) {
        cellTexts[col] = StringGrid1->Cells(col, 0);
    }
    const tailsum::ElementArray elements = tailsum::ReadElements(cellTexts);
    // The result goes only to the label; the grid keeps the entered numbers, so a second click
    // starts from the same input.
    const tailsum::ElementArray changed = tailsum::ReplaceMinByTailSum(elements, Edit1->Text());
    Label2->SetCaption(tailsum::FormatResultLine(changed));
}

void TForm1::Button2Click() {
    // Grid and count stay as typed.
    Label2->SetCaption(" ");
}

void TForm1::StringGrid1KeyPress(char16_t& key) {
    // Column indexes start at 0: with 5 columns, Enter moves from 3 to 4 and does nothing at 4.
    if (key == u'\r' && StringGrid1->Col() < StringGrid1->ColCount() - 1) {
        StringGrid1->SetCol(StringGrid1->Col() + 1);
    }
}
