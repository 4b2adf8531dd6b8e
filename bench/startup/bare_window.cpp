// The start-up baseline: Qt Widgets showing one empty window the size of the program's.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.resize(897, 540);
    window.show();
    return application.exec();
}
