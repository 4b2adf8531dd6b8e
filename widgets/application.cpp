// SPDX-License-Identifier: GPL-3.0-or-later
#include "application.h"

#include "error_box.h"
#include "form.h"

#include <QFileInfo>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <cassert>

TApplication* Application = nullptr;

namespace {

// The window asks for families Linux rarely has; these stand in for them.
void InstallFontSubstitutions() {
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Monotype Corsiva"), QStringLiteral("Z003"));
}

} // namespace

QString ApplicationTitleFromPath(const QString& filePath) {
    const QString fileName = QFileInfo(filePath).fileName();
    const QString name = fileName.left(fileName.indexOf(QLatin1Char('.')));
    return name.left(1) + name.mid(1).toLower();
}

QString ErrorBoxText(const QString& message) {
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
    // The window is Russian whatever the system's language, and so are Qt's own texts in it.
    if (qtTranslations.load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"),
                            QStringLiteral("_"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        installTranslator(&qtTranslations);
    }
}

TApplication::~TApplication() {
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
    TErrorBox::Show(activeWindow(), title, ErrorBoxText(QString::fromUtf8(error.what())));
}
