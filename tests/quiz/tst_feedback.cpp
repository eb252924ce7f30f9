// Sounds and music of the quiz, heard through a fake player.
#include "controls/graphicalbutton.h"
#include "controls/mycheckbox.h"
#include "controls/myclosebutton.h"
#include "controls/mycommandbutton.h"
#include "controls/myimage.h"
#include "platform/audioplayer.h"
#include "platform/randomsource.h"
#include "quiz/frmoptions.h"
#include "quiz/myquiztimer.h"
#include "quizfixture.h"
#include "shell/globals.h"
#include "support/messagerecorder.h"

#include <QtTest>
#include <memory>

class tst_feedback : public quizformtest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void music_fades_in_on_the_countdown();
    void switching_off_and_on_plays_again_from_the_start();
    void full_volume_stays_after_off_and_on();
    void no_music_after_a_panel_entry_data();
    void no_music_after_a_panel_entry();
    void launch_without_sound_plays_no_music_until_switched_on();
    void one_shot_sounds_follow_the_answer_data();
    void one_shot_sounds_follow_the_answer();
    void missing_player_is_told_once_and_the_quiz_runs();
    void sounds_are_found_once_when_the_quiz_opens();
    void volume_scale_maps_to_a_gain();

private:
    frmoptions *open(bool sounds);
    myquiztimer *countdown() const
    {
        return mform->findChild<myquiztimer *>(QStringLiteral("Myquiztimer1"));
    }
    QAbstractButton *button(const char *name) const
    {
        return mform->findChild<QAbstractButton *>(QLatin1String(name));
    }

    QPointer<frmoptions> mform;
};

void tst_feedback::init()
{
    startquiz(7, 30);
}

void tst_feedback::cleanup()
{
    delete mform.data();
    endquiz();
}

frmoptions *tst_feedback::open(bool sounds)
{
    mform = new frmoptions;
    if (!mform->init({3, 30, false, false, sounds}))
        return nullptr;
    mform->show();
    // The focus lives in the active window only.
    QApplication::setActiveWindow(mform);
    if (!QTest::qWaitForWindowExposed(mform))
        qWarning("quiz form not exposed");
    return mform;
}

void tst_feedback::music_fades_in_on_the_countdown()
{
    QVERIFY(open(true));
    const audiolog &log = maudio->log;
    QCOMPARE(log.players, 1);
    QVERIFY(log.playing);
    QVERIFY(log.loop);
    QCOMPARE(QFileInfo(log.file).fileName(), QStringLiteral("music.wav"));
    QVERIFY(QFileInfo(log.file).isAbsolute());
    QCOMPARE(log.volume, -1800);
    for (int i = 0; i < 8; ++i)
        countdown()->tick();
    QCOMPARE(log.volume, -200);
    QVERIFY(!mform->lvolume());
    countdown()->tick();
    QCOMPARE(log.volume, 0);
    QVERIFY(mform->lvolume());
    countdown()->tick();
    QCOMPARE(log.volume, 0);
}

void tst_feedback::switching_off_and_on_plays_again_from_the_start()
{
    QVERIFY(open(true));
    countdown()->tick();
    countdown()->tick();
    QCOMPARE(maudio->log.volume, -1400);
    button("chksilent")->click();
    QVERIFY(!maudio->log.playing);
    QVERIFY(!mform->oback()->enabled());
    QVERIFY(!mform->findChild<mycheckbox *>(QStringLiteral("chksilent1"))->isChecked());
    QVERIFY(mform->findChild<myimage *>(QStringLiteral("imgMute"))->isVisibleTo(mform));
    QVERIFY(!mform->findChild<graphicalbutton *>(QStringLiteral("btnSound"))->isVisibleTo(mform));
    const int plays = maudio->log.plays;
    // The mute picture is the way back on.
    emit mform->findChild<myimage *>(QStringLiteral("imgMute"))->clicked();
    QVERIFY(maudio->log.playing);
    QCOMPARE(maudio->log.plays, plays + 1);
    // The fade goes on from where it stood: one step on the new start.
    QCOMPARE(maudio->log.volume, -1200);
    QVERIFY(mform->findChild<graphicalbutton *>(QStringLiteral("btnSound"))->isVisibleTo(mform));
    // The Sound button gives itself the focus.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(button("chksilent")));
}

void tst_feedback::full_volume_stays_after_off_and_on()
{
    QVERIFY(open(true));
    for (int i = 0; i < 12; ++i)
        countdown()->tick();
    QCOMPARE(maudio->log.volume, 0);
    button("chksilent")->click();
    button("chksilent")->click();
    QVERIFY(maudio->log.playing);
    QCOMPARE(maudio->log.volume, 0);
}

void tst_feedback::no_music_after_a_panel_entry_data()
{
    QTest::addColumn<int>("entry");
    QTest::newRow("End Quiz") << 2;
    QTest::newRow("Summary") << 1;
}

void tst_feedback::no_music_after_a_panel_entry()
{
    QFETCH(int, entry);
    QVERIFY(open(true));
    mform->closebutton()->click();
    mform->onselect(entry);
    QVERIFY(!maudio->log.playing);
    QVERIFY(!button("chksilent")->isEnabled());
    const int plays = maudio->log.plays;
    emit mform->findChild<myimage *>(QStringLiteral("imgMute"))->clicked();
    mform->soundclick();
    if (entry == 2) {
        // Closing the panel again does not bring the switch back.
        mform->closebutton()->click();
        mform->closepanel();
        QVERIFY(!button("chksilent")->isEnabled());
    }
    QCOMPARE(maudio->log.plays, plays);
    QVERIFY(!maudio->log.playing);
    QVERIFY(!mform->findChild<mycheckbox *>(QStringLiteral("chksilent1"))->isChecked());
}

void tst_feedback::launch_without_sound_plays_no_music_until_switched_on()
{
    QVERIFY(open(false));
    QCOMPARE(maudio->log.players, 1);
    QCOMPARE(maudio->log.plays, 0);
    countdown()->tick();
    QCOMPARE(maudio->log.plays, 0);
    button("chksilent")->click();
    QVERIFY(maudio->log.playing);
    QCOMPARE(maudio->log.volume, -1800);
}

void tst_feedback::one_shot_sounds_follow_the_answer_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QStringList>("heard");
    QTest::newRow("correct") << "correct" << QStringList{"applause.wav"};
    QTest::newRow("wrong") << "wrong" << QStringList{"regret.wav"};
    QTest::newRow("time-out") << "timeout" << QStringList{"regret.wav"};
    QTest::newRow("skip") << "skip" << QStringList{"regret.wav"};
}

void tst_feedback::one_shot_sounds_follow_the_answer()
{
    QFETCH(QString, what);
    QFETCH(QStringList, heard);
    // The music is off: the one-shot sounds do not depend on it.
    QVERIFY(open(false));
    if (what == QLatin1String("correct")) {
        mform->clickletter(mform->correctoption());
    } else if (what == QLatin1String("wrong")) {
        mform->clickletter(mform->correctoption() % 4 + 1);
    } else if (what == QLatin1String("timeout")) {
        for (int i = 0; i <= 30; ++i)
            countdown()->tick();
    } else {
        button("nextquestion")->click();
    }
    QCOMPARE(maudio->log.sounds, heard);
    // Each sound at most once for the question, whatever follows.
    mform->greettick();
    QCOMPARE(maudio->log.sounds, heard);
}

void tst_feedback::missing_player_is_told_once_and_the_quiz_runs()
{
    maudio.reset();
    maudio = std::make_unique<fakeaudio>(false);
    QVERIFY(open(true));
    QCOMPARE(mrec->texts(), QStringList{QStringLiteral("Media Player is not installed")});
    QCOMPARE(mrec->messages().first().icon, QMessageBox::Information);
    QVERIFY(!mform->oback());
    button("chksilent")->click();
    button("chksilent")->click();
    for (int i = 0; i < 3; ++i)
        countdown()->tick();
    mform->clickletter(mform->correctoption());
    QCOMPARE(maudio->log.sounds, QStringList{QStringLiteral("applause.wav")});
    QCOMPARE(mrec->messages().size(), 1);
}

void tst_feedback::sounds_are_found_once_when_the_quiz_opens()
{
    // Sounds of the quiz's own in the program folder, gone by the time the
    // answers come: what plays was found and loaded when the quiz opened.
    for (const char *name : {"mine_applause.wav", "mine_regret.wav"})
        QVERIFY(
            QFile::copy(programfolder::builtprogramdir() + QStringLiteral("/Sounds/applause.wav"),
                        mpf->file(QLatin1String(name))));
    mpf->exec(QStringLiteral("UPDATE config SET apppath = 'MINE_APPLAUSE.WAV', "
                             "regpath = 'mine_regret.wav'"));
    QVERIFY(open(false));
    QVERIFY(QFile::remove(mpf->file(QStringLiteral("mine_applause.wav"))));
    QVERIFY(QFile::remove(mpf->file(QStringLiteral("mine_regret.wav"))));
    mform->clickletter(mform->correctoption());
    QCOMPARE(maudio->log.sounds, QStringList{QStringLiteral("mine_applause.wav")});
    mform->greettick();
    // Input within the short guard after the callout dealt the next
    // question belongs to the question that went.
    mform->guardtick();
    button("nextquestion")->click();
    mform->clickletter(mform->correctoption() % 4 + 1);
    QCOMPARE(maudio->log.sounds,
             (QStringList{QStringLiteral("mine_applause.wav"), QStringLiteral("mine_regret.wav")}));
}

void tst_feedback::volume_scale_maps_to_a_gain()
{
    QCOMPARE(audio::gainfor(0), 1.0);
    QVERIFY(qAbs(audio::gainfor(-2000) - 0.1) < 1e-9); // -20 dB
    QVERIFY(qAbs(audio::gainfor(-1000) - 0.316227766) < 1e-6);
}

QTEST_MAIN(tst_feedback)
#include "tst_feedback.moc"
