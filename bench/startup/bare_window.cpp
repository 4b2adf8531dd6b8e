// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up baselines: Qt Widgets showing one empty window the size of the program's, or,
// with --label, the same window with one line of text, which is the first thing to load fonts.
#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <cstring>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.resize(897, 540);
    if (argc > 1 && std::strcmp(argv[1], "--label") == 0) {
        auto* label = new QLabel(QStringLiteral("Введите колличество последних чисел"), &window);
        label->move(248, 280);
    }
    window.show();
    return application.exec();
}
