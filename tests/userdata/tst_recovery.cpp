// Nothing the user made is lost when the database is restored, when the
// program is cut short in the middle of a restore or a change, or when a
// mirror file cannot be written: every good line comes back, every bad one is
// named and kept, and what is owed is finished at the next start.
#include "database/datasession.h"
#include "database/tsvfile.h"
#include "results/quizrecords.h"
#include "selection/keywordsearch.h"
#include "shell/datacheck.h"
#include "support/filebytes.h"
#include "support/programfolder.h"
#include "userdata/mirror.h"
#include "userdata/ownquestions.h"
#include "userdata/progress.h"
#include "userdata/recovery.h"

#include <QDir>
#include <QProcess>
#include <QtTest>

using questionfile::record;

namespace {

// Builds one row of the question file, 17 fields in the order questionfile::columns() has them.
// With the defaults the row is a good one, so a test spoils only the field it is about. The three
// empty fields before the date and the one after it are left empty on purpose.
QString line(qint64 vocabid, const QString &question, const QString &correct = "A",
             const QString &year = "1983")
{
    return tsvfile::line({QString::number(vocabid), year, QStringLiteral("General"),
                          QStringLiteral("Easy"), question, QStringLiteral("One"),
                          QStringLiteral("Two"), QStringLiteral("Three"), QStringLiteral("Four"),
                          correct, QStringLiteral("Because."), QStringLiteral("A hint."),
                          QString(), QString(), QString(), QStringLiteral("2026-12-24"),
                          QString()});
}

QByteArray fivequestions()
{
    QString text = tsvfile::line(questionfile::columns());
    for (int i = 1; i <= 5; ++i)
        text += line(ownquestions::firstownid + i, QStringLiteral("Own question %1?").arg(i));
    return text.toUtf8();
}

// Leaves vocabid unset, since a question that is saved for the first time has no id yet. The
// answer is a number here, while the file has a letter.
record sample(const QString &text)
{
    record q;
    q.year = QStringLiteral("1983");
    q.category = QStringLiteral("General");
    q.difficulty = QStringLiteral("Easy");
    q.question = text;
    q.options = {QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three"),
                 QStringLiteral("Four")};
    q.correct = 1;
    return q;
}

// One past result, its 13 values in the order of the INSERT in
// past_results_with_empty_fields_come_back(). The id must be a single digit, as it becomes part of
// the day: id 1 gives 2026-12-21T10:00:00, while 10 would give no date at all.
QStringList pastrow(int id, const QString &years, const QString &keywords)
{
    return {QString::number(id),
            QStringLiteral("Anil"),
            QStringLiteral("2026-12-2%1T10:00:00").arg(id),
            QString::number(id),
            QStringLiteral("2026-12-2%1T09:55:00").arg(id),
            years,
            keywords,
            QStringLiteral("20"),
            QStringLiteral("30"),
            QStringLiteral("2"),
            QStringLiteral("3"),
            QStringLiteral("1"),
            QStringLiteral("0")};
}

} // namespace

// Each test works in a program folder of its own. Most follow one pattern: put the bank, the
// mirror file or both into a damaged state, run the recovery, then compare ownids(), which reads
// the bank, with mirrorids(), which reads the file. A slot ending in _data supplies the rows for
// the slot of the same name without that ending.
class tst_recovery : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() around every test, and around every data row of a test,
    // so no row sees the files or marks another has left.
    void init();
    void cleanup();

    void every_good_line_of_the_questions_comes_back_data();
    void every_good_line_of_the_questions_comes_back();
    void past_results_with_empty_fields_come_back_data();
    void past_results_with_empty_fields_come_back();
    void kept_copies_are_never_replaced();
    void restore_cut_short_is_finished_at_the_next_start();
    void mirror_holding_what_the_bank_lacks_is_never_shrunk();
    void unwritable_mirror_is_told_and_written_at_the_next_start_data();
    void unwritable_mirror_is_told_and_written_at_the_next_start();
    void quiz_end_with_an_unwritable_mirror_is_told_and_written_at_the_next_start();
    void command_line_names_every_line_that_did_not_come_back();
    void command_line_import_fails_when_its_mirror_cannot_be_written();

private:
    QList<qint64> ownids() const;
    static QList<qint64> mirrorids();
    // Stands a folder where the file would go, so that writing it fails.
    static void blockfile(const QString &path);
    static void unblockfile(const QString &path);

    std::unique_ptr<programfolder> mfolder;
};

void tst_recovery::init()
{
    // The questions of 1983 give the bank the year that line() and sample() use. Without them,
    // good lines would be refused like the one in the row with the year 1900.
    mfolder = std::make_unique<programfolder>();
    mfolder->addquestions(1983, 3, 1);
}

void tst_recovery::cleanup()
{
    mfolder.reset();
}

QList<qint64> tst_recovery::ownids() const
{
    // Opens a session of its own, so it can be called whether or not the test has one open.
    datasession s;
    QList<qint64> out;
    // The query has a single column, so the first value of the row is the vocabid whatever its
    // key. The ids come in ascending order, which lets the tests compare whole lists.
    for (const QVariantMap &row :
         s.select(QStringLiteral("SELECT vocabid FROM vocabbnk WHERE vocabid >= ? ORDER BY 1"),
                  {ownquestions::firstownid}))
        out << row.first().toLongLong();
    return out;
}

QList<qint64> tst_recovery::mirrorids()
{
    QList<qint64> out;
    // The ids stay in the order of the file, so comparing them with ownids() also checks that the
    // mirror is written in ascending order of id.
    for (const record &q : questionfile::read(ownquestions::mirrorfile()).records)
        out << q.vocabid;
    return out;
}

void tst_recovery::blockfile(const QString &path)
{
    // The file has to go first, as mkpath() cannot make a folder where a file stands. The mirror's
    // contents are lost with it, so whatever the file holds after unblockfile() was written anew
    // from the bank.
    QFile::remove(path);
    QVERIFY(QDir().mkpath(path));
}

void tst_recovery::unblockfile(const QString &path)
{
    QVERIFY(QDir(path).removeRecursively());
}

void tst_recovery::every_good_line_of_the_questions_comes_back_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<int>>("back"); // of the five, by position
    QTest::addColumn<QList<int>>("badlines");
    const QByteArray whole = fivequestions();
    // Replaces every occurrence, so the text to find must stand in the file just once if a single
    // line is to be spoiled. Only the row with the carriage returns means to change them all.
    auto replaced = [&](const QByteArray &from, const QByteArray &to) {
        QByteArray f = whole;
        f.replace(from, to);
        return f;
    };
    using ints = QList<int>;
    QTest::newRow("whole") << whole << ints{1, 2, 3, 4, 5} << ints{};
    QTest::newRow("a letter no option has")
        << replaced("Own question 3?\tOne\tTwo\tThree\tFour\tA", "Own question 3?\tOne\tTwo\tThree\tFour\tE")
        << ints{1, 2, 4, 5} << ints{4};
    // The id is written out, so this row depends on firstownid being 1000000: question 3 is then
    // 1000003. With another first id nothing would be replaced and the row would fail.
    QTest::newRow("a year the bank lacks")
        << replaced("1000003\t1983", "1000003\t1900") << ints{1, 2, 4, 5} << ints{4};
    // The bytes FF and FE occur nowhere in valid UTF-8, so the line cannot be decoded without
    // loss.
    QTest::newRow("bytes that are not UTF-8")
        << replaced("Own question 2?", "Own \xff\xfe question 2?") << ints{1, 3, 4, 5} << ints{3};
    // The length 8 is given because the text would otherwise end at the NUL. The space after \0
    // also keeps the digit 5 from being read as a part of the escape.
    QTest::newRow("a NUL byte")
        << replaced("Own question 5?", QByteArray("Own \0 5?", 8)) << ints{1, 2, 3, 4} << ints{6};
    QTest::newRow("a line cut short")
        << whole.left(whole.lastIndexOf("Own question 5?") + 4) << ints{1, 2, 3, 4} << ints{6};
    QTest::newRow("line ends of carriage returns alone")
        << replaced("\n", "\r") << ints{1, 2, 3, 4, 5} << ints{};
}

void tst_recovery::every_good_line_of_the_questions_comes_back()
{
    QFETCH(QByteArray, file);
    QFETCH(QList<int>, back);
    QFETCH(QList<int>, badlines);
    QVERIFY(writebytes(ownquestions::mirrorfile(), file));
    datasession s;
    const ownquestions::importreport report = ownquestions::readmirror(s);
    QList<qint64> expected;
    for (int i : back)
        expected << ownquestions::firstownid + i;
    QCOMPARE(ownids(), expected);
    QCOMPARE(report.added, int(back.size()));
    QList<int> named;
    for (const QString &error : report.errors)
        named << error.section(QLatin1Char(':'), 0, 0).mid(5).toInt();
    QCOMPARE(named, badlines);
    const QString kept = mfolder->file(QStringLiteral("MyQuestions-kept-1.tsv"));
    // A copy is kept only when some line was bad; a file that was read whole leaves none behind.
    QCOMPARE(QFileInfo::exists(kept), !badlines.isEmpty());
    if (!badlines.isEmpty()) {
        // The file as it was is kept byte for byte, the mirror then holds
        // what the bank holds, and the user is told both.
        QCOMPARE(report.keptas, kept);
        QCOMPARE(filebytes(kept), file);
        QCOMPARE(mirrorids(), expected);
        const QString said = ownquestions::mirrorproblemmessage(report);
        QVERIFY2(said.contains(QStringLiteral("line %1").arg(badlines.first())), qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("MyQuestions-kept-1.tsv")), qPrintable(said));
    }
    // Each question is back as the file has it, and the keyword search
    // finds it as it finds every question.
    if (back.contains(1))
        QCOMPARE(ownquestions::question(s, ownquestions::firstownid + 1).question,
                 QStringLiteral("Own question 1?"));
    // The questions put in by init() are in the bank too, so the result is narrowed to the user's
    // own. It is sorted because only the set of questions found matters here, not their order.
    selection::searchcriteria bytext;
    bytext.terms = selection::parsekeywords(QStringLiteral("Own question"));
    QList<qint64> found;
    for (const qint64 id : selection::findcandidates(s, bytext))
        if (ownquestions::isown(id))
            found << id;
    std::sort(found.begin(), found.end());
    QCOMPARE(found, expected);
    // This is a command to SQLite's full-text search, not a new row: it has the index check
    // itself, and the statement fails if the index is damaged.
    s.exec(QStringLiteral("INSERT INTO vocabsearch (vocabsearch) VALUES ('integrity-check')"));
}

void tst_recovery::past_results_with_empty_fields_come_back_data()
{
    QTest::addColumn<QString>("years");
    QTest::addColumn<QString>("keywords");
    QTest::newRow("a year and keywords") << "1983" << "Kapil";
    QTest::newRow("a year only") << "1983" << "";
    QTest::newRow("keywords only") << "" << "Tendulkar";
    QTest::newRow("neither") << "" << "";
}

void tst_recovery::past_results_with_empty_fields_come_back()
{
    QFETCH(QString, years);
    QFETCH(QString, keywords);
    datasession s;
    // Has to come before the INSERT, which needs the pastresult table.
    progress::ensurepastresults(s);
    // Two rows, one of them whole, as the program writes them.
    for (const QStringList &row : {pastrow(1, years, keywords), pastrow(2, "1996", "Jayasuriya")})
        s.exec(QStringLiteral("INSERT INTO pastresult (resultid, username, finishedat, qid, "
                              "quizdate, years, keywords, marks, possible, rightans, asked, "
                              "hints, kind) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               QVariantList(row.cbegin(), row.cend()));
    QVERIFY(progress::writemirror(s).isEmpty());
    // With both fields empty this gives "1|||20;2|1996|Jayasuriya|20". In SQL, joining a NULL
    // makes the whole text NULL, and group_concat leaves it out, so a field that came back as NULL
    // instead of empty would drop its row and show in the comparison.
    const QString before =
        s.value(QStringLiteral("SELECT group_concat(resultid || '|' || years || '|' || keywords "
                               "|| '|' || marks, ';') FROM pastresult"))
            .toString();
    // Empties the table, so that both results can only come from the file.
    s.exec(QStringLiteral("DELETE FROM pastresult"));
    const progress::mirrorreport report = progress::readmirror(s);
    QVERIFY2(report.ok(), qPrintable(report.errors.join(QLatin1Char('\n')) + report.failure));
    QCOMPARE(report.added, 2);
    QCOMPARE(s.value(QStringLiteral("SELECT group_concat(resultid || '|' || years || '|' || "
                                    "keywords || '|' || marks, ';') FROM pastresult"))
                 .toString(),
             before);
}

void tst_recovery::kept_copies_are_never_replaced()
{
    // Two restores in a row, each meeting a damaged file: both files as they
    // were are kept, for the questions and for the record of progress.
    const QByteArray progresshead = tsvfile::line(progress::mirrorcolumns()).toUtf8();
    // Each replacement hits all five lines: in the first round every answer is E, in the second
    // every year is 1900. No question comes back in either round.
    const QList<QByteArray> questions = {fivequestions().replace("Four\tA", "Four\tE"),
                                         fivequestions().replace("1983", "1900")};
    // The first file has one bad line and one good one, the second only a bad one. In the good
    // line the last value, the number 0 of the table, gives way to the word "quiz", which is how
    // the file holds it.
    const QList<QByteArray> past = {progresshead + "not a past result\n" +
                                        tsvfile::line(pastrow(1, "", "").mid(0, 12) << "quiz")
                                            .toUtf8(),
                                    progresshead + "nor this\n"};
    for (int round = 0; round < 2; ++round) {
        QVERIFY(writebytes(ownquestions::mirrorfile(), questions.at(round)));
        QVERIFY(writebytes(progress::mirrorfile(), past.at(round)));
        datasession s;
        // The bank has no question of the user's when the files are read, as after a restore.
        s.exec(QStringLiteral("DELETE FROM vocabbnk WHERE vocabid >= ?"),
               {ownquestions::firstownid});
        recovery::bringback(s);
    }
    // The copies are compared only after both rounds, so the second round has had its chance to
    // overwrite what the first one kept. Round 0 belongs to copy 1, round 1 to copy 2.
    for (int round = 0; round < 2; ++round) {
        const QString n = QString::number(round + 1);
        QCOMPARE(filebytes(mfolder->file(QStringLiteral("MyQuestions-kept-") + n + ".tsv")),
                 questions.at(round));
        QCOMPARE(filebytes(mfolder->file(QStringLiteral("MyProgress-kept-") + n + ".tsv")),
                 past.at(round));
    }
    // The good past result of the first round stays in the record and its
    // file.
    QCOMPARE(mfolder->value(QStringLiteral("SELECT count(*) FROM pastresult")).toInt(), 1);
    QVERIFY(filebytes(progress::mirrorfile()).contains("2026-12-21T10:00:00"));
}

void tst_recovery::restore_cut_short_is_finished_at_the_next_start()
{
    // The copy is made before the questions are saved, so the restored database lacks them and the
    // mirror alone still has them.
    mfolder->makerestorecopy();
    {
        // The session ends with this block, before the database is damaged and replaced.
        datasession s;
        for (int i = 1; i <= 3; ++i)
            QVERIFY(ownquestions::save(s, sample(QStringLiteral("Mine %1?").arg(i))).ok);
    }
    const QByteArray mirror = filebytes(ownquestions::mirrorfile());
    // A missing table is enough for the check to find the database damaged and restore the copy.
    mfolder->exec(QStringLiteral("DROP TABLE vocfindlst"));
    QCOMPARE(datacheck::checkandrestore().result, datacheck::outcome::restored);
    // The program is cut short here, before anything came back. The next
    // start finds a sound database, and still brings the questions back.
    QVERIFY(mirror::restoremarked());
    QCOMPARE(datacheck::checkandrestore().result, datacheck::outcome::sound);
    datasession s;
    const recovery::report back = recovery::atstart(s, false);
    QVERIFY(back.restored);
    QCOMPARE(back.questions.added, 3);
    QCOMPARE(ownids().size(), 3);
    QVERIFY(!mirror::restoremarked());
    // Bringing the questions back must leave the mirror as it was, byte for byte, since no line of
    // it was bad.
    QCOMPARE(filebytes(ownquestions::mirrorfile()), mirror);
    // And the next save keeps them all.
    QVERIFY(ownquestions::save(s, sample(QStringLiteral("Mine 4?"))).ok);
    QCOMPARE(mirrorids().size(), 4);
}

void tst_recovery::mirror_holding_what_the_bank_lacks_is_never_shrunk()
{
    datasession s;
    for (int i = 1; i <= 3; ++i)
        QVERIFY(ownquestions::save(s, sample(QStringLiteral("Mine %1?").arg(i))).ok);
    const QByteArray mirror = filebytes(ownquestions::mirrorfile());
    // The bank loses a question without the program knowing why.
    mfolder->exec(QStringLiteral("DELETE FROM vocabbnk WHERE vocabid = ?"),
                  {ownquestions::firstownid + 2});
    // The bank now has the first, the third and the new question, the file the first three.
    // Writing the file from the bank would lose the second for good, so the save succeeds but
    // leaves the file alone and says so.
    const ownquestions::outcome done = ownquestions::save(s, sample(QStringLiteral("Mine 4?")));
    QVERIFY(done.ok);
    QVERIFY2(done.message.contains(QStringLiteral("MyQuestions.tsv is kept as it is")),
             qPrintable(done.message));
    QCOMPARE(filebytes(ownquestions::mirrorfile()), mirror);
    // The next start brings the lost one back and writes everything.
    const recovery::report back = recovery::atstart(s, false);
    // Only the missing question is added; the two that both sides hold are not added again. Then
    // the file takes in the fourth, which until now was in the bank alone.
    QCOMPARE(back.questions.added, 1);
    QCOMPARE(ownids().size(), 4);
    QCOMPARE(mirrorids(), ownids());
}

void tst_recovery::unwritable_mirror_is_told_and_written_at_the_next_start_data()
{
    QTest::addColumn<QString>("change");
    // The values select the branch in the test below, where anything other than "save" and
    // "remove" is taken as an import.
    QTest::newRow("a new question") << "save";
    QTest::newRow("a question deleted") << "remove";
    QTest::newRow("a file imported") << "import";
}

void tst_recovery::unwritable_mirror_is_told_and_written_at_the_next_start()
{
    QFETCH(QString, change);
    datasession s;
    QVERIFY(ownquestions::save(s, sample(QStringLiteral("Mine 1?"))).ok);
    QVERIFY(ownquestions::save(s, sample(QStringLiteral("Mine 2?"))).ok);
    const QString path = ownquestions::mirrorfile();
    // Comes after the two saves, so that they succeed with their mirror and only the change under
    // test meets the blocked path.
    blockfile(path);
    QString said;
    if (change == QLatin1String("save")) {
        const ownquestions::outcome done = ownquestions::save(s, sample(QStringLiteral("New?")));
        QVERIFY(done.ok);
        said = done.message;
    } else if (change == QLatin1String("remove")) {
        const ownquestions::outcome done = ownquestions::remove(s, ownquestions::firstownid + 1);
        QVERIFY(done.ok);
        said = done.message;
    } else {
        const QString in = mfolder->file(QStringLiteral("in.tsv"));
        // The line has 0 as its vocabid, yet the question ends up among the user's own, as the
        // count of three at the end shows.
        QVERIFY(writebytes(in, (tsvfile::line(questionfile::columns()) +
                                line(0, QStringLiteral("Imported?")))
                                   .toUtf8()));
        const ownquestions::importreport report = ownquestions::importfile(s, in);
        // The two answers differ on purpose: the question is in the bank, but the import as a
        // whole is not in order while the mirror is behind.
        QVERIFY(report.stored);
        QCOMPARE(report.added, 1);
        QVERIFY(!report.ok());
        said = report.failure;
    }
    QVERIFY2(said.contains(QDir::toNativeSeparators(path) + QStringLiteral(" cannot be written")),
             qPrintable(said));
    // The mark is what carries the debt over to the next start. It may go only when the file has
    // been written, which the last line of this test checks.
    QVERIFY(mirror::changemarked(path));
    unblockfile(path);
    // As if the program had been cut short: the next start writes the file.
    const recovery::report back = recovery::atstart(s, false);
    QVERIFY2(back.problems().isEmpty(), qPrintable(back.problems().join('\n')));
    QCOMPARE(mirrorids(), ownids());
    // Two questions were saved at first: the removal leaves one, while the save and the import
    // each make three.
    QCOMPARE(ownids().size(), change == QLatin1String("remove") ? 1 : 3);
    QVERIFY(!mirror::changemarked(path));
}

void tst_recovery::quiz_end_with_an_unwritable_mirror_is_told_and_written_at_the_next_start()
{
    using namespace quizrecords;
    // The keyword belongs to the criteria of the quiz and must find its way from there into the
    // past result, where the last line looks for it.
    addcriteria(*mfolder, 1, {{QStringLiteral("keywordtxt"), QStringLiteral("Kapil")}});
    addquiz(*mfolder, 1, 1,
            {{QStringLiteral("totalque"), 1},
             {QStringLiteral("totalmarks"), 10},
             {QStringLiteral("quizdate"), QStringLiteral("2026-12-24T09:00:00")}});
    adddetail(*mfolder, 1, 1, right);
    const QString path = progress::mirrorfile();
    blockfile(path);
    datasession s;
    progress::ensurepastresults(s);
    const progress::recorded kept = progress::recordresult(s, 1, QStringLiteral("Anil"));
    // The result is in the database although the file could not be written; the failure tells only
    // of the file.
    QVERIFY(kept.added);
    QVERIFY2(kept.failure.contains(QDir::toNativeSeparators(path)), qPrintable(kept.failure));
    unblockfile(path);
    const recovery::report back = recovery::atstart(s, false);
    QVERIFY2(back.problems().isEmpty(), qPrintable(back.problems().join('\n')));
    // The tabs show that the texts stand as fields: the name ends its field, and the keyword fills
    // one alone.
    QVERIFY(filebytes(path).contains("Anil\t"));
    QVERIFY(filebytes(path).contains("\tKapil\t"));
}

void tst_recovery::command_line_names_every_line_that_did_not_come_back()
{
    const QString program = mfolder->installexecutable();
    mfolder->makerestorecopy();
    QVERIFY(writebytes(ownquestions::mirrorfile(),
                       fivequestions().replace("Own question 3?\tOne\tTwo\tThree\tFour\tA",
                                               "Own question 3?\tOne\tTwo\tThree\tFour\tE")));
    mfolder->exec(QStringLiteral("DROP TABLE vocfindlst"));
    QProcess run;
    run.setWorkingDirectory(mfolder->path());
    // The export is only a reason to start the program; the restore and the return of the
    // questions happen on the way. The exit code stays 0 in spite of the bad line.
    run.start(program, {QStringLiteral("--export"), QStringLiteral("out.tsv")});
    QVERIFY(run.waitForFinished(60000));
    const QString out = QString::fromUtf8(run.readAllStandardOutput());
    const QString err = QString::fromUtf8(run.readAllStandardError());
    QCOMPARE(run.exitCode(), 0);
    // What came back is told on standard output, what did not on standard error, so a script can
    // tell the two apart.
    QVERIFY2(out.contains(QStringLiteral("4 of your own questions came back from MyQuestions.tsv")),
             qPrintable(out));
    QVERIFY2(err.contains(QStringLiteral("MyQuestions.tsv line 4: answer must be A, B, C or D")),
             qPrintable(err));
    QVERIFY2(err.contains(QStringLiteral("MyQuestions-kept-1.tsv")), qPrintable(err));
    QCOMPARE(ownids().size(), 4);
}

void tst_recovery::command_line_import_fails_when_its_mirror_cannot_be_written()
{
    const QString program = mfolder->installexecutable();
    const QString in = mfolder->file(QStringLiteral("in.tsv"));
    QVERIFY(writebytes(in, (tsvfile::line(questionfile::columns()) +
                            line(0, QStringLiteral("Imported?")))
                               .toUtf8()));
    // Blocked before the program starts, so the import can store the question but not its mirror.
    // That alone gives exit code 5.
    blockfile(ownquestions::mirrorfile());
    QProcess run;
    run.setWorkingDirectory(mfolder->path());
    run.start(program, {QStringLiteral("--import"), in});
    QVERIFY(run.waitForFinished(60000));
    const QString err = QString::fromUtf8(run.readAllStandardError());
    QCOMPARE(run.exitCode(), 5);
    QVERIFY2(err.contains(QStringLiteral("MyQuestions.tsv cannot be written")), qPrintable(err));
    // The question is stored, and the file follows at the next start.
    QCOMPARE(ownids().size(), 1);
    unblockfile(ownquestions::mirrorfile());
    // Asks for an export, not another import, so the mirror is written by the start itself, from
    // the bank.
    run.start(program, {QStringLiteral("--export"), QStringLiteral("out.tsv")});
    QVERIFY(run.waitForFinished(60000));
    QCOMPARE(run.exitCode(), 0);
    QCOMPARE(mirrorids(), ownids());
}

// The class with Q_OBJECT is defined in this source file, so the output of moc has to be included
// here, after the class, or the program does not link.
QTEST_MAIN(tst_recovery)
#include "tst_recovery.moc"
