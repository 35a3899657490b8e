// SPDX-License-Identifier: MIT
// The toolkit, its event loop and the error box, over QApplication.

#include "QtToolkit.h"

#include "Backend.h"
#include "QtDisplay.h"
#include "QtProgramIcon.h"
#include "QtText.h"

#include <QApplication>
#include <QMessageBox>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <langinfo.h>

namespace {

struct Toolkit {
    // The program takes no options: the toolkit sees only the program's path.
    std::string programPath;
    int argc = 1;
    char* argv[2] = { nullptr, nullptr };
    std::unique_ptr<QApplication> application;
    std::string title;
};

// Never destroyed: the application object asks after it from its own
// destructor, at exit, when a static here might be gone already.
Toolkit& toolkit()
{
    static Toolkit& instance = *new Toolkit;
    return instance;
}

// The form scales itself to the screen's resolution and lays itself out in
// the screen's pixels; the toolkit must not scale it a second time. Qt would
// turn Xft.dpi, QT_FONT_DPI or QT_SCALE_FACTOR into a scale factor of its own,
// and nothing but its environment turns that off. The program takes no
// settings from its environment, so the toolkit gets none that scale.
void keepToolkitFromScaling()
{
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    for (const char* name : { "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI", "QT_USE_PHYSICAL_DPI",
             "QT_SCALE_FACTOR_ROUNDING_POLICY", "QT_DPI_ADJUSTMENT_POLICY" })
        qunsetenv(name);
}

// Xlib stores a window's WM_NAME in the character set of the C library's
// locale, but the toolkit hands it every title as UTF-8: started with no
// locale (cron, env -i, a minimal root's shell), a title beyond ASCII became
// a Latin-1 STRING holding UTF-8 bytes, mojibake to whatever reads WM_NAME.
// The character set alone is made UTF-8; the program's texts follow no
// locale, and the language of the C library's messages stays the caller's.
void storeTitlesInUtf8()
{
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0)
        std::setlocale(LC_CTYPE, "C.UTF-8");
}

} // namespace

namespace backend {

std::string startToolkit()
{
    Toolkit& state = toolkit();
    if (!QCoreApplication::instance()) {
        std::error_code error;
        state.programPath = std::filesystem::read_symlink("/proc/self/exe", error).string();
        if (state.programPath.empty())
            state.programPath = "udplamp";
        state.argv[0] = state.programPath.data();
        keepToolkitFromScaling();
        // A display that goes away is an error the program reports (exit
        // code 1), not a signal that kills it: the toolkit's next write to
        // the closed connection would raise SIGPIPE when it comes before the
        // read that sees the connection gone.
        std::signal(SIGPIPE, SIG_IGN);
        // The toolkit would abort with a hint to reinstall it; say what is wrong.
        DisplayProbe probe;
        if (!probe.failure().empty()) {
            std::fprintf(stderr, "%s: cannot open %s\n", std::filesystem::path(state.programPath).filename().c_str(),
                probe.failure().c_str());
            std::exit(1);
        }
        listenForDisplayLoss();
        state.application = std::make_unique<QApplication>(state.argc, state.argv);
        if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
            watchCompositor(probe.takeCompositorConnection());
        // After the application object, which sets the locale from the environment.
        storeTitlesInUtf8();
    }
    // The main form's closing ends the program, not the last window's.
    QApplication::setQuitOnLastWindowClosed(false);
    // The program's icon is stored as MAINICON; every window and the task bar show it.
    QIcon icon = programIcon();
    if (!icon.isNull())
        QApplication::setWindowIcon(icon);
    return QCoreApplication::applicationFilePath().toStdString();
}

bool toolkitRunning()
{
    return QCoreApplication::instance() != nullptr && !displayLost();
}

void stopToolkit()
{
    // Once the display has gone, tearing the toolkit down would talk to it:
    // the process is ending anyway.
    if (displayLost())
        (void)toolkit().application.release();
    else
        toolkit().application.reset();
}

void setApplicationTitle(std::string_view title)
{
    toolkit().title = title;
}

std::string lowerCase(std::string_view text)
{
    return utf8ToQString(text).toLower().toStdString();
}

void runEventLoop()
{
    QApplication::exec();
}

void quitEventLoop()
{
    QCoreApplication::exit(0);
}

void showErrorBox(std::string_view caption, std::string_view text)
{
    QMessageBox box(QMessageBox::Critical, utf8ToQString(caption), toQString(text), QMessageBox::Ok);
    box.exec();
}

} // namespace backend

const std::string& taskBarTitle()
{
    return toolkit().title;
}
