// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QString>
#include <QTranslator>
#include <concepts>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

class TForm;

namespace tailsum {
class Exception;
}

// The application object: owns the main form, runs the message loop, and is the one place
// where a handler's exception stops, so none ever unwinds through Qt's event loop.
class TApplication : public QApplication {
public:
    TApplication(int& argc, char** argv);
    ~TApplication() override;

    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // The program file's name without its directory, cut at its first full stop, with every
    // character after the first in lower case.
    QString Title() const { return title; }

    // Creates a form owned by the application; the first one becomes the main form.
    template <std::derived_from<TForm> Form> void CreateForm(Form*& reference) {
        auto form = std::make_unique<Form>();
        reference = form.get();
        AdoptForm(std::move(form));
    }

    // Shows the main form and runs the message loop until it is closed.
    int Run();

    // Runs an event handler; an exception it throws is shown in the error box.
    void Invoke(const std::function<void()>& handler);

    // The modal error box for an exception that reached the application.
    void ShowException(const std::exception& error);

    TForm* MainForm() const;

private:
    void AdoptForm(std::unique_ptr<TForm> form);

    QString title;
    QTranslator qtTranslations;
    std::vector<std::unique_ptr<TForm>> forms;
};

// The title rule, kept apart so it can be checked on any path.
QString ApplicationTitleFromPath(const QString& filePath);

// The message as the error box shows it: a full stop is added when the last character sorts
// after ".".
QString ErrorBoxText(const QString& message);
// The same for the program's own errors: the whole message, NUL characters included, with the
// user's text it quotes set apart by IsolatedText.
QString ErrorBoxText(const tailsum::Exception& error);

extern TApplication* Application;
