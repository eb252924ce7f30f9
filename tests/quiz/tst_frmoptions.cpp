// One answer cycle of the multiple-choice form, state by state: what is
// stored and what the user sees.
#include "controls/graphicalbutton.h"
#include "controls/mucontainer.h"
#include "controls/mycheckbox.h"
#include "controls/myclosebutton.h"
#include "controls/mycommandbutton.h"
#include "controls/myeditbox.h"
#include "controls/myimage.h"
#include "controls/mylabel.h"
#include "controls/myoptiongroup.h"
#include "controls/myshape.h"
#include "controls/mytimer.h"
#include "platform/randomsource.h"
#include "quiz/answercycle.h"
#include "quiz/frmoptions.h"
#include "quiz/myquiztimer.h"
#include "quiz/registerforms.h"
#include "quizfixture.h"
#include "shell/formlauncher.h"
#include "shell/globals.h"
#include "shell/helpkey.h"
#include "support/messagerecorder.h"
#include "userdata/ownquestions.h"

#include <QPointer>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

namespace {

const QColor green(0, 127, 73);
const QColor wrongred(200, 0, 0);

struct stored
{
    int marks;
    bool isright;
    bool hint;
    bool attempted;
    QString useropt;
};

} // namespace

class tst_frmoptions : public quizformtest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opening_shows_the_first_stored_question();
    void no_quiz_number_opens_nothing();
    void answers_are_stored_and_shown_data();
    void answers_are_stored_and_shown();
    void correct_answer_moves_on_after_the_callout();
    void wrong_answer_waits_for_next_with_a_blinking_button();
    void time_out_shows_zero_for_a_tick_then_closes_the_question_data();
    void time_out_shows_zero_for_a_tick_then_closes_the_question();
    void time_out_while_the_panel_is_open_closes_the_panel();
    void time_out_on_the_last_question_ends_the_quiz();
    void keys_on_a_timed_out_question_answer_nothing_data();
    void keys_on_a_timed_out_question_answer_nothing();
    void skip_shows_the_correct_answer_then_moves_on_data();
    void skip_shows_the_correct_answer_then_moves_on();
    void direct_click_on_a_correct_group2_option_moves_on_at_once();
    void direct_click_on_a_wrong_group2_option_puts_the_focus_on_next();
    void last_question_ends_in_quiz_over();
    void hint_box_shows_the_hint_and_counts_once_taken();
    void longest_hint_the_bank_takes_shows_whole();
    void swallowed_letters_do_nothing();
    void answers_ignored_while_a_callout_shows();
    void summary_entry_hands_over_and_closes_the_question();
    void end_quiz_entry_shows_quiz_over_and_leaves_the_rest_unattempted();
    void close_entry_asks_before_ending_the_quiz_data();
    void close_entry_asks_before_ending_the_quiz();
    void panel_keys_wrap_and_highlight();
    void closing_the_panel_keeps_a_closed_question_closed();
    void callout_ending_behind_the_panel_deals_a_question_that_takes_no_input_data();
    void callout_ending_behind_the_panel_deals_a_question_that_takes_no_input();
    void enter_and_space_on_an_open_question_answer_nothing_data();
    void enter_and_space_on_an_open_question_answer_nothing();
    void input_right_after_a_callout_deals_a_question_is_ignored_data();
    void input_right_after_a_callout_deals_a_question_is_ignored();
    void quit_question_holds_the_timers_data();
    void quit_question_holds_the_timers();
    void panel_underlines_sit_under_the_key_letters_data();
    void panel_underlines_sit_under_the_key_letters();
    void escape_hides_the_hint_box_then_asks_to_quit_data();
    void escape_hides_the_hint_box_then_asks_to_quit();
    void quitting_asks_first_data();
    void quitting_asks_first();
    void help_button_and_f1_open_topic_9();
    void tab_cycle_data();
    void tab_cycle();
    void focus_frames_follow_the_focus();
    void the_controls_render_the_answer_cycle_data();
    void the_controls_render_the_answer_cycle();
    void fits_the_main_window();

private:
    frmoptions *open(int seconds = 10, bool sounds = false);
    template <typename T> T *child(const char *name)
    {
        T *w = mform->findChild<T *>(QLatin1String(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    stored record(qint64 vocabid) const;
    QVariant total(const char *field) const;
    qint64 vocabonshow() const { return mform->currentvocabid(); }
    int wrongposition() const { return mform->correctoption() % 4 + 1; }
    void press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier);
    // The callout ends by its timer and, should it deal a question, the
    // short guard against input meant for the last one is over too.
    void calloutends()
    {
        mform->greettick();
        mform->guardtick();
    }

    QPointer<frmoptions> mform;
    QVariantList msummaryargs;
    int msummaries = 0;
};

void tst_frmoptions::init()
{
    startquiz(42, 10);
    quiz::registerforms();
    msummaryargs.clear();
    msummaries = 0;
    // The results summary comes with its own issue; here it only records how
    // it was asked for.
    formlauncher::add(QStringLiteral("frmrepeatoptions"),
                      [this](const QVariantList &args, QWidget *) {
                          msummaryargs = args;
                          ++msummaries;
                          auto *w = new QWidget;
                          w->setObjectName(QStringLiteral("frmrepeatoptions"));
                          w->setAttribute(Qt::WA_DeleteOnClose);
                          return w;
                      });
}

void tst_frmoptions::cleanup()
{
    delete mform.data();
    closesummarystandin();
    endquiz();
}

frmoptions *tst_frmoptions::open(int seconds, bool sounds)
{
    QWidget *w = formlauncher::open(QStringLiteral("frmoptions"),
                                    {3, seconds, false, false, sounds}, nullptr);
    mform = qobject_cast<frmoptions *>(w);
    if (mform) {
        QApplication::setActiveWindow(mform);
        if (!QTest::qWaitForWindowExposed(mform))
            qWarning("quiz form not exposed");
    }
    return mform;
}

stored tst_frmoptions::record(qint64 vocabid) const
{
    auto v = [&](const char *field) {
        return mpf->value(QStringLiteral("SELECT ") + QLatin1String(field) +
                              QStringLiteral(" FROM testdetails WHERE qid = 3 AND vocabid = ?"),
                          {vocabid});
    };
    return {v("marks").toInt(), v("isright").toBool(), v("hint").toBool(), v("attempted").toBool(),
            v("useropt").toString()};
}

QVariant tst_frmoptions::total(const char *field) const
{
    return mpf->value(QStringLiteral("SELECT ") + QLatin1String(field) +
                      QStringLiteral(" FROM testque WHERE qid = 3"));
}

void tst_frmoptions::press(int key, Qt::KeyboardModifiers mods)
{
    QWidget *target = QApplication::focusWidget();
    QTest::keyClick(target ? target : mform.data(), Qt::Key(key), mods);
}

void tst_frmoptions::opening_shows_the_first_stored_question()
{
    QVERIFY(open());
    QCOMPARE(mform->objectName(), QStringLiteral("frmoptions"));
    QCOMPARE(vocabonshow(), qint64(104));
    QCOMPARE(child<mylabel>("lblword")->text(), QStringLiteral("Who won the first World Cup?"));
    QCOMPARE(child<myquiztimer>("qcounter")->countertext(), QStringLiteral("1/4"));
    QCOMPARE(child<myquiztimer>("Myquiztimer1")->countertext(), QStringLiteral("10"));
    QVERIFY(child<myquiztimer>("Myquiztimer1")->isticking());
    QCOMPARE(child<myquiztimer>("score")->countertext(), QStringLiteral("0"));
    QCOMPARE(child<myoptiongroup>("Myoptiongroup1")->option(1)->text(), QStringLiteral("&A."));
    // The correct option ("... option B") is where correctoption says.
    auto *g2 = child<myoptiongroup>("Myoptiongroup2");
    QCOMPARE(g2->option(mform->correctoption())->text().trimmed(),
             QStringLiteral("Who won the first World Cup? option B"));
    QCOMPARE(g2->option(1)->text().size(), 201);
    QCOMPARE(child<graphicalbutton>("btnAOption")->caption(), g2->option(1)->text());
    QVERIFY(child<mycommandbutton>("Showhint")->isEnabled());
    QVERIFY(mform->isModal());
    QCOMPARE(QApplication::focusWidget(), child<myoptiongroup>("Myoptiongroup1")->option(1));
    QVERIFY(mrec->messages().isEmpty());
}

void tst_frmoptions::no_quiz_number_opens_nothing()
{
    QWidget *w =
        formlauncher::open(QStringLiteral("frmoptions"), {0, 10, false, false, true}, nullptr);
    QVERIFY(!w);
    QCOMPARE(maudio->log.players, 0);
    QCOMPARE(globals().gintscreen(), 0);
}

void tst_frmoptions::answers_are_stored_and_shown_data()
{
    QTest::addColumn<bool>("right");
    QTest::addColumn<bool>("hint");
    QTest::addColumn<bool>("bykey");
    QTest::addColumn<int>("marks");
    QTest::addColumn<int>("score");
    QTest::newRow("correct, by key") << true << false << true << 10 << 10;
    QTest::newRow("correct, by the letter box") << true << false << false << 10 << 10;
    QTest::newRow("wrong") << false << false << false << 0 << 0;
    QTest::newRow("correct after hint") << true << true << true << 5 << 5;
    QTest::newRow("wrong after hint") << false << true << true << 0 << 0;
}

void tst_frmoptions::answers_are_stored_and_shown()
{
    QFETCH(bool, right);
    QFETCH(bool, hint);
    QFETCH(bool, bykey);
    QFETCH(int, marks);
    QFETCH(int, score);
    QVERIFY(open());
    if (hint)
        child<mycommandbutton>("Showhint")->click();
    const int chosen = right ? mform->correctoption() : wrongposition();
    const QString caption = child<myoptiongroup>("Myoptiongroup2")->option(chosen)->text();
    if (bykey)
        press(Qt::Key_A + chosen - 1);
    else
        child<graphicalbutton>(
            QByteArray("btn" + QByteArray(1, char('A' + chosen - 1))).constData())
            ->click();

    const stored r = record(104);
    QCOMPARE(r.marks, marks);
    QCOMPARE(r.isright, right);
    QCOMPARE(r.hint, hint);
    QVERIFY(r.attempted);
    QCOMPARE(r.useropt, QString::number(chosen) + caption);
    QCOMPARE(total("actright").toInt(), right ? 1 : 0);
    QCOMPARE(total("actmarks").toInt(), marks);
    QCOMPARE(total("hintsused").toInt(), hint ? 1 : 0);
    QCOMPARE(child<myquiztimer>("score")->countertext(), QString::number(score));

    auto *g1 = child<myoptiongroup>("Myoptiongroup1");
    auto *g2 = child<myoptiongroup>("Myoptiongroup2");
    QVERIFY(!g1->isEnabled());
    QVERIFY(!g2->isEnabled());
    QCOMPARE(g1->option(mform->correctoption())->forecolor(), green);
    QCOMPARE(g2->option(mform->correctoption())->forecolor(), green);
    const char letter = char('A' + mform->correctoption() - 1);
    auto *rightbox =
        child<graphicalbutton>(QByteArray("btn" + QByteArray(1, letter) + "Option").constData());
    QCOMPARE(rightbox->fontcolor(), green);
    QVERIFY(rightbox->disable());
    QCOMPARE(rightbox->disabledpicture(),
             QStringLiteral("graphics\\blue\\muc\\right box_options_%1.jpg")
                 .arg(QLatin1Char(char(letter - 'A' + 'a'))));
    if (!right) {
        QCOMPARE(g1->option(chosen)->forecolor(), wrongred);
        auto *chosenbox = child<graphicalbutton>(
            QByteArray("btn" + QByteArray(1, char('A' + chosen - 1)) + "Option").constData());
        QCOMPARE(chosenbox->fontcolor(), wrongred);
        // A closed box shows its mark in its disabled picture: red for the
        // wrong choice, green for the right answer.
        QCOMPARE(chosenbox->disabledpicture(),
                 QStringLiteral("graphics\\blue\\muc\\wrong box_options_%1.jpg")
                     .arg(QLatin1Char(char('a' + chosen - 1))));
    }
    QVERIFY(child<myimage>("imgGreet")->isVisibleTo(mform));
    QCOMPARE(child<myimage>("imgGreet")->picture(),
             right ? QStringLiteral("GRAPHICS\\CALLOUT_CORRECT.GIF")
                   : QStringLiteral("GRAPHICS\\CALLOUT_INCORRECT.GIF"));
    QCOMPARE(child<mylabel>("lblGreet")->text(),
             right
                 ? QStringLiteral("\nCorrect Answer, Well Done!")
                 : QStringLiteral("Oh Oh, Incorrect Answer!\nClick on the Next button to proceed"));
    QVERIFY(!child<mylabel>("lblGreet")->isVisibleTo(mform));
    QVERIFY(child<mytimer>("tmrGreet")->isActive());
    QVERIFY(!child<myquiztimer>("Myquiztimer1")->isticking());
    QVERIFY(mform->blnendtest());
    // A second answer to a closed question is not taken.
    press(Qt::Key_A + (chosen % 4));
    QCOMPARE(record(104).useropt, QString::number(chosen) + caption);
}

void tst_frmoptions::correct_answer_moves_on_after_the_callout()
{
    QVERIFY(open());
    press(Qt::Key_A + mform->correctoption() - 1);
    QCOMPARE(mform->greetproc(), QStringLiteral("OptValidate"));
    calloutends();
    QCOMPARE(vocabonshow(), qint64(102));
    QCOMPARE(child<myquiztimer>("qcounter")->countertext(), QStringLiteral("2/4"));
    QCOMPARE(child<myquiztimer>("Myquiztimer1")->countertext(), QStringLiteral("10"));
    QVERIFY(child<myoptiongroup>("Myoptiongroup1")->isEnabled());
    QVERIFY(!child<myimage>("imgGreet")->isVisibleTo(mform));
    QVERIFY(!mform->blnendtest());
    QCOMPARE(QApplication::focusWidget(), child<myoptiongroup>("Myoptiongroup1")->option(1));
    QCOMPARE(child<graphicalbutton>("btnAOption")->fontcolor(), QColor(Qt::black));
}

void tst_frmoptions::wrong_answer_waits_for_next_with_a_blinking_button()
{
    QVERIFY(open());
    press(Qt::Key_A + wrongposition() - 1);
    calloutends();
    QCOMPARE(vocabonshow(), qint64(104));
    QCOMPARE(QApplication::focusWidget(), child<mycommandbutton>("nextquestion"));
    QVERIFY(child<mytimer>("tmrblink")->isActive());
    auto *blink = child<myimage>("ImgBlink");
    const bool before = blink->isVisibleTo(mform);
    mform->blinktick();
    QCOMPARE(blink->isVisibleTo(mform), !before);
    mform->blinktick();
    QCOMPARE(blink->isVisibleTo(mform), before);
    child<graphicalbutton>("btnNext")->click();
    QCOMPARE(vocabonshow(), qint64(102));
    QVERIFY(!child<mytimer>("tmrblink")->isActive());
    QVERIFY(!blink->isVisibleTo(mform));
}

void tst_frmoptions::time_out_shows_zero_for_a_tick_then_closes_the_question_data()
{
    QTest::addColumn<bool>("hint");
    QTest::newRow("without hint") << false;
    QTest::newRow("with hint") << true;
}

void tst_frmoptions::time_out_shows_zero_for_a_tick_then_closes_the_question()
{
    QFETCH(bool, hint);
    QVERIFY(open());
    if (hint)
        child<mycommandbutton>("Showhint")->click();
    auto *countdown = child<myquiztimer>("Myquiztimer1");
    for (int i = 0; i < 10; ++i)
        countdown->tick();
    QCOMPARE(countdown->countertext(), QStringLiteral("0"));
    QVERIFY(!mform->blnendtest());
    countdown->tick();
    QVERIFY(mform->blnendtest());
    QCOMPARE(mform->greetproc(), QStringLiteral("Timeout"));
    const stored r = record(104);
    QCOMPARE(r.attempted, hint);
    QCOMPARE(r.hint, hint);
    QCOMPARE(r.marks, 0);
    QVERIFY(!r.isright);
    QCOMPARE(total("hintsused").toInt(), hint ? 1 : 0);
    QCOMPARE(child<mylabel>("lblGreet")->text(),
             QStringLiteral("Time Out!\nClick on the Next button to proceed"));
    QCOMPARE(child<myoptiongroup>("Myoptiongroup1")->option(mform->correctoption())->forecolor(),
             green);
    QVERIFY(child<graphicalbutton>("btnAOption")->disable());
    QVERIFY(!child<mucontainer>("Mucontainer2")->isVisibleTo(mform));
    calloutends();
    QVERIFY(!child<myoptiongroup>("Myoptiongroup1")->isEnabled());
    QCOMPARE(QApplication::focusWidget(), child<mycommandbutton>("nextquestion"));
    QVERIFY(child<mytimer>("tmrblink")->isActive());
    child<mycommandbutton>("nextquestion")->click();
    QCOMPARE(vocabonshow(), qint64(102));
}

void tst_frmoptions::time_out_while_the_panel_is_open_closes_the_panel()
{
    QVERIFY(open());
    mform->closebutton()->click();
    QVERIFY(mform->panelopen());
    auto *countdown = child<myquiztimer>("Myquiztimer1");
    for (int i = 0; i < 11; ++i)
        countdown->tick();
    QVERIFY(!mform->panelopen());
    QVERIFY(!child<mucontainer>("ContBack")->isVisibleTo(mform));
    QCOMPARE(mform->greetproc(), QStringLiteral("Timeout"));
    QCOMPARE(child<mylabel>("lblGreet")->text(),
             QStringLiteral("Time Out!\nClick on the Next button to proceed"));
    QCOMPARE(child<myoptiongroup>("Myoptiongroup2")->option(mform->correctoption())->forecolor(),
             green);
    QVERIFY(child<mycommandbutton>("nextquestion")->isEnabled());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(mform->closebutton()));
    QCOMPARE(maudio->log.sounds, QStringList{QStringLiteral("regret.wav")});
    QCOMPARE(record(104).attempted, false);
    calloutends();
    QVERIFY(!child<myoptiongroup>("Myoptiongroup1")->isEnabled());
    QCOMPARE(QApplication::focusWidget(), child<mycommandbutton>("nextquestion"));
    QVERIFY(child<mytimer>("tmrblink")->isActive());
}

void tst_frmoptions::time_out_on_the_last_question_ends_the_quiz()
{
    QVERIFY(open());
    for (int i = 0; i < 3; ++i) {
        press(Qt::Key_A + mform->correctoption() - 1);
        calloutends();
    }
    QCOMPARE(vocabonshow(), qint64(101));
    auto *countdown = child<myquiztimer>("Myquiztimer1");
    for (int i = 0; i < 11; ++i)
        countdown->tick();
    QCOMPARE(child<mylabel>("lblGreet")->text(), QStringLiteral("\nTime Out!"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(mform->closebutton()));
    QVERIFY(child<graphicalbutton>("btnNext")->disable());
    calloutends();
    QCOMPARE(child<mylabel>("lblGreet")->text(), QStringLiteral("\nQuiz Over!"));
    QVERIFY(child<mylabel>("lblGreet")->isVisibleTo(mform));
    QCOMPARE(mform->greetproc(), QStringLiteral("endtest"));
    calloutends();
    QVERIFY(!child<myimage>("imgGreet")->isVisibleTo(mform));
    QCOMPARE(mform->greetproc(), QString());
    // The end leads to the results.
    auto *next = child<mycommandbutton>("nextquestion");
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(next));
    QVERIFY(next->isEnabled());
    QCOMPARE(next->text(), QStringLiteral("Results"));
    QCOMPARE(record(101).attempted, false);
    QCOMPARE(total("actright").toInt(), 3);
}

void tst_frmoptions::keys_on_a_timed_out_question_answer_nothing_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("mods");
    QTest::newRow("space bar on option A") << int(Qt::Key_Space) << int(Qt::NoModifier);
    QTest::newRow("plain letter") << int(Qt::Key_B) << int(Qt::NoModifier);
}

void tst_frmoptions::keys_on_a_timed_out_question_answer_nothing()
{
    // The option groups stay open while the time-out callout shows; no key
    // may slip an answer in then (the space bar on the focused letter option
    // takes the same road as its access key).
    QFETCH(int, key);
    QFETCH(int, mods);
    QVERIFY(open());
    auto *g1 = child<myoptiongroup>("Myoptiongroup1");
    QCOMPARE(QApplication::focusWidget(), g1->option(1));
    auto *countdown = child<myquiztimer>("Myquiztimer1");
    for (int i = 0; i < 11; ++i)
        countdown->tick();
    QVERIFY(child<myimage>("imgGreet")->isVisibleTo(mform));
    press(key, Qt::KeyboardModifiers(mods));
    QCOMPARE(record(104).attempted, false);
    QCOMPARE(total("actright").toInt(), 0);
    QCOMPARE(g1->value(), 0);
    QCOMPARE(mform->greetproc(), QStringLiteral("Timeout"));
    QCOMPARE(maudio->log.sounds, QStringList{QStringLiteral("regret.wav")});
    QCOMPARE(child<mylabel>("lblGreet")->text(),
             QStringLiteral("Time Out!\nClick on the Next button to proceed"));
}

void tst_frmoptions::skip_shows_the_correct_answer_then_moves_on_data()
{
    QTest::addColumn<bool>("hint");
    QTest::newRow("without hint") << false;
    QTest::newRow("with hint") << true;
}

void tst_frmoptions::skip_shows_the_correct_answer_then_moves_on()
{
    QFETCH(bool, hint);
    QVERIFY(open());
    if (hint)
        child<mycommandbutton>("Showhint")->click();
    child<mycommandbutton>("nextquestion")->click();
    // Written only when the hint was taken, and then as a wrong answer.
    const stored r = record(104);
    QCOMPARE(r.attempted, hint);
    QCOMPARE(r.hint, hint);
    QCOMPARE(r.marks, 0);
    QVERIFY(!r.isright);
    QCOMPARE(total("actright").toInt(), 0);
    QCOMPARE(total("hintsused").toInt(), hint ? 1 : 0);
    QCOMPARE(child<mylabel>("lblGreet")->text(),
             QStringLiteral("\nPlease see the Correct Answer!"));
    QVERIFY(!child<mylabel>("lblGreet")->isVisibleTo(mform));
    QVERIFY(child<myimage>("imgGreet")->isVisibleTo(mform));
    QCOMPARE(child<myimage>("imgGreet")->picture(),
             QStringLiteral("GRAPHICS\\CALLOUT_INCORRECT.GIF"));
    QCOMPARE(mform->greetproc(), QStringLiteral("dispwait"));
    QCOMPARE(child<myoptiongroup>("Myoptiongroup2")->option(mform->correctoption())->forecolor(),
             green);
    QVERIFY(!child<myoptiongroup>("Myoptiongroup1")->isEnabled());
    QVERIFY(!child<mucontainer>("Mucontainer2")->isVisibleTo(mform));
    // A skip closes the question as a time-out does: the answer is told.
    QVERIFY(!child<mylabel>("Mylabel1")->isVisibleTo(mform));
    QVERIFY(child<mylabel>("txtHintMsg")->isVisibleTo(mform));
    QCOMPARE(QApplication::focusWidget(), child<mycommandbutton>("nextquestion"));
    QCOMPARE(maudio->log.sounds, QStringList{QStringLiteral("regret.wav")});
    QCOMPARE(vocabonshow(), qint64(104));
    calloutends();
    QCOMPARE(vocabonshow(), qint64(102));
    QVERIFY(child<myoptiongroup>("Myoptiongroup1")->isEnabled());
    QVERIFY(!mform->hintgiven());
}

void tst_frmoptions::direct_click_on_a_correct_group2_option_moves_on_at_once()
{
    QVERIFY(open());
    child<myoptiongroup>("Myoptiongroup2")->option(mform->correctoption())->click();
    QCOMPARE(record(104).marks, 10);
    QCOMPARE(vocabonshow(), qint64(102));
    QVERIFY(!child<myimage>("imgGreet")->isVisibleTo(mform));
    QVERIFY(child<myoptiongroup>("Myoptiongroup1")->isEnabled());
}

void tst_frmoptions::direct_click_on_a_wrong_group2_option_puts_the_focus_on_next()
{
    QVERIFY(open());
    const int wrong = wrongposition();
    child<myoptiongroup>("Myoptiongroup2")->option(wrong)->click();
    QCOMPARE(record(104).useropt.left(1), QString::number(wrong));
    QVERIFY(!record(104).isright);
    QCOMPARE(vocabonshow(), qint64(104));
    QCOMPARE(child<myoptiongroup>("Myoptiongroup1")->value(), wrong);
    QCOMPARE(QApplication::focusWidget(), child<mycommandbutton>("nextquestion"));
}

void tst_frmoptions::last_question_ends_in_quiz_over()
{
    QVERIFY(open());
    for (int i = 0; i < 3; ++i) {
        press(Qt::Key_A + mform->correctoption() - 1);
        calloutends();
    }
    QCOMPARE(vocabonshow(), qint64(101));
    QCOMPARE(child<myquiztimer>("qcounter")->countertext(), QStringLiteral("4/4"));
    QVERIFY(!child<mycommandbutton>("nextquestion")->isEnabled());
    QVERIFY(child<graphicalbutton>("btnNext")->disable());
    press(Qt::Key_A + wrongposition() - 1);
    QCOMPARE(child<mylabel>("lblGreet")->text(), QStringLiteral("\nOh Oh, Incorrect Answer!"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(mform->closebutton()));
    calloutends();
    // The answer callout is followed by the game-over callout.
    QCOMPARE(child<myimage>("imgGreet")->picture(), QStringLiteral("GRAPHICS\\CALLOUT_GRASS.GIF"));
    QCOMPARE(child<mylabel>("lblGreet")->text(), QStringLiteral("\nQuiz Over!"));
    QVERIFY(child<mylabel>("lblGreet")->isVisibleTo(mform));
    QCOMPARE(child<mylabel>("lblGreet")->palette().color(QPalette::WindowText), QColor(Qt::white));
    calloutends();
    QVERIFY(!child<myimage>("imgGreet")->isVisibleTo(mform));
    QCOMPARE(mform->greetproc(), QString());
    QCOMPARE(QApplication::focusWidget(), child<mycommandbutton>("nextquestion"));
    QVERIFY(child<mycommandbutton>("nextquestion")->isDefault());
    QVERIFY(!child<graphicalbutton>("btnNext")->disable());
    QCOMPARE(total("actright").toInt(), 3);
    QCOMPARE(total("actmarks").toInt(), 30);
    QCOMPARE(child<myquiztimer>("score")->countertext(), QStringLiteral("30"));
    QVERIFY(record(101).attempted);
}

void tst_frmoptions::longest_hint_the_bank_takes_shows_whole()
{
    // A hint of ordinary words as long as the question editor and the import
    // accept: the box has no scroll bar, so all of it must be in sight.
    QString hint;
    while (hint.size() < ownquestions::widths::hint)
        hint += QStringLiteral("Remember the left-hander who opened with Greenidge at Lord's. ");
    hint = hint.left(ownquestions::widths::hint).trimmed();
    mpf->exec(QStringLiteral("UPDATE vocabusgex SET usageexmpl = ? WHERE vocabid = 104"), {hint});
    QVERIFY(open());
    child<mycommandbutton>("Showhint")->click();
    auto *box = child<myeditbox>("txtMsg");
    QCOMPARE(box->toPlainText(), hint);
    // The document of a plain text box measures its height in lines.
    const int needed = int(box->document()->size().height()) * box->fontMetrics().lineSpacing() +
                       2 * int(box->document()->documentMargin());
    QVERIFY2(needed <= box->viewport()->height(),
             qPrintable(QStringLiteral("%1 of %2 px").arg(needed).arg(box->viewport()->height())));
    // Answered, the hint stays on show as a label in the same place.
    press(Qt::Key_A + mform->correctoption() % 4);
    auto *label = child<mylabel>("txtHintMsg");
    QVERIFY(label->isVisibleTo(mform));
    QVERIFY2(label->heightForWidth(label->width()) <= label->height(),
             qPrintable(QStringLiteral("%1 of %2 px")
                            .arg(label->heightForWidth(label->width()))
                            .arg(label->height())));
}

void tst_frmoptions::hint_box_shows_the_hint_and_counts_once_taken()
{
    QVERIFY(open());
    auto *hint = child<mycommandbutton>("Showhint");
    hint->click();
    QVERIFY(child<mucontainer>("Mucontainer2")->isVisibleTo(mform));
    QCOMPARE(child<myeditbox>("txtMsg")->toPlainText(), QStringLiteral("They won again in 1979."));
    QCOMPARE(child<mylabel>("txtHintMsg")->text(), QStringLiteral("They won again in 1979."));
    QVERIFY(!child<mylabel>("Mylabel1")->isVisibleTo(mform));
    hint->click();
    QVERIFY(!child<mucontainer>("Mucontainer2")->isVisibleTo(mform));
    QVERIFY(child<mylabel>("Mylabel1")->isVisibleTo(mform));
    QVERIFY(mform->hintgiven());
    // The countdown keeps running while the hint shows.
    QVERIFY(child<myquiztimer>("Myquiztimer1")->isticking());
    press(Qt::Key_A + mform->correctoption() - 1);
    QCOMPARE(record(104).marks, 5);
    calloutends();
    // The next question has a hint of its own, the one after has none.
    QVERIFY(!mform->hintgiven());
    QVERIFY(hint->isEnabled());
    press(Qt::Key_A + mform->correctoption() - 1);
    calloutends();
    QCOMPARE(vocabonshow(), qint64(103));
    QVERIFY(!hint->isEnabled());
}

void tst_frmoptions::swallowed_letters_do_nothing()
{
    QVERIFY(open());
    for (int key : {Qt::Key_N, Qt::Key_O, Qt::Key_S})
        for (auto mods : {Qt::NoModifier, Qt::ShiftModifier, Qt::AltModifier})
            press(key, mods);
    QCOMPARE(vocabonshow(), qint64(104));
    QVERIFY(!mform->hintgiven());
    QVERIFY(!mform->blnendtest());
    QVERIFY(!mform->panelopen());
    QVERIFY(!child<mucontainer>("Mucontainer2")->isVisibleTo(mform));
    QCOMPARE(maudio->log.plays, 0);
    QCOMPARE(record(104).attempted, false);
}

void tst_frmoptions::answers_ignored_while_a_callout_shows()
{
    QVERIFY(open());
    child<mycommandbutton>("nextquestion")->click(); // skip: a callout shows
    child<myoptiongroup>("Myoptiongroup1")->setEnabled(true);
    mform->clickletter(mform->correctoption());
    QCOMPARE(record(104).attempted, false);
    // A click on the background ends the callout at once.
    QTest::mouseClick(child<myimage>("Myimage1"), Qt::LeftButton, {}, QPoint(700, 300));
    QCOMPARE(vocabonshow(), qint64(102));
}

void tst_frmoptions::summary_entry_hands_over_and_closes_the_question()
{
    QVERIFY(open());
    QSignalSpy hidden(mform.data(), &myform::hidden);
    mform->closebutton()->click();
    QVERIFY(mform->panelopen());
    QVERIFY(!child<mycommandbutton>("nextquestion")->isEnabled());
    QVERIFY(child<myquiztimer>("Myquiztimer1")->isticking());
    child<mycommandbutton>("cmdoptionSummary")->click();
    QCOMPARE(msummaries, 1);
    QCOMPARE(msummaryargs.size(), 5);
    QCOMPARE(msummaryargs.at(0).toLongLong(), qint64(3));
    QCOMPARE(msummaryargs.at(1).toString(), QStringLiteral("Test"));
    QCOMPARE(msummaryargs.at(2).value<QObject *>(), static_cast<QObject *>(mform.data()));
    QCOMPARE(msummaryargs.at(3).toString(), QStringLiteral("frmoptions"));
    QCOMPARE(msummaryargs.at(4).toLongLong(), qint64(7));
    QVERIFY(!mform->isVisible());
    QVERIFY(!mform->isreleased());
    QVERIFY(hidden.count() >= 1);
    QVERIFY(myapp->mappsm());
    QVERIFY(mform->blnendtest());
    // Closed as a time-out without a hint: nothing is written.
    QCOMPARE(record(104).attempted, false);
    QVERIFY(!child<myquiztimer>("Myquiztimer1")->isticking());
}

void tst_frmoptions::end_quiz_entry_shows_quiz_over_and_leaves_the_rest_unattempted()
{
    QVERIFY(open());
    child<mycommandbutton>("Showhint")->click();
    mform->closebutton()->click();
    child<mycommandbutton>("cmdoptionEndTest")->click();
    QVERIFY(mform->isVisible());
    QVERIFY(mform->blnendtest());
    QCOMPARE(child<mylabel>("lblGreet")->text(), QStringLiteral("\nQuiz Over!"));
    QCOMPARE(child<mycommandbutton>("nextquestion")->text(), QStringLiteral("Results"));
    QVERIFY(child<mycommandbutton>("nextquestion")->isEnabled());
    QVERIFY(!child<mycommandbutton>("Showhint")->isEnabled());
    // The open question closed as a time-out with its hint taken.
    const stored r = record(104);
    QVERIFY(r.attempted);
    QVERIFY(r.hint);
    QCOMPARE(r.marks, 0);
    QCOMPARE(record(102).attempted, false);
    QCOMPARE(record(101).attempted, false);
    // Entry 2 is no longer offered.
    mform->closebutton()->click();
    QVERIFY(!child<mycommandbutton>("cmdoptionEndTest")->isEnabled());
    QVERIFY(child<mycommandbutton>("cmdoptionClose")->isEnabled());
}

void tst_frmoptions::close_entry_asks_before_ending_the_quiz_data()
{
    QTest::addColumn<bool>("byletter"); // the panel's key C instead of a click
    QTest::addColumn<bool>("yes");
    QTest::newRow("click, Yes") << false << true;
    QTest::newRow("click, No") << false << false;
    QTest::newRow("key C, Yes") << true << true;
    QTest::newRow("key C, No") << true << false;
}

void tst_frmoptions::close_entry_asks_before_ending_the_quiz()
{
    QFETCH(bool, byletter);
    QFETCH(bool, yes);
    QVERIFY(open());
    QSignalSpy released(mform.data(), &myform::released);
    mrec->answer(yes ? QMessageBox::Yes : QMessageBox::No);
    mform->closebutton()->click();
    if (byletter)
        press(Qt::Key_C);
    else
        child<mycommandbutton>("cmdoptionClose")->click();
    QCOMPARE(mrec->messages().size(), 1);
    QCOMPARE(mrec->messages().first().text, QStringLiteral("Do you want to quit this quiz?"));
    if (!yes) {
        // No leaves the panel and the quiz as they were.
        QCOMPARE(released.count(), 0);
        QVERIFY(mform->panelopen());
        QCOMPARE(QApplication::focusWidget(), child<mycommandbutton>("cmdoptionClose"));
        QVERIFY(child<myquiztimer>("Myquiztimer1")->isticking());
        return;
    }
    QCOMPARE(released.count(), 1);
    QVERIFY(!mform->isVisible());
    QTRY_VERIFY(mform.isNull());
    QCOMPARE(globals().gintscreen(), 0);
}

void tst_frmoptions::panel_keys_wrap_and_highlight()
{
    QVERIFY(open());
    mform->closebutton()->click();
    auto *e1 = child<mycommandbutton>("cmdoptionSummary");
    auto *e3 = child<mycommandbutton>("cmdoptionClose");
    QCOMPARE(QApplication::focusWidget(), e1);
    QVERIFY(child<myshape>("lblS")->isVisibleTo(mform));
    QCOMPARE(child<myshape>("lblS")->fillcolor(), QColor(192, 192, 192));
    press(Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), e3);
    QVERIFY(!child<myshape>("lblS")->isVisibleTo(mform));
    QCOMPARE(child<myshape>("lblS")->fillcolor(), QColor(255, 255, 255));
    QVERIFY(child<myshape>("lblC")->isVisibleTo(mform));
    press(Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), e1);
    // Tab, Ctrl and Alt keys do nothing; the letters of the question neither.
    press(Qt::Key_Tab);
    press(Qt::Key_A);
    press(Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), e1);
    QCOMPARE(record(104).attempted, false);
    QVERIFY(mform->panelopen());
    press(Qt::Key_Escape);
    QVERIFY(!mform->panelopen());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(mform->closebutton()));
    QVERIFY(child<myoptiongroup>("Myoptiongroup1")->isEnabled());
    QVERIFY(child<mycommandbutton>("nextquestion")->isEnabled());
    // E chooses entry 2 while it is enabled.
    mform->closebutton()->click();
    press(Qt::Key_E);
    QVERIFY(mform->blnendtest());
    QCOMPARE(child<mylabel>("lblGreet")->text(), QStringLiteral("\nQuiz Over!"));
}

void tst_frmoptions::closing_the_panel_keeps_a_closed_question_closed()
{
    QVERIFY(open());
    press(Qt::Key_A + wrongposition() - 1);
    mform->closebutton()->click();
    QVERIFY(!child<mycommandbutton>("cmdoptionEndTest")->isEnabled());
    // A click on the backdrop closes the panel.
    QTest::mouseClick(child<mucontainer>("ContBack"), Qt::LeftButton, {}, QPoint(10, 200));
    QVERIFY(!mform->panelopen());
    QVERIFY(!child<myoptiongroup>("Myoptiongroup1")->isEnabled());
    QVERIFY(!child<myoptiongroup>("Myoptiongroup2")->isEnabled());
    QVERIFY(child<mycommandbutton>("nextquestion")->isEnabled());
}

void tst_frmoptions::callout_ending_behind_the_panel_deals_a_question_that_takes_no_input_data()
{
    QTest::addColumn<int>("answered"); // questions answered before the one behind the panel
    QTest::addColumn<qint64>("dealt");
    QTest::addColumn<bool>("hint");
    QTest::addColumn<bool>("next");
    QTest::newRow("to a question with a hint") << 0 << qint64(102) << true << true;
    QTest::newRow("to a question without a hint") << 1 << qint64(103) << false << true;
    QTest::newRow("to the last question") << 2 << qint64(101) << false << false;
}

void tst_frmoptions::callout_ending_behind_the_panel_deals_a_question_that_takes_no_input()
{
    QFETCH(int, answered);
    QFETCH(qint64, dealt);
    QFETCH(bool, hint);
    QFETCH(bool, next);
    QVERIFY(open());
    for (int i = 0; i < answered; ++i) {
        press(Qt::Key_A + mform->correctoption() - 1);
        calloutends();
    }
    press(Qt::Key_A + mform->correctoption() - 1);
    const QString score = child<myquiztimer>("score")->countertext();
    mform->closebutton()->click();
    QVERIFY(mform->panelopen());
    auto *entry1 = child<mycommandbutton>("cmdoptionSummary");
    QCOMPARE(QApplication::focusWidget(), entry1);
    // The correct-answer callout ends behind the panel and deals the next
    // question there.
    mform->greettick();
    mform->guardtick();
    QCOMPARE(vocabonshow(), dealt);
    QVERIFY(mform->panelopen());
    QCOMPARE(QApplication::focusWidget(), entry1);
    auto *g1 = child<myoptiongroup>("Myoptiongroup1");
    auto *g2 = child<myoptiongroup>("Myoptiongroup2");
    auto *showhint = child<mycommandbutton>("Showhint");
    auto *nextbutton = child<mycommandbutton>("nextquestion");
    QVERIFY(!g1->isEnabled());
    QVERIFY(!g2->isEnabled());
    QVERIFY(!showhint->isEnabled());
    QVERIFY(!nextbutton->isEnabled());
    // Neither keys nor the option buttons take an answer behind the panel.
    press(Qt::Key_A + mform->correctoption() - 1);
    g1->option(mform->correctoption())->click();
    g2->option(mform->correctoption())->click();
    mform->clickletter(mform->correctoption());
    QCOMPARE(record(dealt).attempted, false);
    QCOMPARE(child<myquiztimer>("score")->countertext(), score);
    QVERIFY(mform->panelopen());

    press(Qt::Key_Escape);
    QVERIFY(!mform->panelopen());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(mform->closebutton()));
    QVERIFY(g1->isEnabled());
    QVERIFY(g2->isEnabled());
    QCOMPARE(showhint->isEnabled(), hint);
    QCOMPARE(nextbutton->isEnabled(), next);
    QCOMPARE(child<graphicalbutton>("btnNext")->disable(), !next);
    QVERIFY(child<mycommandbutton>("chksilent")->isEnabled());
    // The question now on show is open and answers as usual.
    press(Qt::Key_A + mform->correctoption() - 1);
    QVERIFY(record(dealt).isright);
}

void tst_frmoptions::enter_and_space_on_an_open_question_answer_nothing_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("focus"); // the letter option that has the focus
    QTest::newRow("Return on A") << int(Qt::Key_Return) << 1;
    QTest::newRow("Enter on C") << int(Qt::Key_Enter) << 3;
    QTest::newRow("Space on A") << int(Qt::Key_Space) << 1;
    QTest::newRow("Space on D") << int(Qt::Key_Space) << 4;
}

void tst_frmoptions::enter_and_space_on_an_open_question_answer_nothing()
{
    // Only a click or a letter answers: the focus sits on an option at every
    // new question, so a key meant to go on must not choose it.
    QFETCH(int, key);
    QFETCH(int, focus);
    QVERIFY(open());
    auto *g1 = child<myoptiongroup>("Myoptiongroup1");
    g1->option(focus)->setFocus();
    press(key);
    QCOMPARE(record(104).attempted, false);
    QCOMPARE(total("actright").toInt(), 0);
    QCOMPARE(g1->value(), 0);
    QVERIFY(g1->isEnabled());
    QVERIFY(!mform->blnendtest());
    QVERIFY(!child<myimage>("imgGreet")->isVisibleTo(mform));
    QVERIFY(child<myquiztimer>("Myquiztimer1")->isticking());
    QCOMPARE(vocabonshow(), qint64(104));
    QCOMPARE(maudio->log.sounds, QStringList());
    // Validation without a choice: the focus goes to option A.
    QCOMPARE(QApplication::focusWidget(), g1->option(1));
}

void tst_frmoptions::input_right_after_a_callout_deals_a_question_is_ignored_data()
{
    QTest::addColumn<QString>("input");
    QTest::newRow("letter key") << QStringLiteral("key");
    QTest::newRow("click on the option box") << QStringLiteral("click");
    QTest::newRow("click on Next") << QStringLiteral("next");
}

void tst_frmoptions::input_right_after_a_callout_deals_a_question_is_ignored()
{
    QFETCH(QString, input);
    QVERIFY(open());
    // A skip: its callout ends by itself and deals the next question.
    child<mycommandbutton>("nextquestion")->click();
    mform->greettick();
    QCOMPARE(vocabonshow(), qint64(102));
    auto give = [&] {
        const int right = mform->correctoption();
        if (input == QLatin1String("key")) {
            press(Qt::Key_A + right - 1);
        } else {
            const QByteArray name = input == QLatin1String("next")
                                        ? QByteArray("btnNext")
                                        : "btn" + QByteArray(1, char('A' + right - 1)) + "Option";
            QTest::mouseClick(child<graphicalbutton>(name.constData()), Qt::LeftButton);
        }
    };
    // Meant for the question that went: nothing happens to the new one.
    give();
    QCOMPARE(vocabonshow(), qint64(102));
    QCOMPARE(record(102).attempted, false);
    QVERIFY(!mform->blnendtest());
    QVERIFY(!child<myimage>("imgGreet")->isVisibleTo(mform));
    // Once the guard is over, the same input does what it always does.
    mform->guardtick();
    give();
    if (input == QLatin1String("next")) {
        QVERIFY(mform->blnendtest());
        QCOMPARE(mform->greetproc(), QStringLiteral("dispwait"));
    } else {
        QVERIFY(record(102).isright);
    }
}

void tst_frmoptions::quit_question_holds_the_timers_data()
{
    QTest::addColumn<bool>("bykey"); // Esc, or the quiz's close button
    QTest::addColumn<bool>("answered");
    QTest::newRow("Esc on an open question") << true << false;
    QTest::newRow("close button on an open question") << false << false;
    QTest::newRow("Esc during the answer callout") << true << true;
}

void tst_frmoptions::quit_question_holds_the_timers()
{
    QFETCH(bool, bykey);
    QFETCH(bool, answered);
    QVERIFY(open());
    auto *countdown = child<myquiztimer>("Myquiztimer1");
    auto *callout = child<mytimer>("tmrGreet");
    countdown->tick();
    if (answered)
        press(Qt::Key_A + wrongposition() - 1);
    const bool counting = countdown->isticking();
    const bool showing = callout->isActive();
    QCOMPARE(counting, !answered);
    QCOMPARE(showing, answered);
    bool heldcount = false;
    bool heldcallout = false;
    messagebox::setresponder([&](const messagebox::message &m) {
        heldcount = !countdown->isticking();
        heldcallout = !callout->isActive();
        return m.buttons.testFlag(QMessageBox::No) ? QMessageBox::No : QMessageBox::Ok;
    });
    if (bykey)
        press(Qt::Key_Escape);
    else
        child<graphicalbutton>("btnClose")->click();
    QVERIFY(heldcount);
    QVERIFY(heldcallout);
    // "No" goes back to the question as it was: the count where it stood.
    QVERIFY(mform->isVisible());
    QCOMPARE(countdown->isticking(), counting);
    QCOMPARE(callout->isActive(), showing);
    QCOMPARE(countdown->countertext(), QStringLiteral("9"));
    QCOMPARE(mform->blnendtest(), answered);
}

void tst_frmoptions::panel_underlines_sit_under_the_key_letters_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("underline");
    QTest::addColumn<QString>("key");
    QTest::newRow("Summary and More...") << "lblSummary"
                                         << "MylabelM"
                                         << "M";
    QTest::newRow("End Quiz and Show Answer") << "lblEndGame"
                                              << "MylabelE"
                                              << "E";
    QTest::newRow("Close") << "lbloptionClose"
                           << "MylabelC"
                           << "C";
}

void tst_frmoptions::panel_underlines_sit_under_the_key_letters()
{
    QFETCH(QString, label);
    QFETCH(QString, underline);
    QFETCH(QString, key);
    QVERIFY(open());
    auto *text = mform->findChild<mylabel *>(label);
    auto *line = mform->findChild<mylabel *>(underline);
    QVERIFY(text && line);
    const QString caption = text->text();
    const int at = caption.indexOf(key);
    QVERIFY(at > 0);
    const QFontMetrics fm(text->font());
    const int from = text->x() + fm.horizontalAdvance(caption.left(at));
    const int to = text->x() + fm.horizontalAdvance(caption.left(at + 1));
    // The underline starts under the key letter and ends within it.
    QVERIFY2(line->x() >= from && line->x() < to, qPrintable(QString::number(line->x())));
    QVERIFY(line->x() + fm.horizontalAdvance(line->text()) <= to + 1);
}

void tst_frmoptions::escape_hides_the_hint_box_then_asks_to_quit_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("No stays") << false;
    QTest::newRow("Yes quits") << true;
}

void tst_frmoptions::escape_hides_the_hint_box_then_asks_to_quit()
{
    QFETCH(bool, yes);
    QVERIFY(open());
    child<mycommandbutton>("Showhint")->click();
    press(Qt::Key_Escape);
    QVERIFY(!child<mucontainer>("Mucontainer2")->isVisibleTo(mform));
    QVERIFY(mrec->messages().isEmpty());
    mrec->answer(yes ? QMessageBox::Yes : QMessageBox::No);
    press(Qt::Key_Escape);
    QCOMPARE(mrec->texts(), QStringList{QStringLiteral("Do you want to quit this quiz?")});
    QCOMPARE(mrec->messages().first().icon, QMessageBox::Warning);
    QCOMPARE(mrec->messages().first().buttons, QMessageBox::Yes | QMessageBox::No);
    if (yes) {
        QTRY_VERIFY(mform.isNull());
    } else {
        QVERIFY(mform->isVisible());
        QVERIFY(child<myquiztimer>("Myquiztimer1")->isticking());
        QCOMPARE(vocabonshow(), qint64(104));
    }
}

void tst_frmoptions::quitting_asks_first_data()
{
    QTest::addColumn<bool>("yes");
    // The close button, or the window manager's close (Alt+F4): a quit like Esc.
    QTest::addColumn<bool>("window");
    QTest::newRow("No stays") << false << false;
    QTest::newRow("Yes quits") << true << false;
    QTest::newRow("window close, No stays") << false << true;
    QTest::newRow("window close, Yes quits") << true << true;
}

void tst_frmoptions::quitting_asks_first()
{
    QFETCH(bool, yes);
    QFETCH(bool, window);
    QVERIFY(open());
    mrec->answer(yes ? QMessageBox::Yes : QMessageBox::No);
    if (window)
        mform->close();
    else
        child<graphicalbutton>("btnClose")->click();
    QCOMPARE(mrec->texts(), QStringList{QStringLiteral("Do you want to quit this quiz?")});
    QCOMPARE(mrec->messages().first().icon, QMessageBox::Warning);
    QCOMPARE(mrec->messages().first().buttons, QMessageBox::Yes | QMessageBox::No);
    if (yes) {
        QTRY_VERIFY(mform.isNull());
        QCOMPARE(globals().gintscreen(), 0);
    } else {
        QVERIFY(mform->isVisible());
        QVERIFY(!mform->isreleased());
        if (!window)
            QCOMPARE(QApplication::focusWidget(), child<mycommandbutton>("CmdClose"));
        QVERIFY(child<myquiztimer>("Myquiztimer1")->isticking());
    }
    QCOMPARE(record(104).attempted, false);
}

void tst_frmoptions::help_button_and_f1_open_topic_9()
{
    QVERIFY(open());
    QCOMPARE(helpkey::instance().topic(), 9);
    QSignalSpy asked(&helpkey::instance(), &helpkey::requested);
    child<graphicalbutton>("btnHelp")->click();
    QCOMPARE(asked.count(), 1);
    QCOMPARE(asked.first().at(1).toInt(), 9);
    mform->closebutton()->click();
    child<mycommandbutton>("cmdoptionClose")->click();
    QTRY_VERIFY(mform.isNull());
    QCOMPARE(helpkey::instance().topic(), int(helpkey::defaulttopic));
}

void tst_frmoptions::tab_cycle_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<bool>("closed"); // the question has been answered
    QTest::addColumn<QString>("to");
    QTest::newRow("A to B") << "A" << true << false << "B";
    QTest::newRow("D to Hint") << "D" << true << false << "Showhint";
    QTest::newRow("Hint to Sound") << "Showhint" << true << false << "chksilent";
    QTest::newRow("Sound to Next") << "chksilent" << true << false << "nextquestion";
    QTest::newRow("Next to Options") << "nextquestion" << true << false << "Myclosebutton1";
    QTest::newRow("Options to Close") << "Myclosebutton1" << true << false << "CmdClose";
    QTest::newRow("Close to Help") << "CmdClose" << true << false << "cmdHelp";
    QTest::newRow("Help to A") << "cmdHelp" << true << false << "A";
    QTest::newRow("Help to Sound when closed") << "cmdHelp" << true << true << "chksilent";
    QTest::newRow("back: A to Help") << "A" << false << false << "cmdHelp";
    QTest::newRow("back: C to B") << "C" << false << false << "B";
    QTest::newRow("back: Sound to Hint") << "chksilent" << false << false << "Showhint";
    QTest::newRow("back: Hint to D") << "Showhint" << false << false << "D";
    QTest::newRow("back: Sound to Help when closed") << "chksilent" << false << true << "cmdHelp";
    QTest::newRow("back: Next to Sound") << "nextquestion" << false << false << "chksilent";
}

void tst_frmoptions::tab_cycle()
{
    QFETCH(QString, from);
    QFETCH(bool, forward);
    QFETCH(bool, closed);
    QFETCH(QString, to);
    QVERIFY(open());
    if (closed) {
        press(Qt::Key_A + wrongposition() - 1);
        calloutends();
    }
    auto find = [&](const QString &name) -> QWidget * {
        if (name.size() == 1)
            return child<myoptiongroup>("Myoptiongroup1")->option(name.at(0).unicode() - 'A' + 1);
        return mform->findChild<QWidget *>(name);
    };
    QWidget *start = find(from);
    QVERIFY(start);
    start->setFocus();
    QCOMPARE(QApplication::focusWidget(), start);
    press(forward ? Qt::Key_Tab : Qt::Key_Backtab, forward ? Qt::NoModifier : Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), find(to));
}

void tst_frmoptions::focus_frames_follow_the_focus()
{
    QVERIFY(open());
    auto *frame = child<myshape>("shpOptions");
    auto *soundframe = child<myshape>("ShpOptSound");
    auto *g1 = child<myoptiongroup>("Myoptiongroup1");
    g1->option(2)->setFocus();
    QVERIFY(frame->isVisibleTo(mform));
    const QRect box = child<graphicalbutton>("btnB")->geometry();
    QCOMPARE(frame->geometry(),
             QRect(box.left(), box.top() - 1, box.width() + 3, box.height() + 2));
    QVERIFY(!soundframe->isVisibleTo(mform));
    child<mycommandbutton>("nextquestion")->setFocus();
    QVERIFY(!frame->isVisibleTo(mform));
    QVERIFY(soundframe->isVisibleTo(mform));
    QVERIFY(soundframe->geometry().contains(child<graphicalbutton>("btnNext")->geometry()));
    child<myoptiongroup>("Myoptiongroup2")->option(3)->setFocus();
    QVERIFY(child<myshape>("shpOption3")->isVisibleTo(mform));
    QVERIFY(!soundframe->isVisibleTo(mform));
}

void tst_frmoptions::the_controls_render_the_answer_cycle_data()
{
    QTest::addColumn<QString>("steps");
    QTest::newRow("open") << "";
    QTest::newRow("hint shown") << "hint";
    QTest::newRow("wrong answer") << "wrong";
    QTest::newRow("waiting for Next") << "wrong end";
    QTest::newRow("time-out") << "time";
    QTest::newRow("panel over a callout") << "right panel";
    QTest::newRow("question dealt behind the panel") << "right panel end";
    QTest::newRow("panel closed again") << "right panel end guard esc";
    QTest::newRow("quiz ended from the panel") << "panel E";
    QTest::newRow("the end") << "panel E end";
}

void tst_frmoptions::the_controls_render_the_answer_cycle()
{
    QFETCH(QString, steps);
    QVERIFY(open());
    for (const QString &step : steps.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (step == QLatin1String("hint"))
            child<mycommandbutton>("Showhint")->click();
        else if (step == QLatin1String("wrong"))
            press(Qt::Key_A + wrongposition() - 1);
        else if (step == QLatin1String("right"))
            press(Qt::Key_A + mform->correctoption() - 1);
        else if (step == QLatin1String("end"))
            mform->greettick();
        else if (step == QLatin1String("guard"))
            mform->guardtick();
        else if (step == QLatin1String("panel"))
            mform->closebutton()->click();
        else if (step == QLatin1String("esc"))
            press(Qt::Key_Escape);
        else if (step == QLatin1String("E"))
            press(Qt::Key_E);
        else if (step == QLatin1String("time"))
            for (int i = 0; i < 11; ++i)
                child<myquiztimer>("Myquiztimer1")->tick();
    }
    const answercycle &c = mform->cycle();
    using control = answercycle::control;
    const std::pair<control, QWidget *> controls[] = {
        {control::optiona, child<myoptiongroup>("Myoptiongroup1")},
        {control::optiona, child<myoptiongroup>("Myoptiongroup2")},
        {control::hint, child<mycommandbutton>("Showhint")},
        {control::sound, child<mycommandbutton>("chksilent")},
        {control::next, child<mycommandbutton>("nextquestion")},
        {control::options, mform->closebutton()},
        {control::close, child<mycommandbutton>("CmdClose")},
        {control::help, child<mycommandbutton>("cmdHelp")}};
    for (const auto &[which, widget] : controls)
        QVERIFY2(widget->isEnabled() == c.enabled(which), qPrintable(widget->objectName()));
    const char *entries[] = {"cmdoptionSummary", "cmdoptionEndTest", "cmdoptionClose"};
    for (int n = 1; n <= 3; ++n)
        QCOMPARE(child<mycommandbutton>(entries[n - 1])->isEnabled(), c.entryenabled(n));
    QCOMPARE(child<mucontainer>("ContOptions")->isVisibleTo(mform), c.panel());
    QCOMPARE(child<mucontainer>("ContBack")->isVisibleTo(mform), c.panel());
    QCOMPARE(child<myimage>("imgGreet")->isVisibleTo(mform),
             c.calloutshown() != answercycle::callout::none);
    if (c.calloutshown() != answercycle::callout::none)
        QCOMPARE(child<mylabel>("lblGreet")->text(), c.callouttext());
    QCOMPARE(child<mytimer>("tmrGreet")->isActive(), c.callouttimerruns());
    QCOMPARE(child<myquiztimer>("Myquiztimer1")->isticking(), c.countdownruns());
    QCOMPARE(child<mytimer>("tmrblink")->isActive(), c.blinking());
    QCOMPARE(child<mytimer>("tmrguard")->isActive(), c.guarding());
    QCOMPARE(child<mucontainer>("Mucontainer2")->isVisibleTo(mform), c.hintbox());
    QCOMPARE(child<mylabel>("txtHintMsg")->isVisibleTo(mform),
             c.line() != answercycle::hintline::notice);
    QCOMPARE(child<mylabel>("Mylabel1")->isVisibleTo(mform),
             c.line() == answercycle::hintline::notice);
    QCOMPARE(child<mycommandbutton>("nextquestion")->text(),
             c.nextisresults() ? QStringLiteral("Results") : QStringLiteral("&Next"));
    QCOMPARE(child<graphicalbutton>("btnNext")->disable(), c.nextpictureoff());
    const char *looks[] = {"", "right ", "wrong "};
    for (int k = 1; k <= 4; ++k) {
        const QChar l = QLatin1Char(char('a' + k - 1));
        auto *box = child<graphicalbutton>(
            QByteArray("btn" + QByteArray(1, char('A' + k - 1)) + "Option").constData());
        QCOMPARE(box->disable(), c.boxesclosed());
        const char *look = looks[int(c.boxlook(k))];
        QCOMPARE(box->disabledpicture(),
                 QStringLiteral("graphics\\blue\\muc\\%1box_options_%2.jpg")
                     .arg(*look ? QLatin1String(look) : QLatin1String("inactive "))
                     .arg(l));
    }
}

void tst_frmoptions::fits_the_main_window()
{
    QVERIFY(open());
    QVERIFY(mform->width() <= 795);
    QVERIFY(mform->height() <= 520);
    QVERIFY(child<mylabel>("lblword")->wordWrap());
    // Every picture of the form was found in the program folder.
    for (const char *name : {"Myimage1", "imgQuestion", "imgScore", "ImgTimer", "imgMute"})
        QVERIFY2(child<myimage>(name)->haspicture(), name);
}

QTEST_MAIN(tst_frmoptions)
#include "tst_frmoptions.moc"
