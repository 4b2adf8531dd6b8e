// SPDX-License-Identifier: GPL-3.0-or-later
#include "error_box.h"

#include "announcement.h"
#include "dialog_placement.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

// A message box reads wider than tall up to this many average characters a line.
constexpr int LineChars = 60;

// Screen readers announce the box as an alert, as they do any message box.
QAccessibleInterface* ErrorBoxAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("QDialog")) {
        if (auto* box = dynamic_cast<TErrorBox*>(object)) {
            return new QAccessibleWidget(box, QAccessible::AlertMessage);
        }
    }
    return nullptr;
}

QPixmap StopIcon(const QStyle& style, const QWidget& widget) {
    const int extent = style.pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &widget);
    return style.standardIcon(QStyle::SP_MessageBoxCritical, nullptr, &widget)
        .pixmap(QSize(extent, extent), widget.devicePixelRatioF());
}

// Qt looks for a word's end before it breaks inside the word, anew on each line: over a run
// this long without a blank that turns quadratic, so such a text simply wraps anywhere.
constexpr qsizetype LongestWordBreakRun = 4096;

QTextOption::WrapMode WrapModeFor(const QString& text) {
    qsizetype run = 0;
    for (const QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        if (run > LongestWordBreakRun) {
            return QTextOption::WrapAnywhere;
        }
    }
    return QTextOption::WrapAtWordBoundaryOrAnywhere;
}

// The height of the text laid out at this width.
int WrappedHeight(const QString& text, const QFont& font, int width, QTextOption::WrapMode wrap) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(wrap);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        height += line.height();
    }
    layout.endLayout();
    return static_cast<int>(std::ceil(height));
}

} // namespace

TErrorBox::TErrorBox(QWidget* parent, const QString& title, const QString& text,
                     const QString& spoken)
    : QDialog(parent)
    , content(new QWidget(this))
    , textView(new TMessageView(content))
    , okButton(new QPushButton(QCoreApplication::translate("QPlatformTheme", "OK"), content))
    , message(text) {
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(ErrorBoxAccessible);
        return true;
    }();
    (void)accessibleInstalled;
    setObjectName(QStringLiteral("TErrorBox"));
    setWindowTitle(title);
    setModal(true);
    // A dialog that can be closed, never minimised or maximised, spelled out: the title bar Qt
    // draws itself where the compositor draws none (GNOME) offers what the flags offer, and
    // Qt's dialog defaults leave that to each platform.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // Orca reads an alert's description after its title when it opens, before the button.
    setAccessibleDescription(SpokenText(spoken.isNull() ? text : spoken));

    auto* icon = new QLabel(content);
    icon->setPixmap(StopIcon(*style(), *this));
    icon->setAlignment(Qt::AlignTop);

    // A read-only text view rather than a label: it lays out a long text only where it is
    // seen, wraps inside a word, scrolls, and copies the message as it is. It is drawn on the box's
    // own background.
    textView->setReadOnly(true);
    textView->setFrameShape(QFrame::NoFrame);
    textView->setWordWrapMode(WrapModeFor(text));
    textView->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    textView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    textView->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    textView->setFocusPolicy(Qt::TabFocus);
    textView->document()->setDocumentMargin(0);
    textView->viewport()->setAutoFillBackground(false);
    textView->setContextMenuPolicy(Qt::DefaultContextMenu);

    // No icon on the button, whatever the style's habit.
    okButton->setIcon(QIcon());
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* row = new QHBoxLayout;
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addSpacing(style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing) * 2);
    row->addWidget(textView, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(okButton);
    buttons->addStretch(1);
    auto* box = new QVBoxLayout(content);
    box->addLayout(row, 1);
    box->addLayout(buttons);
    box->setSizeConstraint(QLayout::SetNoConstraint);
    // The margins of a window, as the box's own layout had, not those of a widget inside one.
    box->setContentsMargins(style()->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, this),
                            style()->pixelMetric(QStyle::PM_LayoutTopMargin, nullptr, this),
                            style()->pixelMetric(QStyle::PM_LayoutRightMargin, nullptr, this),
                            style()->pixelMetric(QStyle::PM_LayoutBottomMargin, nullptr, this));
    // The content keeps its designed size in the middle of the box: a compositor that makes
    // the box larger whatever it asks (sway's full screen) adds margins, never gaps inside.
    auto* centred = new QGridLayout(this);
    centred->setContentsMargins(0, 0, 0, 0);
    centred->addWidget(content, 0, 0, Qt::AlignCenter);

    FitToScreen(text);
    okButton->setFocus(Qt::OtherFocusReason);
    PlaceOverParent(*this);
}

QString TErrorBox::Text() const {
    return message;
}

void TErrorBox::showEvent(QShowEvent* event) {
    // Set once the view has its final width: each change of width lays a long text out anew.
    if (textView->document()->isEmpty() && !message.isEmpty()) {
        textView->SetMessage(message);
    }
    QDialog::showEvent(event);
    // The keyboard starts on OK, whatever the window system gave the focus to on showing it.
    okButton->setFocus(Qt::OtherFocusReason);
}

// As wide as the longest line needs, up to a comfortable measure or the screen; as tall as
// the wrapped text needs, up to the screen, the rest scrolling.
void TErrorBox::FitToScreen(const QString& text) {
    const QScreen* shown = parentWidget() ? parentWidget()->screen() : screen();
    const QRect available = shown ? shown->availableGeometry() : QRect(0, 0, 640, 480);
    const QFontMetrics metrics(textView->font());

    // What the box needs around the text: the icon, the spacing, the margins and the button.
    textView->setFixedSize(1, 1);
    content->layout()->activate();
    const QSize outside = content->layout()->totalSizeHint() - QSize(1, 1);
    // A window manager's frame, which the box does not know before it is shown.
    const int frame = metrics.height() * 3;
    const int maxTextWidth = std::max(metrics.averageCharWidth() * 8,
                                      std::min(metrics.averageCharWidth() * LineChars,
                                               available.width() - outside.width() - frame));
    int longest = 0;
    for (qsizetype from = 0; from <= text.size() && longest < maxTextWidth;) {
        const qsizetype end = text.indexOf(QLatin1Char('\n'), from);
        const qsizetype to = end < 0 ? text.size() : end;
        // Beyond the widest line the view takes, a line's exact width does not matter.
        const QString line =
            text.mid(from, std::min<qsizetype>(to - from, qsizetype{LineChars} * 4));
        longest = std::max(longest, metrics.horizontalAdvance(line));
        from = to + 1;
    }
    const int cursorRoom = 2;
    const int textWidth = std::min(longest + cursorRoom, maxTextWidth);
    const int maxTextHeight = available.height() - outside.height() - frame;
    // No glyph is narrower than a pixel: a text with more lines than that surely scrolls, and
    // need not be laid out twice to find it out.
    const bool surelyScrolls =
        text.size() / std::max(textWidth, 1) * metrics.lineSpacing() > maxTextHeight;
    int textHeight =
        surelyScrolls ? maxTextHeight + 1
                      : WrappedHeight(text, textView->font(), textWidth, textView->wordWrapMode());
    int width = textWidth;
    // Decided here, not as needed: a scroll bar that comes and goes changes the width.
    textView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (textHeight > maxTextHeight) {
        textHeight = maxTextHeight;
        width += textView->verticalScrollBar()->sizeHint().width();
        textView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    textView->setFixedSize(width, std::max(textHeight, metrics.height()) + 1);
    content->layout()->activate();
    // Fixed to its content, as a message box is; a window manager that resizes it whatever its
    // hints ask (kwin, sway) only moves the content apart from the box's edges.
    const QSize designed = content->layout()->totalSizeHint().boundedTo(available.size());
    content->setFixedSize(designed);
    setFixedSize(designed);
}

void TErrorBox::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // A maximise the window system made anyway (a double-click on Qt's own title bar) is undone
    // as soon as the box learns of it. A full screen a compositor forces (sway's key) is left to
    // it: undone, sway keeps the full-screen size for the floating box, off the screen's middle;
    // kept, the content stays together in the middle of the screen.
    if (event->type() == QEvent::WindowStateChange && windowState().testFlag(Qt::WindowMaximized)) {
        setWindowState(Qt::WindowNoState);
        // Windows gives the restored box its old size as its frame's, less than the content:
        // the box takes its fixed size again.
        resize(minimumSize());
    }
}

void TErrorBox::Show(QWidget* parent, const QString& title, const QString& text,
                     const QString& spoken) {
    TErrorBox box(parent, title, text, spoken);
    box.exec();
}
