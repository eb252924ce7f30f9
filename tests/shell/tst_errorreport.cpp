// The error report's text, line by line, and the log file it goes to.
#include "platform/machinefacts.h"
#include "shell/errlog.h"
#include "shell/errorreport.h"
#include "shell/globals.h"
#include "support/fixedfacts.h"
#include "support/programfolder.h"

#include <QFile>
#include <QTest>

namespace {

reportcontext fixedcontext()
{
    reportcontext c;
    c.version = QStringLiteral("1.0.0");
    c.programfolder = QStringLiteral("/opt/corvantis/");
    c.logpath = QStringLiteral("/opt/corvantis/Error.Log");
    c.when = QDateTime(QDate(2003, 3, 23), QTime(14, 5, 9));
    c.locale = QLocale(QLocale::English, QLocale::UnitedKingdom);
    return c;
}

errorinfo fixederror()
{
    errorinfo e;
    e.number = 1526;
    e.message = QStringLiteral("Statement failed: database is locked");
    e.sourceline = QStringLiteral("session.exec(sql);");
    e.module = QStringLiteral("void frmuser::okclick()");
    e.line = 42;
    return e;
}

QByteArray readall(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

} // namespace

class tst_errorreport : public QObject
{
    Q_OBJECT

private slots:
    void report_lines_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("text");
        const QString rule(50, QLatin1Char('-'));
        QTest::newRow("1 empty") << 1 << QString();
        QTest::newRow("2 heading") << 2
                                   << QString(22, QLatin1Char('-')) + QStringLiteral("Error") +
                                          QString(23, QLatin1Char('-'));
        QTest::newRow("3 date and time")
            << 3 << QStringLiteral("Date & time: Sunday, 23 March 2003 14:05:09");
        QTest::newRow("4 rule") << 4 << rule;
        QTest::newRow("5 version") << 5 << QStringLiteral("ZENTREL HOME VERSION: 1.0.0");
        QTest::newRow("6 network id") << 6 << QStringLiteral("Network ID: scorer@pavilion");
        QTest::newRow("7 folder, no trailing separator")
            << 7 << QStringLiteral("Application Path: /opt/corvantis");
        QTest::newRow("8 processor") << 8 << QStringLiteral("Processor: Test CPU 3000 (x86_64)");
        QTest::newRow("9 free space rounded up") << 9 << QStringLiteral("Disk Free Space: 6 MB");
        QTest::newRow("10 total space rounded down")
            << 10 << QStringLiteral("Total Disk Space: 100 MB");
        QTest::newRow("11 system")
            << 11 << QStringLiteral("Operating System: Debian GNU/Linux 12 (bookworm)");
        QTest::newRow("12 kernel") << 12 << QStringLiteral("Latest Service Pack: linux 6.1.0-test");
        QTest::newRow("13 log file")
            << 13 << QStringLiteral("Destination File: '/opt/corvantis/Error.Log'");
        QTest::newRow("14 rule") << 14 << rule;
        QTest::newRow("15 empty") << 15 << QString();
        QTest::newRow("16 number") << 16 << QStringLiteral("Error Number: 1526");
        QTest::newRow("17 message")
            << 17 << QStringLiteral("Description: Statement failed: database is locked");
        QTest::newRow("18 line") << 18 << QStringLiteral("Line Number: 42");
        QTest::newRow("19 module") << 19 << QStringLiteral("Module: void frmuser::okclick()");
        QTest::newRow("20 rule") << 20 << rule;
        QTest::newRow("21 empty") << 21 << QString();
    }

    void report_lines()
    {
        QFETCH(int, line);
        QFETCH(QString, text);
        fixedfacts facts;
        const QStringList lines =
            errorreport::header(fixedcontext(), facts) + errorreport::details(fixederror());
        QCOMPARE(lines.size(), 21);
        QCOMPARE(lines.at(line - 1), text);
        // The space is that of the program folder's file system.
        QCOMPARE(facts.askedfor, QStringList(2, QStringLiteral("/opt/corvantis")));
    }

    void dialog_text_names_the_product_and_keeps_the_rest()
    {
        fixedfacts facts;
        const QStringList shown = errorreport::generatestring(fixederror(), fixedcontext(), facts)
                                      .split(QLatin1Char('\n'));
        QStringList logged =
            errorreport::header(fixedcontext(), facts) + errorreport::details(fixederror());
        QCOMPARE(shown.at(4), gstrproduct + QStringLiteral(" : 1.0.0"));
        logged[4] = shown.at(4);
        QCOMPARE(shown, logged);
        // The source line is passed on but neither logged nor shown.
        QVERIFY(!shown.join(QLatin1Char('\n')).contains(QStringLiteral("session.exec")));
    }

    void fields_keep_the_report_to_its_lines_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("line feed")
            << QStringLiteral("first\nsecond") << QStringLiteral("Description: first second");
        QTest::newRow("carriage return and line feed")
            << QStringLiteral("first\r\nsecond") << QStringLiteral("Description: first second");
        QTest::newRow("carriage return")
            << QStringLiteral("a\rb\r") << QStringLiteral("Description: a b ");
        QTest::newRow("empty") << QString() << QStringLiteral("Description: ");
    }

    void fields_keep_the_report_to_its_lines()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        errorinfo e = fixederror();
        e.message = message;
        e.number = -7;
        fixedfacts facts;
        const QByteArray text = errorreport::logtext(errorreport::header(fixedcontext(), facts) +
                                                     errorreport::details(e));
        QCOMPARE(text.count('\r'), 21);
        QVERIFY(!text.contains('\n'));
        const QList<QByteArray> lines = text.split('\r');
        QCOMPARE(QString::fromUtf8(lines.at(16)), shown);
        QCOMPARE(lines.at(15), QByteArray("Error Number: -7"));
    }

    void unknown_disk_space_is_said_so()
    {
        fixedfacts facts;
        facts.free = -1;
        facts.total = 0;
        const QStringList lines = errorreport::header(fixedcontext(), facts);
        QCOMPARE(lines.at(8), QStringLiteral("Disk Free Space: unknown"));
        QCOMPARE(lines.at(9), QStringLiteral("Total Disk Space: 0 MB"));
    }

    void heading_centres_the_word_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("line");
        QTest::newRow("odd fill: the odd hyphen right")
            << QStringLiteral("Error") << 10 << QStringLiteral("--Error---");
        QTest::newRow("even fill") << QStringLiteral("Err") << 7 << QStringLiteral("--Err--");
        QTest::newRow("word wider than the line")
            << QStringLiteral("Errors") << 4 << QStringLiteral("Errors");
    }

    void heading_centres_the_word()
    {
        QFETCH(QString, word);
        QFETCH(int, width);
        QFETCH(QString, line);
        QCOMPARE(errorreport::centred(word, width), line);
    }

    void log_appends_each_report_with_carriage_returns()
    {
        programfolder folder;
        const QString path = folder.file(QStringLiteral("Error.Log"));
        fixedfacts facts;
        const QStringList head = errorreport::header(fixedcontext(), facts);
        QVERIFY(errorreport::append(path, head));
        QVERIFY(errorreport::append(path, errorreport::details(fixederror())));
        const QByteArray first = readall(path);
        QCOMPARE(first, errorreport::logtext(head + errorreport::details(fixederror())));

        // A second error (another run) appends; the first report stays.
        errorinfo second = fixederror();
        second.message = QStringLiteral("second");
        QVERIFY(errorreport::append(path, head));
        QVERIFY(errorreport::append(path, errorreport::details(second)));
        const QByteArray both = readall(path);
        QVERIFY(both.startsWith(first));
        QCOMPARE(both.count('\r'), 42);
        QVERIFY(both.mid(first.size()).contains("Description: second\r"));
    }

    void unwritable_log_is_reported()
    {
        programfolder folder;
        QVERIFY(!errorreport::append(folder.file(QStringLiteral("no/such/folder/Error.Log")),
                                     {QStringLiteral("x")}));
    }

    void version_line_from_the_executable_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("line");
        QTest::newRow("with the executable")
            << QByteArray("\x7f"
                          "ELF..CVMARK[FILEVERSION=4.5.6]..")
            << true << QStringLiteral("ZENTREL HOME VERSION: 4.5.6");
        QTest::newRow("executable without a marker")
            << QByteArray("just bytes") << true << QStringLiteral("ZENTREL HOME VERSION: ");
        QTest::newRow("without the executable")
            << QByteArray() << false << QStringLiteral("ZENTREL HOME VERSION: ");
    }

    void version_line_from_the_executable()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, present);
        QFETCH(QString, line);
        programfolder folder;
        if (present) {
            QFile exe(folder.file(gexecutable));
            QVERIFY(exe.open(QIODevice::WriteOnly));
            exe.write(content);
        }
        const reportcontext c = errlog::context();
        QCOMPARE(c.programfolder, folder.path());
        QCOMPARE(c.logpath, folder.file(QStringLiteral("Error.Log")));
        fixedfacts facts;
        QCOMPARE(errorreport::header(c, facts).at(4), line);
    }

    void system_facts_describe_this_machine()
    {
        // The real facts: whatever this machine is, each says something, and
        // the program folder's file system has room.
        programfolder folder;
        systemfacts facts;
        QVERIFY(!facts.hostname().isEmpty());
        QVERIFY(!facts.username().isEmpty());
        QVERIFY(!facts.processor().isEmpty());
        QVERIFY(!facts.osname().isEmpty());
        QVERIFY(!facts.kernelrelease().isEmpty());
        const qint64 total = facts.totalbytes(folder.path());
        const qint64 free = facts.freebytes(folder.path());
        QVERIFY(total > 0);
        QVERIFY(free >= 0 && free <= total);
    }

    void disk_space_that_cannot_be_read_is_unknown()
    {
        // A folder the system cannot tell about (gone, here) is no failure:
        // the report says the fact is unknown.
        programfolder folder;
        const QString gone = folder.file(QStringLiteral("gone/away"));
        systemfacts facts;
        QCOMPARE(facts.totalbytes(gone), qint64(-1));
        QCOMPARE(facts.freebytes(gone), qint64(-1));
        reportcontext c;
        c.programfolder = gone;
        const QStringList lines = errorreport::header(c, facts);
        QVERIFY(lines.contains(QStringLiteral("Disk Free Space: unknown")));
        QVERIFY(lines.contains(QStringLiteral("Total Disk Space: unknown")));
    }
};

QTEST_GUILESS_MAIN(tst_errorreport)
#include "tst_errorreport.moc"
