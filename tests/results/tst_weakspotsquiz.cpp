// Practise Weak Spots on a fixed clock: the Quiz menu's entry follows what is
// due for the signed-in user, the quiz it starts holds exactly the questions
// due, and the answers given in it move them on.
#include "quizrecords.h"

#include "quiz/quizfixture.h"

#include "database/datasession.h"
#include "platform/randomsource.h"
#include "quiz/frmoptions.h"
#include "quiz/registerforms.h"
#include "results/registerforms.h"
#include "shell/formlauncher.h"
#include "shell/frmstart.h"
#include "shell/globals.h"
#include "shell/mainwindow.h"
#include "shell/remmenu.h"
#include "support/fixedclock.h"
#include "support/messagerecorder.h"
#include "userdata/progress.h"
#include "userdata/weakspots.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QtTest>

using namespace quizrecords;

namespace {

const QString user = QStringLiteral("Ada Tester");

// Day 0 is the last day of a year.
QDateTime at(int day, int hour, int minute = 0, int second = 0)
{
    return QDateTime(QDate(2030, 12, 31).addDays(day), QTime(hour, minute, second));
}

} // namespace

class tst_weakspotsquiz : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void entry_follows_what_is_due_on_the_clock();
    void practice_quiz_holds_exactly_the_questions_due();
    void answers_in_the_practice_quiz_move_the_questions_on();
    void tracker_adds_new_quizzes_and_reads_again_when_the_record_changed();

private:
    // Quiz `qid` finished at `when` by `who`, its questions answered so.
    void finish(qint64 qid, const QList<QPair<qint64, answer>> &answers, const QDateTime &when,
                const QString &who = user);
    // The Quiz menu opened, as a user would open it.
    void openquizmenu();
    QAction *entry() const;
    // The quiz form of the quiz with the highest number.
    frmoptions *newestquiz() const;

    std::unique_ptr<programfolder> mfolder;
    std::unique_ptr<fixedclock> mclock;
    std::unique_ptr<messagerecorder> mmessages;
    std::unique_ptr<fakeaudio> maudio;
    std::unique_ptr<mainwindow> mwindow;
};

void tst_weakspotsquiz::init()
{
    mfolder = std::make_unique<programfolder>();
    addplainquestions(*mfolder, 16);
    mfolder->exec(QStringLiteral("UPDATE config SET maxque = 10"));
    mclock = std::make_unique<fixedclock>(at(0, 9));
    mmessages = std::make_unique<messagerecorder>();
    globals().reset();
    randomsource::seed(2031);
    maudio = std::make_unique<fakeaudio>();
    quiz::registerforms();
    results::registerforms();
    myapp->setusername(user);
    mwindow = std::make_unique<mainwindow>();
    mwindow->setCentralWidget(new frmstart);
    remmenu(mwindow.get());
    mwindow->resize(1024, 720);
    mwindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(mwindow.get()));
}

void tst_weakspotsquiz::cleanup()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != mwindow.get())
            w->close();
    mwindow.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    maudio.reset();
    mmessages.reset();
    mclock.reset();
    mfolder.reset();
}

void tst_weakspotsquiz::finish(qint64 qid, const QList<QPair<qint64, answer>> &answers,
                               const QDateTime &when, const QString &who)
{
    addcriteria(*mfolder, qid);
    addquiz(*mfolder, qid, qid,
            {{QStringLiteral("quizdate"), when.addSecs(-600).toString(Qt::ISODate)},
             {QStringLiteral("totalque"), answers.size()},
             {QStringLiteral("totalmarks"), answers.size() * 10}});
    for (const auto &a : answers)
        adddetail(*mfolder, qid, a.first, a.second);
    datasession session;
    QVERIFY(progress::recordresult(session, qid, who, when).added);
    synccounters(*mfolder);
}

void tst_weakspotsquiz::openquizmenu()
{
    QMenu *quiz = mwindow->findChild<QMenu *>(QStringLiteral("padquiz"));
    QVERIFY(quiz);
    emit quiz->aboutToShow();
}

QAction *tst_weakspotsquiz::entry() const
{
    return mwindow->findChild<QAction *>(QStringLiteral("mnuweakspots"));
}

frmoptions *tst_weakspotsquiz::newestquiz() const
{
    const qint64 qid = mfolder->value(QStringLiteral("SELECT max(qid) FROM testque")).toLongLong();
    for (QWidget *w : QApplication::allWidgets())
        if (auto *q = qobject_cast<frmoptions *>(w))
            if (q->qid() == qid && !q->isreleased())
                return q;
    return nullptr;
}

void tst_weakspotsquiz::entry_follows_what_is_due_on_the_clock()
{
    QVERIFY(entry());
    QCOMPARE(entry()->text(), QStringLiteral("Practise &Weak Spots..."));
    openquizmenu();
    QVERIFY(!entry()->isEnabled());
    QCOMPARE(entry()->statusTip(),
             QStringLiteral("Nothing is due: a question answered wrongly, timed out or helped by "
                            "a hint comes back here the next day."));

    // Wrong in the afternoon of day 0: greyed to the last second of the day.
    finish(1, {{3, wrong}, {4, right}}, at(0, 15));
    mclock->set(at(0, 23, 59, 59));
    openquizmenu();
    QVERIFY(!entry()->isEnabled());
    QCOMPARE(entry()->statusTip(), QStringLiteral("Nothing is due before 1 January 2031."));

    mclock->set(at(1, 0));
    openquizmenu();
    QVERIFY(entry()->isEnabled());
    QCOMPARE(entry()->statusTip(), QStringLiteral("1 question is due for practice."));

    // A running practice of the other kind greys it as it greys the others.
    globals().setgpractice(true);
    QVERIFY(!entry()->isEnabled());
    globals().setgpractice(false);
    QVERIFY(entry()->isEnabled());

    // A quiz recorded while forms lock the menu counts once they have gone,
    // before the menu is opened again: a hint is a weak spot too.
    globals().setmformobj(true);
    finish(2, {{5, rightafterhint}}, at(0, 16));
    QCOMPARE(entry()->statusTip(), QStringLiteral("1 question is due for practice."));
    globals().setmformobj(false);
    QCOMPARE(entry()->statusTip(), QStringLiteral("2 questions are due for practice."));
}

void tst_weakspotsquiz::practice_quiz_holds_exactly_the_questions_due()
{
    // Question k answered wrongly on day k, so due on day k + 1; question 13
    // wrong today, 14 never wrong, 15 wrong but taken out of the bank since,
    // 16 wrong only for another user.
    for (qint64 k = 1; k <= 13; ++k)
        finish(k, {{k, k % 2 ? wrong : timedoutafterhint}}, at(k == 13 ? 20 : int(k), 10));
    finish(14, {{14, right}}, at(2, 10));
    finish(15, {{15, wrong}}, at(0, 10));
    finish(16, {{16, wrong}}, at(0, 11), QStringLiteral("Someone Else"));
    mfolder->exec(QStringLiteral("DELETE FROM vocabbnk WHERE vocabid = 15"));
    mclock->set(at(20, 18));

    openquizmenu();
    QVERIFY(entry()->isEnabled());
    QCOMPARE(entry()->statusTip(),
             QStringLiteral("12 questions are due for practice; the quiz takes the 10 most "
                            "overdue."));
    entry()->trigger();
    QVERIFY2(mmessages->texts().isEmpty(), qPrintable(mmessages->texts().join(u'|')));
    QPointer<frmoptions> quiz = newestquiz();
    QVERIFY(quiz);
    QTRY_VERIFY(quiz->isVisible());
    QCOMPARE(quiz->totalque(), 10);
    const qint64 qid = quiz->qid();
    QList<qint64> asked;
    for (const QVariantMap &row : datasession().select(
             QStringLiteral("SELECT vocabid FROM testdetails WHERE qid = ? ORDER BY vocabid"),
             {qid}))
        asked << row.value(QStringLiteral("vocabid")).toLongLong();
    QCOMPARE(asked, (QList<qint64>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // A quiz like any other: its own criteria, on every year, with the time
    // of the start screen's format.
    const QVariantMap record = datasession().first(
        QStringLiteral("SELECT q.totalque, q.totalmarks, q.timelimit, f.ageid, f.keywordtxt, "
                       "t.timeperque FROM testque q JOIN testfilter f ON f.filterid = q.filterid "
                       "JOIN testformat t ON t.tformatid = 1 WHERE q.qid = ?"),
        {qid});
    QCOMPARE(record.value(QStringLiteral("totalque")).toInt(), 10);
    QCOMPARE(record.value(QStringLiteral("totalmarks")).toDouble(),
             10 * mfolder->value(QStringLiteral("SELECT markperque FROM config")).toDouble());
    QCOMPARE(record.value(QStringLiteral("timelimit")).toInt(),
             record.value(QStringLiteral("timeperque")).toInt());
    QCOMPARE(record.value(QStringLiteral("ageid")).toInt(), 0);
    QCOMPARE(record.value(QStringLiteral("keywordtxt")).toString(), QString());
    // The menu is locked while the quiz runs.
    QVERIFY(globals().mformobj());
}

void tst_weakspotsquiz::answers_in_the_practice_quiz_move_the_questions_on()
{
    finish(1, {{1, wrong}, {2, wrong}, {3, right}}, at(0, 10));
    mclock->set(at(1, 10));
    openquizmenu();
    entry()->trigger();
    QPointer<frmoptions> quiz = newestquiz();
    QVERIFY(quiz);
    QTRY_VERIFY(quiz->isVisible());
    QCOMPARE(quiz->totalque(), 2);
    // The first question on show right, the second wrong.
    const qint64 rightone = quiz->currentvocabid();
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : quiz.data(),
                    Qt::Key(Qt::Key_A + quiz->correctoption() - 1));
    quiz->greettick();
    quiz->guardtick();
    QCOMPARE(quiz->currentque(), 2);
    const qint64 wrongone = quiz->currentvocabid();
    QVERIFY(wrongone != rightone);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : quiz.data(),
                    Qt::Key(Qt::Key_A + quiz->correctoption() % 4));
    quiz->greettick();
    quiz->guardtick();
    quiz->greettick();
    QVERIFY(quiz->blnendtest());
    // Recorded at the end, on the program's clock, as practice.
    const QVariantMap kept = datasession().first(
        QStringLiteral("SELECT finishedat, kind FROM pastresult ORDER BY resultid DESC LIMIT 1"));
    QCOMPARE(kept.value(QStringLiteral("finishedat")).toString(), at(1, 10).toString(Qt::ISODate));
    QCOMPARE(kept.value(QStringLiteral("kind")).toInt(), int(progress::quizkind::practice));
    quiz->close();
    QTRY_VERIFY(!globals().mformobj());

    // The wrong one is due again the next day; the right one, in box 2,
    // three days after it was answered.
    openquizmenu();
    QVERIFY(!entry()->isEnabled());
    QCOMPARE(entry()->statusTip(), QStringLiteral("Nothing is due before 2 January 2031."));
    mclock->set(at(2, 8));
    openquizmenu();
    QCOMPARE(entry()->statusTip(), QStringLiteral("1 question is due for practice."));
    entry()->trigger();
    quiz = newestquiz();
    QVERIFY(quiz);
    QCOMPARE(quiz->totalque(), 1);
    QCOMPARE(quiz->currentvocabid(), wrongone);
    quiz->close();
    QTRY_VERIFY(!globals().mformobj());
    // A quiz left before its end moves nothing; the right one joins on its
    // day.
    mclock->set(at(3, 23, 59));
    openquizmenu();
    QCOMPARE(entry()->statusTip(), QStringLiteral("1 question is due for practice."));
    mclock->set(at(4, 0));
    openquizmenu();
    QCOMPARE(entry()->statusTip(), QStringLiteral("2 questions are due for practice."));
}

void tst_weakspotsquiz::tracker_adds_new_quizzes_and_reads_again_when_the_record_changed()
{
    weakspots::duetracker tracker;
    auto look = [&](const QDateTime &now, const QString &who = user) {
        return tracker.dueat(datasession(), who, now);
    };
    // A question the quiz never reached was not answered at all.
    finish(1, {{1, wrong}, {4, neveranswered}}, at(0, 10));
    finish(2, {{1, right}}, at(1, 10));
    const weakspots::duetoday first = look(at(1, 12));
    QCOMPARE(first.due, 0);
    QCOMPARE(first.next, at(4, 0).date());
    QVERIFY(tracker.readwhole());
    QCOMPARE(look(at(1, 12)).next, at(4, 0).date());
    QVERIFY(!tracker.readwhole());

    // A quiz recorded since is added to what was taken.
    finish(3, {{1, right}}, at(5, 10));
    QCOMPARE(look(at(5, 12)).next, at(12, 0).date());
    QVERIFY(!tracker.readwhole());

    // One that comes back finished before the last one taken goes in its
    // place: box 3 counts from day 4, and the right answer on day 5 came
    // before it was due.
    finish(4, {{1, right}}, at(4, 10));
    QCOMPARE(look(at(5, 12)).next, at(11, 0).date());
    QVERIFY(tracker.readwhole());

    // Another name has its own history.
    finish(5, {{2, wrong}}, at(5, 11), QStringLiteral("Someone Else"));
    QCOMPARE(look(at(6, 0), QStringLiteral("Someone Else")).questions, QList<qint64>{2});
    QVERIFY(tracker.readwhole());
    QCOMPARE(look(at(6, 0)).questions, QList<qint64>{});
    QVERIFY(tracker.readwhole());

    // The record replaced, as a restore does, its rows numbered from 1 again.
    mfolder->exec(QStringLiteral("DELETE FROM pastanswer"));
    mfolder->exec(QStringLiteral("DELETE FROM pastresult"));
    finish(6, {{3, wrong}}, at(5, 9));
    QCOMPARE(look(at(6, 0)).questions, QList<qint64>{3});
    QVERIFY(tracker.readwhole());

    // A question taken out of the bank is left out at once.
    mfolder->exec(QStringLiteral("DELETE FROM vocabbnk WHERE vocabid = 3"));
    const weakspots::duetoday gone = look(at(6, 0));
    QVERIFY(!tracker.readwhole());
    QCOMPARE(gone.due, 0);
    QVERIFY(!gone.next.isValid());
}

QTEST_MAIN(tst_weakspotsquiz)
#include "tst_weakspotsquiz.moc"
