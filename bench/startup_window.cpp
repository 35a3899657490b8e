// SPDX-License-Identifier: MIT
// Start-up, timed from the moment the parent spawned this process (its
// monotonic clock in nanoseconds is the second argument):
//   startup_window bare SPAWN_NS  a bare Qt window with the same widgets as
//                                 udplamp's form: shown and first painted;
//   startup_window lamp SPAWN_NS  udplamp's own start (the application object,
//                                 the form from its definition, listening on
//                                 port 4000), then shown and first painted.
// Prints "listening MS shown MS rss KB" (listening is 0 for the bare window)
// about 300 ms after the first paint, then exits.

#include "Measure.h"
#include "Unit1.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QStatusBar>
#include <QTimer>

#include <cstdlib>
#include <cstring>

namespace {

std::int64_t g_spawnNs = 0;
double g_listeningMs = 0;
double g_shownMs = 0;

double sinceSpawnMs()
{
    return static_cast<double>(monotonicNs() - g_spawnNs) / 1e6;
}

// Notes the first paint of a window, then reports and ends a moment later.
class FirstPaint : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && g_shownMs == 0) {
            g_shownMs = sinceSpawnMs();
            QTimer::singleShot(300, [] {
                std::printf("listening %.3f shown %.3f rss %ld\n", g_listeningMs, g_shownMs, residentKb());
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return false;
    }
};

int bareWindow(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle("bare window");
    window.setGeometry(192, 107, 380, 164);
    const char* captions[] = { "Local Port: ", "Message:", "From: " };
    for (int row = 0; row < 3; ++row) {
        auto* label = new QLabel(captions[row], &window);
        label->setGeometry(10, 10 + 30 * row, 66, 16);
        auto* edit = new QLineEdit(row == 0 ? "4000" : "", &window);
        edit->setGeometry(79, 10 + 30 * row, 208, 24);
    }
    for (int i = 0; i < 2; ++i) {
        QPixmap picture(52, 54);
        picture.fill(QColor(192, 192, 192));
        auto* bulb = new QLabel(&window);
        bulb->setPixmap(picture);
        bulb->setGeometry(295, 30, 52, 54);
        bulb->setVisible(i == 0);
    }
    auto* status = new QStatusBar(&window);
    status->setGeometry(0, 110, 372, 19);
    FirstPaint watcher;
    window.installEventFilter(&watcher);
    window.show();
    return application.exec();
}

int lampWindow()
{
    try {
        Application->Initialize();
        Application->CreateForm(Form1);
        g_listeningMs = sinceSpawnMs();
        FirstPaint watcher;
        static_cast<QWidget*>(Form1->Handle())->installEventFilter(&watcher);
        Application->Run();
    } catch (Exception& exception) {
        std::fprintf(stderr, "startup_window: %s\n", exception.Message.c_str());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: startup_window bare|lamp SPAWN_NS\n");
        return 2;
    }
    g_spawnNs = std::atoll(argv[2]);
    if (std::strcmp(argv[1], "bare") == 0)
        return bareWindow(argc, argv);
    return lampWindow();
}
