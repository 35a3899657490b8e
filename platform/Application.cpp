#include "Application.h"

#include "ApplicationRules.h"
#include "Resources.h"

#include <new>

void TApplication::createFormFromDefinition(TForm& form)
{
    createFormFromDefinition(form, loadResource(form.published().className));
}

void TApplication::createFormFromDefinition(TForm& form, std::string_view definition)
{
    form.ReadDefinition(definition);
    if (!MainForm)
        MainForm = &form;
    // The form is complete before OnCreate runs, so its handler sees every component.
    form.DoCreate();
}

void TApplication::HandleException(TObject*)
{
    try {
        throw;
    } catch (const Exception& error) {
        ShowException(&error);
    } catch (const std::bad_alloc&) {
        EOutOfMemory error("Out of memory");
        ShowException(&error);
    } catch (const std::exception& error) {
        Exception wrapped(error.what());
        ShowException(&wrapped);
    }
}

void TApplication::failFatally(std::exception_ptr error)
{
    if (!m_fatalError)
        m_fatalError = error;
    Terminate();
}

void TApplication::throwFatalError() const
{
    if (!m_fatalError)
        return;
    // The error stays recorded, so nothing more is announced while it is shown.
    try {
        std::rethrow_exception(m_fatalError);
    } catch (const Exception&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory("Out of memory");
    } catch (const std::exception& error) {
        throw Exception(error.what());
    }
}
