// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unit1.h"

#include "colors.h"
#include "tail_sum.h"

#include <array>
#include <string>

// Builds the window's controls and wires the grid and both buttons to handlers. A calculation
// takes the texts of grid row 0 and the count from Edit1, passes them through the tailsum
// functions, and puts the formatted line in Label2. The form keeps no copy of the numbers, so each
// press of Button1 reads the controls afresh.
TForm1* Form1 = nullptr;

TForm1::TForm1() {
    // Children are created in this order, which is not the order the fields are declared in.
    Label2 = new TLabel(this);
    Label1 = new TLabel(this);
    StringGrid1 = new TStringGrid(this);
    Button1 = new TButton(this);
    Edit1 = new TEdit(this);
    Button2 = new TButton(this);

    SetCaption(
        QStringLiteral("На место минимального массива записать сумму последних N элементов."));
    SetColor(clActiveCaption());
    SetFont({.Name = QStringLiteral("MS Sans Serif"), .Height = -11, .Color = clWindowText()});
    SetBounds(192, 114, 897, 540);

    Label2->SetFont({.Name = QStringLiteral("Monotype Corsiva"),
                     .Height = -24,
                     .Color = clYellow(),
                     .Charset = TFontCharset::Russian,
                     .Style = TFontStyle::Italic});
    Label2->setGeometry(248, 192, 5, 28);

    Label1->SetFont({.Name = QStringLiteral("MS Sans Serif"),
                     .Height = -16,
                     .Color = clYellow(),
                     .Style = TFontStyle::Bold});
    Label1->SetCaption(QStringLiteral("Введите колличество последних чисел"));
    Label1->setGeometry(248, 280, 340, 20);

    StringGrid1->setGeometry(40, 112, 785, 25);
    // The same constant sizes the array in Button1Click, so the column indexes used there match
    // the grid.
    StringGrid1->SetColCount(tailsum::ElementCount);
    StringGrid1->SetRowCount(1);
    StringGrid1->SetFixedRows(0);
    StringGrid1->SetFixedCols(1);
    StringGrid1->SetOptions({goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine,
                             goRangeSelect, goEditing, goTabs, goAlwaysShowEditor});
    StringGrid1->OnKeyPress = [this](QChar& key) { StringGrid1KeyPress(key); };
    // No label names the grid; a screen reader says this on entering it.
    StringGrid1->setAccessibleName(QStringLiteral("Массив"));

    Button1->setGeometry(320, 376, 177, 33);
    Button1->SetCaption(QStringLiteral("Вычислить"));
    Button1->OnClick = [this] { Button1Click(); };

    Edit1->setGeometry(248, 320, 329, 21);
    // A screen reader names the count field by the caption that asks for it.
    Label1->setBuddy(Edit1);

    Button2->setGeometry(640, 432, 177, 33);
    Button2->SetCaption(QStringLiteral("Еще раз"));
    Button2->OnClick = [this] { Button2Click(); };

    // Each call places its second control right after its first, so the pairs must run in chain
    // order: grid, Button1, Edit1, Button2.
    setTabOrder(StringGrid1, Button1);
    setTabOrder(Button1, Edit1);
    setTabOrder(Edit1, Button2);
}

void TForm1::Button1Click() {
    std::array<std::string, tailsum::ElementCount> cellTexts;
    for (int col = 0; col < tailsum::ElementCount; ++col) {
        cellTexts[col] = StringGrid1->Cells(col, 0).toStdString();
    }
    const tailsum::ElementArray elements = tailsum::ReadElements(cellTexts);
    // The count is passed on as raw text with no check here. The result is a separate array that
    // goes only to the label, so the grid keeps the numbers as entered.
    const tailsum::ElementArray changed =
        tailsum::ReplaceMinByTailSum(elements, Edit1->Text().toStdString());
    Label2->SetCaption(QString::fromStdString(tailsum::FormatResultLine(changed)));
}

void TForm1::Button2Click() {
    // Only the label changes; the grid and the count stay for another calculation.
    Label2->SetCaption(QStringLiteral(" "));
}

void TForm1::StringGrid1KeyPress(QChar& key) {
    // The limit is the last column's index: with 5 columns, Enter moves from 3 to 4 and does
    // nothing at 4. The key itself is left unchanged.
    if (key == QChar(u'\r') && StringGrid1->Col() < StringGrid1->ColCount() - 1) {
        StringGrid1->SetCol(StringGrid1->Col() + 1);
    }
}
