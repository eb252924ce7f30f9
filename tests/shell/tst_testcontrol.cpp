// The test control's socket: a path that something else holds is refused and
// left alone, a socket left by an ended run is taken over, and a line
// without end is cut off.
#include "platform/wallclock.h"
#include "shell/testcontrol.h"
#include "support/filebytes.h"

#include <QAction>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A socket file with nobody listening, as a run that was killed leaves it.
bool leavesocket(const QString &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

} // namespace

class tst_testcontrol : public QObject
{
    Q_OBJECT

private slots:
    void a_path_that_is_taken_is_refused_and_left_alone_data();
    void a_path_that_is_taken_is_refused_and_left_alone();
    void a_socket_left_behind_is_taken_over();
    void a_line_without_end_is_cut_off();
    void clock_stands_where_it_is_set_data();
    void clock_stands_where_it_is_set();
    void a_menu_entry_is_brought_up_to_date_before_it_is_read_or_chosen();
};

void tst_testcontrol::a_path_that_is_taken_is_refused_and_left_alone_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("a file") << "file";
    QTest::newRow("a folder") << "folder";
    QTest::newRow("a socket another program listens on") << "listening";
}

void tst_testcontrol::a_path_that_is_taken_is_refused_and_left_alone()
{
    QFETCH(QString, what);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("control"));
    QLocalServer other;
    if (what == QLatin1String("file"))
        QVERIFY(writebytes(path, "precious"));
    else if (what == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(path + QStringLiteral("/inside")));
    else
        QVERIFY(other.listen(path));

    QObject owner;
    QString why;
    QVERIFY(!testcontrol::listen(path, &owner, &why));
    QVERIFY2(why.contains(path), qPrintable(why));
    if (what == QLatin1String("file"))
        QCOMPARE(filebytes(path), QByteArray("precious"));
    else if (what == QLatin1String("folder"))
        QVERIFY(QFileInfo(path + QStringLiteral("/inside")).isDir());
    else {
        QLocalSocket client;
        client.connectToServer(path);
        QVERIFY(client.waitForConnected(1000));
        QVERIFY(other.waitForNewConnection(1000));
    }
}

void tst_testcontrol::a_socket_left_behind_is_taken_over()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("control"));
    QVERIFY(leavesocket(path));
    QVERIFY(QFileInfo::exists(path));
    QObject owner;
    QString why;
    QLocalServer *server = testcontrol::listen(path, &owner, &why);
    QVERIFY2(server, qPrintable(why));
    QLocalSocket client;
    client.connectToServer(path);
    QVERIFY(client.waitForConnected(1000));
    client.write("click nosuchbutton\n");
    QTRY_VERIFY_WITH_TIMEOUT(client.canReadLine(), 5000);
    QCOMPARE(client.readLine(), QByteArray("no\n"));
}

void tst_testcontrol::a_line_without_end_is_cut_off()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("control"));
    QObject owner;
    QVERIFY(testcontrol::listen(path, &owner));
    QLocalSocket client;
    client.connectToServer(path);
    QVERIFY(client.waitForConnected(1000));
    // A request of a normal length is answered; then more than a line may
    // hold, without its end, closes the connection.
    client.write("label nosuchlabel\n");
    QTRY_VERIFY_WITH_TIMEOUT(client.canReadLine(), 5000);
    QCOMPARE(client.readLine(), QByteArray("no\n"));
    QSignalSpy closed(&client, &QLocalSocket::disconnected);
    client.write(QByteArray(testcontrol::maxline + 4096, 'x'));
    QTRY_VERIFY_WITH_TIMEOUT(closed.count() == 1 || client.state() == QLocalSocket::UnconnectedState,
                             5000);
}

void tst_testcontrol::clock_stands_where_it_is_set_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QDateTime>("fixed"); // invalid: the system clock
    const QDateTime earlier(QDate(2026, 5, 4), QTime(8, 0));
    QTest::newRow("a moment") << QByteArray("clock 2027-01-02T09:30:00") << QByteArray("ok")
                              << QDateTime(QDate(2027, 1, 2), QTime(9, 30));
    QTest::newRow("nothing: the system clock again")
        << QByteArray("clock") << QByteArray("ok") << QDateTime();
    QTest::newRow("not a moment: the clock stays") << QByteArray("clock tomorrow")
                                                   << QByteArray("no") << earlier;
}

void tst_testcontrol::clock_stands_where_it_is_set()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, answer);
    QFETCH(QDateTime, fixed);
    wallclock::fix(QDateTime(QDate(2026, 5, 4), QTime(8, 0)));
    QCOMPARE(testcontrol::answer(request + '\n'), answer);
    if (fixed.isValid()) {
        QCOMPARE(wallclock::now(), fixed);
    } else {
        QVERIFY(!wallclock::isfixed());
        QVERIFY(qAbs(wallclock::now().secsTo(QDateTime::currentDateTime())) < 60);
    }
    wallclock::fix({});
}

void tst_testcontrol::a_menu_entry_is_brought_up_to_date_before_it_is_read_or_chosen()
{
    // An entry that its menu enables only as it opens, as a user would find
    // it on opening the menu.
    QMainWindow window;
    QMenu *menu = window.menuBar()->addMenu(QStringLiteral("&Quiz"));
    QAction *entry = menu->addAction(QStringLiteral("&Entry"));
    entry->setObjectName(QStringLiteral("mnuentry"));
    entry->setEnabled(false);
    bool due = false;
    QObject::connect(menu, &QMenu::aboutToShow, menu, [&] {
        entry->setEnabled(due);
        entry->setStatusTip(due ? QStringLiteral("Due now.") : QStringLiteral("Not yet."));
    });
    QSignalSpy chosen(entry, &QAction::triggered);
    window.show();
    QCOMPARE(testcontrol::answer("entry mnuentry\n"), QByteArray("ok off Not yet."));
    QCOMPARE(testcontrol::answer("click mnuentry\n"), QByteArray("no"));
    due = true;
    QCOMPARE(testcontrol::answer("entry mnuentry\n"), QByteArray("ok on Due now."));
    QCOMPARE(chosen.count(), 0);
    QCOMPARE(testcontrol::answer("click mnuentry\n"), QByteArray("ok"));
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(testcontrol::answer("entry nosuchentry\n"), QByteArray("no"));
}

QTEST_MAIN(tst_testcontrol)
#include "tst_testcontrol.moc"
