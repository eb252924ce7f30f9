// A question already in the bank is found through the index on its folded
// text, by an import and by the editor's save, with the rule as it is
// (the same text and options in any order, without regard to case or the
// blanks around them): in a database made with the index and in one made
// before it, which gets the index on its way.
#include "database/datasession.h"
#include "database/questionfile.h"
#include "database/tsvfile.h"
#include "shell/startup.h"
#include "support/programfolder.h"
#include "userdata/ownquestions.h"
#include "userdata/samequestions.h"

#include <QtTest>

using questionfile::record;

namespace {

// Shared by both sides of the comparison: the bank's question and the file's take this list unless
// a row gives another, so a difference between them is one that the row made.
const QStringList options = {QStringLiteral("Kapil Dev"), QStringLiteral("Sunil Gavaskar"),
                             QStringLiteral("Mohinder Amarnath"), QStringLiteral("Madan Lal")};

// Fixes every field but the text and the options, so that two records from here differ in nothing
// but what the caller passed. The index 0 for the right option stays even when the options come in
// another order.
record question(const QString &text, const QStringList &opts = options)
{
    record q;
    q.year = QStringLiteral("1983");
    q.category = QStringLiteral("General");
    q.difficulty = QStringLiteral("Easy");
    q.question = text;
    q.options = opts;
    q.correct = 0;
    q.meaning = QStringLiteral("Because.");
    return q;
}

// Looks the index up by its name in SQLite's own schema table. That tells whether it exists, not
// whether a query uses it; plan() answers the second question.
bool hasindex(const programfolder &folder)
{
    return folder
               .value(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index' "
                                     "AND name = 'vocabbnk_foldedtext'"))
               .toInt() == 1;
}

// How SQLite would answer a look-up of the folded text.
QString plan(const programfolder &folder, const QString &where)
{
    datasession s(folder.dbpath());
    QStringList steps;
    // The left side of the condition is taken from ownquestions::foldedquestionsql() and not typed
    // here, because SQLite uses an index on an expression only for a query that spells the same
    // expression. The caller's where therefore starts with an operator, as in " = 'x'".
    for (const QVariantMap &row :
         s.select(QStringLiteral("EXPLAIN QUERY PLAN SELECT vocabid FROM vocabbnk WHERE ") +
                  ownquestions::foldedquestionsql() + where))
        steps << row.value(QStringLiteral("detail")).toString();
    return steps.join(QLatin1Char(';'));
}

} // namespace

class tst_samequestions : public QObject
{
    Q_OBJECT

private slots:
    void import_finds_the_same_question_data();
    void import_finds_the_same_question();
    void save_finds_the_same_question_in_an_older_database();
    void look_ups_go_through_the_index_data();
    void look_ups_go_through_the_index();
};

void tst_samequestions::import_finds_the_same_question_data()
{
    QTest::addColumn<bool>("older"); // the database was made before the index
    QTest::addColumn<QString>("banktext");
    QTest::addColumn<QStringList>("bankoptions");
    QTest::addColumn<QString>("filetext");
    QTest::addColumn<QStringList>("fileoptions");
    QTest::addColumn<bool>("same");
    // The same four options from last to first, two of them with other case and with blanks or a
    // tab at an end, so one row tries order, case and trimming together.
    const QStringList reordered = {QStringLiteral("MADAN LAL  "), options.at(2), options.at(1),
                                   QStringLiteral("\tkapil dev")};
    // A copy with its last option replaced: three of four options still agree, which must not be
    // enough for a match.
    QStringList oneother = options;
    oneother[3] = QStringLiteral("Roger Binny");
    struct row
    {
        const char *name;
        QString banktext;
        QStringList bankoptions;
        QString filetext;
        QStringList fileoptions;
        bool same;
    };
    // SQLite's own lower() folds ASCII letters and its trim() strips plain spaces unless told
    // otherwise, so the later rows fail for a rule resting on those two alone. The Kelvin sign,
    // for example, lowers to an ordinary k in Unicode, which makes the bank's text equal to one
    // typed in capitals with a plain K.
    const QList<row> rows = {
        {"case and blanks", QStringLiteral("Who won the 1983 final?"), options,
         QStringLiteral("  WHO WON THE 1983 FINAL?\t"), options, true},
        {"options in another order and case", QStringLiteral("Who won the 1983 final?"), options,
         QStringLiteral("who won the 1983 final?"), reordered, true},
        {"another text", QStringLiteral("Who won the 1983 final?"), options,
         QStringLiteral("Who lost the 1983 final?"), options, false},
        {"the same text, one option another", QStringLiteral("Who won the 1983 final?"),
         options, QStringLiteral("WHO WON THE 1983 FINAL?"), oneother, false},
        {"a letter beyond ASCII late in the text",
         QString::fromUtf8("Which ground was called the CAF\u00c9 ground?"), options,
         QString::fromUtf8("which ground was called the caf\u00e9 ground?"), options, true},
        {"a letter beyond ASCII early in the text",
         QString::fromUtf8("\u00c9tienne bowled to whom?"), options,
         QString::fromUtf8("\u00e9TIENNE BOWLED TO WHOM?"), options, true},
        {"a letter beyond ASCII early, another text",
         QString::fromUtf8("\u00c9tienne bowled to whom?"), options,
         QString::fromUtf8("\u00c9tienne bowled to nobody?"), options, false},
        {"the Kelvin sign folds to k", QString::fromUtf8("Who took five wic\u212aets?"), options,
         QStringLiteral("WHO TOOK FIVE WICKETS?"), options, true},
        {"blanks beyond ASCII at the ends",
         QString::fromUtf8("\u00a0Who made 175 not out?\u3000"), options,
         QStringLiteral("Who made 175 not out?"), options, true},
    };
    // Nine rows run against both kinds of database give 18 tests; the suffix keeps their names
    // distinct.
    for (const bool older : {false, true})
        for (const row &r : rows)
            QTest::newRow(qPrintable(QStringLiteral("%1%2").arg(
                QString::fromLatin1(r.name),
                older ? QStringLiteral(", older database") : QString())))
                << older << r.banktext << r.bankoptions << r.filetext << r.fileoptions << r.same;
}

void tst_samequestions::import_finds_the_same_question()
{
    QFETCH(bool, older);
    QFETCH(QString, banktext);
    QFETCH(QStringList, bankoptions);
    QFETCH(QString, filetext);
    QFETCH(QStringList, fileoptions);
    QFETCH(bool, same);
    programfolder folder;
    // Three other questions stand beside the one under test, so the bank holds 4 before the
    // import. The counts at the end build on that.
    folder.addquestions(1983, 3, 1);
    programfolder::question q;
    q.vocabid = 10;
    q.text = banktext;
    q.options = bankoptions;
    folder.addquestion(q);
    // Checked before the drop: a new database must have the index by itself, and without it the
    // DROP INDEX below would have nothing to remove.
    QVERIFY(hasindex(folder));
    if (older)
        folder.exec(QStringLiteral("DROP INDEX vocabbnk_foldedtext"));

    // The file holds the question twice: the second is the first's copy,
    // whether or not the bank held it.
    const QString path = folder.file(QStringLiteral("in.tsv"));
    {
        // The writer lives in a block of its own, so it is committed and destroyed before the
        // import opens the file.
        tsvfile::writer out(path);
        QVERIFY(out.open() && out.add(questionfile::columns()));
        QVERIFY(out.add(questionfile::fields(question(filetext, fileoptions))));
        // Upper case makes the second line differ from the first in most rows as text, yet not as
        // a question.
        QVERIFY(out.add(questionfile::fields(question(filetext.toUpper(), fileoptions))));
        QVERIFY(out.commit());
    }
    datasession s;
    const ownquestions::importreport report = ownquestions::importfile(s, path);
    QVERIFY2(report.ok(), qPrintable(report.errors.join(QLatin1Char('\n')) + report.failure));
    // A question the bank holds gives 0 added and 2 unchanged, leaving 4 in the bank. A new one
    // gives 1 added for the first line and 1 unchanged for the second, which meets the first,
    // leaving 5.
    QCOMPARE(report.added, same ? 0 : 1);
    QCOMPARE(report.unchanged, same ? 2 : 1);
    QCOMPARE(folder.value(QStringLiteral("SELECT count(*) FROM vocabbnk")).toInt(), same ? 4 : 5);
    // For the older database this shows that the import itself put the index back.
    QVERIFY(hasindex(folder));
}

void tst_samequestions::save_finds_the_same_question_in_an_older_database()
{
    programfolder folder;
    folder.addquestions(1983, 3, 1);
    folder.exec(QStringLiteral("DROP INDEX vocabbnk_foldedtext"));
    datasession s;
    // The copy keeps the options of question 2 and changes its text in blanks and case alone, so
    // it must be refused as the same question.
    record copy = ownquestions::copyof(ownquestions::question(s, 2));
    copy.question = QStringLiteral("   ") + copy.question.toUpper();
    const ownquestions::outcome refused = ownquestions::save(s, copy);
    QVERIFY(!refused.ok);
    QVERIFY2(refused.message.contains(QStringLiteral("already in the bank")),
             qPrintable(refused.message));
    // The index is there although the save was refused, so making it does not depend on a question
    // being stored.
    QVERIFY(hasindex(folder));
    // Saved unchanged, an own question is no copy of itself.
    copy.question += QStringLiteral(" (mine)");
    // The added words make the text a new one, and the save goes through under an id of its own.
    const ownquestions::outcome saved = ownquestions::save(s, copy);
    QVERIFY2(saved.ok, qPrintable(saved.message));
    // Reads the stored question back and saves it as it is. A look-up that did not leave out the
    // question's own id would refuse this.
    QVERIFY(ownquestions::save(s, ownquestions::question(s, saved.vocabid)).ok);
    // Three questions from the start and one saved: neither the refused save nor the repeated one
    // added a row.
    QCOMPARE(folder.value(QStringLiteral("SELECT count(*) FROM vocabbnk")).toInt(), 4);
}

void tst_samequestions::look_ups_go_through_the_index_data()
{
    QTest::addColumn<bool>("older");
    QTest::newRow("made with the index") << false;
    QTest::newRow("made before it, started once") << true;
}

void tst_samequestions::look_ups_go_through_the_index()
{
    QFETCH(bool, older);
    programfolder folder;
    folder.addquestions(1983, 3, 1);
    if (older) {
        folder.exec(QStringLiteral("DROP INDEX vocabbnk_foldedtext"));
        // Without the index the plan must not name one. This proves that plan() can tell the two
        // cases apart before the checks below rely on it.
        QVERIFY(!plan(folder, QStringLiteral(" = 'x'")).contains(QStringLiteral("INDEX")));
        // Does what a start of the program does to the data; the check after this block shows that
        // the index came back from it.
        shell::preparedata();
    }
    QVERIFY(hasindex(folder));
    // Equal, and a range of a beginning: neither reads the whole bank.
    const QString equal = plan(folder, QStringLiteral(" = 'x'"));
    QVERIFY2(equal.contains(QStringLiteral("USING INDEX vocabbnk_foldedtext")), qPrintable(equal));
    // The folded expression is spelled out for both bounds, since each must match the index. From
    // 'a' up to but not including 'b' takes in every text that begins with a.
    const QString range = plan(folder, QStringLiteral(" >= 'a' AND ") +
                                           ownquestions::foldedquestionsql() +
                                           QStringLiteral(" < 'b'"));
    QVERIFY2(range.contains(QStringLiteral("USING INDEX vocabbnk_foldedtext")), qPrintable(range));
}

QTEST_GUILESS_MAIN(tst_samequestions)
#include "tst_samequestions.moc"
