// SPDX-License-Identifier: GPL-3.0-or-later
#include "announcement.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QGuiApplication>
#include <QWidget>

namespace {

// Beyond this a message is cut in speech; whoever wants all of it reads where it is shown.
constexpr qsizetype SpokenChars = 500;

const QString& AnnouncerName() {
    static const QString name = QStringLiteral("tailsum_announcer");
    return name;
}

QAccessibleInterface* AnnouncerAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("QWidget") && object->objectName() == AnnouncerName()) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
    }
    return nullptr;
}

} // namespace

QString SpokenText(const QString& text) {
    QString spoken = text;
    // A NUL would end the text on the accessibility bus.
    spoken.replace(QChar(u'\0'), QLatin1Char(' '));
    if (spoken.size() > SpokenChars) {
        qsizetype cut = SpokenChars;
        if (spoken[cut - 1].isHighSurrogate()) {
            --cut;
        }
        spoken = spoken.left(cut) + QChar(0x2026);
    }
    return spoken;
}

QWidget* WindowAnnouncer(const QWidget& window) {
    return window.window()->findChild<QWidget*>(AnnouncerName(), Qt::FindDirectChildrenOnly);
}

// Qt 6.4 has no announcement to send, and Orca ignores changes to a label and misreads Qt's news
// of a changed name or description. It does read out a notification when one is shown: an
// empty one is shown anew for each message.
void AnnounceToScreenReader(QWidget& window, const QString& message) {
    QWidget* announcer = WindowAnnouncer(window);
    if (announcer == nullptr) {
        static const bool accessibleInstalled = [] {
            QAccessible::installFactory(AnnouncerAccessible);
            return true;
        }();
        (void)accessibleInstalled;
        announcer = new QWidget(window.window());
        announcer->setObjectName(AnnouncerName());
        announcer->setFocusPolicy(Qt::NoFocus);
        announcer->setAttribute(Qt::WA_TransparentForMouseEvents);
        announcer->setGeometry(0, 0, 0, 0);
    }
    announcer->hide();
    // Spoken as one line: a line break read out would only be noise.
    const QString spoken = SpokenText(message.simplified());
    announcer->setAccessibleName(spoken);
    announcer->show();
    // UI Automation hears nothing of a widget shown; a text value changed it raises as a
    // notification, which Windows screen readers read out.
    if (QGuiApplication::platformName() == QLatin1String("windows")) {
        QAccessibleValueChangeEvent notification(announcer, spoken);
        QAccessible::updateAccessibility(&notification);
    }
}
