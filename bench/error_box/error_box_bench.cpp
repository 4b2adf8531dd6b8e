// SPDX-License-Identifier: GPL-3.0-or-later
// Under the program's application object (its fonts and translations), opens and closes many
// error boxes and reports how resident memory grows per box, for Qt's
// QMessageBox (the baseline) and for TErrorBox, and how long a box with a 1 MiB message takes
// to appear against one with a short message. Runs on the offscreen platform unless told
// otherwise: QT_QPA_PLATFORM=xcb measures on a real display.
// Usage: tailsum_error_box_bench [boxes per round, default 400]
#include "application.h"
#include "error_box.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <string>

namespace {

long ResidentKiB() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * 4 : 0;
}

// Shows one box through `exec`; it is closed as soon as the event loop has shown it.
void OpenAndClose(const std::function<void()>& exec) {
    QTimer::singleShot(0, [] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            box->close();
        }
    });
    exec();
}

// The window the boxes belong to, as the program's boxes belong to its form.
QWidget* Owner() {
    return QApplication::topLevelWidgets().value(0);
}

void QtBox(const QString& text) {
    OpenAndClose([&text] {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("bench"), text, QMessageBox::Ok,
                        Owner());
        box.setTextFormat(Qt::PlainText);
        box.exec();
    });
}

void OurBox(const QString& text) {
    OpenAndClose([&text] { TErrorBox::Show(Owner(), QStringLiteral("bench"), text); });
}

// KiB of resident memory gained per box over `count` boxes, after a warm-up.
double GrowthPerBox(const std::function<void(const QString&)>& show, int count) {
    const QString text = QStringLiteral("'abc' is not a valid integer value.");
    for (int i = 0; i < 20; ++i) {
        show(text);
    }
    const long before = ResidentKiB();
    for (int i = 0; i < count; ++i) {
        show(text);
    }
    return static_cast<double>(ResidentKiB() - before) / count;
}

// Median milliseconds from asking for the box to its being shown and closed.
double ShowMs(const std::function<void(const QString&)>& show, const QString& text) {
    std::array<double, 5> runs{};
    for (double& run : runs) {
        QElapsedTimer timer;
        timer.start();
        show(text);
        run = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    }
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    TApplication application(argc, argv);
    const int count = argc > 1 ? std::stoi(argv[1]) : 400;
    QWidget owner;
    owner.resize(897, 540);
    owner.show();

    const double qtGrowth = GrowthPerBox(QtBox, count);
    const double ourGrowth = GrowthPerBox(OurBox, count);
    std::printf("resident memory per box over %d boxes: QMessageBox %.3f KiB, TErrorBox %.3f KiB\n",
                count, qtGrowth, ourGrowth);
    std::fflush(stdout);

    const QString shortText = QStringLiteral("'abc' is not a valid integer value.");
    const QString longText = QLatin1Char('\'') + QString(1 << 20, QLatin1Char('7')) +
                             QStringLiteral("' is not a valid integer value.");
    const double shortMs = ShowMs(OurBox, shortText);
    const double longMs = ShowMs(OurBox, longText);
    const double qtShortMs = ShowMs(QtBox, shortText);
    std::printf("time to show and close, median of 5: QMessageBox short %.1f ms, TErrorBox short "
                "%.1f ms, TErrorBox 1 MiB %.1f ms (%.1fx its short box)\n",
                qtShortMs, shortMs, longMs, longMs / shortMs);
    return 0;
}
