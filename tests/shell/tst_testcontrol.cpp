// The test control's socket: a path that something else holds is refused and
// left alone, a socket left by an ended run is taken over, and a line
// without end is cut off. And its requests, on windows of their own: keys,
// menu entries, closing, the list and pictures of the windows, the seed, the
// clock.
#include "controls/graphicalbutton.h"
#include "platform/randomsource.h"
#include "platform/wallclock.h"
#include "shell/testcontrol.h"
#include "support/filebytes.h"

#include <QAction>
#include <QKeyEvent>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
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

// A window that counts the keys it gets.
class keywindow : public QWidget
{
public:
    QList<QKeyCombination> pressed;
    int released = 0;

protected:
    void keyPressEvent(QKeyEvent *event) override { pressed << event->keyCombination(); }
    void keyReleaseEvent(QKeyEvent *) override { ++released; }
};

QByteArray ask(const QByteArray &request)
{
    return testcontrol::answer(request + '\n');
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
    void keys_reach_the_named_window_data();
    void keys_reach_the_named_window();
    void a_menu_entry_is_chosen_by_its_caption();
    void the_windows_are_listed_and_pictured_as_they_stand();
    void close_closes_only_a_visible_window();
    void seed_replays_the_draws();
    void a_button_is_read_by_its_caption();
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
    QTRY_VERIFY_WITH_TIMEOUT(
        closed.count() == 1 || client.state() == QLocalSocket::UnconnectedState, 5000);
}

void tst_testcontrol::keys_reach_the_named_window_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("key"); // 0: none arrives
    QTest::addColumn<int>("modifiers");
    QTest::newRow("F1") << QByteArray("key keys F1") << QByteArray("ok") << int(Qt::Key_F1)
                        << int(Qt::NoModifier);
    QTest::newRow("Ctrl+P") << QByteArray("key keys Ctrl+P") << QByteArray("ok") << int(Qt::Key_P)
                            << int(Qt::ControlModifier);
    QTest::newRow("a child by its name") << QByteArray("key inner Return") << QByteArray("ok")
                                         << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("no such window") << QByteArray("key nosuch F1") << QByteArray("no") << 0 << 0;
    QTest::newRow("no such key") << QByteArray("key keys Nokey") << QByteArray("no") << 0 << 0;
    QTest::newRow("two keys") << QByteArray("key keys A, B") << QByteArray("no") << 0 << 0;
}

void tst_testcontrol::keys_reach_the_named_window()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, answer);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    keywindow window;
    window.setObjectName(QStringLiteral("keys"));
    auto *inner = new keywindow;
    inner->setParent(&window);
    inner->setObjectName(QStringLiteral("inner"));
    window.show();
    QCOMPARE(ask(request), answer);
    keywindow *got = request.contains("inner") ? inner : &window;
    if (key == 0) {
        QVERIFY(window.pressed.isEmpty() && inner->pressed.isEmpty());
    } else {
        QCOMPARE(got->pressed, (QList<QKeyCombination>{QKeyCombination(
                                   Qt::KeyboardModifiers(modifiers), Qt::Key(key))}));
        QCOMPARE(got->released, 1);
    }
}

void tst_testcontrol::a_menu_entry_is_chosen_by_its_caption()
{
    QWidget owner;
    auto *menu = new QMenu(&owner);
    menu->setObjectName(QStringLiteral("mnuPrint"));
    QAction *cards = menu->addAction(QStringLiteral("Quiz Cards &with Answers"));
    QAction *off = menu->addAction(QStringLiteral("&Evaluation Report"));
    off->setEnabled(false);
    QSignalSpy chosen(cards, &QAction::triggered);
    QSignalSpy refused(off, &QAction::triggered);
    owner.show();
    // A menu that is not open offers nothing.
    QCOMPARE(ask("choose mnuPrint Quiz Cards with Answers"), QByteArray("no"));
    menu->popup(QPoint(10, 10));
    QVERIFY(menu->isVisible());
    QCOMPARE(ask("choose mnuPrint Evaluation Report"), QByteArray("no"));
    QCOMPARE(ask("choose mnuPrint Quiz Cards"), QByteArray("no"));
    QCOMPARE(ask("choose mnuOther Quiz Cards with Answers"), QByteArray("no"));
    QCOMPARE(chosen.count(), 0);
    QCOMPARE(ask("choose mnuPrint Quiz Cards with Answers"), QByteArray("ok"));
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(refused.count(), 0);
    QVERIFY(!menu->isVisible());
}

void tst_testcontrol::the_windows_are_listed_and_pictured_as_they_stand()
{
    QWidget main;
    main.setObjectName(QStringLiteral("mainwindow"));
    main.setWindowTitle(QStringLiteral("The main one"));
    main.setGeometry(40, 50, 300, 200);
    QWidget plain(nullptr, Qt::FramelessWindowHint);
    plain.setGeometry(100, 120, 80, 60);
    plain.setAutoFillBackground(true);
    plain.setPalette(QPalette(QColor(0x12, 0x34, 0x56)));
    plain.setObjectName(QStringLiteral("plain"));
    QWidget unnamed;
    QWidget hidden;
    hidden.setObjectName(QStringLiteral("hidden"));
    main.show();
    plain.show();
    unnamed.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plain));
    const QList<QByteArray> listed = ask("windows").split(' ');
    QCOMPARE(listed.first(), QByteArray("ok"));
    QVERIFY(listed.contains("mainwindow"));
    QVERIFY(listed.contains("plain"));
    QVERIFY(listed.contains("-"));
    QVERIFY(!listed.contains("hidden"));

    const QByteArray answer = ask("picture plain");
    const QList<QByteArray> parts = answer.split(' ');
    QCOMPARE(parts.size(), 5); // ok, x, y, frameless, picture; no title
    QCOMPARE(parts[0], QByteArray("ok"));
    QCOMPARE(QPoint(parts[1].toInt(), parts[2].toInt()), plain.mapToGlobal(QPoint(0, 0)));
    QCOMPARE(parts[3], QByteArray("1"));
    QImage picture;
    QVERIFY(picture.loadFromData(QByteArray::fromBase64(parts[4]), "PNG"));
    QCOMPARE(picture.size(), QSize(80, 60));
    QCOMPARE(picture.pixelColor(40, 30), QColor(0x12, 0x34, 0x56));

    const QByteArray titled = ask("picture mainwindow");
    const QList<QByteArray> titledparts = titled.split(' ');
    QCOMPARE(titledparts.value(3), QByteArray("0"));
    QVERIFY(titled.endsWith(QByteArray(' ' + titledparts.value(4) + " The main one")));
    QCOMPARE(ask("picture hidden"), QByteArray("no"));
}

void tst_testcontrol::close_closes_only_a_visible_window()
{
    QPointer<QWidget> window = new QWidget;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setObjectName(QStringLiteral("frmhelp"));
    QCOMPARE(ask("close frmhelp"), QByteArray("no"));
    window->show();
    QCOMPARE(ask("close nosuch"), QByteArray("no"));
    QVERIFY(window->isVisible());
    QCOMPARE(ask("close frmhelp"), QByteArray("ok"));
    QTRY_VERIFY(window.isNull());
}

void tst_testcontrol::seed_replays_the_draws()
{
    randomsource::seed(1983);
    QList<int> first;
    for (int i = 0; i < 8; ++i)
        first << randomsource::bounded(1000);
    randomsource::seed(7);
    QCOMPARE(ask("seed 1983"), QByteArray("ok"));
    QList<int> again;
    for (int i = 0; i < 8; ++i)
        again << randomsource::bounded(1000);
    QCOMPARE(again, first);
    QCOMPARE(ask("seed"), QByteArray("no"));
    QCOMPARE(ask("seed many"), QByteArray("no"));
}

void tst_testcontrol::a_button_is_read_by_its_caption()
{
    QWidget window;
    auto *button = new graphicalbutton(&window);
    button->setObjectName(QStringLiteral("btnAOption"));
    button->setcaption(QStringLiteral("Kapil Dev"));
    auto *plain = new QPushButton(QStringLiteral("Summary and More..."), &window);
    plain->setObjectName(QStringLiteral("cmdoptionSummary"));
    window.show();
    QCOMPARE(ask("label btnAOption"), QByteArray("ok Kapil Dev"));
    QCOMPARE(ask("label cmdoptionSummary"), QByteArray("ok Summary and More..."));
    button->hide();
    plain->hide();
    QCOMPARE(ask("label btnAOption"), QByteArray("no"));
    QCOMPARE(ask("label cmdoptionSummary"), QByteArray("no"));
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
    QTest::newRow("not a moment: the clock stays")
        << QByteArray("clock tomorrow") << QByteArray("no") << earlier;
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
