// SPDX-License-Identifier: GPL-3.0-or-later
// What the window's tests share: a new form for each test, shown and active, the ways they
// type into it and compute, and a record of the error box an action opens.
#pragma once

#include "Unit1.h"
#include "contrast.h"
#include "peer_widgets.h"
#include "qt_text.h"

#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QWindow>
#include <functional>
#include <map>
#include <memory>
#include <optional>

struct ErrorBox {
    QString title;
    QString text;
    bool stopIcon = false;
    qsizetype buttonCount = 0;
    QString buttonText;
    bool buttonIcon = false;
    bool plainText = false;
    QRect frame;
    QRect client;
    bool okFocused = false;
    bool closeButtonOnly = false;
    const QWindow* transientParent = nullptr;
};

// Runs the action and closes the modal box it opens, if any, recording what the box showed.
std::optional<ErrorBox> CloseErrorBoxAfter(const std::function<void()>& action);

// Key events carrying each character, as a keyboard layout produces them; QTest::keyClicks
// knows ASCII only.
void TypeText(QWidget* widget, const QString& text);

// The widget and its children painted as a screen of this scale would show them, one image pixel
// a device pixel.
inline QImage RenderedAt(QWidget& widget, qreal scale) {
    QImage image((QSizeF(widget.size()) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::magenta);
    widget.render(&image);
    return image;
}

// WCAG 2's contrast ratio of two colours as Qt holds them.
inline double Contrast(const QColor& one, const QColor& two) {
    const auto rgb = [](const QColor& color) {
        return contrast::Rgb{static_cast<std::uint8_t>(color.red()),
                             static_cast<std::uint8_t>(color.green()),
                             static_cast<std::uint8_t>(color.blue())};
    };
    return contrast::ContrastRatio(rgb(one), rgb(two));
}

// The lines a walk over the image's pixels crosses, from `from` by `step` for `count` pixels: the
// runs of pixels of none of the colours around the lines, each as the step it starts at and its
// length.
inline QList<QPair<int, int>> LinesCrossed(const QImage& image, QPoint from, QPoint step, int count,
                                           const QList<QColor>& around) {
    QList<QPair<int, int>> lines;
    for (int i = 0; i < count; ++i) {
        if (around.contains(image.pixelColor(from + step * i))) {
            continue;
        }
        if (!lines.isEmpty() && lines.back().first + lines.back().second == i) {
            ++lines.back().second;
        } else {
            lines.push_back({i, 1});
        }
    }
    return lines;
}

class FormTest : public QObject {
    Q_OBJECT

protected:
    std::unique_ptr<TForm1> form;

    // The widgets that show the form and its controls.
    QtForm& Window() const { return Widget(*form); }
    QtStringGrid& Grid() const { return Widget(*form->StringGrid1); }
    QtLabel& Result() const { return Widget(*form->Label2); }
    QtLabel& Prompt() const { return Widget(*form->Label1); }
    QtEdit& CountField() const { return Widget(*form->Edit1); }
    QtButton& ComputeButton() const { return Widget(*form->Button1); }
    QtButton& AgainButton() const { return Widget(*form->Button2); }

    // A cell's text and the result line as Qt holds them.
    QString Cell(int col) const { return Grid().Cells(col, 0); }
    QString ResultLine() const { return Result().Caption(); }

    // The window as the user types: keystrokes into the editor of each cell in turn.
    void TypeCells(const QStringList& texts) {
        for (qsizetype i = 0; i < texts.size(); ++i) {
            form->StringGrid1->SetCol(static_cast<int>(i) + 1);
            TypeText(Grid().InplaceEditor(), texts[i]);
        }
    }
    void Compute() { QTest::mouseClick(&ComputeButton(), Qt::LeftButton); }
    // The form or one of its controls, by the name the data tables use.
    QWidget* Control(const QString& name) const {
        const std::map<QString, QWidget*> controls{
            {"form", &Window()},        {"Label2", &Result()},         {"Label1", &Prompt()},
            {"StringGrid1", &Grid()},   {"Button1", &ComputeButton()}, {"Edit1", &CountField()},
            {"Button2", &AgainButton()}};
        return controls.at(name);
    }

private Q_SLOTS:
    void init() {
        form = std::make_unique<TForm1>();
        Window().show();
        QVERIFY(QTest::qWaitForWindowActive(&Window()));
    }
    void cleanup() { form.reset(); }
};
