// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up baselines: Qt Widgets showing one empty window the size of the program's; with
// --label, the same window with one line of text, which is the first thing to load fonts; with
// --plain, the program's window written in plain Qt: the same seven controls, geometry, colours
// and an open cell editor, asking for the faces it shows (Liberation Sans, Z003) by their names.
#include <QApplication>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTableWidget>
#include <QWidget>
#include <cstring>

namespace {

QFont Face(const QString& family, int pixelSize, bool bold, bool italic) {
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

void SetTextColour(QWidget& widget, const QColor& colour) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    widget.setPalette(palette);
}

// Parented to `window`, which owns and deletes them.
void AddPlainControls(QWidget& window) {
    constexpr int cells = 12;
    const QColor yellow(255, 255, 0);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Active, QPalette::Highlight));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    window.setFont(Face(QStringLiteral("Liberation Sans"), 11, false, false));

    auto* result = new QLabel(&window);
    result->setFont(Face(QStringLiteral("Z003"), 24, false, true));
    SetTextColour(*result, yellow);
    result->setGeometry(248, 192, 5, 28);

    auto* prompt = new QLabel(QStringLiteral("Введите колличество последних чисел"), &window);
    prompt->setFont(Face(QStringLiteral("Liberation Sans"), 16, true, false));
    SetTextColour(*prompt, yellow);
    prompt->setGeometry(248, 280, 340, 20);

    auto* grid = new QTableWidget(1, cells, &window);
    grid->setGeometry(40, 112, 785, 25);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setDefaultSectionSize(65);
    grid->verticalHeader()->setDefaultSectionSize(25);
    for (int col = 0; col < cells; ++col) {
        grid->setItem(0, col, new QTableWidgetItem);
    }
    grid->setCurrentCell(0, 1);
    grid->openPersistentEditor(grid->item(0, 1));

    auto* compute = new QPushButton(QStringLiteral("Вычислить"), &window);
    compute->setGeometry(320, 376, 177, 33);
    auto* count = new QLineEdit(&window);
    count->setGeometry(248, 320, 329, 21);
    prompt->setBuddy(count);
    auto* again = new QPushButton(QStringLiteral("Еще раз"), &window);
    again->setGeometry(640, 432, 177, 33);
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.resize(897, 540);
    if (argc > 1 && std::strcmp(argv[1], "--label") == 0) {
        auto* label = new QLabel(QStringLiteral("Введите колличество последних чисел"), &window);
        label->move(248, 280);
    } else if (argc > 1 && std::strcmp(argv[1], "--plain") == 0) {
        AddPlainControls(window);
    }
    window.show();
    return application.exec();
}
