// The backups of the data in Backups: each one whole, sound and described,
// the retention, a failure that leaves everything as it was, and the
// restore of a damaged database from the newest sound backup before the
// clean copy, with the user's own questions and record of progress back
// even when the files that mirror them are gone.
#include "database/datasession.h"
#include "quiz/quizdata.h"
#include "shell/datacheck.h"
#include "support/childprogram.h"
#include "support/filebytes.h"
#include "support/programfolder.h"
#include "userdata/ownquestions.h"
#include "userdata/progress.h"
#include "userdata/recovery.h"
#include "userdata/snapshot.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

namespace {

// The generator is seeded, so the same size and seed give the same bytes and a failing test fails
// again in the same way. The upper bound is exclusive: values run from 0 to 255.
QByteArray noise(qsizetype size, quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray b(size, Qt::Uninitialized);
    for (char &c : b)
        c = char(random.bounded(256));
    return b;
}

// A program folder whose clean copy holds no own question and no past quiz,
// and helpers that add them the way the program does.
struct userfolder
{
    programfolder folder;
    // Quiz ids count from 1, and the id also goes into the quiz's date and its finishing time,
    // which keeps two quizzes of one folder apart.
    int nextquiz = 1;

    // The clean copy is made after the four questions and before anything else. Questions that a
    // test adds later, such as the 60 of 1987, are therefore in the database and in its backups
    // but not in the clean copy.
    userfolder()
    {
        folder.addquestions(1983, 4, 1);
        folder.makerestorecopy();
    }

    // The number is what makes one own question differ from the next. addown() gives them all the
    // same options, and a save refuses a question whose text and options the bank already holds,
    // so a number may be used once per folder.
    QString own(int n) const
    {
        return QStringLiteral("Own question number %1 about the 1983 final?").arg(n);
    }

    // Goes through ownquestions::save() and not through SQL, so that the mirror file is written as
    // well; later tests delete or read that file. A failed QVERIFY in a helper like this marks the
    // test as failed but returns from the helper alone, so the calling test runs on.
    void addown(int n)
    {
        datasession session;
        questionfile::record q;
        q.year = QStringLiteral("1983");
        q.category = QStringLiteral("General");
        q.difficulty = QStringLiteral("Easy");
        q.question = own(n);
        q.options = {QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three"),
                     QStringLiteral("Four")};
        q.correct = 1;
        QVERIFY(ownquestions::save(session, q).ok);
    }

    // A quiz of the first two shipped questions, one answered right, added
    // to the record of progress as the end of a quiz adds it.
    void addquiz()
    {
        // The id becomes the last digit of the day, so quiz 1 is dated the 21st and quiz 2 the
        // 22nd. The pattern has room for one digit: ten quizzes in one folder would no longer give
        // a valid date.
        const qint64 qid = nextquiz++;
        folder.exec(QStringLiteral("INSERT INTO testque (qid, totalque, totalmarks, quizdate) "
                                   "VALUES (?, 2, 20, ?)"),
                    {qid, QStringLiteral("2026-12-2%1T10:00:00").arg(qid)});
        // Two questions are dealt and one of them is answered below, so every quiz leaves two rows
        // of past answers. The restore tests count on that number.
        for (qint64 v : {1, 2})
            folder.exec(QStringLiteral("INSERT INTO testdetails (qid, vocabid, istest) VALUES (?, "
                                       "?, 1)"),
                        {qid, v});
        datasession session;
        quizdata::updateanswer(session, qid, 1, true, false, 10, 5);
        // The id serves as the minute, 10:01 for the first quiz and 10:02 for the second. The
        // added flag is checked so that a result taken for one already recorded would not go
        // unnoticed.
        QVERIFY(progress::recordresult(session, qid, QStringLiteral("Anil"),
                                       QDateTime(QDate(2026, 12, 20), QTime(10, int(qid))))
                    .added);
    }

    // Own questions are told from shipped ones by their id alone: they start at firstownid.
    int owncount(const QString &db) const
    {
        return peek(db, QStringLiteral("SELECT count(*) FROM vocabbnk WHERE vocabid >= %1")
                            .arg(ownquestions::firstownid))
            .toInt();
    }
    // This method has the name of the namespace, yet ownquestions::firstownid still finds the
    // namespace, because C++ skips functions when it looks up a name before "::". The result is
    // one string of ids and texts for comparing two databases in one step; the options are not
    // part of it. The inner ORDER BY fixes the order in which group_concat meets the rows.
    QString ownquestions(const QString &db) const
    {
        return peek(db, QStringLiteral("SELECT group_concat(vocabid || ' ' || vocabulary, '|') "
                                       "FROM (SELECT * FROM vocabbnk WHERE vocabid >= %1 "
                                       "ORDER BY vocabid)")
                            .arg(ownquestions::firstownid))
            .toString();
    }
    // Sorted by quiz date, id and place in the quiz, so answers put back in another order still
    // compare equal. In SQL a NULL in any joined column makes the whole row NULL, and group_concat
    // leaves such a row out.
    QString pastanswers(const QString &db) const
    {
        return peek(db, QStringLiteral("SELECT group_concat(qid || ' ' || quizdate || ' ' || seq "
                                       "|| ' ' || vocabid || ' ' || dealt || ' ' || rightopt || "
                                       "' ' || givenopt || ' ' || marks, '|') FROM (SELECT * "
                                       "FROM pastanswer ORDER BY quizdate, qid, seq)"))
            .toString();
    }
    // The result's id is part of the string, so a restored result must come back under the id it
    // had and not merely with the same content.
    QString pastresults(const QString &db) const
    {
        return peek(db, QStringLiteral("SELECT group_concat(resultid || ' ' || username || ' ' "
                                       "|| finishedat || ' ' || marks, '|') FROM (SELECT * FROM "
                                       "pastresult ORDER BY resultid)"))
            .toString();
    }
};

// Hidden files are included because partial copies have names that start with a dot; without the
// flag a half-made copy left behind would escape the tests.
QStringList backupfiles()
{
    return QDir(snapshot::folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Damage that only SQLite's integrity check finds: the last leaf page of
// the bank overwritten, while the file still opens and its first rows read.
void damagedeep(const QString &path)
{
    // dbstat is SQLite's table of the pages in a file, present when the library is built with it.
    // The placeholder takes max or min, giving the highest and the lowest numbered leaf page of
    // the bank.
    const QString leaves = QStringLiteral(
        "SELECT %1(pageno) FROM dbstat WHERE name = 'vocabbnk' AND pagetype = 'leaf'");
    const qint64 last = peek(path, leaves.arg(QStringLiteral("max"))).toLongLong();
    const qint64 first = peek(path, leaves.arg(QStringLiteral("min"))).toLongLong();
    const int size = peek(path, QStringLiteral("PRAGMA page_size")).toInt();
    // With a single leaf page the damage would hit the first rows too, and the quick check would
    // find it. Tests that use this damage therefore add 60 questions first.
    QVERIFY2(last > first && size > 0, "the bank spans more than one page");
    QByteArray bytes = filebytes(path);
    // SQLite numbers pages from 1, so page 5 of 4096 bytes begins at byte 16384. As many bytes go
    // in as come out, and the file keeps its length.
    bytes.replace((last - 1) * size, size, QByteArray(size, '\xff'));
    QVERIFY(writebytes(path, bytes));
}

// The kinds that change bytes fall through to the write at the end. The others change the file
// themselves and must return first, since that write would put the old bytes back and undo them. A
// word that matches no kind leaves the file's content as it was.
void damage(const QString &path, const QString &how)
{
    QByteArray bytes = filebytes(path);
    if (how == u"truncated")
        bytes.truncate(bytes.size() / 2);
    else if (how == u"zero bytes")
        bytes.clear();
    else if (how == u"random bytes")
        bytes = noise(bytes.size(), 7);
    else if (how == u"missing") {
        QVERIFY(QFile::remove(path));
        return;
    } else if (how == u"deep page") {
        damagedeep(path);
        return;
    } else if (how == u"table missing") {
        // The file stays a well-formed SQLite database here and merely lacks a table, which an
        // integrity check does not notice; it takes a read of the tables themselves to find this.
        const QString c = database::uniqueconnection(QStringLiteral("damage"));
        {
            // The database object sits in an inner block because Qt wants no such object alive
            // when its connection is removed.
            QSqlDatabase db = database::open(c, path);
            QSqlQuery(db).exec(QStringLiteral("DROP TABLE vocfindlst"));
        }
        database::close(c);
        return;
    }
    QVERIFY(writebytes(path, bytes));
}

} // namespace

// Each test builds a userfolder of its own, so the backups and mirror files of one never reach
// another. The usual course is to add data, take a backup, do some damage and compare what comes
// back with strings or bytes read beforehand.
class tst_snapshot : public QObject
{
    Q_OBJECT

private slots:
    void copy_is_whole_sound_and_described();
    void unchanged_data_makes_no_second_copy();
    void copy_holds_what_is_committed_while_others_write_data();
    void copy_holds_what_is_committed_while_others_write();
    void retention_keeps_the_newest_and_one_a_day_data();
    void retention_keeps_the_newest_and_one_a_day();
    void prune_deletes_only_the_copies_retention_leaves_out();
    void failed_copy_leaves_the_database_and_older_copies_data();
    void failed_copy_leaves_the_database_and_older_copies();
    void damaged_database_comes_back_from_the_newest_sound_copy_data();
    void damaged_database_comes_back_from_the_newest_sound_copy();
    void own_questions_and_progress_come_back_without_the_mirror_files();
    void what_came_after_the_backup_comes_back_from_the_mirror_files();
    void clean_copy_only_when_no_copy_is_sound();
    void restore_on_a_full_disk_breaks_nothing();
    void restore_into_the_live_database_keeps_sessions_open();
    void program_says_which_source_it_restored_from_data();
    void program_says_which_source_it_restored_from();
};

void tst_snapshot::copy_is_whole_sound_and_described()
{
    userfolder u;
    u.addown(1);
    u.addown(2);
    u.addquiz();
    // A partial copy that a process left long ago goes; a fresh one (of a
    // program that may be writing it right now) stays.
    QVERIFY(QDir().mkpath(snapshot::folder()));
    // Both names have the form of a partial copy and differ in a number, so their age is what
    // decides which one goes.
    const QString stale = snapshot::folder() + QStringLiteral("/.ZentrelData-1-1.part");
    const QString fresh = snapshot::folder() + QStringLiteral("/.ZentrelData-2-1.part");
    QVERIFY(writebytes(stale, "old"));
    QVERIFY(writebytes(fresh, "new"));
    QFile old(stale);
    QVERIFY(old.open(QIODevice::ReadWrite));
    // Sets the modification time an hour back. Qt sets file times on an open file, hence the open
    // before it and the close before the backup is taken.
    QVERIFY(old.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                            QFileDevice::FileModificationTime));
    old.close();

    // The 250 milliseconds are there on purpose: the moment read back from the listing must equal
    // this one exactly, so a backup that kept whole seconds would fail. The text for the user
    // stops at the minute.
    const QDateTime when(QDate(2027, 1, 1), QTime(10, 30, 15, 250));
    const snapshot::result r = snapshot::take(when);
    QVERIFY2(r.ok, qPrintable(r.error));
    QVERIFY(!r.unchanged);
    // Backups stands beside Data, wherever the data folder is.
    QCOMPARE(QFileInfo(snapshot::folder()).absolutePath(),
             QFileInfo(database::datafolder()).absolutePath());
    QCOMPARE(QFileInfo(r.path).absolutePath(), QFileInfo(snapshot::folder()).absoluteFilePath());
    // The old partial copy is gone, the fresh one is left and the finished backup stands under its
    // final name.
    QCOMPARE(backupfiles(),
             QStringList({QStringLiteral(".ZentrelData-2-1.part"), QFileInfo(r.path).fileName()}));
    QVERIFY(snapshot::sound(r.path));
    QCOMPARE(u.ownquestions(r.path), u.ownquestions(u.folder.dbpath()));
    QCOMPARE(u.pastresults(r.path), u.pastresults(u.folder.dbpath()));

    // One entry, although two files lie in the folder: the partial copy is not listed as a backup.
    const QList<snapshot::info> listed = snapshot::list();
    QCOMPARE(listed.size(), 1);
    QCOMPARE(listed.first().path, r.path);
    QCOMPARE(listed.first().taken, when);
    QCOMPARE(listed.first().ownquestions, 2);
    QCOMPARE(listed.first().pastquizzes, 1);
    QCOMPARE(snapshot::holdstext(listed.first()),
             QStringLiteral("2 own questions and 1 past quiz"));
    QCOMPARE(snapshot::takentext(listed.first()), QStringLiteral("1 January 2027, 10:30"));
}

void tst_snapshot::unchanged_data_makes_no_second_copy()
{
    userfolder u;
    u.addown(1);
    const QDateTime first(QDate(2027, 1, 1), QTime(9, 0));
    const snapshot::result a = snapshot::take(first);
    QVERIFY2(a.ok, qPrintable(a.error));
    // Nothing has changed in the minute since the first backup, so this one succeeds without a new
    // file and gives the path of the first.
    const snapshot::result b = snapshot::take(first.addSecs(60));
    QVERIFY2(b.ok, qPrintable(b.error));
    QVERIFY(b.unchanged);
    QCOMPARE(b.path, a.path);
    QCOMPARE(snapshot::list().size(), 1);
    // A change makes the next one, the newest in the listing.
    u.addown(2);
    const snapshot::result c = snapshot::take(first.addSecs(120));
    QVERIFY(c.ok && !c.unchanged);
    const QList<snapshot::info> listed = snapshot::list();
    QCOMPARE(listed.size(), 2);
    // The listing runs from the newest backup to the oldest: 2 own questions come before 1.
    QCOMPARE(listed.at(0).ownquestions, 2);
    QCOMPARE(listed.at(1).ownquestions, 1);
}

void tst_snapshot::copy_holds_what_is_committed_while_others_write_data()
{
    QTest::addColumn<QString>("writer");
    // Another connection has changes under way that it has not committed.
    QTest::newRow("a write not committed") << "uncommitted";
    // The database in WAL mode, its last change still in the -wal file: the
    // file alone is not the whole data.
    QTest::newRow("WAL mode, a change in the log") << "wal";
}

void tst_snapshot::copy_holds_what_is_committed_while_others_write()
{
    QFETCH(QString, writer);
    userfolder u;
    u.addown(1);
    const QString db = u.folder.dbpath();
    const QString c = database::uniqueconnection(QStringLiteral("writer"));
    // Declared outside the block so that the result outlives the connection, which has to be
    // closed before the checks.
    snapshot::result r;
    {
        QSqlDatabase other = database::open(c, db);
        QSqlQuery q(other);
        if (writer == u"wal") {
            QVERIFY(q.exec(QStringLiteral("PRAGMA journal_mode = WAL")));
            // With automatic checkpoints off, a commit does not move the log into the main file,
            // and the change stays in the -wal file for the copy to find there.
            QVERIFY(q.exec(QStringLiteral("PRAGMA wal_autocheckpoint = 0")));
        } else {
            // Takes the write lock at once. Under the rollback journal other connections may still
            // read while it is held, which is what the backup depends on.
            QVERIFY(q.exec(QStringLiteral("BEGIN IMMEDIATE")));
        }
        // In the WAL case there is no open transaction, so this statement commits by itself. In
        // the other case it belongs to the transaction begun above and stays uncommitted.
        QVERIFY(q.exec(QStringLiteral("UPDATE vocabbnk SET vocabulary = 'Changed?' WHERE "
                                      "vocabid >= %1")
                           .arg(ownquestions::firstownid)));
        if (writer == u"wal")
            QVERIFY(QFileInfo(db + QStringLiteral("-wal")).size() > 0);
        // The backup is taken while the writer is still connected. Were it closed first, SQLite
        // would fold the log into the main file on the last close, and the uncommitted change
        // would be rolled back, leaving nothing to test.
        r = snapshot::take(QDateTime(QDate(2027, 1, 1), QTime(9, 0)));
        if (writer != u"wal")
            QVERIFY(q.exec(QStringLiteral("ROLLBACK")));
    }
    database::close(c);
    QVERIFY2(r.ok, qPrintable(r.error));
    QVERIFY(snapshot::sound(r.path));
    // The committed change must be in the copy, and the uncommitted one must not: there the old
    // text is expected.
    QCOMPARE(peek(r.path, QStringLiteral("SELECT vocabulary FROM vocabbnk WHERE vocabid >= %1")
                              .arg(ownquestions::firstownid))
                 .toString(),
             writer == u"wal" ? QStringLiteral("Changed?") : u.own(1));
}

void tst_snapshot::retention_keeps_the_newest_and_one_a_day_data()
{
    // Moments as hours before `now` (Friday 8 January 2027, 12:00); which
    // of them are kept.
    QTest::addColumn<QList<int>>("hoursago");
    QTest::addColumn<QList<int>>("kept");
    // 300 hours are twelve and a half days, well past the week, yet with three backups in all none
    // is dropped.
    QTest::newRow("fewer than the newest few: all")
        << QList<int>{1, 2, 300} << QList<int>{1, 2, 300};
    // All eight fall on the same day, the oldest at 04:00. The day's newest is already among the
    // five, so 6, 7 and 8 go.
    QTest::newRow("many today: the newest five")
        << QList<int>{1, 2, 3, 4, 5, 6, 7, 8} << QList<int>{1, 2, 3, 4, 5};
    // 1 to 5 today; 13 and 14 yesterday (the newer kept); 37 two days ago;
    // 24 * 6 + 1 six days ago, the last day of the week; 24 * 7 + 1 is
    // beyond it.
    QTest::newRow("a week of days: the newest of each day")
        << QList<int>{1, 2, 3, 4, 5, 6, 13, 14, 37, 145, 169}
        << QList<int>{1, 2, 3, 4, 5, 13, 37, 145};
    // 500 hours are almost 21 days, so no backup lies within the week and the newest five stay by
    // number alone.
    QTest::newRow("long unused: the newest five, however old")
        << QList<int>{500, 600, 700, 800, 900, 1000} << QList<int>{500, 600, 700, 800, 900};
}

void tst_snapshot::retention_keeps_the_newest_and_one_a_day()
{
    QFETCH(QList<int>, hoursago);
    QFETCH(QList<int>, kept);
    // Noon makes the hours easy to place: 13 hours before is 23:00 and 14 hours before is 22:00 of
    // the day before, 37 hours is 23:00 two days before, and 145 hours is 11:00 six days before.
    const QDateTime now(QDate(2027, 1, 8), QTime(12, 0));
    QList<QDateTime> taken;
    for (int h : hoursago)
        taken << now.addSecs(-3600 * h);
    QList<QDateTime> expected;
    for (int h : kept)
        expected << now.addSecs(-3600 * h);
    // Compares the order as well as the content: the kept moments come newest first, as they went
    // in.
    QCOMPARE(snapshot::kept(taken, now), expected);
}

void tst_snapshot::prune_deletes_only_the_copies_retention_leaves_out()
{
    userfolder u;
    const QDateTime now(QDate(2027, 1, 8), QTime(12, 0));
    // One real backup serves as the source for the others. At 300 hours it is itself beyond the
    // retention, so prune() is expected to delete it, and it is missing from the expected names.
    const snapshot::result made = snapshot::take(now.addSecs(-3600 * 300));
    QVERIFY2(made.ok, qPrintable(made.error));
    const QDir dir(snapshot::folder());
    QStringList expected;
    // The files are the same inside and differ in the moment their names carry, which is what the
    // retention goes by. 30 and 31 hours before noon are 06:00 and 05:00 of the day before, so of
    // these two the one at 30 stays.
    for (int h : {1, 2, 3, 4, 5, 6, 7, 30, 31}) {
        const QString name = snapshot::nameof(now.addSecs(-3600 * h));
        QVERIFY(QFile::copy(made.path, dir.filePath(name)));
        if (h <= 5 || h == 30)
            expected << name;
    }
    // A file that is no backup must survive the pruning.
    QVERIFY(writebytes(dir.filePath(QStringLiteral("notes.txt")), "mine"));
    expected << QStringLiteral("notes.txt");
    snapshot::prune(now);
    // The names were gathered newest first, while the folder is listed by name.
    expected.sort();
    QCOMPARE(dir.entryList(QDir::Files, QDir::Name), expected);
}

void tst_snapshot::failed_copy_leaves_the_database_and_older_copies_data()
{
    QTest::addColumn<QString>("fault");
    // The exact words expected, or empty where the test asks merely for some error text, as with
    // the full disk.
    QTest::addColumn<QString>("said");
    QTest::newRow("disk full") << "full"
                               << "";
    QTest::newRow("Backups is a file") << "notafolder"
                                       << "Not a directory.";
    QTest::newRow("database damaged") << "damaged"
                                      << "The data is damaged.";
    QTest::newRow("no database") << "missing"
                                 << "There is no database to copy.";
}

void tst_snapshot::failed_copy_leaves_the_database_and_older_copies()
{
    QFETCH(QString, fault);
    QFETCH(QString, said);
    userfolder u;
    // The extra questions spread the bank over several pages, which damagedeep() insists on, and
    // make the database too big to be copied under the file size limit set below.
    u.folder.addquestions(1987, 60, 100);
    u.addown(1);
    const snapshot::result older = snapshot::take(QDateTime(QDate(2027, 1, 1), QTime(9, 0)));
    QVERIFY2(older.ok, qPrintable(older.error));
    const QByteArray olderbytes = filebytes(older.path);
    // The data must differ from the older backup. Unchanged data would make take() succeed without
    // writing a file, and the full disk would never be met.
    u.addown(2);
    const QString db = u.folder.dbpath();
    if (fault == u"notafolder") {
        // The folder has to go before a file can take its name, and the older backup goes with it.
        // That is why the checks on the older backup leave this fault out.
        QVERIFY(QDir(snapshot::folder()).removeRecursively());
        QVERIFY(writebytes(snapshot::folder(), "not a folder"));
    } else if (fault == u"damaged") {
        damagedeep(db);
    } else if (fault == u"missing") {
        QVERIFY(QFile::rename(db, db + QStringLiteral(".away")));
    }
    // Read after the fault was put in place, so the comparison shows that the failed backup
    // changed nothing, whatever state the database was in.
    const QByteArray before = filebytes(db);

    snapshot::result r;
    if (fault == u"full") {
        // The disk fills: no file may grow past a few bytes. A write past
        // the limit fails instead of ending the process.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit saved{};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        // Lowers the soft limit alone. The hard limit stays as it was, so the process may raise
        // the soft one again afterwards without special rights.
        rlimit full = saved;
        full.rlim_cur = 8192;
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &full), 0);
        // Nothing but the backup runs under the limit. A failing check placed here would return
        // with the limit still set and spoil the tests that follow.
        r = snapshot::take(QDateTime(QDate(2027, 1, 1), QTime(10, 0)));
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &saved), 0);
        std::signal(SIGXFSZ, SIG_DFL);
    } else {
        r = snapshot::take(QDateTime(QDate(2027, 1, 1), QTime(10, 0)));
    }
    QVERIFY(!r.ok);
    QVERIFY(!r.error.isEmpty());
    if (!said.isEmpty())
        QCOMPARE(r.error, said);
    // The message for the user has to end with the reason itself, not hide it behind general
    // words.
    QVERIFY(snapshot::failedmessage(r).endsWith(r.error));
    QCOMPARE(filebytes(db), before);
    if (fault != u"notafolder") {
        // The older copy is as it was and nothing half-made is left.
        QCOMPARE(backupfiles(), QStringList{QFileInfo(older.path).fileName()});
        QCOMPARE(filebytes(older.path), olderbytes);
    }
    if (fault == u"damaged" || fault == u"missing")
        return;
    // Once the fault is gone the next copy is made.
    if (fault == u"notafolder")
        QVERIFY(QFile::remove(snapshot::folder()));
    const snapshot::result again = snapshot::take(QDateTime(QDate(2027, 1, 1), QTime(11, 0)));
    QVERIFY2(again.ok, qPrintable(again.error));
    // The new backup holds both own questions, including the one added after the older backup.
    QCOMPARE(u.owncount(again.path), 2);
}

void tst_snapshot::damaged_database_comes_back_from_the_newest_sound_copy_data()
{
    QTest::addColumn<QString>("database");
    // How the newest backup is damaged before the restore; empty leaves it sound. The other column
    // does the same for the live database.
    QTest::addColumn<QString>("newest");
    QTest::newRow("table missing, newest sound") << "table missing"
                                                 << "";
    QTest::newRow("truncated, newest sound") << "truncated"
                                             << "";
    QTest::newRow("database gone, newest sound") << "missing"
                                                 << "";
    QTest::newRow("newest truncated") << "truncated"
                                      << "truncated";
    QTest::newRow("newest zero bytes") << "random bytes"
                                       << "zero bytes";
    QTest::newRow("newest random bytes") << "zero bytes"
                                         << "random bytes";
    QTest::newRow("newest damaged deep inside") << "deep page"
                                                << "deep page";
    QTest::newRow("newest without a table") << "table missing"
                                            << "table missing";
}

void tst_snapshot::damaged_database_comes_back_from_the_newest_sound_copy()
{
    QFETCH(QString, database);
    QFETCH(QString, newest);
    userfolder u;
    // Needed for the rows with a damaged deep page, where the bank must span more than one page.
    u.folder.addquestions(1987, 60, 100);
    u.addown(1);
    u.addquiz();
    const snapshot::result older = snapshot::take(QDateTime(QDate(2027, 1, 1), QTime(9, 0)));
    QVERIFY2(older.ok, qPrintable(older.error));
    // What is added between the two backups is what tells them apart: the older holds one question
    // and one quiz, the newer two of each.
    u.addown(2);
    u.addquiz();
    const snapshot::result newer = snapshot::take(QDateTime(QDate(2027, 1, 1), QTime(10, 0)));
    QVERIFY2(newer.ok, qPrintable(newer.error));
    const QString ownnewer = u.ownquestions(u.folder.dbpath());
    const QString pastnewer = u.pastresults(u.folder.dbpath());
    const QString ownolder = u.ownquestions(older.path);
    const QString pastolder = u.pastresults(older.path);
    // If the two backups held the same, a restore from the wrong one would pass the checks below.
    QVERIFY(ownolder != ownnewer && pastolder != pastnewer);
    if (!newest.isEmpty())
        damage(newer.path, newest);
    // Read after the damage, because the damaged backup too must be left exactly as the restore
    // found it.
    const QByteArray newerbytes = filebytes(newer.path);
    const QByteArray olderbytes = filebytes(older.path);
    damage(u.folder.dbpath(), database);
    const QByteArray damaged = filebytes(u.folder.dbpath());

    // The whole start-up check: the first record of each table, then every page.
    const auto wait = std::chrono::milliseconds(200);
    datacheck::report r = datacheck::checkandrestore(wait);
    // The first check reads too little to notice a damaged page deep in the bank and calls the
    // data sound; the check of every page then has to find it. The other kinds of damage are
    // caught by the first check.
    if (r.result == datacheck::outcome::sound)
        r = datacheck::checkpagesandrestore(wait);
    QCOMPARE(int(r.result), int(datacheck::outcome::restored));
    QVERIFY(r.frombackup());
    const QString db = u.folder.dbpath();
    QCOMPARE(peek(db, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    if (newest.isEmpty()) {
        QCOMPARE(r.backup.path, newer.path);
        QVERIFY(r.unsoundbackups.isEmpty());
        QCOMPARE(u.ownquestions(db), ownnewer);
        QCOMPARE(u.pastresults(db), pastnewer);
    } else {
        // The damaged newest backup is passed over and reported by its path, and the data goes
        // back to the older state: one question and one quiz.
        QCOMPARE(r.backup.path, older.path);
        QCOMPARE(r.unsoundbackups, QStringList{newer.path});
        QCOMPARE(u.ownquestions(db), ownolder);
        QCOMPARE(u.pastresults(db), pastolder);
    }
    // The backups themselves are left as they were, the damaged one
    // included, and the damaged database is kept beside the restored one.
    QCOMPARE(filebytes(newer.path), newerbytes);
    QCOMPARE(filebytes(older.path), olderbytes);
    QCOMPARE(filebytes(db + QStringLiteral(".damaged")), damaged);
    // A second full check finds nothing to do, so the restored database does not set off another
    // restore.
    QCOMPARE(int(datacheck::checkpagesandrestore(wait).result), int(datacheck::outcome::sound));
}

void tst_snapshot::own_questions_and_progress_come_back_without_the_mirror_files()
{
    userfolder u;
    u.addown(1);
    u.addown(2);
    u.addquiz();
    u.addquiz();
    const snapshot::result made = snapshot::take();
    QVERIFY2(made.ok, qPrintable(made.error));
    // The state to come back is read while the database is still whole.
    const QString own = u.ownquestions(u.folder.dbpath());
    const QString past = u.pastresults(u.folder.dbpath());
    // With both mirror files gone the backup is the one source left for the own questions and the
    // quizzes, as the clean copy has none.
    QVERIFY(QFile::remove(ownquestions::mirrorfile()));
    QVERIFY(QFile::remove(progress::mirrorfile()));
    // Cuts the file to its first 3000 bytes: the header survives, the data behind it does not.
    QVERIFY(QFile::resize(u.folder.dbpath(), 3000));

    const datacheck::report r = datacheck::checkandrestore(std::chrono::milliseconds(200));
    QCOMPARE(int(r.result), int(datacheck::outcome::restored));
    QCOMPARE(r.backup.path, made.path);
    QCOMPARE(u.ownquestions(u.folder.dbpath()), own);
    QCOMPARE(u.pastresults(u.folder.dbpath()), past);
    // Restated as a plain number, so that two empty strings comparing equal above could not pass
    // for success.
    QCOMPARE(u.owncount(u.folder.dbpath()), 2);
    // What the user is told: where the data came from and what it holds.
    QCOMPARE(datacheck::restoredmessage(r, 0, 0),
             QStringLiteral("The quiz data was damaged and has been restored from the backup of "
                            "%1 (2 own questions and 2 past quizzes).")
                 .arg(snapshot::takentext(r.backup)));
    // With the files back, the program writes them from the restored data.
    datasession session;
    QVERIFY(ownquestions::writemirror(session).isEmpty());
    // Every question in the file just written is already in the bank, so reading it back adds
    // nothing.
    QCOMPARE(ownquestions::readmirror(session).added, 0);
}

// The backup holds the data as it was when it was made; the mirror files,
// written at every change, hold what came after: a question added or
// changed, a quiz finished. Each comes back once, nothing twice.
void tst_snapshot::what_came_after_the_backup_comes_back_from_the_mirror_files()
{
    userfolder u;
    u.addown(1);
    u.addown(2);
    u.addquiz();
    const snapshot::result made = snapshot::take();
    QVERIFY2(made.ok, qPrintable(made.error));
    u.addown(3);
    u.addquiz();
    {
        datasession session;
        // Changes the second own question. With the third one added above, two questions now
        // differ from the backup.
        questionfile::record changed = ownquestions::mine(session).at(1);
        changed.question = QStringLiteral("Changed after the backup: who won in 1983?");
        QVERIFY(ownquestions::save(session, changed).ok);
    }
    // Question, quiz and answers are all read after the last change, so the restored data is held
    // against the newest state and not against the backup's.
    const QString own = u.ownquestions(u.folder.dbpath());
    const QString past = u.pastresults(u.folder.dbpath());
    const QString answers = u.pastanswers(u.folder.dbpath());
    // The backup holds the answers of the first quiz only.
    QCOMPARE(peek(made.path, QStringLiteral("SELECT count(*) FROM pastanswer")).toInt(), 2);
    QVERIFY(QFile::resize(u.folder.dbpath(), 3000));

    const datacheck::report r = datacheck::checkandrestore(std::chrono::milliseconds(200));
    QCOMPARE(int(r.result), int(datacheck::outcome::restored));
    QCOMPARE(r.backup.path, made.path);
    datasession session;
    // checkandrestore() brought back the backup's data alone; this step then reads the mirror
    // files into it, in the same order as a start of the program does.
    const recovery::report back = recovery::atstart(session, true);
    QCOMPARE(u.ownquestions(u.folder.dbpath()), own);
    QCOMPARE(u.pastresults(u.folder.dbpath()), past);
    // The second quiz's answers come back from MyAnswers.tsv.
    QCOMPARE(back.answers.added, 2);
    // The first quiz's two answers are in the backup already and are recognised, not added again.
    QCOMPARE(back.answers.unchanged, 2);
    QCOMPARE(u.pastanswers(u.folder.dbpath()), answers);
    QVERIFY(back.problems().isEmpty());
    // The first pair of numbers is what the backup held, the second what the files added to it.
    // The changed question counts among the 2 that came back, along with the new one.
    QCOMPARE(datacheck::restoredmessage(r, back.questions.added, back.progress.added),
             QStringLiteral("The quiz data was damaged and has been restored from the backup of "
                            "%1 (2 own questions and 1 past quiz).\nMade after that backup, 2 own "
                            "questions and 1 past quiz came back from the files that keep them.")
                 .arg(snapshot::takentext(r.backup)));
}

void tst_snapshot::clean_copy_only_when_no_copy_is_sound()
{
    userfolder u;
    u.addown(1);
    const QByteArray clean = filebytes(u.folder.file(QStringLiteral("RESTOREDATA/ZentrelData.db")));
    QStringList made;
    // The number serves both as the hour of the backup and as the number of the own question added
    // before it, so each backup has something new and is really written.
    for (int hour : {9, 10}) {
        u.addown(hour);
        const snapshot::result r = snapshot::take(QDateTime(QDate(2027, 1, 1), QTime(hour, 0)));
        QVERIFY2(r.ok, qPrintable(r.error));
        // Put in front, so the list runs from the newest to the oldest, the order in which the
        // restore reports the backups it could not use.
        made.prepend(r.path);
    }
    damage(made.at(0), QStringLiteral("random bytes"));
    damage(made.at(1), QStringLiteral("truncated"));
    damage(u.folder.dbpath(), QStringLiteral("table missing"));

    const datacheck::report r = datacheck::checkandrestore(std::chrono::milliseconds(200));
    QCOMPARE(int(r.result), int(datacheck::outcome::restored));
    QVERIFY(!r.frombackup());
    QCOMPARE(r.unsoundbackups, made);
    // Byte for byte the clean copy, which also means that the own questions are not in it;
    // bringing those back is a later step.
    QCOMPARE(filebytes(u.folder.dbpath()), clean);
    // The 1 passed for questions that came back leaves no trace in the words: that sentence
    // belongs to a restore from a backup.
    QCOMPARE(datacheck::restoredmessage(r, 1, 0),
             QStringLiteral("The quiz data was damaged and has been restored from its clean "
                            "copy.\nBoth its backups were damaged and could not be used."));

    // Without a clean copy either, the data cannot be restored at all.
    damage(u.folder.dbpath(), QStringLiteral("table missing"));
    // Both backups are still damaged, so with the clean copy gone no source is left, which has an
    // outcome of its own.
    QVERIFY(QDir(u.folder.file(QStringLiteral("RESTOREDATA"))).removeRecursively());
    QCOMPARE(int(datacheck::checkandrestore(std::chrono::milliseconds(200)).result),
             int(datacheck::outcome::norestore));
}

// A sound backup that the disk has no room for is not called damaged, and
// nothing that was whole before is broken: the next start, with room again,
// restores from it.
void tst_snapshot::restore_on_a_full_disk_breaks_nothing()
{
    userfolder u;
    // Makes the backup larger than the 8192 bytes allowed below; a smaller one might be copied in
    // spite of the limit.
    u.folder.addquestions(1987, 60, 100);
    u.addown(1);
    const snapshot::result made = snapshot::take();
    QVERIFY2(made.ok, qPrintable(made.error));
    const QByteArray backup = filebytes(made.path);
    const QByteArray clean = filebytes(u.folder.file(QStringLiteral("RESTOREDATA/ZentrelData.db")));
    damage(u.folder.dbpath(), QStringLiteral("table missing"));
    const QByteArray damaged = filebytes(u.folder.dbpath());

    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit full = saved;
    full.rlim_cur = 8192;
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &full), 0);
    // The sole call made under the limit, which is lifted again before any result is checked.
    const datacheck::report r = datacheck::checkandrestore(std::chrono::milliseconds(200));
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &saved), 0);
    std::signal(SIGXFSZ, SIG_DFL);

    QCOMPARE(int(r.result), int(datacheck::outcome::badrestore));
    QVERIFY(r.unsoundbackups.isEmpty());
    // Not being able to copy is kept apart from being damaged: the backup is listed here and the
    // list of unsound ones stays empty.
    QCOMPARE(r.uncopiedbackups, QStringList{made.path});
    QCOMPARE(datacheck::passedovertext(r),
             QStringLiteral("A backup could not be copied into %1.")
                 .arg(QDir::toNativeSeparators(database::datafolder())));
    // The live database is still damaged, but it is the same file as before the attempt, and both
    // sources are untouched for the next try.
    QCOMPARE(filebytes(u.folder.dbpath()), damaged);
    QCOMPARE(filebytes(made.path), backup);
    QCOMPARE(filebytes(u.folder.file(QStringLiteral("RESTOREDATA/ZentrelData.db"))), clean);

    const datacheck::report again = datacheck::checkandrestore(std::chrono::milliseconds(200));
    QCOMPARE(int(again.result), int(datacheck::outcome::restored));
    QCOMPARE(again.backup.path, made.path);
    // The one own question shows that the data came from the backup, since the clean copy holds
    // none.
    QCOMPARE(u.owncount(u.folder.dbpath()), 1);
}

void tst_snapshot::restore_into_the_live_database_keeps_sessions_open()
{
    userfolder u;
    u.folder.addquestions(1987, 60, 100);
    u.addown(1);
    u.addquiz();
    const snapshot::result made = snapshot::take();
    QVERIFY2(made.ok, qPrintable(made.error));
    u.addown(2);
    u.addquiz();
    datasession open;
    // Besides giving the count, this query makes the session really read the database before the
    // restore.
    QCOMPARE(open.value(QStringLiteral("SELECT count(*) FROM pastresult")).toInt(), 2);

    const snapshot::result r = snapshot::restoreinto(made.path, u.folder.dbpath());
    QVERIFY2(r.ok, qPrintable(r.error));
    // The session opened before reads the restored data.
    QCOMPARE(open.value(QStringLiteral("SELECT count(*) FROM pastresult")).toInt(), 1);
    QCOMPARE(u.owncount(u.folder.dbpath()), 1);
    QCOMPARE(peek(u.folder.dbpath(), QStringLiteral("PRAGMA integrity_check")).toString(),
             QStringLiteral("ok"));

    // A damaged backup is refused and changes nothing.
    u.addown(3);
    const QByteArray before = filebytes(u.folder.dbpath());
    damage(made.path, QStringLiteral("deep page"));
    const snapshot::result refused = snapshot::restoreinto(made.path, u.folder.dbpath());
    QVERIFY(!refused.ok);
    QCOMPARE(refused.error, QStringLiteral("The backup is damaged."));
    QCOMPARE(filebytes(u.folder.dbpath()), before);
}

void tst_snapshot::program_says_which_source_it_restored_from_data()
{
    QTest::addColumn<bool>("backup");
    QTest::newRow("from the backup") << true;
    QTest::newRow("from the clean copy, no backup") << false;
}

// The program itself, started on damaged data with both mirror files gone.
void tst_snapshot::program_says_which_source_it_restored_from()
{
    QFETCH(bool, backup);
    userfolder u;
    u.addown(1);
    u.addquiz();
    // A moment chosen here and not inside take(), because the backup's file name is worked out
    // from it again further down.
    const QDateTime when = QDateTime::currentDateTime().addSecs(-60);
    if (backup)
        QVERIFY(snapshot::take(when).ok);
    QVERIFY(QFile::remove(ownquestions::mirrorfile()));
    QVERIFY(QFile::remove(progress::mirrorfile()));
    damage(u.folder.dbpath(), QStringLiteral("table missing"));

    // The command line says it on a line of its own.
    QProcess run;
    run.setWorkingDirectory(u.folder.path());
    run.start(u.folder.installexecutable(), {QStringLiteral("--export"), QStringLiteral("x.tsv")});
    QVERIFY(run.waitForFinished(60000));
    QCOMPARE(run.exitCode(), 0);
    const QString output = QString::fromUtf8(run.readAllStandardOutput());
    // The description is read from the backup file, so the expected words carry the same time and
    // counts that the program has to print.
    const QString source =
        backup ? QStringLiteral("the backup of %1 (1 own question and 1 past quiz)")
                     .arg(snapshot::takentext(snapshot::describe(
                         snapshot::folder() + QLatin1Char('/') + snapshot::nameof(when))))
               : QStringLiteral("its clean copy");
    // The number is 0 because the mirror file was deleted: the own question, where it is back,
    // came with the backup.
    QVERIFY2(output.contains(QStringLiteral("The database was restored from %1; 0 of your own "
                                            "questions came back from MyQuestions.tsv.")
                                 .arg(source)),
             qPrintable(output));
    QCOMPARE(u.owncount(u.folder.dbpath()), backup ? 1 : 0);

    // The program with a window tells it in a message box.
    damage(u.folder.dbpath(), QStringLiteral("table missing"));
    child program(u.folder);
    program.mprocess.start();
    QVERIFY(program.mprocess.waitForStarted(5000));
    // The dropped table being there again is the sign that the restore has happened. Ending the
    // program before that would test nothing.
    QTRY_COMPARE_WITH_TIMEOUT(
        peek(u.folder.dbpath(),
             QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'vocfindlst'")),
        QVariant(1), 10000);
    program.mprocess.terminate();
    QVERIFY(program.mprocess.waitForFinished(10000));
    // The program has to take the request to end as an orderly one and leave with 0.
    QCOMPARE(program.mprocess.exitCode(), 0);
    QCOMPARE(u.owncount(u.folder.dbpath()), backup ? 1 : 0);
    QCOMPARE(peek(u.folder.dbpath(), QStringLiteral("SELECT count(*) FROM pastresult")).toInt(),
             backup ? 1 : 0);
    if (backup)
        QCOMPARE(program.messages(),
                 QStringList{QString::number(int(QMessageBox::Information)) +
                             QStringLiteral("|The quiz data was damaged and has been restored "
                                            "from ") +
                             source + QLatin1Char('.')});
    else
        QCOMPARE(program.messages(), QStringList());
}

QTEST_MAIN(tst_snapshot)
#include "tst_snapshot.moc"
