// SPDX-License-Identifier: MIT
#pragma once
// The application object: it exists before the entry runs, makes the main
// form, runs the message loop and shows errors in the standard error box.

#include "Property.h"
#include "TForm.h"

#include <exception>

class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;

    void Initialize();

    // Makes a form of the given class from the definition stored under its
    // class name; the first form made is the main form.
    // Any failure comes out as Exception (out of memory as EOutOfMemory), so
    // that the entry's handler shows it.
    template <class Form> void CreateForm(Form*& reference)
    {
        asException([&] {
            auto* form = new Form(this);
            reference = form;
            createFormFromDefinition(*form);
        });
    }
    // The same from a definition given as text.
    template <class Form> void CreateForm(Form*& reference, std::string_view definition)
    {
        asException([&] {
            auto* form = new Form(this);
            reference = form;
            createFormFromDefinition(*form, definition);
        });
    }

    // Shows the main form and processes messages until it closes. An error that
    // ended the loop is thrown again from here.
    void Run();
    void Terminate();

    void ShowException(const Exception* exception);
    // Shows an error that was caught, whatever its type.
    void HandleException(std::exception_ptr error);

    // In the ANSI page, as every text of the program. Until the program sets
    // it, the error box and the task bar show it as the program file's name
    // spells it, in whatever script (applicationTitle).
    Property<AnsiString> Title { [this] { titleChanged(); }, {} };
    TForm* MainForm = nullptr;

    // Destroys the forms, then the toolkit; the end of the program.
    void tearDown();

protected:
    void Notification(TComponent* component) override;

private:
    // The program set Title.
    void titleChanged();
    // Runs the step; throws what it raised as the library's exception.
    static void asException(const std::function<void()>& step);
    void createFormFromDefinition(TForm& form);
    void createFormFromDefinition(TForm& form, std::string_view definition);
    // An error that must end the program: ends the loop; Run throws it.
    void failFatally(std::exception_ptr error);
    bool failing() const { return static_cast<bool>(m_fatalError); }
    // After Run's loop: throws the error that ended it as an Exception.
    void throwFatalError() const;

    std::exception_ptr m_fatalError;
    // The title as the error box and the task bar show it, in UTF-8.
    std::string m_shownTitle;
};

extern TApplication* Application;
