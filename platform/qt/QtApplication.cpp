// The application object over QApplication.

#include "../Application.h"
#include "../ApplicationRules.h"
#include "QtText.h"

#include <QApplication>
#include <QIcon>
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

// The form scales itself to the screen's resolution and lays itself out in
// the screen's pixels; the toolkit must not scale it a second time. Qt would
// turn Xft.dpi, QT_FONT_DPI or QT_SCALE_FACTOR into a scale factor of its own,
// and nothing but its environment turns that off. The program takes no
// settings from its environment, so the toolkit gets none that scale.
void keepToolkitFromScaling()
{
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    for (const char* name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI", "QT_USE_PHYSICAL_DPI",
             "QT_SCALE_FACTOR_ROUNDING_POLICY", "QT_DPI_ADJUSTMENT_POLICY"})
        qunsetenv(name);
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
        keepToolkitFromScaling();
        m_peer->application = std::make_unique<QApplication>(m_peer->argc, m_peer->argv);
    }
    // The main form's closing ends the program, not the last window's.
    QApplication::setQuitOnLastWindowClosed(false);
    // The program's icon is stored as MAINICON; every window and the task bar show it.
    QIcon icon(QStringLiteral(":/udplamp/MAINICON"));
    if (!icon.isNull())
        QApplication::setWindowIcon(icon);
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
