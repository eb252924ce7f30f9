// "File" > "Restore from a Backup...": the backups listed with their dates
// and what each holds, a restore only after Yes, the data as it was kept
// first so the restore can be undone, and nothing changed on No or when the
// restore cannot be done.
#include "database/datasession.h"
#include "quiz/quizdata.h"
#include "shell/formlauncher.h"
#include "shell/frmrestore.h"
#include "shell/globals.h"
#include "shell/startup.h"
#include "support/childprogram.h"
#include "support/filebytes.h"
#include "support/messagerecorder.h"
#include "support/programfolder.h"
#include "userdata/answerhistory.h"
#include "userdata/ownquestions.h"
#include "userdata/progress.h"
#include "userdata/snapshot.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

namespace {

QString owntext(int n)
{
    return QStringLiteral("Own question %1: who kept wicket for Zimbabwe in 1983?").arg(n);
}

void addown(int n)
{
    datasession session;
    questionfile::record q;
    q.year = QStringLiteral("1983");
    q.category = QStringLiteral("General");
    q.difficulty = QStringLiteral("Easy");
    q.question = owntext(n);
    q.options = {QStringLiteral("Dave Houghton"), QStringLiteral("Andy Flower"),
                 QStringLiteral("Grant Paterson"), QStringLiteral("Ali Shah")};
    q.correct = 0;
    QVERIFY(ownquestions::save(session, q).ok);
}

void addquiz(programfolder &folder, qint64 qid)
{
    folder.exec(QStringLiteral("INSERT INTO testque (qid, totalque, totalmarks, quizdate) VALUES "
                               "(?, 1, 10, ?)"),
                {qid, QStringLiteral("2026-12-2%1T10:00:00").arg(qid)});
    folder.exec(QStringLiteral("INSERT INTO testdetails (qid, vocabid, istest) VALUES (?, 1, 1)"),
                {qid});
    datasession session;
    quizdata::updateanswer(session, qid, 1, true, false, 10, 5);
    QVERIFY(progress::recordresult(session, qid, QStringLiteral("Anil")).added);
}

QString owns(const QString &db)
{
    return peek(db, QStringLiteral("SELECT group_concat(vocabulary, '|') FROM (SELECT * FROM "
                                   "vocabbnk WHERE vocabid >= %1 ORDER BY vocabid)")
                        .arg(ownquestions::firstownid))
        .toString();
}

int pastcount(const QString &db)
{
    return peek(db, QStringLiteral("SELECT count(*) FROM pastresult")).toInt();
}

QStringList column(QTableWidget *grid, int c)
{
    QStringList texts;
    for (int r = 0; r < grid->rowCount(); ++r)
        texts << (grid->item(r, c) ? grid->item(r, c)->text() : QString());
    return texts;
}

} // namespace

class tst_frmrestore : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void lists_each_backup_with_its_date_and_what_it_holds();
    void without_a_backup_says_so();
    void restores_after_yes_and_can_be_undone();
    void does_nothing_on_no();
    void failed_restore_changes_nothing_data();
    void failed_restore_changes_nothing();

private:
    frmrestore *open();
    // Three backups: 1 own question, then 2 and a past quiz, then 3 and two.
    void makebackups();

    std::unique_ptr<programfolder> mfolder;
    std::unique_ptr<messagerecorder> mmessages;
    QStringList mbackups; // oldest first
};

void tst_frmrestore::init()
{
    mfolder = std::make_unique<programfolder>();
    mfolder->addquestions(1983, 60, 1);
    globals().reset();
    mmessages = std::make_unique<messagerecorder>();
    shell::registerforms();
    mbackups.clear();
}

void tst_frmrestore::cleanup()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *f = qobject_cast<myform *>(w))
            f->release();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    mmessages.reset();
    mfolder.reset();
}

frmrestore *tst_frmrestore::open()
{
    return qobject_cast<frmrestore *>(formlauncher::open(QStringLiteral("frmrestore")));
}

void tst_frmrestore::makebackups()
{
    const QDateTime first(QDate(2026, 12, 30), QTime(18, 5));
    for (int i = 1; i <= 3; ++i) {
        addown(i);
        if (i > 1)
            addquiz(*mfolder, i);
        const snapshot::result r = snapshot::take(first.addSecs(3600 * i));
        QVERIFY2(r.ok, qPrintable(r.error));
        mbackups << r.path;
    }
}

void tst_frmrestore::lists_each_backup_with_its_date_and_what_it_holds()
{
    makebackups();
    // A backup that cannot be read is listed as such.
    QVERIFY(writebytes(snapshot::folder() + QLatin1Char('/') +
                           snapshot::nameof(QDateTime(QDate(2026, 12, 29), QTime(9, 0))),
                       "not a database"));
    frmrestore *form = open();
    QVERIFY(form);
    QVERIFY(form->isVisible());
    auto *grid = form->findChild<QTableWidget *>(QStringLiteral("grdBackups"));
    QVERIFY(grid && grid->isVisible());
    QVERIFY(!form->findChild<QLabel *>(QStringLiteral("lblEmpty"))->isVisible());
    QCOMPARE(column(grid, 0), QStringList({QStringLiteral("30 December 2026, 21:05"),
                                           QStringLiteral("30 December 2026, 20:05"),
                                           QStringLiteral("30 December 2026, 19:05"),
                                           QStringLiteral("29 December 2026, 09:00")}));
    QCOMPARE(column(grid, 1), QStringList({QStringLiteral("3"), QStringLiteral("2"),
                                           QStringLiteral("1"), QStringLiteral("cannot be read")}));
    QCOMPARE(column(grid, 2), QStringList({QStringLiteral("2"), QStringLiteral("1"),
                                           QStringLiteral("0"), QString()}));
    // The newest is chosen at first; the unreadable one cannot be restored.
    auto *restore = form->findChild<QPushButton *>(QStringLiteral("cmdRestore"));
    QCOMPARE(grid->currentRow(), 0);
    QVERIFY(restore->isEnabled());
    grid->setCurrentCell(3, 0);
    QVERIFY(!restore->isEnabled());
    form->restoreclick();
    QVERIFY(mmessages->messages().isEmpty());
    // Esc closes it.
    QTest::keyClick(form, Qt::Key_Escape);
    QVERIFY(form->isreleased());
}

void tst_frmrestore::without_a_backup_says_so()
{
    frmrestore *form = open();
    QVERIFY(form);
    QVERIFY(form->findChild<QLabel *>(QStringLiteral("lblEmpty"))->isVisible());
    QCOMPARE(form->findChild<QLabel *>(QStringLiteral("lblEmpty"))->text(),
             frmrestore::emptytext());
    QVERIFY(!form->findChild<QTableWidget *>(QStringLiteral("grdBackups"))->isVisible());
    QVERIFY(!form->findChild<QPushButton *>(QStringLiteral("cmdRestore"))->isEnabled());
}

void tst_frmrestore::restores_after_yes_and_can_be_undone()
{
    makebackups();
    addown(4);
    const QString db = mfolder->dbpath();
    const QString ownnow = owns(db);
    const QByteArray questionsnow = filebytes(ownquestions::mirrorfile());
    const QByteArray progressnow = filebytes(progress::mirrorfile());
    const QByteArray answersnow = filebytes(answerhistory::mirrorfile());
    mfolder->exec(QStringLiteral("UPDATE vocabbnk SET ltestapr = 1"));

    frmrestore *form = open();
    QVERIFY(form);
    form->selectbackup(mbackups.at(0));
    const snapshot::info chosen = snapshot::describe(mbackups.at(0));
    mmessages->answer(QMessageBox::Yes);
    form->findChild<QPushButton *>(QStringLiteral("cmdRestore"))->click();

    // Asked first, with what the backup holds.
    QCOMPARE(mmessages->messages().size(), 2);
    const messagebox::message asked = mmessages->messages().at(0);
    QCOMPARE(asked.text, frmrestore::confirmtext(chosen));
    QVERIFY(asked.text.startsWith(QStringLiteral(
        "Go back to the backup of 30 December 2026, 19:05? It holds 1 own question and 0 past "
        "quizzes.")));
    QVERIFY(asked.buttons.testFlag(QMessageBox::Yes) && asked.buttons.testFlag(QMessageBox::No));
    QCOMPARE(mmessages->messages().at(1).icon, QMessageBox::Information);
    QCOMPARE(mmessages->messages().at(1).text,
             QStringLiteral("The backup of 30 December 2026, 19:05 has been restored: your data "
                            "now holds 1 own question and 0 past quizzes."));

    // The data is the backup's, read again as at a start.
    QCOMPARE(owns(db), owntext(1));
    QCOMPARE(pastcount(db), 0);
    QCOMPARE(peek(db, QStringLiteral("SELECT sum(ltestapr) FROM vocabbnk")).toInt(), 0);
    // The mirror files follow the restored data; as they were, they are kept.
    QVERIFY(QString::fromUtf8(filebytes(ownquestions::mirrorfile())).contains(owntext(1)));
    QVERIFY(!QString::fromUtf8(filebytes(ownquestions::mirrorfile())).contains(owntext(2)));
    // The backup holds no past quiz, so no answer either: the header alone.
    QVERIFY(answersnow.count('\n') > 1);
    QCOMPARE(filebytes(answerhistory::mirrorfile()).count('\n'), 1);
    const QStringList kept =
        QDir(mfolder->path())
            .entryList({QStringLiteral("*-before-restore-*.tsv")}, QDir::Files, QDir::Name);
    QCOMPARE(kept.size(), 3);
    QCOMPARE(filebytes(mfolder->file(kept.filter(QStringLiteral("MyQuestions")).value(0))),
             questionsnow);
    QCOMPARE(filebytes(mfolder->file(kept.filter(QStringLiteral("MyProgress")).value(0))),
             progressnow);
    QCOMPARE(filebytes(mfolder->file(kept.filter(QStringLiteral("MyAnswers")).value(0))),
             answersnow);

    // The data as it was is a backup of its own, chosen in the list, and the
    // restored data is the newest backup.
    const QList<snapshot::info> listed = form->backups();
    QCOMPARE(listed.size(), 5);
    QCOMPARE(listed.at(0).ownquestions, 1);
    QCOMPARE(listed.at(1).ownquestions, 4);
    QCOMPARE(listed.at(1).pastquizzes, 2);
    auto *grid = form->findChild<QTableWidget *>(QStringLiteral("grdBackups"));
    QCOMPARE(grid->currentRow(), 1);

    // Restoring that one undoes the restore.
    mmessages->clear();
    mmessages->answer(QMessageBox::Yes);
    form->restoreclick();
    QCOMPARE(owns(db), ownnow);
    QCOMPARE(pastcount(db), 2);
    QCOMPARE(mmessages->messages().size(), 2);
}

void tst_frmrestore::does_nothing_on_no()
{
    makebackups();
    addown(4);
    const QByteArray before = filebytes(mfolder->dbpath());
    const QByteArray mirror = filebytes(ownquestions::mirrorfile());
    frmrestore *form = open();
    form->selectbackup(mbackups.at(0));
    mmessages->answer(QMessageBox::No);
    form->restoreclick();
    QCOMPARE(mmessages->messages().size(), 1);
    QCOMPARE(mmessages->messages().first().icon, QMessageBox::Question);
    QCOMPARE(filebytes(mfolder->dbpath()), before);
    QCOMPARE(filebytes(ownquestions::mirrorfile()), mirror);
    QCOMPARE(snapshot::list().size(), 3);
    QVERIFY(!form->isreleased());
}

void tst_frmrestore::failed_restore_changes_nothing_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("said");
    QTest::newRow("backup damaged since it was listed") << "damaged"
                                                        << "The backup is damaged.";
    QTest::newRow("disk full") << "full"
                               << "Your data as it is now could not be kept first.";
}

void tst_frmrestore::failed_restore_changes_nothing()
{
    QFETCH(QString, fault);
    QFETCH(QString, said);
    makebackups();
    addown(4);
    const QByteArray before = filebytes(mfolder->dbpath());
    const QByteArray mirror = filebytes(ownquestions::mirrorfile());
    frmrestore *form = open();
    form->selectbackup(mbackups.at(1));
    mmessages->answer(QMessageBox::Yes);
    if (fault == u"damaged") {
        QByteArray bytes = filebytes(mbackups.at(1));
        bytes.replace(bytes.size() - 4096, 4096, QByteArray(4096, '\xff'));
        QVERIFY(writebytes(mbackups.at(1), bytes));
        form->restoreclick();
    } else {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit saved{};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        rlimit full = saved;
        full.rlim_cur = 8192;
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &full), 0);
        form->restoreclick();
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &saved), 0);
        std::signal(SIGXFSZ, SIG_DFL);
    }
    QCOMPARE(mmessages->messages().size(), 2);
    const messagebox::message told = mmessages->messages().at(1);
    QCOMPARE(told.icon, QMessageBox::Critical);
    QVERIFY2(told.text.startsWith(QStringLiteral("The backup of 30 December 2026, 20:05 was not "
                                                 "restored, and your data is as it was. ") +
                                  said),
             qPrintable(told.text));
    QCOMPARE(filebytes(mfolder->dbpath()), before);
    QCOMPARE(filebytes(ownquestions::mirrorfile()), mirror);
}

QTEST_MAIN(tst_frmrestore)
#include "tst_frmrestore.moc"
