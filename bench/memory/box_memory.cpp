// SPDX-License-Identifier: GPL-3.0-or-later
// Resident memory of the real window over many error boxes and many computes, each box shown,
// painted and closed as a user would close it. Figures only: the ratios against the state after
// the first 100 of each, measured in the same run, are what carries over to another machine.
// Usage: tailsum_box_memory [boxes] [computes]   (both default to 10000)
#include "Unit1.h"
#include "application.h"
#include "button_peer.h"
#include "form_peer.h"

#include <QApplication>
#include <QEvent>
#include <QSet>
#include <QTimer>
#include <QWidget>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

struct Memory {
    long residentKiB = 0;
    long heapKiB = -1; // bytes the allocator has handed out and not had back
};

Memory Measure() {
    Memory memory;
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    if (statm >> size >> resident) {
        memory.residentKiB = resident * (sysconf(_SC_PAGESIZE) / 1024);
    }
#ifdef __GLIBC__
    memory.heapKiB = static_cast<long>(mallinfo2().uordblks / 1024);
#endif
    return memory;
}

// Closes each modal box once it has painted, as a user closes it after reading it; a box that
// never paints is closed after two seconds and counted.
class BoxCloser : public QObject {
public:
    int closed = 0;
    int unpainted = 0;

    BoxCloser() {
        fallback.setSingleShot(true);
        fallback.setInterval(2000);
        QObject::connect(&fallback, &QTimer::timeout, this, [this] {
            if (QWidget* box = QApplication::activeModalWidget()) {
                ++unpainted;
                Close(box);
            }
        });
        // Once the paint is over, not inside it.
        closeSoon.setSingleShot(true);
        closeSoon.setInterval(0);
        QObject::connect(&closeSoon, &QTimer::timeout, this, [this] {
            if (pending != nullptr) {
                Close(pending);
            }
        });
    }

    void Expect() { fallback.start(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            QWidget* box = QApplication::activeModalWidget();
            if (box != nullptr && static_cast<QWidget*>(watched)->window() == box &&
                box != pending) {
                pending = box;
                closeSoon.start();
            }
        }
        return false;
    }

private:
    void Close(QWidget* box) {
        fallback.stop();
        if (QApplication::activeModalWidget() == box) {
            box->close();
            ++closed;
        }
        pending = nullptr;
    }

    QTimer fallback;
    QTimer closeSoon;
    QWidget* pending = nullptr;
};

// Each distinct message once: the offscreen platform warns on every box it sizes.
void QuietMessages(QtMsgType type, const QMessageLogContext& /*context*/, const QString& text) {
    static QSet<QString> seen;
    if (type == QtFatalMsg || !seen.contains(text)) {
        seen.insert(text);
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    }
}

int Count(char** argv, int index, int argc, int fallback) {
    if (index >= argc) {
        return fallback;
    }
    const std::string_view text(argv[index]);
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc{} && end == text.data() + text.size() && value >= 100 ? value : fallback;
}

void Report(const char* phase, const Memory& memory, const Memory& base) {
    std::printf("%-28s %10ld KiB %8.3fx", phase, memory.residentKiB,
                static_cast<double>(memory.residentKiB) / static_cast<double>(base.residentKiB));
    if (memory.heapKiB >= 0) {
        std::printf(" %10ld KiB", memory.heapKiB);
    }
    std::printf("\n");
}

void Growth(const char* what, const Memory& from, const Memory& to, int count) {
    std::printf("%-28s %10.0f B/%s resident", "growth after the first 100",
                static_cast<double>(to.residentKiB - from.residentKiB) * 1024.0 / count, what);
    if (from.heapKiB >= 0) {
        std::printf(", %.0f B/%s heap",
                    static_cast<double>(to.heapKiB - from.heapKiB) * 1024.0 / count, what);
    }
    std::printf("\n");
}

} // namespace

int main(int argc, char* argv[]) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    qInstallMessageHandler(QuietMessages);
    const int boxes = Count(argv, 1, argc, 10000);
    const int computes = Count(argv, 2, argc, 10000);

    TApplication application(argc, argv);
    application.CreateForm(Form1);
    Form1->FormPeer().show();
    QCoreApplication::processEvents();
    BoxCloser closer;
    QCoreApplication::instance()->installEventFilter(&closer);

    auto click = [](bool expectBox, BoxCloser& watch) {
        if (expectBox) {
            watch.Expect();
        }
        Form1->Button1->ButtonPeer().click();
        QCoreApplication::processEvents();
    };

    std::printf("%-28s %14s %9s %14s\n", "after", "resident", "ratio", "heap in use");
    const Memory start = Measure();

    // A bad count: every compute opens the error box.
    Form1->Edit1->SetText("x");
    for (int i = 0; i < 100; ++i) {
        click(true, closer);
    }
    const Memory boxes100 = Measure();
    for (int i = 100; i < boxes; ++i) {
        click(true, closer);
    }
    const Memory boxesAll = Measure();

    for (int col = 1; col < Form1->StringGrid1->ColCount(); ++col) {
        Form1->StringGrid1->SetCells(col, 0, std::to_string(col * 7 - 40));
    }
    Form1->Edit1->SetText("3");
    for (int i = 0; i < 100; ++i) {
        click(false, closer);
    }
    const Memory computes100 = Measure();
    for (int i = 100; i < computes; ++i) {
        click(false, closer);
    }
    const Memory computesAll = Measure();

    Report("start (window shown)", start, boxes100);
    Report("100 boxes", boxes100, boxes100);
    Report((std::to_string(boxes) + " boxes").c_str(), boxesAll, boxes100);
    Report("then 100 computes", computes100, boxes100);
    Report((std::to_string(computes) + " computes").c_str(), computesAll, boxes100);
    Growth("box", boxes100, boxesAll, boxes - 100);
    Growth("compute", computes100, computesAll, computes - 100);
    std::printf("ratios against the state after 100 boxes; %d boxes closed, %d of them unpainted; "
                "line: %s\n",
                closer.closed, closer.unpainted,
                QString::fromStdString(Form1->Label2->Caption()).trimmed().toUtf8().constData());
    return closer.closed == boxes ? 0 : 1;
}
