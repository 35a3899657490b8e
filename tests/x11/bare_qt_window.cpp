// SPDX-License-Identifier: MIT
// The comparison for the screen-reader test (reader_test.sh): a plain Qt
// window with udplamp's widgets (three labelled line edits, the bulb's two
// named pictures, a status bar) and Qt's own accessibility alone, switched by
// the same datagrams on UDP 4000. Run in udplamp's place, the test shows
// which faults a reader meets in Qt itself rather than in udplamp.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSocketNotifier>
#include <QStatusBar>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <array>
#include <cstdio>

namespace {

QLabel* picture(QWidget& window, QColor colour, const QString& name, int left)
{
    QPixmap pixmap(48, 48);
    pixmap.fill(colour);
    auto* label = new QLabel(&window);
    label->setPixmap(pixmap);
    label->setGeometry(left, 110, 48, 48);
    label->setAccessibleName(name);
    return label;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle("Kyt VCL ZUD Arozadi Dididudi - Dozo"); // the caption the test looks for
    window.resize(400, 220);

    std::array<QLineEdit*, 3> edits {};
    const std::array<const char*, 3> captions { "Local Port: ", "Message:", "From: " };
    for (int row = 0; row < 3; ++row) {
        auto* label = new QLabel(captions[row], &window);
        label->setGeometry(10, 10 + 30 * row, 90, 24);
        edits[row] = new QLineEdit(&window);
        edits[row]->setGeometry(110, 10 + 30 * row, 250, 24);
        label->setBuddy(edits[row]);
    }
    edits[0]->setText("4000");
    QLabel* lit = picture(window, Qt::yellow, "Lamp on", 110);
    QLabel* unlit = picture(window, Qt::gray, "Lamp off", 110);
    lit->hide();
    auto* status = new QStatusBar(&window);
    status->setGeometry(0, 196, 400, 24);

    int socket = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(4000);
    if (socket < 0 || bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        std::perror("UDP 4000");
        return 1;
    }
    QSocketNotifier datagrams(socket, QSocketNotifier::Read);
    QObject::connect(&datagrams, &QSocketNotifier::activated, [&] {
        static char buffer[65536];
        sockaddr_in sender {};
        socklen_t size = sizeof sender;
        ssize_t length = recvfrom(socket, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&sender), &size);
        if (length < 0)
            return;
        QString text = QString::fromLatin1(buffer, length);
        edits[1]->setText(text);
        edits[2]->setText(QString::fromLatin1(inet_ntoa(sender.sin_addr)));
        status->showMessage(QString("%1 bytes received!").arg(length));
        if (text == "on" || text == "On" || text == "ON") {
            unlit->hide();
            lit->show();
        } else if (text == "off" || text == "Off" || text == "OFF") {
            lit->hide();
            unlit->show();
        }
    });

    window.show();
    return application.exec();
}
