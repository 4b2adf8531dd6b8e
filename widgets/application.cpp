// SPDX-License-Identifier: GPL-3.0-or-later
#include "application.h"

#include "font_stand_ins.h"
#include "form.h"

#include <QFileInfo>
#include <QMessageBox>
#include <cassert>

// Sets up the single application object, which owns the forms, runs the event loop and reports
// errors. Forms must be adopted before Run, which shows the first one. Handlers go through Invoke,
// so a std::exception ends in a message box.
TApplication* Application = nullptr;

QString ApplicationTitleFromPath(const QString& filePath) {
    const QString fileName = QFileInfo(filePath).fileName();
    // Without a dot, indexOf gives -1 and left(-1) keeps the whole name; "DEMO.bin" ends up as
    // "Demo".
    const QString name = fileName.left(fileName.indexOf(QLatin1Char('.')));
    return name.left(1) + name.mid(1).toLower();
}

QString ErrorBoxText(const QString& message) {
    // Letters and digits sort after the full stop and get one added; "!" and ")" sort before it
    // and do not.
    if (!message.isEmpty() && message.back() > QLatin1Char('.')) {
        return message + QLatin1Char('.');
    }
    return message;
}

TApplication::TApplication(int& argc, char** argv)
    : QApplication(argc, argv)
    , title(ApplicationTitleFromPath(applicationFilePath())) {
    assert(Application == nullptr);
    Application = this;
    InstallFontSubstitutions();
}

TApplication::~TApplication() {
    // Forms go first, while their destructors can still reach Application.
    forms.clear();
    Application = nullptr;
}

void TApplication::AdoptForm(std::unique_ptr<TForm> form) {
    forms.push_back(std::move(form));
}

TForm* TApplication::MainForm() const {
    return forms.empty() ? nullptr : forms.front().get();
}

int TApplication::Run() {
    if (TForm* form = MainForm()) {
        form->show();
    }
    return exec();
}

void TApplication::Invoke(const std::function<void()>& handler) {
    if (!handler) {
        return;
    }
    try {
        handler();
    } catch (const std::exception& error) {
        ShowException(error);
    }
}

void TApplication::ShowException(const std::exception& error) {
    QMessageBox box(QMessageBox::Critical, title, ErrorBoxText(QString::fromUtf8(error.what())),
                    QMessageBox::Ok, activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
