// The record of progress survives a restore of the database: every row is
// kept in MyProgress.tsv beside it, and comes back from there.
#include "results/quizrecords.h"
#include "results/summarywindow.h"

#include "database/datasession.h"
#include "database/tsvfile.h"
#include "results/frmprogress.h"
#include "userdata/progress.h"
#include "shell/baseapp.h"
#include "shell/datacheck.h"
#include "shell/formlauncher.h"
#include "shell/quitcleanup.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>

using namespace quizrecords;

namespace {

QByteArray bytesof(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writebytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QStringList goodfields(qint64 id)
{
    return {QString::number(id),
            QStringLiteral("Anil"),
            QStringLiteral("2026-12-%1T10:00:00").arg(10 + id),
            QStringLiteral("7"),
            QStringLiteral("2026-12-%1T09:50:00").arg(10 + id),
            QStringLiteral("1983"),
            QStringLiteral("Kapil"),
            QStringLiteral("20"),
            QStringLiteral("30"),
            QStringLiteral("2"),
            QStringLiteral("3"),
            QStringLiteral("1"),
            id == 2 ? QStringLiteral("retake") : QStringLiteral("quiz")};
}

QByteArray header()
{
    return tsvfile::line(progress::mirrorcolumns()).toUtf8();
}

QByteArray good(qint64 id)
{
    return tsvfile::line(goodfields(id)).toUtf8();
}

// The file as it was written before quizzes had a kind: no last column.
QByteArray olderheader()
{
    return tsvfile::line(progress::mirrorcolumns().mid(0, 12)).toUtf8();
}

QByteArray older(qint64 id)
{
    return tsvfile::line(goodfields(id).mid(0, 12)).toUtf8();
}

// Bytes that are no text at all, on one line.
QByteArray binary(int size)
{
    QRandomGenerator random(42);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &b : bytes) {
        b = char(random.bounded(256));
        if (b == '\n' || b == '\r')
            b = '\0';
    }
    return bytes;
}

QByteArray join(const QList<QByteArray> &parts)
{
    QByteArray out;
    for (const QByteArray &p : parts)
        out += p;
    return out;
}

QByteArray reversed(const QByteArray &line)
{
    QStringList fields = QString::fromUtf8(line).trimmed().split(QLatin1Char('\t'));
    std::reverse(fields.begin(), fields.end());
    return tsvfile::line(fields).toUtf8();
}

} // namespace

class tst_progressmirror : public summarytest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void finished_quiz_is_mirrored_at_once();
    void restored_database_gets_its_past_results_back();
    void damaged_mirror_gives_back_its_good_lines_data();
    void damaged_mirror_gives_back_its_good_lines();
    void next_finished_quiz_writes_the_whole_record_again();
    void line_damaged_while_running_is_kept_before_the_next_write();
    void mirror_changed_since_it_was_written_is_read_again_data();
    void mirror_changed_since_it_was_written_is_read_again();
    void quit_cleanup_keeps_the_record_and_its_mirror();

private:
    // Stores quiz `qid` as the quiz form leaves it and records it as finished.
    bool finish(qint64 qid, const QList<answer> &answers, const QString &user,
                const QDateTime &when, double perquestion = 10,
                progress::quizkind kind = progress::quizkind::ordinary);
    // The kind of each row of the table, in the order of the numbers.
    QList<int> tablekinds() const;
    // Every row of the table, every field, in the order of the numbers.
    QStringList tablerows() const;
    QList<qint64> tableids() const;
    static QList<qint64> mirrorids();
};

void tst_progressmirror::init()
{
    startwindow();
    myapp->setusername(QStringLiteral("Anil"));
    addplainquestions(*mfolder, 3);
}

void tst_progressmirror::cleanup()
{
    endwindow();
}

bool tst_progressmirror::finish(qint64 qid, const QList<answer> &answers, const QString &user,
                                const QDateTime &when, double perquestion,
                                progress::quizkind kind)
{
    // Keywords that open with a quote, as a user may type a name.
    addcriteria(
        *mfolder, qid,
        {{QStringLiteral("ageid"), mfolder->value(QStringLiteral(
                                       "SELECT agegrpid FROM agegroup WHERE agegrpdesc = '1983'"))},
         {QStringLiteral("keywordtxt"), QStringLiteral("\"Kapil Dev\" final")}});
    addquiz(*mfolder, qid, qid,
            {{QStringLiteral("totalque"), answers.size()},
             {QStringLiteral("totalmarks"), perquestion * answers.size()},
             {QStringLiteral("quizdate"), when.addSecs(-600).toString(Qt::ISODate)}});
    for (int i = 0; i < answers.size(); ++i)
        adddetail(*mfolder, qid, i + 1, answers.at(i));
    mfolder->exec(QStringLiteral("UPDATE testdetails SET marks = marks * ? / 10 WHERE qid = ?"),
                  {perquestion, qid});
    datasession s;
    return progress::recordresult(s, qid, user, kind, when).added;
}

QList<int> tst_progressmirror::tablekinds() const
{
    datasession s;
    QList<int> out;
    for (const QVariantMap &row :
         s.select(QStringLiteral("SELECT kind FROM pastresult ORDER BY resultid")))
        out << row.first().toInt();
    return out;
}

QStringList tst_progressmirror::tablerows() const
{
    datasession s;
    QStringList out;
    for (const QVariantMap &row :
         s.select(QStringLiteral("SELECT * FROM pastresult ORDER BY resultid"))) {
        QStringList fields;
        for (auto it = row.cbegin(); it != row.cend(); ++it)
            fields << it.key() + QLatin1Char('=') + it.value().toString();
        out << fields.join(QLatin1Char('|'));
    }
    return out;
}

QList<qint64> tst_progressmirror::tableids() const
{
    datasession s;
    QList<qint64> out;
    for (const QVariantMap &row :
         s.select(QStringLiteral("SELECT resultid FROM pastresult ORDER BY resultid")))
        out << row.first().toLongLong();
    return out;
}

QList<qint64> tst_progressmirror::mirrorids()
{
    QString text;
    if (!tsvfile::load(progress::mirrorfile(), text))
        return {};
    QList<qint64> out;
    const QList<tsvfile::row> rows = tsvfile::cut(text);
    for (qsizetype i = 1; i < rows.size(); ++i)
        out << rows.at(i).fields.first().toLongLong();
    return out;
}

void tst_progressmirror::finished_quiz_is_mirrored_at_once()
{
    const QString path = progress::mirrorfile();
    QCOMPARE(QFileInfo(path).dir().absolutePath(), QFileInfo(mfolder->path()).absoluteFilePath());
    QVERIFY(!QFileInfo::exists(path));
    // Nothing attempted: no row, no file.
    QVERIFY(!finish(1, {neveranswered}, QStringLiteral("Anil"), QDateTime::currentDateTime()));
    QVERIFY(!QFileInfo::exists(path));

    const QDateTime when(QDate(2026, 12, 20), QTime(18, 30, 5));
    QVERIFY(finish(2, {right, wrongafterhint, rightafterhint}, QStringLiteral("Anil"), when, 2.5));
    // Plain text a person can read: the table's fields under a header.
    QCOMPARE(QString::fromUtf8(bytesof(path)),
             QStringLiteral("resultid\tusername\tfinishedat\tqid\tquizdate\tyears\tkeywords\t"
                            "marks\tpossible\trightans\tasked\thints\tkind\n"
                            "1\tAnil\t2026-12-20T18:30:05\t2\t2026-12-20T18:20:05\t1983\t"
                            "\"\"\"Kapil Dev\"\" final\"\t3.75\t7.5\t2\t3\t2\tquiz\n"));
    // The next quizzes add their lines, each with its kind in words; the
    // first stays as it was.
    QVERIFY(finish(3, {wrong}, QStringLiteral("Bea"), when.addDays(1), 10,
                   progress::quizkind::retake));
    QVERIFY(finish(4, {right}, QStringLiteral("Bea"), when.addDays(2), 10,
                   progress::quizkind::practice));
    QCOMPARE(mirrorids(), QList<qint64>({1, 2, 3}));
    QString text;
    QVERIFY(tsvfile::load(path, text));
    const QList<tsvfile::row> lines = tsvfile::cut(text);
    QCOMPARE(lines.at(2).fields.at(1), QStringLiteral("Bea"));
    QCOMPARE(lines.at(2).fields.last(), QStringLiteral("retake"));
    QCOMPARE(lines.at(3).fields.last(), QStringLiteral("practice"));
    QCOMPARE(tablekinds(), QList<int>({0, 1, 2}));
}

void tst_progressmirror::restored_database_gets_its_past_results_back()
{
    mfolder->makerestorecopy();
    const QDateTime day(QDate(2026, 12, 20), QTime(10, 0));
    QVERIFY(finish(1, {right, right, wrong}, QStringLiteral("Anil"), day));
    QVERIFY(finish(2, {wrong, rightafterhint}, QStringLiteral("Bea"), day.addDays(1), 2.5,
                   progress::quizkind::practice));
    QVERIFY(finish(3, {right}, QStringLiteral("Anil"), day.addDays(2), 10,
                   progress::quizkind::retake));
    const QStringList before = tablerows();
    QCOMPARE(before.size(), 3);

    // The data is damaged: the clean copy replaces it, with no past results.
    writebytes(mfolder->dbpath(), QByteArray("not a database at all"));
    QCOMPARE(datacheck::checkandrestore().result, datacheck::outcome::restored);
    QVERIFY(tableids().isEmpty());
    const QByteArray file = bytesof(progress::mirrorfile());
    {
        datasession s;
        const progress::mirrorreport back = progress::readmirror(s);
        QVERIFY2(back.ok(), qPrintable(back.errors.join(u'|')));
        QVERIFY(back.found);
        QCOMPARE(back.added, 3);
    }
    // The same rows: numbers, dates, names, criteria, scores and kinds.
    QCOMPARE(tablerows(), before);
    QCOMPARE(tablekinds(), QList<int>({0, 2, 1}));
    // Reading it back leaves the file as it was, and a second reading adds
    // nothing.
    QCOMPARE(bytesof(progress::mirrorfile()), file);
    {
        datasession s;
        const progress::mirrorreport again = progress::readmirror(s);
        QCOMPARE(again.added, 0);
        QCOMPARE(again.unchanged, 3);
    }
    QCOMPARE(tablerows(), before);

    // Quiz numbers start again after a restore; the record goes on after
    // the rows that came back.
    QVERIFY(finish(1, {right, right}, QStringLiteral("Anil"), day.addDays(3)));
    QCOMPARE(tableids(), QList<qint64>({1, 2, 3, 4}));
    QCOMPARE(mirrorids(), QList<qint64>({1, 2, 3, 4}));

    // What the user sees: their own quizzes, the newest first.
    auto *form = qobject_cast<frmprogress *>(formlauncher::open(QStringLiteral("frmprogress")));
    QVERIFY(form);
    auto *past = form->findChild<QTableView *>(QStringLiteral("grdPast"));
    QCOMPARE(past->model()->rowCount(), 3);
    QCOMPARE(past->model()->index(0, 0).data().toString(), QStringLiteral("23 Dec 2026, 10:00"));
    QCOMPARE(past->model()->index(1, 0).data().toString(), QStringLiteral("22 Dec 2026, 10:00"));
    QCOMPARE(past->model()->index(2, 0).data().toString(), QStringLiteral("20 Dec 2026, 10:00"));
    QCOMPARE(past->model()->index(2, 3).data().toString(), QStringLiteral("20 of 30"));
    if (!qEnvironmentVariableIsEmpty("CORVANTIS_SCREENSHOTS"))
        form->grab().save(qEnvironmentVariable("CORVANTIS_SCREENSHOTS") +
                          QStringLiteral("/progress-restored.png"));
}

void tst_progressmirror::damaged_mirror_gives_back_its_good_lines_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<qint64>>("back");
    QTest::addColumn<QList<int>>("badlines");

    const QByteArray head = header();
    const QByteArray cut = good(2).left(good(2).size() / 2);
    QByteArray shortline = good(2);
    shortline.replace("\tKapil", "");
    QByteArray wordmarks = good(2);
    wordmarks.replace("\t20\t", "\ttwenty\t");
    QByteArray baddate = good(2);
    baddate.replace("2026-12-12T10:00:00", "yesterday");
    QByteArray damagedhead = head;
    damagedhead[3] = '\x01';

    using ids = QList<qint64>;
    using lines = QList<int>;
    QTest::newRow("no file") << false << QByteArray() << ids{} << lines{};
    QTest::newRow("empty file") << true << QByteArray() << ids{} << lines{};
    QTest::newRow("header only") << true << head << ids{} << lines{};
    QTest::newRow("whole") << true << join({head, good(1), good(2), good(3)}) << ids{1, 2, 3}
                           << lines{};
    QTest::newRow("a line of no record")
        << true << join({head, good(1), "what is this\n", good(3)}) << ids{1, 3} << lines{3};
    QTest::newRow("a field missing")
        << true << join({head, good(1), shortline, good(3)}) << ids{1, 3} << lines{3};
    QTest::newRow("marks in words")
        << true << join({head, good(1), wordmarks, good(3)}) << ids{1, 3} << lines{3};
    QTest::newRow("no date") << true << join({head, good(1), baddate, good(3)}) << ids{1, 3}
                             << lines{3};
    QTest::newRow("last line cut short")
        << true << join({head, good(1), cut}) << ids{1} << lines{3};
    // A quote that opens and never closes ends with its line, instead of
    // running on through the good lines after it.
    QTest::newRow("a quote never closed")
        << true << join({head, good(1), "12\tAnil\t\"never closed\n", good(3), good(4)})
        << ids{1, 3, 4} << lines{3};
    QTest::newRow("binary among good lines")
        << true << join({head, good(1), binary(3000), "\n", good(3), good(4)}) << ids{1, 3, 4}
        << lines{3};
    QTest::newRow("binary only") << true << binary(4096) << ids{} << lines{1};
    // The columns are then taken in the order the program writes them.
    QTest::newRow("damaged header")
        << true << join({damagedhead, good(1), good(2)}) << ids{1, 2} << lines{1};
    QTest::newRow("columns in another order")
        << true << join({reversed(head), reversed(good(1)), reversed(good(2))}) << ids{1, 2}
        << lines{};
    QTest::newRow("saved by a spreadsheet")
        << true << join({"\xef\xbb\xbf", join({head, good(1), good(2)}).replace("\n", "\r\n")})
        << ids{1, 2} << lines{};
    QTest::newRow("a line twice") << true << join({head, good(1), good(1), good(2)}) << ids{1, 2}
                                  << lines{};
    QByteArray badkind = good(2);
    badkind.replace("\tretake\n", "\tencore\n");
    QTest::newRow("a kind that is none")
        << true << join({head, good(1), badkind, good(3)}) << ids{1, 3} << lines{3};
    // Written before quizzes had a kind: every row an ordinary quiz.
    QTest::newRow("no kind column")
        << true << join({olderheader(), older(1), older(2)}) << ids{1, 2} << lines{};
    QTest::newRow("no kind column, damaged header")
        << true << join({QByteArray(damagedhead).replace("\tkind", ""), older(1), older(2), good(3)})
        << ids{1, 2, 3} << lines{1};
}

void tst_progressmirror::damaged_mirror_gives_back_its_good_lines()
{
    QFETCH(bool, present);
    QFETCH(QByteArray, file);
    QFETCH(QList<qint64>, back);
    QFETCH(QList<int>, badlines);
    const QString path = progress::mirrorfile();
    const QString kept = mfolder->file(QStringLiteral("MyProgress-kept-1.tsv"));
    if (present)
        writebytes(path, file);

    datasession s;
    const progress::mirrorreport report = progress::readmirror(s);
    QCOMPARE(report.found, present);
    QCOMPARE(tableids(), back);
    // Only line 2 of the file names a retake, and only where it has the
    // column.
    QList<int> kinds;
    for (const qint64 id : back)
        kinds << (id == 2 && file.contains("retake") ? 1 : 0);
    QCOMPARE(tablekinds(), kinds);
    QCOMPARE(report.added, int(back.size()));
    QList<int> named;
    for (const QString &error : report.errors) {
        QVERIFY2(error.startsWith(QLatin1String("line ")), qPrintable(error));
        named << error.section(QLatin1Char(':'), 0, 0).mid(5).toInt();
    }
    QCOMPARE(named, badlines);
    // With lines passed over, a copy of the file as it was stays beside it,
    // and the file is written again from the table; without, it is left as
    // it was.
    QCOMPARE(QFileInfo::exists(path), present);
    QCOMPARE(QFileInfo::exists(kept), !badlines.isEmpty());
    if (badlines.isEmpty())
        QCOMPARE(bytesof(path), file);
    else
        QCOMPARE(mirrorids(), back);
    if (!badlines.isEmpty()) {
        QCOMPARE(report.keptas, kept);
        QCOMPARE(bytesof(kept), file);
        const QString said = progress::mirrorproblemmessage(report);
        QVERIFY2(said.contains(QStringLiteral("line %1").arg(badlines.first())), qPrintable(said));
        QVERIFY2(said.contains(QFileInfo(kept).fileName()), qPrintable(said));
    }
}

void tst_progressmirror::next_finished_quiz_writes_the_whole_record_again()
{
    const QByteArray damaged = join({header(), good(1), "what is this\n", good(3)});
    writebytes(progress::mirrorfile(), damaged);
    {
        datasession s;
        QCOMPARE(progress::readmirror(s).added, 2);
    }
    QVERIFY(
        finish(1, {right}, QStringLiteral("Anil"), QDateTime(QDate(2026, 12, 24), QTime(9, 0))));
    // The whole table, the line that could not be read left out of it; the
    // file as it was is still beside it.
    QCOMPARE(mirrorids(), QList<qint64>({1, 3, 4}));
    QCOMPARE(bytesof(mfolder->file(QStringLiteral("MyProgress-kept-1.tsv"))), damaged);
}

// A line damaged between two quiz ends cannot be told from a row the table
// lacks: the next quiz end keeps the file as it was before writing it again.
void tst_progressmirror::line_damaged_while_running_is_kept_before_the_next_write()
{
    const QDateTime when(QDate(2026, 12, 20), QTime(18, 30, 5));
    QVERIFY(finish(1, {right}, QStringLiteral("Anil"), when));
    const QByteArray damaged = bytesof(progress::mirrorfile()) + "what is this\n";
    writebytes(progress::mirrorfile(), damaged);
    QVERIFY(finish(2, {wrong}, QStringLiteral("Anil"), when.addDays(1)));
    QCOMPARE(bytesof(mfolder->file(QStringLiteral("MyProgress-kept-1.tsv"))), damaged);
    QCOMPARE(mirrorids(), QList<qint64>({1, 2}));
}

// Between two quiz ends the file is changed behind the program's back, or
// the table loses a row the file holds: what the program remembers of its
// own last write must never let it replace the file.
enum class behind { samesize, extraline, newfile, tablelost };
Q_DECLARE_METATYPE(behind)

void tst_progressmirror::mirror_changed_since_it_was_written_is_read_again_data()
{
    QTest::addColumn<behind>("change");
    QTest::newRow("one letter, same size and time") << behind::samesize;
    QTest::newRow("a line added") << behind::extraline;
    QTest::newRow("replaced by another file") << behind::newfile;
    QTest::newRow("the table lost a row") << behind::tablelost;
}

void tst_progressmirror::mirror_changed_since_it_was_written_is_read_again()
{
    QFETCH(behind, change);
    const QString path = progress::mirrorfile();
    const QDateTime when(QDate(2026, 12, 20), QTime(18, 30, 5));
    QVERIFY(finish(1, {right}, QStringLiteral("Anil"), when));
    QVERIFY(finish(2, {wrong}, QStringLiteral("Anil"), when.addDays(1)));
    QCOMPARE(mirrorids(), QList<qint64>({1, 2}));
    QByteArray file = bytesof(path);
    struct stat before{};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &before), 0);
    switch (change) {
    case behind::samesize: {
        // The first row now names another user: a row the table lacks, in
        // a file of the same size, its time set back to the nanosecond.
        const qsizetype at = file.indexOf("\tAnil\t");
        QVERIFY(at > 0);
        file[at + 3] = 'u';
        writebytes(path, file);
        const struct timespec times[2] = {before.st_atim, before.st_mtim};
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
        struct stat after{};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &after), 0);
        QCOMPARE(after.st_size, before.st_size);
        QCOMPARE(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        QCOMPARE(after.st_ino, before.st_ino);
        break;
    }
    case behind::extraline:
        file += good(7);
        writebytes(path, file);
        break;
    case behind::newfile:
        file += good(7);
        QVERIFY(QFile::remove(path));
        writebytes(path, file);
        break;
    case behind::tablelost:
        mfolder->exec(QStringLiteral("DELETE FROM pastresult WHERE resultid = 1"));
        break;
    }
    QVERIFY(finish(3, {right}, QStringLiteral("Anil"), when.addDays(2)));
    QCOMPARE(bytesof(path), file);
    // Read back at the next start, the file gives its row back and is then
    // written whole again.
    if (change != behind::tablelost) {
        datasession s;
        QVERIFY(progress::readmirror(s).ok());
        QCOMPARE(mirrorids().size(), 4);
    }
}

void tst_progressmirror::quit_cleanup_keeps_the_record_and_its_mirror()
{
    QVERIFY(finish(1, {right}, QStringLiteral("Anil"), QDateTime::currentDateTime()));
    const QByteArray file = bytesof(progress::mirrorfile());
    {
        datasession s;
        quitcleanup::emptyquiztables(s);
    }
    quitcleanup::deleteworkfiles(mfolder->path());
    QCOMPARE(mfolder->value(QStringLiteral("SELECT count(*) FROM testque")).toInt(), 0);
    QCOMPARE(tableids(), QList<qint64>({1}));
    QCOMPARE(bytesof(progress::mirrorfile()), file);
}

QTEST_MAIN(tst_progressmirror)
#include "tst_progressmirror.moc"
