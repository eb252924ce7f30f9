// Every action of the quiz by keyboard, a quiz that leads to its results,
// and a countdown that stands still while the user reads something else.
#include "controls/graphicalbutton.h"
#include "controls/myclosebutton.h"
#include "controls/mycommandbutton.h"
#include "controls/myoptiongroup.h"
#include "quiz/frmoptions.h"
#include "quiz/myquiztimer.h"
#include "quiz/registerforms.h"
#include "quizfixture.h"
#include "shell/frmerrlog.h"

#include <QLabel>
#include <QPointer>
#include <QtTest>

class tst_quizkeys : public quizformtest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void tab_four_times_and_space_take_the_hint();
    void h_takes_the_hint_while_the_question_is_open();
    void hint_is_refused_once_the_question_closes_data();
    void hint_is_refused_once_the_question_closes();
    void the_end_leads_to_the_results_data();
    void the_end_leads_to_the_results();
    void the_countdown_stands_still_under_the_error_dialog();

private:
    frmoptions *open();
    template <typename T> T *child(const char *name)
    {
        T *w = mform->findChild<T *>(QLatin1String(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    void press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget *target = QApplication::focusWidget();
        QTest::keyClick(target ? target : mform.data(), Qt::Key(key), mods);
    }
    void calloutends()
    {
        mform->greettick();
        mform->guardtick();
    }
    int wrongposition() const { return mform->correctoption() % 4 + 1; }
    // Answers the four questions, the last one wrong, and lets the callouts end.
    void playtotheend();

    QPointer<frmoptions> mform;
    int msummaries = 0;
};

void tst_quizkeys::init()
{
    startquiz(42, 10);
    quiz::registerforms();
    msummaries = 0;
    formlauncher::add(QStringLiteral("frmrepeatoptions"), [this](const QVariantList &, QWidget *) {
        ++msummaries;
        auto *w = new QWidget;
        w->setObjectName(QStringLiteral("frmrepeatoptions"));
        return w;
    });
}

void tst_quizkeys::cleanup()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<frmerrlog *>(w))
            delete w;
    delete mform.data();
    closesummarystandin();
    endquiz();
}

frmoptions *tst_quizkeys::open()
{
    QWidget *w =
        formlauncher::open(QStringLiteral("frmoptions"), {3, 10, false, false, false}, nullptr);
    mform = qobject_cast<frmoptions *>(w);
    if (mform) {
        QApplication::setActiveWindow(mform);
        if (!QTest::qWaitForWindowExposed(mform))
            qWarning("quiz form not exposed");
    }
    return mform;
}

void tst_quizkeys::playtotheend()
{
    for (int i = 0; i < 3; ++i) {
        press(Qt::Key_A + mform->correctoption() - 1);
        calloutends();
    }
    QCOMPARE(mform->currentque(), 4);
    press(Qt::Key_A + wrongposition() - 1);
    calloutends();
    calloutends();
}

void tst_quizkeys::tab_four_times_and_space_take_the_hint()
{
    QVERIFY(open());
    // The first question has a hint; the focus starts on option A.
    QCOMPARE(QApplication::focusWidget(), child<myoptiongroup>("Myoptiongroup1")->option(1));
    for (int i = 0; i < 4; ++i)
        press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), child<mycommandbutton>("Showhint"));
    press(Qt::Key_Space);
    QVERIFY(mform->hintgiven());
    QCOMPARE(child<QLabel>("txtHintMsg")->text(), QStringLiteral("They won again in 1979."));
    // And on from Hint to Sound.
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), child<mycommandbutton>("chksilent"));
}

void tst_quizkeys::h_takes_the_hint_while_the_question_is_open()
{
    QVERIFY(open());
    press(Qt::Key_H);
    QVERIFY(mform->hintgiven());
    QVERIFY(child<QWidget>("Mucontainer2")->isVisibleTo(mform));
    // With the options panel open, H is nothing.
    press(Qt::Key_H);
    QVERIFY(!child<QWidget>("Mucontainer2")->isVisibleTo(mform));
    mform->closebutton()->click();
    QVERIFY(mform->panelopen());
    press(Qt::Key_H);
    QVERIFY(!child<QWidget>("Mucontainer2")->isVisibleTo(mform));
    QVERIFY(mform->panelopen());
}

void tst_quizkeys::hint_is_refused_once_the_question_closes_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("answered right") << QStringLiteral("right");
    QTest::newRow("answered wrong") << QStringLiteral("wrong");
    QTest::newRow("timed out") << QStringLiteral("time out");
    QTest::newRow("skipped with Next") << QStringLiteral("skip");
    QTest::newRow("quiz ended from the panel") << QStringLiteral("end");
}

void tst_quizkeys::hint_is_refused_once_the_question_closes()
{
    QFETCH(QString, how);
    QVERIFY(open());
    auto *hint = child<mycommandbutton>("Showhint");
    QVERIFY(hint->isEnabled());
    if (how == QLatin1String("right") || how == QLatin1String("wrong")) {
        press(Qt::Key_A +
              (how == QLatin1String("right") ? mform->correctoption() : wrongposition()) - 1);
    } else if (how == QLatin1String("time out")) {
        auto *countdown = child<myquiztimer>("Myquiztimer1");
        for (int i = 0; i < 11; ++i)
            countdown->tick();
    } else if (how == QLatin1String("skip")) {
        child<mycommandbutton>("nextquestion")->click();
    } else {
        mform->closebutton()->click();
        child<mycommandbutton>("cmdoptionEndTest")->click();
    }
    QVERIFY(mform->blnendtest());
    QVERIFY(!hint->isEnabled());
    // Neither the button's click nor H takes it now, nor does the panel
    // bring it back.
    mform->hintclick();
    press(Qt::Key_H);
    QVERIFY(!mform->hintgiven());
    mform->closebutton()->click();
    press(Qt::Key_Escape);
    QVERIFY(!mform->panelopen());
    QVERIFY(!hint->isEnabled());
}

void tst_quizkeys::the_end_leads_to_the_results_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Enter") << QStringLiteral("enter");
    QTest::newRow("Space") << QStringLiteral("space");
    QTest::newRow("a click on the picture") << QStringLiteral("click");
    QTest::newRow("Enter during Quiz Over!") << QStringLiteral("early");
}

void tst_quizkeys::the_end_leads_to_the_results()
{
    QFETCH(QString, how);
    QVERIFY(open());
    auto *next = child<mycommandbutton>("nextquestion");
    if (how == QLatin1String("early")) {
        for (int i = 0; i < 3; ++i) {
            press(Qt::Key_A + mform->correctoption() - 1);
            calloutends();
        }
        press(Qt::Key_A + wrongposition() - 1);
        calloutends();
        QVERIFY(child<QWidget>("imgGreet")->isVisibleTo(mform));
        QCOMPARE(child<QLabel>("lblGreet")->text(), QStringLiteral("\nQuiz Over!"));
    } else {
        playtotheend();
    }
    QCOMPARE(next->text(), QStringLiteral("Results"));
    QVERIFY(next->isEnabled());
    QVERIFY(next->isDefault());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(next));
    QVERIFY(!child<graphicalbutton>("btnNext")->disable());
    QCOMPARE(child<graphicalbutton>("btnNext")->regularpicture(),
             QStringLiteral("graphics\\blue\\buttons\\results_main.gif"));
    QCOMPARE(msummaries, 0);
    if (how == QLatin1String("click"))
        child<graphicalbutton>("btnNext")->click();
    else
        press(how == QLatin1String("space") ? Qt::Key_Space : Qt::Key_Return);
    QCOMPARE(msummaries, 1);
    QVERIFY(!mform->isVisible());
    QVERIFY(!mform->isreleased());
}

void tst_quizkeys::the_countdown_stands_still_under_the_error_dialog()
{
    QVERIFY(open());
    auto *countdown = child<myquiztimer>("Myquiztimer1");
    countdown->tick();
    QCOMPARE(countdown->countertext(), QStringLiteral("9"));
    errorinfo error;
    error.number = 1;
    error.message = QStringLiteral("Something went wrong");
    auto *dialog = new frmerrlog(error);
    dialog->show();
    for (int i = 0; i < 12; ++i)
        countdown->tick();
    QCOMPARE(countdown->countertext(), QStringLiteral("9"));
    QVERIFY(!mform->blnendtest());
    dialog->hide();
    countdown->tick();
    QCOMPARE(countdown->countertext(), QStringLiteral("8"));
    delete dialog;
}

QTEST_MAIN(tst_quizkeys)
#include "tst_quizkeys.moc"
