// A quiz reopened from My Progress after the quit emptied the quiz tables:
// its summary as it was, the options as they were dealt, the summary's own
// printouts, and a new quiz on the same questions.
#include "quizrecords.h"
#include "summarywindow.h"

#include "controls/mygrid.h"
#include "database/datasession.h"
#include "printing/pdftext.h"
#include "printing/previews.h"
#include "printing/reportpreview.h"
#include "results/frmpastquiz.h"
#include "results/frmprogress.h"
#include "results/frmrepeatoptions.h"
#include "results/quizscore.h"
#include "shell/baseapp.h"
#include "shell/formlauncher.h"
#include "shell/quitcleanup.h"
#include "support/messagerecorder.h"

#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

using namespace quizrecords;

namespace {

class finishedquiz : public myform
{
public:
    finishedquiz() { setObjectName(QStringLiteral("frmoptions")); }
};

QStringList gridtexts(QWidget *form)
{
    QAbstractItemModel *model = form->findChild<mygrid *>(QStringLiteral("grdResult"))->model();
    QStringList texts;
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < model->columnCount(); ++c)
            row << model->index(r, c).data().toString();
        texts << row.join(QLatin1Char('|'));
    }
    return texts;
}

// The text of every page of every preview that `print` opens, each preview
// exported to PDF and closed in turn.
QStringList printedpages(const std::function<void()> &print)
{
    QTemporaryDir out;
    QStringList read;
    print();
    for (int i = 0; !previews::open().isEmpty() && i < 3; ++i) {
        printing::reportpreview *shown = previews::open().first();
        const QString pdf = out.filePath(QStringLiteral("%1.pdf").arg(i));
        if (!shown->exportpdf(pdf))
            return {QStringLiteral("no PDF")};
        read << pdftext::pages(pdf);
        shown->close();
    }
    return read;
}

} // namespace

class tst_pastquiz : public summarytest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void reopened_quiz_shows_its_summary_as_it_was_with_the_options_as_dealt();
    void double_click_opens_it_too();
    void printouts_are_the_summary_printouts_of_the_same_quiz_data();
    void printouts_are_the_summary_printouts_of_the_same_quiz();
    void take_this_quiz_again_starts_a_quiz_on_those_questions();
    void another_users_past_quiz_is_for_reading_only();
    void quiz_recorded_before_the_history_says_so();

private:
    // Quiz 4 under criteria 2, its three questions dealt as the quiz form
    // leaves them, summarised (which records it) and, unless `keep`, left by
    // a quit that empties the quiz tables.
    frmrepeatoptions *takequiz();
    void quit();
    frmprogress *openprogress();
    frmpastquiz *openfirstpast(frmprogress *progress);

    QStringList msummarygrid;
    QString msummaryscore;
};

void tst_pastquiz::init()
{
    startwindow();
    QVERIFY(myapp);
    myapp->setusername(QStringLiteral("Ravi Shastri"));
    mfolder->addquestions(1983, 2, 101);
    mfolder->addquestions(1987, 1, 201);
    // The criteria form stores a blank description, as here.
    addcriteria(*mfolder, 2, {{QStringLiteral("descr"), QStringLiteral(" ")}});
    addquiz(*mfolder, 4, 2,
            {{QStringLiteral("quizdate"), QStringLiteral("2026-02-01T09:00:00")},
             {QStringLiteral("totalque"), 3},
             {QStringLiteral("totalmarks"), 30}});
}

void tst_pastquiz::cleanup()
{
    for (printing::reportpreview *p : previews::open())
        p->close();
    formlauncher::remove(QStringLiteral("frmoptions"));
    endwindow();
}

frmrepeatoptions *tst_pastquiz::takequiz()
{
    // Dealt: question 101 as the bank holds it, 201 as D A B C, 102 as
    // C D A B. The chosen option is the one at the position stored.
    adddetail(*mfolder, 4, 101, right, QStringLiteral("Q101 option A"), 1);
    adddetail(*mfolder, 4, 201, wrong, QStringLiteral("Q201 option B"), 3);
    adddetail(*mfolder, 4, 102, rightafterhint, QStringLiteral("Q102 option B"), 4);
    mfolder->exec(QStringLiteral("UPDATE testdetails SET opts = 'DABC' WHERE vocabid = 201"));
    mfolder->exec(QStringLiteral("UPDATE testdetails SET opts = 'CDAB' WHERE vocabid = 102"));
    synccounters(*mfolder);
    auto *parent = new finishedquiz;
    parent->show();
    auto *summary = qobject_cast<frmrepeatoptions *>(
        formlauncher::open(QStringLiteral("frmrepeatoptions"),
                           {4, QStringLiteral("Test"), QVariant::fromValue<QObject *>(parent),
                            QStringLiteral("frmoptions"), 2},
                           parent));
    if (summary) {
        msummarygrid = gridtexts(summary);
        msummaryscore = summary->findChild<QLabel *>(QStringLiteral("lblScore"))->text();
    }
    return summary;
}

void tst_pastquiz::quit()
{
    datasession s;
    quitcleanup::emptyquiztables(s);
    QCOMPARE(mfolder->value(QStringLiteral("SELECT count(*) FROM testdetails")).toInt(), 0);
}

frmprogress *tst_pastquiz::openprogress()
{
    return qobject_cast<frmprogress *>(formlauncher::open(QStringLiteral("frmprogress"), {}));
}

frmpastquiz *tst_pastquiz::openfirstpast(frmprogress *progress)
{
    auto *list = progress->findChild<QTableView *>(QStringLiteral("grdPast"));
    list->setFocus();
    list->setCurrentIndex(list->model()->index(0, 0));
    QTest::keyClick(list, Qt::Key_Return);
    return qobject_cast<frmpastquiz *>(formlauncher::findopen(QStringLiteral("frmpastquiz")));
}

void tst_pastquiz::reopened_quiz_shows_its_summary_as_it_was_with_the_options_as_dealt()
{
    frmrepeatoptions *summary = takequiz();
    QVERIFY(summary);
    QCOMPARE(msummarygrid.size(), 3);
    summary->findChild<QPushButton *>(QStringLiteral("cmdClose"))->click();
    quit();

    frmprogress *progress = openprogress();
    QVERIFY(progress);
    QCOMPARE(progress->pastresults().size(), 1);
    frmpastquiz *past = openfirstpast(progress);
    QVERIFY(past);
    // Enter opened the quiz and left My Progress open under it.
    QVERIFY(!progress->isreleased());
    QCOMPARE(past->windowTitle(),
             QStringLiteral("Past Quiz \u2014 ") +
                 results::finishedtext(progress->pastresults().first().finishedat));
    QCOMPARE(gridtexts(past), msummarygrid);
    QCOMPARE(past->findChild<QLabel *>(QStringLiteral("lblScore"))->text(), msummaryscore);
    QVERIFY(!past->findChild<QLabel *>(QStringLiteral("lblNoAnswers"))->isVisible());

    // The options as they were shown: question 201 dealt D A B C, the
    // user's C (the bank's B) wrong, the right one where its bank letter went.
    const QList<answerhistory::answer> &answers = past->answers();
    QCOMPARE(answers.size(), 3);
    const answerhistory::answer &q201 = answers.at(1);
    QCOMPARE(q201.options,
             QStringList({QStringLiteral("Q201 option D"), QStringLiteral("Q201 option A"),
                          QStringLiteral("Q201 option B"), QStringLiteral("Q201 option C")}));
    QCOMPARE(q201.givenopt, QStringLiteral("C"));
    const QString rightbank =
        QString(QChar(u'A' + mfolder
                                 ->value(QStringLiteral(
                                     "SELECT CASE WHEN aiscorrect = 1 THEN 0 WHEN biscorrect = 1 "
                                     "THEN 1 WHEN ciscorrect = 1 THEN 2 ELSE 3 END FROM vocabbnk "
                                     "WHERE vocabid = 201"))
                                 .toInt()));
    QCOMPARE(q201.bankright(), rightbank);
    auto *grid = past->findChild<mygrid *>(QStringLiteral("grdResult"));
    grid->setCurrentIndex(grid->model()->index(1, 0));
    const QString shown =
        past->findChild<QTextBrowser *>(QStringLiteral("txtExplain"))->toPlainText();
    QVERIFY2(shown.contains(QStringLiteral("C. Q201 option B (your answer, wrong)")),
             qPrintable(shown));
    QVERIFY2(shown.contains(q201.rightopt + QStringLiteral(". Q201 option ") + rightbank),
             qPrintable(shown));
    // The right one of question 102 (C D A B) is where its bank letter went.
    QCOMPARE(answers.at(2).optionat(answers.at(2).rightopt),
             QStringLiteral("Q102 option ") + answers.at(2).bankright());
    QCOMPARE(answers.at(2).givenopt, QStringLiteral("D"));
    QCOMPARE(answers.at(2).optionat(QStringLiteral("D")), QStringLiteral("Q102 option B"));

    // Read only: nothing in the grid can be edited. Esc closes it.
    QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    QTest::keyClick(past, Qt::Key_Escape);
    QVERIFY(past->isreleased());
}

void tst_pastquiz::double_click_opens_it_too()
{
    frmrepeatoptions *summary = takequiz();
    QVERIFY(summary);
    summary->findChild<QPushButton *>(QStringLiteral("cmdClose"))->click();
    quit();
    frmprogress *progress = openprogress();
    QVERIFY(progress);
    auto *list = progress->findChild<QTableView *>(QStringLiteral("grdPast"));
    QVERIFY(QTest::qWaitForWindowExposed(progress));
    const QRect cell = list->visualRect(list->model()->index(0, 1));
    // The press of a double click comes after the click it doubles.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    auto *past = qobject_cast<frmpastquiz *>(formlauncher::findopen(QStringLiteral("frmpastquiz")));
    QVERIFY(past);
    QCOMPARE(past->answers().size(), 3);
}

void tst_pastquiz::printouts_are_the_summary_printouts_of_the_same_quiz_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("says");
    QTest::newRow("quiz cards without answers") << 2 << "Multiple Choice Quiz - Without Answers";
    QTest::newRow("quiz cards with answers") << 3 << "Multiple Choice Quiz - With Answers";
    QTest::newRow("evaluation report") << 4 << "Taken by Ravi Shastri";
    QTest::newRow("question list") << 8 << "List of Questions";
}

void tst_pastquiz::printouts_are_the_summary_printouts_of_the_same_quiz()
{
    QFETCH(int, number);
    QFETCH(QString, says);
    messagerecorder messages;
    mfolder->exec(QStringLiteral("UPDATE config SET rephead1 = 'Header of the printouts', "
                                 "repfooter1 = 'Footer text'"));
    frmrepeatoptions *summary = takequiz();
    QVERIFY(summary);
    const QStringList fromsummary = printedpages([&] { summary->onselectiontest(number); });
    summary->findChild<QPushButton *>(QStringLiteral("cmdClose"))->click();
    quit();

    frmprogress *progress = openprogress();
    QVERIFY(progress);
    frmpastquiz *past = openfirstpast(progress);
    QVERIFY(past);
    const QStringList frompast = printedpages([&] { past->onselectiontest(number); });
    QCOMPARE(messages.texts(), QStringList());
    QCOMPARE(fromsummary.size(), 1);
    QVERIFY2(fromsummary.first().contains(says), qPrintable(fromsummary.first()));
    QVERIFY(fromsummary.first().contains(QStringLiteral("Q201 option")) || number == 4);
    QCOMPARE(frompast, fromsummary);
}

void tst_pastquiz::take_this_quiz_again_starts_a_quiz_on_those_questions()
{
    QVariantList launched;
    formlauncher::add(QStringLiteral("frmoptions"), [&](const QVariantList &args, QWidget *) {
        launched = args;
        auto *quiz = new finishedquiz;
        quiz->show();
        return quiz;
    });
    frmrepeatoptions *summary = takequiz();
    QVERIFY(summary);
    summary->findChild<QPushButton *>(QStringLiteral("cmdClose"))->click();
    quit();
    QPointer<frmprogress> progress = openprogress();
    QVERIFY(progress);
    QPointer<frmpastquiz> past = openfirstpast(progress);
    QVERIFY(past);
    auto *again = past->findChild<QPushButton *>(QStringLiteral("cmdAgain"));
    QVERIFY(again->isEnabled());
    QCOMPARE(again->text(), QStringLiteral("Take this Quiz &Again"));
    again->click();

    // A new quiz of the same questions in the same order, run as a repeat.
    QCOMPARE(launched.size(), 5);
    const qint64 qid = launched.at(0).toLongLong();
    QVERIFY(qid > 4);
    QCOMPARE(launched.at(1).toInt(), 30);
    QCOMPARE(launched.at(2).toBool(), true);
    QStringList order;
    datasession s;
    for (const QVariantMap &r :
         s.select(QStringLiteral("SELECT vocabid, attempted, opts FROM testdetails WHERE qid = ? "
                                 "ORDER BY rowid"),
                  {qid}))
        order << r.value(QStringLiteral("vocabid")).toString() + QLatin1Char(' ') +
                     r.value(QStringLiteral("attempted")).toString() +
                     r.value(QStringLiteral("opts")).toString();
    QCOMPARE(order, QStringList({QStringLiteral("101 0"), QStringLiteral("201 0"),
                                 QStringLiteral("102 0")}));
    QCOMPARE(s.value(QStringLiteral("SELECT totalmarks FROM testque WHERE qid = ?"), {qid}).toInt(),
             30);
    // The quiz's criteria are the World Cup and keywords the record kept.
    QCOMPARE(s.value(QStringLiteral("SELECT f.tformatid FROM testque q JOIN testfilter f ON "
                                    "f.filterid = q.filterid WHERE q.qid = ?"),
                     {qid})
                 .toInt(),
             1);
    // My Progress and the past quiz gave way to it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!past || past->isreleased());
    QVERIFY(!progress || progress->isreleased());
}

void tst_pastquiz::another_users_past_quiz_is_for_reading_only()
{
    int launches = 0;
    formlauncher::add(QStringLiteral("frmoptions"), [&](const QVariantList &, QWidget *) {
        ++launches;
        auto *quiz = new finishedquiz;
        quiz->show();
        return quiz;
    });
    frmrepeatoptions *summary = takequiz();
    QVERIFY(summary);
    summary->findChild<QPushButton *>(QStringLiteral("cmdClose"))->click();
    quit();
    // Another pupil signs in and reads Ravi's record, as Class Results opens it.
    myapp->setusername(QStringLiteral("Kapil Dev"));
    const int quizzes = mfolder->value(QStringLiteral("SELECT count(*) FROM testque")).toInt();
    auto *progress = qobject_cast<frmprogress *>(
        formlauncher::open(QStringLiteral("frmprogress"), {QStringLiteral("Ravi Shastri")}));
    QVERIFY(progress);
    QVERIFY(!progress->ownrecord());
    frmpastquiz *past = openfirstpast(progress);
    QVERIFY(past);
    QCOMPARE(past->answers().size(), 3);
    // The quiz can be read and printed, but not taken in anyone's name.
    QVERIFY(past->findChild<QPushButton *>(QStringLiteral("cmdPrint"))->isEnabled());
    QVERIFY(!past->findChild<QPushButton *>(QStringLiteral("cmdAgain"))->isEnabled());
    past->takeagain();
    QCOMPARE(launches, 0);
    QCOMPARE(mfolder->value(QStringLiteral("SELECT count(*) FROM testque")).toInt(), quizzes);
    QVERIFY(!past->isreleased());
    QVERIFY(!progress->isreleased());
}

void tst_pastquiz::quiz_recorded_before_the_history_says_so()
{
    mfolder->exec(QStringLiteral(
        "INSERT INTO pastresult (username, finishedat, qid, quizdate, marks, possible, rightans, "
        "asked) VALUES ('Ravi Shastri', '2026-12-20T10:00:00', 3, '2026-12-20T09:55:00', 20, "
        "30, 2, 3)"));
    frmprogress *progress = openprogress();
    QVERIFY(progress);
    frmpastquiz *past = openfirstpast(progress);
    QVERIFY(past);
    QCOMPARE(past->windowTitle(), QStringLiteral("Past Quiz \u2014 20 Dec 2026, 10:00"));
    auto *none = past->findChild<QLabel *>(QStringLiteral("lblNoAnswers"));
    QVERIFY(none->isVisible());
    QCOMPARE(none->text(), frmpastquiz::noanswerstext());
    // Nothing promises what the form cannot do.
    QCOMPARE(past->findChild<QLabel *>(QStringLiteral("lblInstruction"))->text(),
             QStringLiteral("Every World Cup."));
    QVERIFY(!past->findChild<mygrid *>(QStringLiteral("grdResult"))->isVisible());
    QVERIFY(past->findChild<QLabel *>(QStringLiteral("lblScore"))
                ->text()
                .startsWith(QStringLiteral("20 of 30 marks")));
    QVERIFY(!past->findChild<QPushButton *>(QStringLiteral("cmdAgain"))->isEnabled());
    QVERIFY(!past->findChild<QPushButton *>(QStringLiteral("cmdPrint"))->isEnabled());
}

QTEST_MAIN(tst_pastquiz)
#include "tst_pastquiz.moc"
