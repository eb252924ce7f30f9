#include "database/database.h"
#include "database/tsvfile.h"
#include "platform/chkinstance.h"
#include "userdata/progress.h"
#include "shell/datacheck.h"
#include "shell/globals.h"
#include "support/childprogram.h"
#include "support/pagedamage.h"
#include "support/programfolder.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>

class tst_startup : public QObject
{
    Q_OBJECT

private slots:
    void second_copy_is_refused_and_the_first_comes_to_the_front()
    {
        programfolder folder;
        // This test is the first copy.
        chkinstance first;
        QVERIFY(first.IsRunning(gstrproduct));
        QSignalSpy raise(&first, &chkinstance::raiserequested);

        child second(folder);
        second.mprocess.start();
        QVERIFY(second.mprocess.waitForStarted(5000));
        QVERIFY(raise.wait(10000));
        QTRY_VERIFY_WITH_TIMEOUT(second.mprocess.state() == QProcess::NotRunning, 10000);
        QCOMPARE(second.mprocess.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.mprocess.exitCode(), 0);
        QCOMPARE(second.messages(),
                 QStringList({QString::number(int(QMessageBox::Critical)) +
                              QStringLiteral("|Cannot run more than one Instance!")}));
    }

    void unrestorable_data_ends_with_the_message_data()
    {
        QTest::addColumn<QString>("restore");
        QTest::newRow("no RESTOREDATA") << QString();
        QTest::newRow("RESTOREDATA empty") << QStringLiteral("empty");
        QTest::newRow("RESTOREDATA damaged") << QStringLiteral("damaged");
    }

    void unrestorable_data_ends_with_the_message()
    {
        QFETCH(QString, restore);
        programfolder folder;
        QVERIFY(QDir(folder.file(QStringLiteral("Data"))).removeRecursively());
        if (!restore.isEmpty())
            QVERIFY(QDir().mkpath(folder.file(QStringLiteral("RESTOREDATA"))));
        if (restore == QLatin1String("damaged")) {
            QFile f(folder.file(QStringLiteral("RESTOREDATA/ZentrelData.db")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(4096, 'x'));
        }
        child program(folder);
        program.mprocess.start();
        QVERIFY(program.mprocess.waitForFinished(10000));
        QCOMPARE(program.mprocess.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.mprocess.exitCode(), 0);
        QCOMPARE(program.messages(),
                 QStringList({QString::number(int(QMessageBox::Information)) + QLatin1Char('|') +
                              datacheck::norestoremessage().replace(QLatin1Char('\n'),
                                                                    QStringLiteral("\\n"))}));
    }

    void locked_data_is_refused_and_kept()
    {
        programfolder folder;
        folder.makerestorecopy();
        folder.exec(QStringLiteral("INSERT INTO userinfo (cloginid) VALUES ('KeepMe')"));
        const QString connection = database::uniqueconnection(QStringLiteral("holder"));
        {
            QSqlDatabase holder = database::open(connection, folder.dbpath());
            QSqlQuery q(holder);
            QVERIFY(q.exec(QStringLiteral("BEGIN EXCLUSIVE")));
            child program(folder);
            program.mprocess.start();
            // The program waits for the lock a while before it gives up.
            QVERIFY(program.mprocess.waitForFinished(20000));
            QCOMPARE(program.mprocess.exitCode(), 0);
            QCOMPARE(program.messages(),
                     QStringList({QString::number(int(QMessageBox::Critical)) + QLatin1Char('|') +
                                  datacheck::busymessage().replace(QLatin1Char('\n'),
                                                                   QStringLiteral("\\n"))}));
            QVERIFY(q.exec(QStringLiteral("ROLLBACK")));
        }
        database::close(connection);
        QCOMPARE(
            folder.value(QStringLiteral("SELECT count(*) FROM userinfo WHERE cloginid = 'KeepMe'"))
                .toInt(),
            1);
    }

    void start_clears_drawn_marks_and_sigterm_quits_in_order()
    {
        programfolder folder(programfolder::shippedbank);
        folder.makerestorecopy();
        folder.exec(QStringLiteral("UPDATE vocabbnk SET ltestapr = 1"));
        folder.exec(QStringLiteral("UPDATE nxtval SET curval = 5 WHERE tablename = 'TESTQUE'"));
        folder.exec(QStringLiteral("INSERT INTO testque (qid) VALUES (5)"));
        folder.exec(QStringLiteral("INSERT INTO testdetails (qid, vocabid) VALUES (5, 1)"));
        QFile cri(folder.file(QStringLiteral("testcri.txt")));
        QVERIFY(cri.open(QIODevice::WriteOnly));
        cri.close();

        child program(folder);
        program.mprocess.start();
        QVERIFY(program.mprocess.waitForStarted(5000));
        // Once every drawn mark is cleared, start-up is past its data steps.
        QTRY_COMPARE_WITH_TIMEOUT(
            peek(folder, QStringLiteral("SELECT sum(ltestapr) FROM vocabbnk")), QVariant(0), 10000);
        QCOMPARE(folder.value(QStringLiteral("SELECT count(*) FROM testque")).toInt(), 1);

        program.mprocess.terminate();
        QVERIFY(program.mprocess.waitForFinished(10000));
        QCOMPARE(program.mprocess.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.mprocess.exitCode(), 0);
        QCOMPARE(folder.value(QStringLiteral("SELECT count(*) FROM testque")).toInt(), 0);
        QCOMPARE(folder.value(QStringLiteral("SELECT count(*) FROM testdetails")).toInt(), 0);
        QCOMPARE(
            folder.value(QStringLiteral("SELECT curval FROM nxtval WHERE tablename = 'TESTQUE'"))
                .toInt(),
            5);
        QVERIFY(!QFile::exists(folder.file(QStringLiteral("testcri.txt"))));
        QVERIFY(program.messages().isEmpty());
    }

    void damaged_database_is_restored_without_a_word()
    {
        programfolder folder;
        folder.makerestorecopy();
        folder.exec(QStringLiteral("DROP TABLE vocfindlst"));
        child program(folder);
        program.mprocess.start();
        QVERIFY(program.mprocess.waitForStarted(5000));
        // The restored copy is the data the running program uses.
        QTRY_COMPARE_WITH_TIMEOUT(
            peek(folder,
                 QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'vocfindlst'")),
            QVariant(1), 10000);
        program.mprocess.terminate();
        QVERIFY(program.mprocess.waitForFinished(10000));
        QCOMPARE(program.mprocess.exitCode(), 0);
        QVERIFY(program.messages().isEmpty());
    }

    // Found only by reading every page, which goes on while the splash
    // screen shows: the same silent restore.
    void damage_deep_in_the_bank_is_restored_while_the_splash_shows()
    {
        programfolder folder;
        folder.addquestions(1983, 300, 1);
        folder.makerestorecopy();
        damagelastpage(folder, QStringLiteral("vocabbnk"));
        child program(folder);
        program.mprocess.start();
        QVERIFY(program.mprocess.waitForStarted(5000));
        QTRY_COMPARE_WITH_TIMEOUT(peek(folder, QStringLiteral("PRAGMA quick_check")),
                                  QVariant(QStringLiteral("ok")), 10000);
        QCOMPARE(folder.value(QStringLiteral("SELECT count(*) FROM vocabbnk")).toInt(), 300);
        program.mprocess.terminate();
        QVERIFY(program.mprocess.waitForFinished(10000));
        QCOMPARE(program.mprocess.exitCode(), 0);
        QVERIFY(program.messages().isEmpty());
    }

    // The clean copy has no past results: they come back from the file
    // that keeps them before the program goes on, whichever check found
    // the damage, and a line of that file that cannot be read is told
    // without holding start-up up.
    void past_results_come_back_after_a_restore_data()
    {
        QTest::addColumn<bool>("deep");
        QTest::addColumn<QString>("mirror");
        QTest::addColumn<int>("back");
        QTest::newRow("table gone, whole record") << false << "whole" << 2;
        QTest::newRow("table gone, a line damaged") << false << "damaged" << 1;
        QTest::newRow("table gone, no record kept") << false << "" << 0;
        QTest::newRow("damage deep in the bank, whole record") << true << "whole" << 2;
    }

    void past_results_come_back_after_a_restore()
    {
        QFETCH(bool, deep);
        QFETCH(QString, mirror);
        QFETCH(int, back);
        programfolder folder;
        if (deep)
            folder.addquestions(1983, 300, 1);
        folder.makerestorecopy();
        QStringList lines = {tsvfile::line(progress::mirrorcolumns())};
        for (int id = 1; id <= 2; ++id) {
            const QStringList fields = {QString::number(id),
                                        QStringLiteral("Anil"),
                                        QStringLiteral("2026-12-2%1T10:00:00").arg(id),
                                        QString::number(id),
                                        QStringLiteral("2026-12-2%1T09:55:00").arg(id),
                                        QStringLiteral("1983"),
                                        QStringLiteral("Kapil"),
                                        QString::number(10 * id),
                                        QStringLiteral("30"),
                                        QString::number(id),
                                        QStringLiteral("3"),
                                        QStringLiteral("0")};
            lines << tsvfile::line(QStringList(fields) << QStringLiteral("quiz"));
            folder.exec(QStringLiteral("INSERT INTO pastresult (resultid, username, finishedat, "
                                       "qid, quizdate, years, keywords, marks, possible, "
                                       "rightans, asked, hints) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
                                       "?, ?, ?, ?)"),
                        QVariantList(fields.cbegin(), fields.cend()));
        }
        if (mirror == QLatin1String("damaged"))
            lines[2] = QStringLiteral("not a past result\n");
        if (!mirror.isEmpty()) {
            QFile f(folder.file(QStringLiteral("MyProgress.tsv")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(lines.join(QString()).toUtf8());
        }
        if (deep)
            damagelastpage(folder, QStringLiteral("vocabbnk"));
        else
            folder.exec(QStringLiteral("DROP TABLE vocfindlst"));

        child program(folder);
        program.mprocess.start();
        QVERIFY(program.mprocess.waitForStarted(5000));
        const QString restored =
            deep ? QStringLiteral("PRAGMA quick_check")
                 : QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'vocfindlst'");
        QTRY_COMPARE_WITH_TIMEOUT(peek(folder, restored),
                                  deep ? QVariant(QStringLiteral("ok")) : QVariant(1), 10000);
        // The request to end waits for the event loop, by which time the
        // record is back.
        program.mprocess.terminate();
        QVERIFY(program.mprocess.waitForFinished(10000));
        QCOMPARE(program.mprocess.exitCode(), 0);
        QCOMPARE(folder.value(QStringLiteral("SELECT count(*) FROM pastresult")).toInt(), back);
        if (back > 0)
            QCOMPARE(folder
                         .value(QStringLiteral("SELECT group_concat(resultid || ':' || "
                                               "finishedat || ':' || marks, ' ') FROM "
                                               "(SELECT * FROM pastresult ORDER BY resultid)"))
                         .toString(),
                     back == 2 ? QStringLiteral("1:2026-12-21T10:00:00:10.0 "
                                                "2:2026-12-22T10:00:00:20.0")
                               : QStringLiteral("1:2026-12-21T10:00:00:10.0"));
        const QStringList said = program.messages();
        if (mirror == QLatin1String("damaged")) {
            QCOMPARE(said.size(), 1);
            QVERIFY2(said.first().startsWith(QString::number(int(QMessageBox::Warning)) +
                                             QLatin1Char('|')),
                     qPrintable(said.first()));
            QVERIFY2(said.first().contains(QStringLiteral("line 3")), qPrintable(said.first()));
        } else {
            QVERIFY(said.isEmpty());
        }
    }
};

QTEST_MAIN(tst_startup)
#include "tst_startup.moc"
