#include "database/nxtval.h"
#include "quitfixture.h"
#include "shell/frmshutdown.h"
#include "shell/globals.h"
#include "shell/mainwindow.h"
#include "shell/myform.h"
#include "shell/myquit.h"
#include "shell/programend.h"
#include "shell/quitcleanup.h"
#include "support/programfolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>

namespace {

void touch(const QString &path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
}

frmshutdown *closingscreen()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *s = qobject_cast<frmshutdown *>(w))
            return s;
    return nullptr;
}

} // namespace

class tst_quit : public quittest
{
    Q_OBJECT

private slots:
    void init()
    {
        startrun();

        // A quiz of this run, and what printing and building left behind.
        mfolder->exec(QStringLiteral("UPDATE nxtval SET curval = 7 WHERE tablename = 'TESTQUE'"));
        mfolder->exec(QStringLiteral("INSERT INTO testfilter (filterid) VALUES (3)"));
        mfolder->exec(QStringLiteral("INSERT INTO testque (qid, filterid) VALUES (7, 3)"));
        mfolder->exec(QStringLiteral("INSERT INTO testdetails (qid, vocabid) VALUES (7, 1)"));
        mfolder->addquestions(1983, 3, 1);
        mfolder->exec(QStringLiteral("UPDATE vocabbnk SET ltestapr = 1 WHERE vocabid < 3"));
        for (const char *name : {"testcri.txt", "wordlist.db", "Wordlist.db-journal", "XPRINT.DB",
                                 "rvocab.db-wal", "snapcard.db", "keep.txt", "wordlist.txt"})
            touch(mfolder->file(QLatin1String(name)));
    }

    void cleanup()
    {
        // The closing screen is a window of its own that quitting left up.
        if (frmshutdown *s = closingscreen())
            delete s;
        endrun();
    }

    void exit_empties_the_quiz_and_shows_the_closing_screen()
    {
        QVERIFY(myquit(quitpath::user));
        for (const QString &table : quitcleanup::quiztables())
            QCOMPARE(mfolder->value(QStringLiteral("SELECT count(*) FROM ") + table).toInt(), 0);
        // The questions this run drew are no longer marked as drawn.
        QCOMPARE(mfolder->value(QStringLiteral("SELECT count(*) FROM vocabbnk WHERE ltestapr <> 0"))
                     .toInt(),
                 0);
        const QStringList left = QDir(mfolder->path()).entryList(QDir::Files);
        QCOMPARE(left, QStringList({QStringLiteral("keep.txt"), QStringLiteral("wordlist.txt")}));
        // The key counter carries on: quiz numbers continue after a restart.
        QCOMPARE(
            mfolder->value(QStringLiteral("SELECT curval FROM nxtval WHERE tablename = 'TESTQUE'"))
                .toInt(),
            7);

        frmshutdown *screen = closingscreen();
        QVERIFY(screen);
        QVERIFY(screen->isVisible());
        screen->activatehandler();
        QVERIFY(mwindow->isHidden());
        QVERIFY(!mwindow->closebox());
        QVERIFY(!screen->findChild<QLabel *>(QStringLiteral("imgNewgen"))->isHidden());
        QVERIFY(mended.isEmpty());
        // A second request is ignored once quitting is under way.
        QVERIFY(!myquit(quitpath::user));

        QTest::keyClick(screen, Qt::Key_Escape);
        QCOMPARE(mended, QList<int>({0}));
    }

    void close_picture_ends_the_program()
    {
        QVERIFY(myquit(quitpath::user));
        frmshutdown *screen = closingscreen();
        auto *close = screen->findChild<QLabel *>(QStringLiteral("imgClose"));
        QTest::mouseClick(close, Qt::LeftButton);
        QCOMPARE(mended, QList<int>({0}));
    }

    void refused_while_a_form_is_open()
    {
        auto *form = new myform;
        form->setObjectName(QStringLiteral("frmrepeatoptions"));
        QVERIFY(!myquit(quitpath::user));
        // The main window's close request goes the same way.
        mwindow->setquithandler([] { myquit(quitpath::user); });
        mwindow->setclosebox(true);
        mwindow->close();
        QVERIFY(mwindow->isVisible());
        QCOMPARE(mfolder->value(QStringLiteral("SELECT count(*) FROM testque")).toInt(), 1);
        QVERIFY(QFile::exists(mfolder->file(QStringLiteral("testcri.txt"))));
        QVERIFY(!closingscreen());
        form->release();

        // The error log's path is not refused.
        auto *other = new myform;
        QVERIFY(myquit(quitpath::errorlog));
        QCOMPARE(mfolder->value(QStringLiteral("SELECT count(*) FROM testque")).toInt(), 0);
        other->release();
    }

    void system_end_cleans_up_and_ends_at_once()
    {
        auto *form = new myform;
        QVERIFY(myquit(quitpath::system));
        QCOMPARE(mended, QList<int>({0}));
        QCOMPARE(mfolder->value(QStringLiteral("SELECT count(*) FROM testdetails")).toInt(), 0);
        QCOMPARE(mfolder->value(QStringLiteral("SELECT count(*) FROM vocabbnk WHERE ltestapr <> 0"))
                     .toInt(),
                 0);
        QVERIFY(!closingscreen());
        form->release();
    }

    void window_close_runs_myquit()
    {
        mwindow->setquithandler([] { myquit(quitpath::user); });
        mwindow->setclosebox(true);
        mwindow->close();
        QVERIFY(closingscreen());
        QCOMPARE(mfolder->value(QStringLiteral("SELECT count(*) FROM testque")).toInt(), 0);
    }

    void closing_picture_is_centred_data()
    {
        // The screen's size against the picture's, and where the picture goes.
        QTest::addColumn<QSize>("larger");
        QTest::addColumn<QPoint>("position");
        QTest::newRow("roomy screen") << QSize(200, 100) << QPoint(100, 51);
        QTest::newRow("one pixel more") << QSize(1, 1) << QPoint(0, 1);
        // Half a pixel short rounds towards zero, then the one pixel down.
        QTest::newRow("one pixel short") << QSize(-1, -1) << QPoint(0, 1);
        QTest::newRow("narrower than the picture") << QSize(-300, -200) << QPoint(0, 0);
    }

    void closing_picture_is_centred()
    {
        QFETCH(QSize, larger);
        QFETCH(QPoint, position);
        QVERIFY(myquit(quitpath::user));
        frmshutdown *screen = closingscreen();
        auto *picture = screen->findChild<QLabel *>(QStringLiteral("imgNewgen"));
        QVERIFY2(picture->width() > 0, "the closing picture is in the program folder");
        screen->showNormal();
        screen->setFixedSize(picture->size() + larger);
        screen->activatehandler();
        QCOMPARE(picture->pos(), position);

        // The close picture keeps to the primary screen's top right corner.
        auto *close = screen->findChild<QLabel *>(QStringLiteral("imgClose"));
        QVERIFY(close->width() > 0);
        QCOMPARE(
            close->pos(),
            QPoint(QGuiApplication::primaryScreen()->geometry().width() - close->width() - 12, 12));
    }
};

QTEST_MAIN(tst_quit)
#include "tst_quit.moc"
