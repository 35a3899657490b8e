// The application object over QApplication.

#include "../Application.h"
#include "../ApplicationRules.h"
#include "QtText.h"

#include <QApplication>
#include <QMessageBox>

#include <filesystem>
#include <system_error>

struct TApplication::Peer {
    // The program takes no options: the toolkit sees only the program's path.
    std::string programPath;
    int argc = 1;
    char* argv[2] = {nullptr, nullptr};
    std::unique_ptr<QApplication> application;
};

namespace {

TApplication theApplication;

// The toolkit's own statics, made while the program ran, are destroyed at exit
// in reverse order of their making; the forms and the toolkit must go before
// any of them. An exit handler registered after the last of them runs first,
// so it is registered again at each point that may be the last.
void tearDownAtExit()
{
    std::atexit([] { theApplication.tearDown(); });
}

} // namespace

TApplication* Application = &theApplication;

TApplication::TApplication() : TComponent(nullptr), m_peer(std::make_unique<Peer>()) {}

TApplication::~TApplication()
{
    tearDown();
}

void TApplication::tearDown()
{
    // Forms hold widgets, which must go while the toolkit still exists; where
    // the toolkit has already gone (a test's own QApplication), so have they.
    if (QCoreApplication::instance())
        DestroyComponents();
    m_peer->application.reset();
}

void TApplication::Initialize()
{
    if (!QCoreApplication::instance()) {
        std::error_code error;
        m_peer->programPath = std::filesystem::read_symlink("/proc/self/exe", error).string();
        if (m_peer->programPath.empty())
            m_peer->programPath = "udplamp";
        m_peer->argv[0] = m_peer->programPath.data();
        m_peer->application = std::make_unique<QApplication>(m_peer->argc, m_peer->argv);
    }
    // The main form's closing ends the program, not the last window's.
    QApplication::setQuitOnLastWindowClosed(false);
    Title = applicationTitle(QCoreApplication::applicationFilePath().toStdString());
}

void TApplication::Run()
{
    if (MainForm && !failing())
        MainForm->Show();
    if (!failing())
        QApplication::exec();
    tearDownAtExit();
    throwFatalError();
}

void TApplication::Terminate()
{
    QCoreApplication::exit(0);
}

void TApplication::ShowException(const Exception* exception)
{
    QMessageBox box(QMessageBox::Critical, toQString(Title), toQString(errorBoxText(exception->Message)), QMessageBox::Ok);
    box.exec();
    tearDownAtExit();
}
