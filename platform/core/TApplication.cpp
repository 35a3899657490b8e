// SPDX-License-Identifier: MIT
#include "TApplication.h"

#include "AnsiCodePage.h"
#include "ApplicationRules.h"
#include "EventGuard.h"
#include "FormBuilder.h"

#include <new>

namespace {

TApplication theApplication;

// Where the program's forms and its toolkit end. The application object is
// static, and statics go at exit in the reverse order of their making: it
// would go after every static the toolkit made while the program ran, and a
// toolkit whose windows must go before its own statics (Qt's) would crash.
// An object of a thread's own storage goes when that thread returns from the
// program's entry (or calls exit), before any static object whenever that was
// made. So the GUI thread holds one, made once the toolkit has started, whose
// end destroys the forms and then the toolkit; the application object's own
// end finds nothing left to do. (Built with mingw-w64 for Windows, the GUI
// thread's storage goes after the statics instead: there the registries the
// forms' end uses are never destroyed.)
struct EndOfEntry {
    TApplication& application;
    ~EndOfEntry() { application.tearDown(); }
};

void tearDownWithEntry(TApplication& application)
{
    thread_local EndOfEntry end { application };
}

// Throws any error as the library's exception, the way the error box shows it.
[[noreturn]] void rethrowAsException(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const Exception&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory("Out of memory");
    } catch (const std::exception& other) {
        throw Exception(other.what());
    } catch (...) {
        throw Exception("Unknown error");
    }
}

} // namespace

TApplication* Application = &theApplication;

TApplication::TApplication()
    : TComponent(nullptr)
{
    // A handler's error that reaches the event loop ends the program.
    setUnhandledErrorHandler([this](std::exception_ptr error) { failFatally(std::move(error)); });
}

TApplication::~TApplication()
{
    tearDown();
}

void TApplication::tearDown()
{
    // Forms hold the toolkit's windows, which must go while it still exists.
    // Where it has gone already (a test's own, or a display that went away),
    // the forms are left to the ending process.
    if (backend::toolkitRunning())
        DestroyComponents();
    else
        AbandonComponents();
    MainForm = nullptr;
    backend::stopToolkit();
}

void TApplication::asException(const std::function<void()>& step)
{
    try {
        step();
    } catch (...) {
        rethrowAsException(std::current_exception());
    }
}

void TApplication::Initialize()
{
    asException([this] {
        m_shownTitle = applicationTitle(backend::startToolkit());
        tearDownWithEntry(*this);
        // The program's own text holds what the ANSI page can of it.
        Title.assignQuietly(utf8ToAnsi(m_shownTitle));
    });
}

void TApplication::createFormFromDefinition(TForm& form)
{
    createFormFromDefinition(form, backend::loadResource(form.published().className));
}

void TApplication::createFormFromDefinition(TForm& form, std::string_view definition)
{
    buildForm(form, definition);
    if (!MainForm)
        MainForm = &form;
    // Closing the main form ends the program.
    form.OnCloseRequest = [this](TForm& closed) {
        if (&closed == MainForm)
            Terminate();
    };
    // The form is complete before OnCreate runs, so its handler sees every
    // component; what it raises is shown, and the program goes on.
    if (std::exception_ptr error = form.DoCreate())
        HandleException(error);
}

void TApplication::Notification(TComponent* component)
{
    if (component == MainForm)
        MainForm = nullptr;
}

void TApplication::titleChanged()
{
    m_shownTitle = ansiToUtf8(Title.get());
}

void TApplication::Run()
{
    asException([this] { backend::setApplicationTitle(m_shownTitle); });
    if (MainForm && !failing())
        MainForm->Show();
    if (!failing())
        backend::runEventLoop();
    throwFatalError();
}

void TApplication::Terminate()
{
    backend::quitEventLoop();
}

void TApplication::ShowException(const Exception* exception)
{
    backend::showErrorBox(m_shownTitle, errorBoxText(exception->Message));
}

void TApplication::HandleException(std::exception_ptr error)
{
    try {
        rethrowAsException(std::move(error));
    } catch (const Exception& shown) {
        ShowException(&shown);
    }
}

void TApplication::failFatally(std::exception_ptr error)
{
    if (!m_fatalError)
        m_fatalError = std::move(error);
    Terminate();
}

void TApplication::throwFatalError() const
{
    if (m_fatalError)
        rethrowAsException(m_fatalError);
}
