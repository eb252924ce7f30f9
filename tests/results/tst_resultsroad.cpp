// One quiz and its retake in one event loop: the criteria form draws a
// quiz, it is played to the end, its summary shows every answer, the retake
// of the wrong answers is played and its own summary shows only those.
#include "quizrecords.h"

#include "controls/myclosebutton.h"
#include "controls/mycombobox.h"
#include "controls/mygrid.h"
#include "database/datasession.h"
#include "platform/audioplayer.h"
#include "platform/randomsource.h"
#include "quiz/frmoptions.h"
#include "quiz/registerforms.h"
#include "results/frmrepeatoptions.h"
#include "results/registerforms.h"
#include "selection/frmtestselect.h"
#include "selection/registerforms.h"
#include "shell/formlauncher.h"
#include "shell/frmstart.h"
#include "shell/globals.h"
#include "shell/mainwindow.h"
#include "support/messagerecorder.h"

#include <QPointer>
#include <QPushButton>
#include <QtTest>

class tst_resultsroad : public QObject
{
    Q_OBJECT

private slots:
    void quiz_summary_retake_of_the_wrong_answers_and_its_summary();

private:
    int mrecordedatend = 0;
    // Answers every question of `quiz` in turn, wrongly where `wrong` says
    // so, ends the quiz and hands over to its summary.
    frmrepeatoptions *play(frmoptions *quiz, const QList<bool> &wrong);
    QStringList column(frmrepeatoptions *summary, int c) const;
};

frmrepeatoptions *tst_resultsroad::play(frmoptions *quiz, const QList<bool> &wrong)
{
    for (int i = 0; i < wrong.size(); ++i) {
        if (quiz->currentque() != i + 1) {
            qWarning("question %d is not on show", i + 1);
            return nullptr;
        }
        const int right = quiz->correctoption();
        const int position = wrong.at(i) ? right % 4 + 1 : right;
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : quiz,
                        Qt::Key(Qt::Key_A + position - 1));
        // The callout's three seconds, and the short guard after it.
        quiz->greettick();
        quiz->guardtick();
        const bool last = i + 1 == wrong.size();
        if (last)
            quiz->greettick(); // "Quiz Over!"
        else if (wrong.at(i))
            quiz->nextclick();
    }
    if (!quiz->blnendtest())
        qWarning("the quiz did not end");
    // The quiz's end, before any summary, puts it on the record of progress.
    mrecordedatend =
        datasession()
            .value(QStringLiteral("SELECT count(*) FROM pastresult WHERE qid = ?"), {quiz->qid()})
            .toInt();
    quiz->closebutton()->click();
    QPushButton *summaryentry = quiz->findChild<QPushButton *>(QStringLiteral("cmdoptionSummary"));
    if (!summaryentry)
        return nullptr;
    summaryentry->click();
    // The summary just opened is the one of this quiz.
    const QWidgetList all = QApplication::allWidgets();
    for (QWidget *w : all)
        if (auto *s = qobject_cast<frmrepeatoptions *>(w))
            if (s->qid() == quiz->qid() && !s->isreleased())
                return s;
    return nullptr;
}

QStringList tst_resultsroad::column(frmrepeatoptions *summary, int c) const
{
    QAbstractItemModel *model = summary->findChild<mygrid *>(QStringLiteral("grdResult"))->model();
    QStringList texts;
    for (int r = 0; r < model->rowCount(); ++r)
        texts << model->index(r, c).data().toString();
    return texts;
}

void tst_resultsroad::quiz_summary_retake_of_the_wrong_answers_and_its_summary()
{
    programfolder folder;
    folder.addquestions(1983, 5, 1);
    messagerecorder messages;
    globals().reset();
    randomsource::seed(1983);
    audio::setplayerfactory([] { return std::unique_ptr<audioplayer>(); });
    audio::setsoundplayer([](const QString &) {});
    selection::registerforms();
    quiz::registerforms();
    results::registerforms();
    myapp->setusername(QStringLiteral("Viv Richards"));

    auto window = std::make_unique<mainwindow>();
    window->setCentralWidget(new frmstart);
    window->resize(1024, 720);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    // The criteria: the 1983 World Cup, music off.
    formlauncher::open(QStringLiteral("frmtestselect"),
                       {false, false, false, false, false, false, false, 1});
    QPointer<frmtestselect> criteria =
        qobject_cast<frmtestselect *>(formlauncher::findopen(QStringLiteral("FRMTESTSELECT")));
    QVERIFY(criteria);
    auto *year = criteria->findChild<mycombobox *>(QStringLiteral("combo3"));
    year->setCurrentIndex(year->findText(QStringLiteral("1983")));
    criteria->findChild<QAbstractButton *>(QStringLiteral("chksilent"))->setChecked(false);
    QTest::mouseClick(criteria->findChild<QPushButton *>(QStringLiteral("cmdstart")),
                      Qt::LeftButton);
    QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join(u'|')));
    criteria->greettick();
    QPointer<frmoptions> first =
        qobject_cast<frmoptions *>(formlauncher::findopen(QStringLiteral("frmoptions")));
    QVERIFY(first);
    QTRY_VERIFY(first->isVisible());
    QCOMPARE(first->totalque(), 5);

    // Questions 2 and 4 answered wrongly.
    QPointer<frmrepeatoptions> summary = play(first, {false, true, false, true, false});
    QCOMPARE(mrecordedatend, 1);
    QVERIFY(summary);
    QTRY_VERIFY(criteria.isNull());
    QVERIFY(summary->isVisible());
    QVERIFY(first && first->isHidden());
    QCOMPARE(column(summary, 1),
             (QStringList{QStringLiteral("Correct"), QStringLiteral("Incorrect"),
                          QStringLiteral("Correct"), QStringLiteral("Incorrect"),
                          QStringLiteral("Correct")}));
    QCOMPARE(column(summary, 4),
             (QStringList{QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("10"),
                          QStringLiteral("0"), QStringLiteral("10")}));
    const QStringList questions = column(summary, 0);
    const QStringList answers = column(summary, 3);
    for (int r : {0, 2, 4})
        QCOMPARE(column(summary, 2).at(r), answers.at(r));
    for (int r : {1, 3}) {
        QVERIFY(!column(summary, 2).at(r).isEmpty());
        QVERIFY(column(summary, 2).at(r) != answers.at(r));
    }
    QVERIFY(globals().mformobj());
    QCOMPARE(globals().gobjrepeatoptions(), 1);

    // Retake the wrong ones: the first entry, run by Enter on the grid.
    auto *options = summary->findChild<mycombobox *>(QStringLiteral("cboOptions"));
    QCOMPARE(options->currentText(), QStringLiteral("Take Quiz on Incorrectly Answered Questions"));
    auto *grid = summary->findChild<mygrid *>(QStringLiteral("grdResult"));
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Return);
    QPointer<frmoptions> retake;
    for (QWidget *w : QApplication::allWidgets())
        if (auto *q = qobject_cast<frmoptions *>(w))
            if (q != first.data() && !q->isreleased())
                retake = q;
    QVERIFY(retake);
    QTRY_VERIFY(retake->isVisible());
    QCOMPARE(retake->totalque(), 2);
    // The finished quiz and its summary wait behind the retake.
    QVERIFY(summary && summary->isHidden());
    QVERIFY(first && !first->isreleased());

    QPointer<frmrepeatoptions> second = play(retake, {false, false});
    QVERIFY(second);
    QCOMPARE(mrecordedatend, 1);
    // One row for each quiz played, the first and its retake, in the name of
    // the player; the retake is told apart as one.
    QCOMPARE(folder
                 .value(QStringLiteral("SELECT group_concat(rightans || '/' || asked || ':' || "
                                       "kind, ' ') FROM (SELECT * FROM pastresult WHERE "
                                       "username = 'Viv Richards' ORDER BY resultid)"))
                 .toString(),
             QStringLiteral("3/5:0 2/2:1"));
    QTRY_VERIFY(summary.isNull());
    QTRY_VERIFY(first.isNull());
    QCOMPARE(column(second, 0), (QStringList{questions.at(1), questions.at(3)}));
    QCOMPARE(column(second, 1),
             (QStringList{QStringLiteral("Correct"), QStringLiteral("Correct")}));
    QCOMPARE(column(second, 3), (QStringList{answers.at(1), answers.at(3)}));
    QCOMPARE(globals().gobjrepeatoptions(), 1);
    QVERIFY(globals().mformobj());
    QVERIFY(!window->closebox());
    // The retake's summary offers no further retake.
    QCOMPARE(second->findChild<mycombobox *>(QStringLiteral("cboOptions"))->currentText(),
             QStringLiteral("Repeat this Quiz"));

    // Closing the summary ends the quiz flow: menu and close box are back.
    QTest::mouseClick(second->findChild<QPushButton *>(QStringLiteral("cmdClose")), Qt::LeftButton);
    QTRY_VERIFY(second.isNull());
    QTRY_VERIFY(retake.isNull());
    QCOMPARE(globals().gobjrepeatoptions(), 0);
    QCOMPARE(globals().gintscreen(), 0);
    QVERIFY(!globals().mformobj());
    QVERIFY(window->closebox());
    // Each quiz form says once that it has no music; nothing else was said.
    for (const QString &text : messages.texts())
        QCOMPARE(text, QStringLiteral("Media Player is not installed"));

    window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    audio::setplayerfactory({});
    audio::setsoundplayer({});
}

QTEST_MAIN(tst_resultsroad)
#include "tst_resultsroad.moc"
