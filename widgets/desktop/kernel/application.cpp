// SPDX-License-Identifier: GPL-3.0-or-later
#include "application.h"

#include "application_peer.h"
#include "error_box.h"
#include "error_box_text.h"
#include "error_text.h"
#include "font_stand_ins.h"
#include "form_peer.h"
#include "grid_accessible.h"
#include "line_edit_accessible.h"
#include "platform_start.h"
#include "program_identity.h"
#include "qt_text.h"

#include <QLibraryInfo>
#include <QLocale>
#include <cassert>

TApplication* Application = nullptr;

TApplication::Peer::Peer(int& argc, char** argv)
    : QApplication(argc, argv) {
    InstallFontSubstitutions();
    InstallLineEditAccessible();
    InstallItemViewAccessible();
    IdentifyProgram();
    // The window is Russian whatever the system's language, and so are Qt's own texts in it.
    // A build that carries them inside (Windows) has no Qt folder of its own to look in.
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    // Said to a screen reader too, so its synthesizer can speak the texts with a Russian voice.
    QLocale::setDefault(russian);
    for (const QString& folder :
         {QLibraryInfo::path(QLibraryInfo::TranslationsPath), QStringLiteral(":/translations")}) {
        if (qtTranslations.load(russian, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
            installTranslator(&qtTranslations);
            break;
        }
    }
}

TApplication::TApplication(int& argc, char** argv) {
    assert(Application == nullptr);
    {
        // Without a display Qt would abort; under the guard the program says so in one line.
        const TPlatformStart start(argc > 0 ? argv[0] : nullptr);
        peer = std::make_unique<Peer>(argc, argv);
    }
    title = error_text::ApplicationTitleFromPath(ToUtf8(QCoreApplication::applicationFilePath()));
    Application = this;
}

TApplication::~TApplication() {
    forms.clear();
    Application = nullptr;
}

int TApplication::Run() {
    if (TForm* form = MainForm()) {
        form->FormPeer().show();
    }
    return QApplication::exec();
}

void TApplication::ShowException(const std::exception& error) {
    const error_text::ErrorBoxMessage message = error_text::MessageOf(error);
    // A Wayland compositor may not have told the program which window is active yet; the box
    // still belongs to the main form, so it is its transient dialog, centred on it.
    QWidget* owner = QApplication::activeWindow();
    if (owner == nullptr && MainForm() != nullptr) {
        owner = &MainForm()->FormPeer();
    }
    // A screen reader is given the message itself, without the marks that set the quoted text
    // apart on the screen.
    TErrorBox::Show(owner, ToQString(title), ErrorBoxShownText(message), ToQString(message.Text()));
}
