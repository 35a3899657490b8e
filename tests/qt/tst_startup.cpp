// SPDX-License-Identifier: MIT
// The roads through start-up: the port taken, a port text that is no number,
// no socket to be had, and an error that ends the program; and what start-up
// loads: the program's icon, without Qt's image plugins.

#include "QtProgramIcon.h"
#include "StoredValue.h"
#include "TestSupport.h"
#include "UdpSender.h"
#include "Unit1.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLineEdit>

#include <cerrno>
#include <png.h>
#include <string>
#include <sys/resource.h>
#include <vector>

using namespace std::string_literals;

// The real form, failing as memory runs out while its definition is read.
class TOutOfMemoryForm : public TForm1 {
public:
    using TForm1::TForm1;
    bool readProperty(std::string_view name, const StoredValue& value) override
    {
        if (name == "Caption")
            throw std::bad_alloc();
        return TForm1::readProperty(name, value);
    }
};

class TestStartup : public QObject {
    Q_OBJECT

private:
    // Makes the real form from the given definition, answering any error box.
    std::vector<ErrorBox> createForm(const std::string& definition)
    {
        ErrorBoxWatcher watcher;
        Application->CreateForm(Form1, definition);
        return watcher.boxes;
    }

private slots:
    void initTestCase() { Application->Initialize(); }

    void cleanup()
    {
        delete Form1;
        Form1 = nullptr;
    }

    // Qt's image reader loads every image-format plugin to find one for a
    // picture; the program reads its icon and its bulbs itself. Runs before
    // anything here reads a picture through Qt.
    void startsWithoutImagePlugins()
    {
        createForm(definitionWith("\"4000\"", '"' + std::to_string(freeUdpPort()) + '"'));
        Form1->Show();
        QVERIFY(QTest::qWaitForWindowExposed(static_cast<QWidget*>(Form1->Handle())));
        QFile maps(QStringLiteral("/proc/self/maps"));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        const QList<QByteArray> mapped = maps.readAll().split('\n');
        auto mapsOf = [&](const char* path) {
            QByteArray found;
            for (const QByteArray& line : mapped)
                found += line.contains(path) ? line + '\n' : QByteArray();
            return found;
        };
        QVERIFY(!mapsOf("libQt6Gui").isEmpty()); // the list is the process's own
        const QByteArray plugins = mapsOf("/imageformats/");
        QVERIFY2(plugins.isEmpty(), plugins.constData());
    }

    void windowIconIsTheStoredPicture()
    {
        // Qt's own PNG reader on the same bytes is the oracle.
        QImage stored(QStringLiteral(":/udplamp/MAINICON"), "PNG");
        QCOMPARE(stored.size(), QSize(32, 32));
        const QIcon icon = QApplication::windowIcon();
        QVERIFY(!icon.isNull());
        QCOMPARE(icon.availableSizes(), QList<QSize> { QSize(32, 32) });
        const QImage shown = icon.pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(shown, stored.convertToFormat(QImage::Format_ARGB32));
    }

    // A PNG of a few bytes can claim any size; past the limit a side the
    // reader refuses it rather than allocate for it.
    void iconSizeIsBounded_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("read");
        QTest::newRow("the limit wide") << int(kIconSideLimit) << 1 << true;
        QTest::newRow("the limit high") << 1 << int(kIconSideLimit) << true;
        QTest::newRow("one wider") << int(kIconSideLimit) + 1 << 1 << false;
        QTest::newRow("one higher") << 1 << int(kIconSideLimit) + 1 << false;
    }
    void iconSizeIsBounded()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, read);
        png_image png {};
        png.version = PNG_IMAGE_VERSION;
        png.width = static_cast<png_uint_32>(width);
        png.height = static_cast<png_uint_32>(height);
        png.format = PNG_FORMAT_GRAY;
        const std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height, 0x80);
        png_alloc_size_t size = 0;
        QVERIFY(png_image_write_get_memory_size(png, size, 0, pixels.data(), 0, nullptr));
        std::string bytes(size, '\0');
        QVERIFY(png_image_write_to_memory(&png, bytes.data(), &size, 0, pixels.data(), 0, nullptr));
        bytes.resize(size);

        const QImage image = decodeIconPng(bytes);
        QCOMPARE(!image.isNull(), read);
        if (read)
            QCOMPARE(image.size(), QSize(width, height));
    }

    void listensOnTheStoredPort()
    {
        int port = freeUdpPort();
        auto boxes = createForm(definitionWith("\"4000\"", '"' + std::to_string(port) + '"'));
        QVERIFY(boxes.empty());
        bool announced = false;
        Form1->NMUDP1->OnDataReceived = [&](TComponent*, int, AnsiString, int) { announced = true; };
        UdpSender sender;
        QVERIFY(sender.send("hello", port));
        QTRY_VERIFY_WITH_TIMEOUT(announced, 5000);
    }

    void portInUseIsReported()
    {
        // Another program holds the port: the box says so, the window still opens.
        int port = freeUdpPort();
        int holder = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in local {};
        local.sin_family = AF_INET;
        local.sin_port = htons(static_cast<uint16_t>(port));
        QCOMPARE(::bind(holder, reinterpret_cast<sockaddr*>(&local), sizeof local), 0);

        auto boxes = createForm(definitionWith("\"4000\"", '"' + std::to_string(port) + '"'));
        QCOMPARE(boxes.size(), std::size_t(1));
        QCOMPARE(boxes[0].text, QStringLiteral("Unknown Error No. %1.").arg(EADDRINUSE));
        QVERIFY(boxes[0].stopIcon);
        QVERIFY(boxes[0].onlyOk);
        QCOMPARE(boxes[0].title, QStringLiteral("tst_startup")); // the program file's name
        QVERIFY(Application->MainForm == Form1);

        bool announced = false;
        Form1->NMUDP1->OnDataReceived = [&](TComponent*, int, AnsiString, int) { announced = true; };
        Form1->Show();
        QVERIFY(Form1->Visible());
        UdpSender sender;
        QVERIFY(sender.send("on", port));
        QTest::qWait(200);
        QVERIFY(!announced);
        ::close(holder);
    }

    void portTextThatIsNoNumber()
    {
        auto boxes = createForm(definitionWith("\"4000\"", "\"abc\""));
        QCOMPARE(boxes.size(), std::size_t(1));
        QCOMPARE(boxes[0].text, QStringLiteral("'abc' is not a valid integer value."));
        QCOMPARE(Form1->NMUDP1->LocalPort.get(), 0);
        QCOMPARE(Form1->Edit1->Text.get(), "abc"s);
    }

    void noSocketToBeHad()
    {
        // With every file descriptor in use, the socket cannot be made. The
        // port is found first: finding it takes a socket too.
        const int port = freeUdpPort();
        rlimit saved {};
        QCOMPARE(::getrlimit(RLIMIT_NOFILE, &saved), 0);
        rlimit low = saved;
        low.rlim_cur = 256;
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &low), 0);
        std::vector<int> spent;
        for (int fd; (fd = ::dup(0)) >= 0;)
            spent.push_back(fd);

        auto boxes = createForm(definitionWith("\"4000\"", '"' + std::to_string(port) + '"'));
        for (int fd : spent)
            ::close(fd);
        ::setrlimit(RLIMIT_NOFILE, &saved);

        QCOMPARE(boxes.size(), std::size_t(1));
        QCOMPARE(boxes[0].text, QStringLiteral("Unknown Error No. %1.").arg(EMFILE));
    }

    // Out of memory while the form is read comes out as the library's
    // exception, which the entry shows in the error box, like any other.
    void outOfMemoryWhileTheFormIsRead()
    {
        TOutOfMemoryForm* form = nullptr;
        try {
            Application->CreateForm(form);
            QFAIL("CreateForm returned");
        } catch (const EOutOfMemory& error) {
            QCOMPARE(error.Message, "Out of memory"s);
        }
        delete form;
    }

    void errorInTheHandlerEndsTheRun()
    {
        int port = freeUdpPort();
        createForm(definitionWith("\"4000\"", '"' + std::to_string(port) + '"'));
        int calls = 0;
        Form1->NMUDP1->OnDataReceived = [&](TComponent*, int, AnsiString, int) {
            ++calls;
            throw std::bad_alloc();
        };
        UdpSender sender;
        for (int i = 0; i < 3; ++i)
            QVERIFY(sender.send("boom", port));
        QTimer::singleShot(5000, [] { Application->Terminate(); }); // a guard, should the road be broken
        try {
            Application->Run();
            QFAIL("Run returned without the error");
        } catch (const EOutOfMemory& error) {
            QCOMPARE(error.Message, "Out of memory"s);
        }
        // Nothing more is announced once the program is ending.
        QCOMPARE(calls, 1);
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
