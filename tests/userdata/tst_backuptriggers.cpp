// Where the program copies the data into Backups: after every import (the
// command line's and the question bank's), every question saved or deleted,
// every finished quiz and at every normal quit, and nowhere else; a copy that
// cannot be made is told and the user's work goes on.
#include "quiz/quizfixture.h"

#include "controls/myeditbox.h"
#include "controls/mytextbox.h"
#include "database/datasession.h"
#include "database/questionfile.h"
#include "questionbank/commandline.h"
#include "questionbank/frmquestionbank.h"
#include "questionbank/frmquestionedit.h"
#include "questionbank/registerforms.h"
#include "quiz/frmoptions.h"
#include "quiz/quizdata.h"
#include "quiz/registerforms.h"
#include "results/registerforms.h"
#include "shell/frmshutdown.h"
#include "shell/myform.h"
#include "shell/myquit.h"
#include "shell/programend.h"
#include "support/childprogram.h"
#include "support/filebytes.h"
#include "userdata/ownquestions.h"
#include "userdata/snapshot.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextStream>

namespace {

questionfile::record ownquestion()
{
    questionfile::record q;
    q.year = QStringLiteral("1983");
    q.category = QStringLiteral("General");
    q.difficulty = QStringLiteral("Easy");
    q.question = QStringLiteral("Who made 175 not out against Zimbabwe at Tunbridge Wells?");
    q.options = {QStringLiteral("Kapil Dev"), QStringLiteral("Sunil Gavaskar"),
                 QStringLiteral("Mohinder Amarnath"), QStringLiteral("Roger Binny")};
    q.correct = 0;
    return q;
}

QString questionsfile(const QString &path, int count)
{
    QString body = questionfile::columns().join(QLatin1Char('\t')) + QLatin1Char('\n');
    for (int i = 1; i <= count; ++i)
        body += QStringLiteral("\t1983\tGeneral\tEasy\tClub question %1?\tw\tx\ty\tz\tA\t\t\t\t\t"
                               "\t\t\n")
                    .arg(i);
    writebytes(path, body.toUtf8());
    return path;
}

// Answers every question of the running quiz rightly until its end.
void playtotheend(frmoptions *quiz, int questions)
{
    for (int i = 0; i < questions; ++i) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : quiz,
                        Qt::Key(Qt::Key_A + quiz->correctoption() - 1));
        quiz->greettick();
        quiz->guardtick();
        if (i + 1 == questions)
            quiz->greettick();
    }
}

int count(const QString &db, const QString &sql)
{
    return peek(db, sql).toInt();
}

} // namespace

class tst_backuptriggers : public quizformtest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void each_change_worth_keeping_makes_a_copy_data();
    void each_change_worth_keeping_makes_a_copy();
    void copy_that_cannot_be_made_is_told_and_the_work_goes_on_data();
    void copy_that_cannot_be_made_is_told_and_the_work_goes_on();

private:
    // Does what the row names.
    void act(const QString &trigger);
    qint64 mownid = 0;
};

void tst_backuptriggers::init()
{
    startquiz(1983, 30);
    resetquitting();
    programend::setender([](int) {});
    questionbank::registerforms();
    quiz::registerforms();
    results::registerforms();
    myapp->setusername(QStringLiteral("Anil"));
}

void tst_backuptriggers::cleanup()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *f = qobject_cast<myform *>(w))
            f->release();
        else if (qobject_cast<frmshutdown *>(w))
            delete w;
    }
    closesummarystandin();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frmquestionbank::setfilechooser({});
    programend::setender({});
    resetquitting();
    endquiz();
}

void tst_backuptriggers::act(const QString &trigger)
{
    if (trigger == u"command line import" || trigger == u"command line import of a bad file") {
        QString out;
        QString err;
        QTextStream o(&out);
        QTextStream e(&err);
        const QString file = questionsfile(mpf->file(QStringLiteral("club.tsv")),
                                           trigger.endsWith(u"bad file") ? 0 : 2);
        if (trigger.endsWith(u"bad file"))
            writebytes(file, "not\ta question file\n");
        questionbank::runcommand({QStringLiteral("--import"), file}, mpf->path(), mpf->path(), o,
                                 e);
    } else if (trigger == u"question bank import") {
        const QString file = questionsfile(mpf->file(QStringLiteral("club.tsv")), 2);
        frmquestionbank::setfilechooser([file](QWidget *, bool) { return file; });
        auto *bank =
            qobject_cast<frmquestionbank *>(formlauncher::open(QStringLiteral("frmquestionbank")));
        QVERIFY(bank);
        bank->importclick();
    } else if (trigger == u"question saved in the editor") {
        auto *bank =
            qobject_cast<frmquestionbank *>(formlauncher::open(QStringLiteral("frmquestionbank")));
        QVERIFY(bank);
        bank->newclick();
        auto *editor = bank->findChild<frmquestionedit *>();
        QVERIFY(editor);
        // Another question than the one already stored: the same one again
        // would be refused as a copy of it.
        questionfile::record q = ownquestion();
        q.question.replace(QStringLiteral("175 not out"), QStringLiteral("a century"));
        editor->findChild<myeditbox *>(QStringLiteral("txtQuestion"))->setPlainText(q.question);
        const char letters[] = {'A', 'B', 'C', 'D'};
        for (int i = 0; i < 4; ++i)
            editor->findChild<mytextbox *>(QStringLiteral("txtOption") + QLatin1Char(letters[i]))
                ->setText(q.options.at(i));
        editor->findChild<QRadioButton *>(QStringLiteral("optCorrectA"))->click();
        editor->findChild<QPushButton *>(QStringLiteral("cmdSave"))->click();
    } else if (trigger == u"question deleted") {
        auto *bank =
            qobject_cast<frmquestionbank *>(formlauncher::open(QStringLiteral("frmquestionbank")));
        QVERIFY(bank);
        bank->selectid(mownid);
        QCOMPARE(bank->currentid(), mownid);
        bank->deleteclick();
    } else if (trigger == u"quiz played to its end") {
        auto *quiz = qobject_cast<frmoptions *>(
            formlauncher::open(QStringLiteral("frmoptions"), {3, 30, false, false, false}));
        QVERIFY(quiz);
        playtotheend(quiz, 4);
        QVERIFY(quiz->blnendtest());
    } else if (trigger == u"summary of a quiz left early") {
        datasession session;
        quizdata::updateanswer(session, 3, 104, true, false, 10, 5);
        auto *quiz = new myform;
        quiz->setObjectName(QStringLiteral("frmoptions"));
        QVERIFY(formlauncher::open(QStringLiteral("frmrepeatoptions"),
                                   {3, QStringLiteral("Test"), QVariant::fromValue<QObject *>(quiz),
                                    QStringLiteral("frmoptions"), 7}));
    } else if (trigger == u"exit") {
        QVERIFY(myquit(quitpath::user));
    } else if (trigger == u"end of the desktop session") {
        QVERIFY(myquit(quitpath::system));
    } else if (trigger == u"quit after an unexpected error") {
        QVERIFY(myquit(quitpath::errorlog));
    } else {
        QFAIL(qPrintable(trigger));
    }
}

void tst_backuptriggers::each_change_worth_keeping_makes_a_copy_data()
{
    // What the new copy holds: own questions, past quizzes and quizzes of
    // the run; -1 for no new copy at all.
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<int>("own");
    QTest::addColumn<int>("past");
    QTest::addColumn<int>("quizzes");
    QTest::newRow("command line import") << "command line import" << 3 << 0 << 1;
    QTest::newRow("command line import of a bad file")
        << "command line import of a bad file" << -1 << 0 << 0;
    QTest::newRow("question bank import") << "question bank import" << 3 << 0 << 1;
    QTest::newRow("question saved in the editor") << "question saved in the editor" << 2 << 0 << 1;
    QTest::newRow("question deleted") << "question deleted" << 0 << 0 << 1;
    QTest::newRow("quiz played to its end") << "quiz played to its end" << 1 << 1 << 1;
    QTest::newRow("summary of a quiz left early") << "summary of a quiz left early" << 1 << 1 << 1;
    // The copy at a quit is taken once the quizzes of the run are gone.
    QTest::newRow("exit") << "exit" << 1 << 0 << 0;
    QTest::newRow("end of the desktop session") << "end of the desktop session" << 1 << 0 << 0;
    QTest::newRow("quit after an unexpected error")
        << "quit after an unexpected error" << -1 << 0 << 0;
}

void tst_backuptriggers::each_change_worth_keeping_makes_a_copy()
{
    QFETCH(QString, trigger);
    QFETCH(int, own);
    QFETCH(int, past);
    QFETCH(int, quizzes);
    {
        // One own question already, stored without the forms.
        datasession session;
        const ownquestions::outcome saved = ownquestions::save(session, ownquestion());
        QVERIFY(saved.ok);
        mownid = saved.vocabid;
    }
    const snapshot::result before = snapshot::take(QDateTime::currentDateTime().addSecs(-60));
    QVERIFY2(before.ok, qPrintable(before.error));

    act(trigger);
    if (QTest::currentTestFailed())
        return;
    const QList<snapshot::info> copies = snapshot::list();
    if (own < 0) {
        QCOMPARE(copies.size(), 1);
        QCOMPARE(copies.first().path, before.path);
        return;
    }
    QCOMPARE(copies.size(), 2);
    const snapshot::info &made = copies.first();
    QVERIFY(made.path != before.path);
    QVERIFY(snapshot::sound(made.path));
    QCOMPARE(made.ownquestions, own);
    QCOMPARE(made.pastquizzes, past);
    QCOMPARE(count(made.path, QStringLiteral("SELECT count(*) FROM testque")), quizzes);
    // The copy holds what the database holds after the change.
    QCOMPARE(count(made.path, QStringLiteral("SELECT count(*) FROM vocabbnk")),
             count(mpf->dbpath(), QStringLiteral("SELECT count(*) FROM vocabbnk")));
    QVERIFY2(mrec->texts().filter(QStringLiteral("could not be made")).isEmpty(),
             qPrintable(mrec->texts().join(QLatin1Char('|'))));
}

void tst_backuptriggers::copy_that_cannot_be_made_is_told_and_the_work_goes_on_data()
{
    QTest::addColumn<QString>("trigger");
    QTest::newRow("question saved in the editor") << "question saved in the editor";
    QTest::newRow("quiz played to its end") << "quiz played to its end";
    QTest::newRow("exit") << "exit";
}

void tst_backuptriggers::copy_that_cannot_be_made_is_told_and_the_work_goes_on()
{
    QFETCH(QString, trigger);
    // Backups cannot be made: a file stands where the folder should.
    QVERIFY(writebytes(snapshot::folder(), "in the way"));
    act(trigger);
    QCOMPARE(filebytes(snapshot::folder()), QByteArray("in the way"));
    const QStringList told = mrec->texts().filter(QStringLiteral("could not be made"));
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.first().startsWith(QStringLiteral("Your data is stored, but its backup in ")),
             qPrintable(told.first()));
    QCOMPARE(mrec->messages().last().icon, QMessageBox::Warning);
    // What the user did is stored and the program goes on as before.
    const QString db = mpf->dbpath();
    if (trigger == u"question saved in the editor") {
        QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM vocabbnk WHERE vocabid >= %1")
                               .arg(ownquestions::firstownid)),
                 1);
        QVERIFY(!formlauncher::findopen(QStringLiteral("frmquestionedit")));
        QVERIFY(formlauncher::findopen(QStringLiteral("frmquestionbank")));
    } else if (trigger == u"quiz played to its end") {
        QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM pastresult")), 1);
        QCOMPARE(formlauncher::findopen(QStringLiteral("frmoptions"))
                     ->findChild<QLabel *>(QStringLiteral("lblGreet"))
                     ->text(),
                 QStringLiteral("\nQuiz Over!"));
    } else {
        QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM testque")), 0);
        QVERIFY(quitting());
        bool closing = false;
        for (QWidget *w : QApplication::topLevelWidgets())
            closing = closing || (qobject_cast<frmshutdown *>(w) && w->isVisible());
        QVERIFY(closing);
    }
}

QTEST_MAIN(tst_backuptriggers)
#include "tst_backuptriggers.moc"
