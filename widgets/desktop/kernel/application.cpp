// SPDX-License-Identifier: GPL-3.0-or-later
#include "application.h"

#include "error_box.h"
#include "exception.h"
#include "font_stand_ins.h"
#include "form.h"
#include "isolated_text.h"
#include "line_edit_accessible.h"
#include "main_window_host.h"
#ifdef Q_OS_WASM
#include "page_screen_reader.h"
#endif

#include <QFileInfo>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <algorithm>
#include <cassert>
#include <string_view>

TApplication* Application = nullptr;

namespace {

bool NeedsFullStop(const QString& message) {
    return !message.isEmpty() && message.back() > QLatin1Char('.');
}

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

QString ApplicationTitleFromPath(const QString& filePath) {
    const QString fileName = QFileInfo(filePath).fileName();
    const QString name = fileName.left(fileName.indexOf(QLatin1Char('.')));
    return name.left(1) + name.mid(1).toLower();
}

QString ErrorBoxText(const QString& message) {
    if (NeedsFullStop(message)) {
        return message + QLatin1Char('.');
    }
    return message;
}

QString ErrorBoxText(const tailsum::Exception& error) {
    const std::string_view message = error.Message();
    const auto quoted = error.QuotedText();
    if (!quoted) {
        return ErrorBoxText(FromUtf8(message));
    }
    const std::size_t begin = std::min(quoted->offset, message.size());
    const std::size_t end = begin + std::min(quoted->length, message.size() - begin);
    const QString before = FromUtf8(message.substr(0, begin));
    const QString text = FromUtf8(message.substr(begin, end - begin));
    const QString after = FromUtf8(message.substr(end));
    // The full stop follows the message as it is, not its isolated display form.
    const bool fullStop = NeedsFullStop(after.isEmpty() ? before + text : after);
    const Qt::LayoutDirection words =
        (before + after).isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    QString shown = before + IsolatedText(text, words) + after;
    if (fullStop) {
        shown += QLatin1Char('.');
    }
    return shown;
}

TApplication::TApplication(int& argc, char** argv)
    : QApplication(argc, argv)
    , title(ApplicationTitleFromPath(ProgramFilePath())) {
    assert(Application == nullptr);
    Application = this;
    InstallFontSubstitutions();
    InstallLineEditAccessible();
    PrepareHost();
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
        ShowMainForm(*form);
#ifdef Q_OS_WASM
        // The page's canvas is one picture to a screen reader: it reads a copy of the form.
        MirrorForScreenReaders(*form);
#endif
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
    const auto* own = dynamic_cast<const tailsum::Exception*>(&error);
    const QString text =
        own != nullptr ? ErrorBoxText(*own) : ErrorBoxText(QString::fromUtf8(error.what()));
    // A Wayland compositor may not have told the program which window is active yet; the box
    // still belongs to the main form, so it is its transient dialog, centred on it.
    QWidget* owner = activeWindow() != nullptr ? activeWindow() : MainForm();
    // A screen reader is given the message itself, without the marks that set the quoted text
    // apart on the screen.
    const QString spoken = own != nullptr ? ErrorBoxText(FromUtf8(own->Message())) : text;
    TErrorBox::Show(owner, title, text, spoken);
}
