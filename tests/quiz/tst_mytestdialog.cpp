// The quiz dialog's own rules, apart from any answer layout: the time per
// question, a format that runs the whole quiz on one countdown, answers
// written to a named question, the menu flag on unload, and the close button
// that the dialog builds on.
#include "controls/myclosebutton.h"
#include "platform/randomsource.h"
#include "quiz/mydialogwithclose.h"
#include "quiz/myquiztimer.h"
#include "quiz/mytestdialog.h"
#include "quizfixture.h"
#include "shell/formlauncher.h"
#include "shell/globals.h"
#include "support/messagerecorder.h"

#include <QPointer>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

// A dialog with a save method that the close button can be told to run.
class savingdialog : public mydialogwithclose
{
    Q_OBJECT

public:
    int saves = 0;
    Q_INVOKABLE void savenow() { ++saves; }
};

class tst_mytestdialog : public quizformtest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void time_per_question_of_none_gives_ten_data();
    void time_per_question_of_none_gives_ten();
    void format_without_single_questions_runs_one_countdown();
    void updateanswer_with_a_vocabref_writes_that_question();
    void finished_quiz_is_recorded_with_the_kind_it_was_opened_as_data();
    void finished_quiz_is_recorded_with_the_kind_it_was_opened_as();
    void unload_keeps_the_menu_away_only_while_a_summary_is_open_data();
    void unload_keeps_the_menu_away_only_while_a_summary_is_open();
    void close_button_asks_only_when_told_data();
    void close_button_asks_only_when_told();

private:
    mytestdialog *open(const QVariantList &args);
    QVariant value(const QString &sql, const QVariantList &params = {}) const
    {
        return mpf->value(sql, params);
    }

    QPointer<mytestdialog> mdialog;
};

void tst_mytestdialog::init()
{
    startquiz(3, 10);
}

void tst_mytestdialog::cleanup()
{
    delete mdialog.data();
    closesummarystandin();
    endquiz();
}

mytestdialog *tst_mytestdialog::open(const QVariantList &args)
{
    mdialog = new mytestdialog;
    if (!mdialog->init(args))
        return nullptr;
    mdialog->show();
    QApplication::setActiveWindow(mdialog);
    return mdialog;
}

void tst_mytestdialog::time_per_question_of_none_gives_ten_data()
{
    QTest::addColumn<QVariant>("seconds");
    QTest::addColumn<int>("expected");
    QTest::newRow("zero") << QVariant(0) << 10;
    QTest::newRow("none") << QVariant() << 10;
    QTest::newRow("empty text") << QVariant(QString()) << 10;
    QTest::newRow("given") << QVariant(25) << 25;
}

void tst_mytestdialog::time_per_question_of_none_gives_ten()
{
    QFETCH(QVariant, seconds);
    QFETCH(int, expected);
    QVERIFY(open({3, seconds, false, false, false}));
    QCOMPARE(mdialog->timeperque(), expected);
    mdialog->setquestion();
    auto *countdown = mdialog->findChild<myquiztimer *>(QStringLiteral("Myquiztimer1"));
    QCOMPARE(countdown->countertext(), QString::number(expected));
    QVERIFY(countdown->isticking());
    QCOMPARE(mdialog->currentque(), 1);
    QCOMPARE(mdialog->findChild<myquiztimer *>(QStringLiteral("qcounter"))->countertext(),
             QStringLiteral("1/4"));
    QVERIFY(mdialog->mapplause());
    QVERIFY(mdialog->mregrets());
    QVERIFY(mdialog->mwaitwind());
}

void tst_mytestdialog::format_without_single_questions_runs_one_countdown()
{
    mpf->exec(QStringLiteral("INSERT INTO testformat (tformatid, testtype, testmodule, timeperque, "
                             "singleque) VALUES (2, 'Whole quiz', 'frmoptions', 15, 0)"));
    storequiz(*mpf, 5, {104, 102, 103}, 15, 8, 2);
    QVERIFY(open({5, 15, false, false, false}));
    QCOMPARE(mdialog->timeperque(), 45);
    auto *counter = mdialog->findChild<myquiztimer *>(QStringLiteral("qcounter"));
    QCOMPARE(counter->countertext(), QStringLiteral("3"));
    mdialog->setquestion();
    QCOMPARE(mdialog->currentque(), 0);
    QCOMPARE(counter->countertext(), QStringLiteral("3"));
    QCOMPARE(mdialog->findChild<myquiztimer *>(QStringLiteral("Myquiztimer1"))->countertext(),
             QStringLiteral("45"));
    // Closing the question display turns the Options button into Close.
    mdialog->showright();
    QCOMPARE(mdialog->closebutton()->text(), QStringLiteral("Close"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(mdialog->closebutton()));
}

void tst_mytestdialog::updateanswer_with_a_vocabref_writes_that_question()
{
    QVERIFY(open({3, 10, false, false, false}));
    QCOMPARE(mdialog->currentvocabid(), qint64(104));
    mdialog->updateanswer(true, true, 101, QStringLiteral("2 Twenty"), QStringLiteral("other"));
    auto field = [&](const char *name, qint64 vocabid) {
        return value(QStringLiteral("SELECT ") + QLatin1String(name) +
                         QStringLiteral(" FROM testdetails WHERE qid = 3 AND vocabid = ?"),
                     {vocabid});
    };
    QVERIFY(field("attempted", 101).toBool());
    QVERIFY(field("isright", 101).toBool());
    QVERIFY(field("hint", 101).toBool());
    QCOMPARE(field("marks", 101).toInt(), 5);
    QCOMPARE(field("useropt", 101).toString(), QStringLiteral("2 Twenty"));
    QCOMPARE(field("opts", 101).toString(), QStringLiteral("other"));
    QVERIFY(!field("attempted", 104).toBool());
    QCOMPARE(value(QStringLiteral("SELECT actright FROM testque WHERE qid = 3")).toInt(), 1);
    QCOMPARE(value(QStringLiteral("SELECT hintsused FROM testque WHERE qid = 3")).toInt(), 1);
    QCOMPARE(value(QStringLiteral("SELECT actmarks FROM testque WHERE qid = 3")).toInt(), 5);
    // Without a vocabref the question on show is written; the caption
    // written before stays when none is passed.
    mdialog->updateanswer(false, false);
    QVERIFY(field("attempted", 104).toBool());
    QCOMPARE(field("marks", 104).toInt(), 0);
    QCOMPARE(field("useropt", 101).toString(), QStringLiteral("2 Twenty"));
    QCOMPARE(value(QStringLiteral("SELECT actright FROM testque WHERE qid = 3")).toInt(), 1);
}

void tst_mytestdialog::finished_quiz_is_recorded_with_the_kind_it_was_opened_as_data()
{
    QTest::addColumn<QVariantList>("args");
    QTest::addColumn<int>("kind");
    QTest::newRow("from the criteria") << QVariantList{3, 10, false, false, false} << 0;
    // The follow-ups that ask a quiz's questions again open it as a repeat.
    QTest::newRow("a follow-up repeat") << QVariantList{3, 10, true, false, false} << 1;
    QTest::newRow("practice named")
        << QVariantList{3, 10, false, false, false, int(progress::quizkind::practice)} << 2;
    QTest::newRow("a repeat named ordinary")
        << QVariantList{3, 10, true, false, false, int(progress::quizkind::ordinary)} << 0;
}

void tst_mytestdialog::finished_quiz_is_recorded_with_the_kind_it_was_opened_as()
{
    QFETCH(QVariantList, args);
    QFETCH(int, kind);
    QVERIFY(open(args));
    QCOMPARE(int(mdialog->kind()), kind);
    mdialog->updateanswer(true, false);
    mdialog->endtest();
    QCOMPARE(value(QStringLiteral("SELECT group_concat(qid || ':' || kind) FROM pastresult"))
                 .toString(),
             QStringLiteral("3:%1").arg(kind));
}

void tst_mytestdialog::unload_keeps_the_menu_away_only_while_a_summary_is_open_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<bool>("summarystays");
    QTest::addColumn<bool>("mformobj");
    QTest::newRow("summary still open") << 1 << true << true;
    QTest::newRow("summary closed first") << 1 << false << false;
    QTest::newRow("closed from the panel") << 3 << false << false;
}

void tst_mytestdialog::unload_keeps_the_menu_away_only_while_a_summary_is_open()
{
    QFETCH(int, entry);
    QFETCH(bool, summarystays);
    QFETCH(bool, mformobj);
    QPointer<QWidget> summary;
    formlauncher::add(QStringLiteral("frmrepeatoptions"),
                      [&summary](const QVariantList &, QWidget *) {
                          auto *w = new QWidget;
                          w->setObjectName(QStringLiteral("frmrepeatoptions"));
                          summary = w;
                          return w;
                      });
    QVERIFY(open({3, 10, false, false, false}));
    globals().setmformobj(!mformobj);
    mdialog->onselect(entry);
    if (entry == 1) {
        QVERIFY(summary);
        QVERIFY(!mdialog->isVisible());
        QVERIFY(!mdialog->isreleased());
        if (!summarystays)
            delete summary.data();
        // The summary releases the quiz it was handed.
        mdialog->release();
    }
    QVERIFY(mdialog->isreleased());
    QCOMPARE(globals().mformobj(), mformobj);
}

void tst_mytestdialog::close_button_asks_only_when_told_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QString>("savemethod");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("released");
    QTest::addColumn<int>("saves");
    QTest::newRow("class value: no question")
        << false << QString() << int(QMessageBox::NoButton) << true << 0;
    QTest::newRow("asked, Yes saves and closes")
        << true << QStringLiteral("savenow") << int(QMessageBox::Yes) << true << 1;
    QTest::newRow("asked, Yes without a save method")
        << true << QString() << int(QMessageBox::Yes) << true << 0;
    QTest::newRow("asked, No keeps the form")
        << true << QStringLiteral("savenow") << int(QMessageBox::No) << false << 0;
}

void tst_mytestdialog::close_button_asks_only_when_told()
{
    QFETCH(bool, confirm);
    QFETCH(QString, savemethod);
    QFETCH(int, answer);
    QFETCH(bool, released);
    QFETCH(int, saves);
    QPointer<savingdialog> form = new savingdialog;
    form->show();
    myclosebutton *button = form->closebutton();
    QCOMPARE(button->objectName(), QStringLiteral("Myclosebutton1"));
    QCOMPARE(button->text(), QStringLiteral("&Close"));
    QVERIFY(button->cancel());
    QVERIFY(!button->confirmbeforeclose());
    QCOMPARE(button->confirmmessage(), QStringLiteral("Do you want to save changes?"));
    button->setconfirmbeforeclose(confirm);
    button->setsavemethod(savemethod);
    if (answer != QMessageBox::NoButton)
        mrec->answer(QMessageBox::StandardButton(answer));
    button->click();
    if (confirm) {
        QCOMPARE(mrec->texts(), QStringList{QStringLiteral("Do you want to save changes?")});
        QCOMPARE(mrec->messages().first().icon, QMessageBox::Question);
        QCOMPARE(mrec->messages().first().buttons, QMessageBox::Yes | QMessageBox::No);
    } else {
        QVERIFY(mrec->messages().isEmpty());
    }
    QCOMPARE(form->saves, saves);
    QCOMPARE(form->isreleased(), released);
    if (released)
        QTRY_VERIFY(form.isNull());
    else
        delete form.data();
}

QTEST_MAIN(tst_mytestdialog)
#include "tst_mytestdialog.moc"
