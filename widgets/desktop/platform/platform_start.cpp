// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform_start.h"

#include <QFileInfo>
#include <QStringList>
#include <cstdio>
#include <cstdlib>

namespace {

// Qt's message handler is a plain function with no context of its own: what it needs while the
// platform starts lives here, for that while only.
struct StartState {
    QString program;
    struct Held {
        QtMsgType type;
        QString category;
        QString text;
    };
    QList<Held> held;
};

StartState& State() {
    static StartState state;
    return state;
}

void HoldOrEnd(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    StartState& state = State();
    // Qt's words when no platform plugin could start; its messages are never translated.
    if (type == QtFatalMsg && text.contains(QLatin1String("platform plugin"))) {
        const QByteArray line = TPlatformStart::NoDisplayLine(state.program).toLocal8Bit();
        std::fputs(line.constData(), stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    if (type == QtFatalMsg) {
        // Any other fatal error is Qt's to report, as it would without the guard.
        qInstallMessageHandler(nullptr);
        qt_message_output(type, context, text);
        return;
    }
    state.held.append({type, QString::fromUtf8(context.category ? context.category : ""), text});
}

} // namespace

TPlatformStart::TPlatformStart(const char* programPath) {
    StartState& state = State();
    state.program =
        QFileInfo(QString::fromLocal8Bit(programPath ? programPath : "tailsum")).fileName();
    state.held.clear();
    previous = qInstallMessageHandler(HoldOrEnd);
}

TPlatformStart::~TPlatformStart() {
    qInstallMessageHandler(previous);
    StartState& state = State();
    // Passed on as they came, now that the program goes on.
    for (const StartState::Held& message : std::as_const(state.held)) {
        const QByteArray category = message.category.toUtf8();
        const QMessageLogContext context(nullptr, 0, nullptr,
                                         category.isEmpty() ? nullptr : category.constData());
        qt_message_output(message.type, context, message.text);
    }
    state.held.clear();
}

QString TPlatformStart::NoDisplayLine(const QString& program) {
    return QStringLiteral("%1: needs a graphical display, and none could be opened (DISPLAY "
                          "or WAYLAND_DISPLAY); without a desktop, run it under a virtual X "
                          "display: xvfb-run -a %1\n")
        .arg(program);
}
