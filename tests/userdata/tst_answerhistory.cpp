// The answer history: every question of a recorded quiz is kept as it was
// dealt and answered, beyond the quit that empties the quiz tables.
#include "results/quizrecords.h"

#include "database/datasession.h"
#include "shell/quitcleanup.h"
#include "userdata/answerhistory.h"
#include "userdata/progress.h"

#include <QtTest>

using namespace quizrecords;

class tst_answerhistory : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void each_question_is_kept_as_dealt_and_answered_data();
    void each_question_is_kept_as_dealt_and_answered();
    void questions_keep_the_order_asked();
    void quit_empties_the_quiz_tables_and_keeps_the_answers();
    void quiz_number_used_again_after_a_restore_keeps_both_quizzes();
    void answers_that_cannot_be_stored_leave_the_quiz_off_the_record();
    void older_database_gains_the_table_as_a_new_one_has_it();
    void dealt_order_is_kept_as_the_bank_letters_shown_data();
    void dealt_order_is_kept_as_the_bank_letters_shown();

private:
    // Quiz 7 of criteria 1, dated `quizdate`.
    void addquiz7(const QString &quizdate = QStringLiteral("2026-12-24T10:00:00"));
    // A question record left by the quiz: dealt in `opts`, the option shown
    // at `position` chosen (0: none).
    void adddealt(qint64 vocabid, const QString &opts, int position, bool isright, bool hint,
                  bool attempted, int marks);

    std::unique_ptr<programfolder> mfolder;
};

void tst_answerhistory::init()
{
    mfolder = std::make_unique<programfolder>();
    addplainquestions(*mfolder, 4);
    // Question 2 belongs to the 1992 World Cup, with an explanation.
    mfolder->exec(QStringLiteral("UPDATE vocabbnk SET agegrpid = (SELECT agegrpid FROM agegroup "
                                 "WHERE agegrpdesc = '1992'), meaning = 'Because.', "
                                 "shortmeaning = 'A2' WHERE vocabid = 2"));
    addcriteria(*mfolder, 1);
}

void tst_answerhistory::cleanup()
{
    mfolder.reset();
}

void tst_answerhistory::addquiz7(const QString &quizdate)
{
    addquiz(*mfolder, 7, 1,
            {{QStringLiteral("quizdate"), quizdate}, {QStringLiteral("totalmarks"), 40}});
}

void tst_answerhistory::adddealt(qint64 vocabid, const QString &opts, int position, bool isright,
                                 bool hint, bool attempted, int marks)
{
    QString useropt = QStringLiteral("");
    if (position > 0) {
        // The text the quiz showed at that position.
        const QChar bank = opts.at(position - 1);
        useropt = QString::number(position) + QLatin1Char(' ') +
                  QString(bank + QString::number(vocabid)).leftJustified(200);
    }
    insert(*mfolder, QStringLiteral("testdetails"),
           {{QStringLiteral("qid"), 7},
            {QStringLiteral("vocabid"), vocabid},
            {QStringLiteral("marks"), marks},
            {QStringLiteral("isright"), isright},
            {QStringLiteral("hint"), hint},
            {QStringLiteral("attempted"), attempted},
            {QStringLiteral("istest"), true},
            {QStringLiteral("useropt"), useropt},
            {QStringLiteral("opts"), opts}});
}

void tst_answerhistory::each_question_is_kept_as_dealt_and_answered_data()
{
    // Every question's right option is the bank's A ("AN").
    QTest::addColumn<QString>("opts");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("isright");
    QTest::addColumn<bool>("hint");
    QTest::addColumn<bool>("attempted");
    QTest::addColumn<int>("marks");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("rightopt");
    QTest::addColumn<QString>("givenopt");
    QTest::addColumn<bool>("timedout");

    const QStringList cadb{QStringLiteral("C2"), QStringLiteral("A2"), QStringLiteral("D2"),
                           QStringLiteral("B2")};
    const QStringList bank{QStringLiteral("A2"), QStringLiteral("B2"), QStringLiteral("C2"),
                           QStringLiteral("D2")};
    QTest::newRow("right, shown at B") << "CADB" << 2 << true << false << true << 10 << cadb << "B"
                                       << "B" << false;
    QTest::newRow("wrong, D chosen") << "CADB" << 4 << false << false << true << 0 << cadb << "B"
                                     << "D" << false;
    QTest::newRow("right after the hint") << "CADB" << 2 << true << true << true << 5 << cadb << "B"
                                          << "B" << false;
    QTest::newRow("time out") << "CADB" << 0 << false << false << false << 0 << cadb << "B"
                              << "" << true;
    QTest::newRow("time out after the hint")
        << "CADB" << 0 << false << true << true << 0 << cadb << "B"
        << "" << true;
    // The summary opened before the question came up: nothing was shown.
    QTest::newRow("never reached") << "" << 0 << false << false << false << 0 << bank << "A"
                                   << "" << false;
}

void tst_answerhistory::each_question_is_kept_as_dealt_and_answered()
{
    QFETCH(QString, opts);
    QFETCH(int, position);
    QFETCH(bool, isright);
    QFETCH(bool, hint);
    QFETCH(bool, attempted);
    QFETCH(int, marks);
    addquiz7();
    // A first question answered, so that the quiz goes on the record.
    adddealt(1, QStringLiteral("ABCD"), 1, true, false, true, 10);
    adddealt(2, opts, position, isright, hint, attempted, marks);
    datasession s;
    QVERIFY(progress::recordresult(s, 7, QStringLiteral("Anil")).added);

    const QList<answerhistory::answer> kept =
        answerhistory::answersof(s, 7, QStringLiteral("2026-12-24T10:00:00"));
    QCOMPARE(kept.size(), 2);
    const answerhistory::answer &a = kept.at(1);
    QCOMPARE(a.qid, 7);
    QCOMPARE(a.seq, 2);
    QCOMPARE(a.username, QStringLiteral("Anil"));
    QCOMPARE(a.vocabid, 2);
    QCOMPARE(a.vocabulary, QStringLiteral("Question 2"));
    QTEST(a.options, "shown");
    QTEST(a.rightopt, "rightopt");
    QTEST(a.givenopt, "givenopt");
    QTEST(a.timedout, "timedout");
    QCOMPARE(a.isright, isright);
    QCOMPARE(a.hint, hint);
    QCOMPARE(a.attempted, attempted);
    QCOMPARE(a.marks, double(marks));
    QCOMPARE(a.possible, 10.0);
    QCOMPARE(a.year, QStringLiteral("1992"));
    QCOMPARE(a.shortmeaning, QStringLiteral("A2"));
    QCOMPARE(a.meaning, QStringLiteral("Because."));
    // The right option is where the letter says, and is the bank's A.
    QCOMPARE(a.optionat(a.rightopt), QStringLiteral("A2"));
    QCOMPARE(a.bankright(), QStringLiteral("A"));
    QCOMPARE(a.bankoption(QStringLiteral("C")), QStringLiteral("C2"));
    if (position > 0)
        QCOMPARE(a.optionat(a.givenopt), a.options.at(position - 1));
}

void tst_answerhistory::questions_keep_the_order_asked()
{
    addquiz7();
    // Stored 3, 1, 4, 2: the quiz asks them in the order stored.
    for (const qint64 id : {3, 1, 4, 2})
        adddealt(id, QStringLiteral("ABCD"), 1, true, false, true, 10);
    datasession s;
    QVERIFY(progress::recordresult(s, 7, QStringLiteral("Anil")).added);
    QList<qint64> order;
    QList<int> seqs;
    for (const answerhistory::answer &a :
         answerhistory::answersof(s, 7, QStringLiteral("2026-12-24T10:00:00"))) {
        order << a.vocabid;
        seqs << a.seq;
    }
    QCOMPARE(order, (QList<qint64>{3, 1, 4, 2}));
    QCOMPARE(seqs, (QList<int>{1, 2, 3, 4}));
    // Recorded once: a summary opened again adds nothing.
    QVERIFY(!progress::recordresult(s, 7, QStringLiteral("Anil")).added);
    QCOMPARE(mfolder->value(QStringLiteral("SELECT count(*) FROM pastanswer")).toInt(), 4);
}

void tst_answerhistory::quit_empties_the_quiz_tables_and_keeps_the_answers()
{
    addquiz7();
    adddealt(1, QStringLiteral("DCBA"), 4, true, false, true, 10);
    datasession s;
    QVERIFY(progress::recordresult(s, 7, QStringLiteral("Anil")).added);
    quitcleanup::emptyquiztables(s);
    QCOMPARE(mfolder->value(QStringLiteral("SELECT count(*) FROM testdetails")).toInt(), 0);
    const QList<answerhistory::answer> kept =
        answerhistory::answersof(s, 7, QStringLiteral("2026-12-24T10:00:00"));
    QCOMPARE(kept.size(), 1);
    QCOMPARE(kept.at(0).rightopt, QStringLiteral("D"));
    QCOMPARE(kept.at(0).optionat(QStringLiteral("D")), QStringLiteral("A1"));
}

void tst_answerhistory::quiz_number_used_again_after_a_restore_keeps_both_quizzes()
{
    addquiz7(QStringLiteral("2026-12-24T10:00:00"));
    adddealt(1, QStringLiteral("ABCD"), 1, true, false, true, 10);
    datasession s;
    QVERIFY(progress::recordresult(s, 7, QStringLiteral("Anil")).added);
    quitcleanup::emptyquiztables(s);
    // A restore set the counter back: the next quiz is number 7 again.
    addcriteria(*mfolder, 1);
    addquiz7(QStringLiteral("2026-12-26T09:00:00"));
    adddealt(3, QStringLiteral("BADC"), 3, false, false, true, 0);
    adddealt(4, QStringLiteral("ABCD"), 1, true, false, true, 10);
    QVERIFY(progress::recordresult(s, 7, QStringLiteral("Bea")).added);

    const auto first = answerhistory::answersof(s, 7, QStringLiteral("2026-12-24T10:00:00"));
    const auto second = answerhistory::answersof(s, 7, QStringLiteral("2026-12-26T09:00:00"));
    QCOMPARE(first.size(), 1);
    QCOMPARE(first.at(0).vocabid, 1);
    QCOMPARE(first.at(0).username, QStringLiteral("Anil"));
    QCOMPARE(second.size(), 2);
    QCOMPARE(second.at(0).vocabid, 3);
    QCOMPARE(second.at(0).givenopt, QStringLiteral("C"));
    QCOMPARE(second.at(0).username, QStringLiteral("Bea"));
}

void tst_answerhistory::answers_that_cannot_be_stored_leave_the_quiz_off_the_record()
{
    addquiz7();
    adddealt(1, QStringLiteral("ABCD"), 1, true, false, true, 10);
    adddealt(2, QStringLiteral("ABCD"), 2, false, false, true, 0);
    // The second answer is refused, as a full disk would refuse it.
    mfolder->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON pastanswer WHEN "
                                 "new.seq = 2 BEGIN SELECT RAISE(ABORT, 'database or disk is "
                                 "full'); END"));
    datasession s;
    const progress::recorded kept = progress::recordresult(s, 7, QStringLiteral("Anil"));
    QVERIFY(!kept.added);
    QVERIFY(!kept.failure.isEmpty());
    QCOMPARE(mfolder->value(QStringLiteral("SELECT count(*) FROM pastresult")).toInt(), 0);
    QCOMPARE(mfolder->value(QStringLiteral("SELECT count(*) FROM pastanswer")).toInt(), 0);
    // Once there is room, the same quiz goes on the record whole.
    mfolder->exec(QStringLiteral("DROP TRIGGER refuse"));
    QVERIFY(progress::recordresult(s, 7, QStringLiteral("Anil")).added);
    QCOMPARE(mfolder->value(QStringLiteral("SELECT count(*) FROM pastanswer")).toInt(), 2);
}

void tst_answerhistory::older_database_gains_the_table_as_a_new_one_has_it()
{
    addquiz7();
    adddealt(1, QStringLiteral("ABCD"), 1, true, false, true, 10);
    mfolder->exec(QStringLiteral("DROP TABLE pastanswer"));
    datasession s;
    progress::ensurepastresults(s);
    programfolder fresh;
    for (const QString &pragma :
         {QStringLiteral("SELECT group_concat(name || ':' || type || ':' || \"notnull\" || ':' || "
                         "coalesce(dflt_value, '') || ':' || pk, ' ') FROM "
                         "pragma_table_info('pastanswer')"),
          QStringLiteral("SELECT group_concat(name, ' ') FROM pragma_index_list('pastanswer')")}) {
        QVERIFY(!fresh.value(pragma).toString().isEmpty());
        QCOMPARE(mfolder->value(pragma).toString(), fresh.value(pragma).toString());
    }
    QCOMPARE(mfolder
                 ->value(QStringLiteral("SELECT group_concat(name, ' ') FROM "
                                        "pragma_table_info('pastanswer')"))
                 .toString(),
             answerhistory::columns().join(QLatin1Char(' ')));
    QVERIFY(progress::recordresult(s, 7, QStringLiteral("Anil")).added);
    QCOMPARE(mfolder->value(QStringLiteral("SELECT count(*) FROM pastanswer")).toInt(), 1);
}

void tst_answerhistory::dealt_order_is_kept_as_the_bank_letters_shown_data()
{
    // Where the bank's A, B, C and D were shown, one digit each.
    QTest::addColumn<QString>("positions");
    QTest::addColumn<QString>("dealt");
    QTest::newRow("as the bank") << "1234"
                                 << "ABCD";
    // The bank's A shown at B, its B at D, its C at A, its D at C.
    QTest::newRow("shuffled") << "2413"
                              << "CADB";
    QTest::newRow("reversed") << "4321"
                              << "DCBA";
    QTest::newRow("one place twice") << "1134"
                                     << "";
    QTest::newRow("no place") << "0234"
                              << "";
    QTest::newRow("past the last place") << "1235"
                                         << "";
}

void tst_answerhistory::dealt_order_is_kept_as_the_bank_letters_shown()
{
    QFETCH(QString, positions);
    std::array<int, 4> position{};
    for (int i = 0; i < 4; ++i)
        position[i] = positions.at(i).digitValue();
    QTEST(answerhistory::dealtext(position), "dealt");
}

QTEST_GUILESS_MAIN(tst_answerhistory)
#include "tst_answerhistory.moc"
