// SPDX-License-Identifier: GPL-3.0-or-later
// A huge paste of digits into a cell and into the count field, then Вычислить: how long the
// paste and the error box take and how much resident memory the process peaks at, each size in
// a fresh process, as ratios against a 1 KiB paste measured in the same run. Figures only.
// Usage: tailsum_huge_paste [MiB ...]   (default 1 10 50)
// Run with "one <cell|count|box> <characters>" it measures one paste and prints one line; "box"
// opens the error box alone with the message such a paste brings, without the edits' share.
#include "Unit1.h"
#include "application.h"
#include "button_peer.h"
#include "edit_peer.h"
#include "error_box.h"
#include "form_peer.h"
#include "string_grid_peer.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>
#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A field of /proc/self/status in KiB: VmHWM is the peak so far, VmRSS the present.
long StatusKiB(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The colon makes the name match in full, and the search position 0 ties it to the start
        // of the line. In "VmRSS:   1234 kB" the conversion then skips the blanks and stops before
        // the unit, giving 1234. A file that can't be read or a field that isn't there gives 0.
        if (line.rfind(field + ":", 0) == 0) {
            return std::stol(line.substr(field.size() + 1));
        }
    }
    return 0;
}

// Notes when the modal box first paints, then closes it from the event loop.
class BoxWatch : public QObject {
public:
    // Started by the user of the watch just before the step that opens the box; shownMs is counted
    // from that moment.
    QElapsedTimer clock;
    // Negative until a box has painted. The filter relies on this to time the first paint only,
    // and MeasureOne takes a value still negative as a box that never appeared.
    double shownMs = -1;
    long peakKiB = 0;
    long heldKiB = 0;

    // The zero-interval timer fires once control is back in the event loop, so the box is not
    // closed from inside its own paint event.
    BoxWatch() {
        closeSoon.setSingleShot(true);
        closeSoon.setInterval(0);
        QObject::connect(&closeSoon, &QTimer::timeout, this, [this] {
            // Both figures are read before the box closes, so that the held memory includes the
            // box and its text.
            heldKiB = StatusKiB("VmRSS");
            peakKiB = StatusKiB("VmHWM");
            if (QWidget* box = QApplication::activeModalWidget()) {
                box->close();
            }
        });
    }

protected:
    // Installed on the application, so it sees events for other widgets too; the window comparison
    // picks out paints of the modal box or a child of it. It runs before the widget gets the
    // event, so the time is that of the first paint's arrival. Returning false lets the paint go
    // ahead.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() && shownMs < 0) {
            QWidget* box = QApplication::activeModalWidget();
            if (box != nullptr && static_cast<QWidget*>(watched)->window() == box) {
                shownMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
                closeSoon.start();
            }
        }
        return false;
    }

private:
    QTimer closeSoon;
};

// sendEvent delivers at once and leaves ownership here, so the events can live on the stack and
// the key has been handled on return.
void Ctrl(QWidget& target, Qt::Key key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier, QString());
    QKeyEvent release(QEvent::KeyRelease, key, Qt::ControlModifier, QString());
    QApplication::sendEvent(&target, &press);
    QApplication::sendEvent(&target, &release);
}

// One paste in this process: "paste ms, paste peak KiB, box ms, box peak KiB, held KiB".
int MeasureOne(int argc, char* argv[], const std::string& field, long characters) {
    TApplication application(argc, argv);
    application.CreateForm(Form1);
    Form1->FormPeer().show();
    QCoreApplication::processEvents();
    // Small valid integers go into these cells and the count, so that the huge text pasted later
    // is the bad value.
    for (int col = 1; col < Form1->StringGrid1->ColCount(); ++col) {
        Form1->StringGrid1->SetCells(col, 0, std::to_string(col));
    }
    Form1->Edit1->SetText("3");

    QLineEdit* target = nullptr;
    if (field == "box") {
        // The box alone, with the message the count field's paste brings.
        const QString text = QLatin1Char('\'') + QString(characters, QLatin1Char('7')) +
                             QStringLiteral("' is not a valid integer value.");
        const long startKiB = StatusKiB("VmHWM");
        BoxWatch watch;
        // The filter has to be in place before Show, as the box is painted and closed during that
        // call.
        QCoreApplication::instance()->installEventFilter(&watch);
        watch.clock.start();
        TErrorBox::Show(&Form1->FormPeer(), QStringLiteral("bench"), text);
        // With no paste, its time is printed as 0 and its peak as the starting peak, which keeps
        // the line at six numbers.
        std::printf("0 %ld %ld %.1f %ld %ld\n", startKiB, startKiB, watch.shownMs, watch.peakKiB,
                    watch.heldKiB);
        return watch.shownMs < 0 ? 1 : 0;
    }
    // The grid's editor is found through the focus, after the pending events have run; if the
    // focused widget is no line edit, the cast gives null and the run fails below.
    if (field == "cell") {
        Form1->StringGrid1->GridPeer().setFocus();
        Form1->StringGrid1->SetCol(1);
        QCoreApplication::processEvents();
        target = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    } else {
        target = &Form1->Edit1->EditPeer();
        target->setFocus();
        // The paste must replace the "3" already there; appended to it, the text would be one
        // character too long for the length check below.
        target->selectAll();
    }
    if (target == nullptr) {
        std::fprintf(stderr, "tailsum_huge_paste: no editor has the focus\n");
        return 1;
    }
    // The clipboard is filled before the starting peak is read, so its copy of the text counts
    // towards the start and not towards the paste.
    QGuiApplication::clipboard()->setText(QString(characters, QLatin1Char('7')));
    const long startKiB = StatusKiB("VmHWM");

    QElapsedTimer clock;
    clock.start();
    Ctrl(*target, Qt::Key_V);
    QCoreApplication::processEvents();
    const double pasteMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    const long pastePeakKiB = StatusKiB("VmHWM");
    // A paste that was cut short would give figures for a smaller size than the one asked for, so
    // it counts as a failure.
    if (target->text().size() != characters) {
        std::fprintf(stderr, "tailsum_huge_paste: pasted %lld of %ld characters\n",
                     static_cast<long long>(target->text().size()), characters);
        return 1;
    }

    // Created only after the paste, so the clock covers the click and the opening of the box
    // alone.
    BoxWatch watch;
    QCoreApplication::instance()->installEventFilter(&watch);
    watch.clock.start();
    Form1->Button1->ButtonPeer().click();
    QCoreApplication::processEvents();
    if (watch.shownMs < 0) {
        std::fprintf(stderr, "tailsum_huge_paste: no error box was shown\n");
        return 1;
    }
    std::printf("%.1f %ld %ld %.1f %ld %ld\n", pasteMs, startKiB, pastePeakKiB, watch.shownMs,
                watch.peakKiB, watch.heldKiB);
    return 0;
}

struct Figures {
    double pasteMs = 0;
    long startKiB = 0;
    long pastePeakKiB = 0;
    double boxMs = 0;
    long boxPeakKiB = 0;
    long heldKiB = 0;
};

// Starts this same program in "one" mode and parses its single line. The quotes keep a path with
// spaces in one piece. Only standard output is captured, so the child's own error messages still
// reach the terminal.
bool RunOne(const std::string& self, const char* field, long characters, Figures& figures) {
    const std::string command = "'" + self + "' one " + field + " " + std::to_string(characters);
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return false;
    }
    std::array<char, 256> line{};
    const bool read = std::fgets(line.data(), line.size(), pipe) != nullptr;
    // Called whether or not a line was read, since it both ends the child's run and gives its exit
    // status. A line from a child that failed is not used.
    const int status = pclose(pipe);
    if (!read || status != 0) {
        return false;
    }
    std::istringstream in(line.data());
    in >> figures.pasteMs >> figures.startKiB >> figures.pastePeakKiB >> figures.boxMs >>
        figures.boxPeakKiB >> figures.heldKiB;
    // False if any of the six numbers was missing or malformed.
    return static_cast<bool>(in);
}

} // namespace

int main(int argc, char* argv[]) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    if (argc == 4 && std::string(argv[1]) == "one") {
        return MeasureOne(argc, argv, argv[2], std::stol(argv[3]));
    }
    std::vector<long> sizes;
    for (int i = 1; i < argc; ++i) {
        // MiB to characters, one per byte of plain digits: 10 becomes 10485760.
        sizes.push_back(std::stol(argv[i]) << 20);
    }
    if (sizes.empty()) {
        sizes = {1L << 20, 10L << 20, 50L << 20};
    }
    std::array<char, 4096> exe{};
    // readlink adds no terminating NUL, so the string is built from the returned length; on
    // failure the name the program was started with is used.
    const ssize_t length = readlink("/proc/self/exe", exe.data(), exe.size() - 1);
    const std::string self = length > 0 ? std::string(exe.data(), length) : std::string(argv[0]);

    std::printf("%-6s %10s %9s %7s %11s %9s %7s %11s %7s %8s\n", "field", "characters", "paste ms",
                "ratio", "paste peak", "B/char", "box ms", "box peak", "ratio", "held");
    int failed = 0;
    for (const char* field : {"cell", "count", "box"}) {
        Figures base;
        // Every ratio for the field is taken against this run, so its failure ends the program,
        // while a failed larger size is only counted and shows in the exit code.
        if (!RunOne(self, field, 1024, base)) {
            std::fprintf(stderr, "tailsum_huge_paste: the 1 KiB %s paste failed\n", field);
            return 1;
        }
        // B/char spreads the growth of the box's peak over the characters: a peak 102400 KiB above
        // the base for 10485760 characters is 10.0. The base row has no growth to spread and shows
        // 0.
        auto row = [&](long characters, const Figures& f) {
            const double perChar = characters > 1024
                                       ? static_cast<double>(f.boxPeakKiB - base.boxPeakKiB) *
                                             1024.0 / static_cast<double>(characters)
                                       : 0.0;
            // The box alone pastes nothing.
            const double pasteRatio = base.pasteMs > 0 ? f.pasteMs / base.pasteMs : 0.0;
            std::printf("%-6s %10ld %9.1f %6.1fx %8ld KiB %9.1f %7.1f %8ld KiB %6.1fx %5ld MiB\n",
                        field, characters, f.pasteMs, pasteRatio, f.pastePeakKiB, perChar, f.boxMs,
                        f.boxPeakKiB,
                        static_cast<double>(f.boxPeakKiB) / static_cast<double>(base.boxPeakKiB),
                        f.heldKiB / 1024);
            std::fflush(stdout);
        };
        row(1024, base);
        for (const long characters : sizes) {
            Figures figures;
            if (RunOne(self, field, characters, figures)) {
                row(characters, figures);
            } else {
                std::fprintf(stderr, "tailsum_huge_paste: the %ld-character %s paste failed\n",
                             characters, field);
                ++failed;
            }
        }
    }
    std::printf("ratios against the 1 KiB paste into the same field; B/char: the box's peak "
                "above that paste's, per pasted character; held: resident with the box up\n");
    return failed == 0 ? 0 : 1;
}
