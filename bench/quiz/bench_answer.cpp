// From an answer's key press to the marked options, offscreen, in the quiz
// form over a bank of 100,000 questions: 40 presses over a quiz of 40
// questions, each timed from the key to the end of the repaint that shows
// the marks. The goal holds the slowest press, not the median.
//
// With --sound the applause, the regrets and the background music go
// through the program's own players to whatever sound server the
// environment names (scripts/bench gives it one with a null sink, under an X
// server of its own), and the run fails unless they are really played: a
// real output device, the music playing with its position moving, and a
// stream of ours on the server for each kind of sound. On an X server each
// press is timed until the server has the repainted pixels (a round trip
// after the repaint), not just until Qt has handed them over.
//
//   bench_answer [--sizes 100000] [--sound]
#include "benchbank.h"
#include "measure.h"

#include "controls/graphicalbutton.h"
#include "database/datasession.h"
#include "platform/audioplayer.h"
#include "platform/pathresolver.h"
#include "platform/randomsource.h"
#include "quiz/frmoptions.h"
#include "quiz/registerforms.h"
#include "selection/questionsetbuilder.h"
#include "shell/formlauncher.h"
#include "shell/globals.h"
#include "support/programfolder.h"

#include <QApplication>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QProcess>
#include <QScreen>
#include <QtTest>
#include <ctime>
#include <unistd.h>

namespace {

int sizefrom(const QStringList &args)
{
    const qsizetype at = args.indexOf(QStringLiteral("--sizes"));
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1).split(QLatin1Char(',')).last().toInt()
                                           : 100000;
}

qint64 threadcpu()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The media names of this process's streams that the sound server is
// playing (not corked) now, as `pactl` lists them.
QStringList streamsplaying()
{
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("sink-inputs")});
    if (!pactl.waitForFinished(10000) || pactl.exitCode() != 0)
        qFatal("pactl cannot list the sound server's streams: %s",
               qPrintable(pactl.errorString() + QString::fromLocal8Bit(pactl.readAllStandardError())));
    const QString ours = QStringLiteral("application.process.id = \"%1\"").arg(getpid());
    QStringList names;
    const QString all = QString::fromLocal8Bit(pactl.readAllStandardOutput());
    for (const QString &input : all.split(QStringLiteral("Sink Input #"), Qt::SkipEmptyParts)) {
        if (!input.contains(ours) || !input.contains(QStringLiteral("Corked: no")))
            continue;
        static const QRegularExpression name(QStringLiteral("media\\.name = \"([^\"]*)\""));
        const QRegularExpressionMatch m = name.match(input);
        if (m.hasMatch())
            names << m.captured(1);
    }
    return names;
}

// The one-shot sounds play as Qt's own streams, the music through the media
// player's: each kind must be on the server right after it was started.
void expectsound(const char *what, const QStringList &streams)
{
    const bool effect = std::any_of(streams.begin(), streams.end(), [](const QString &n) {
        return n.startsWith(QStringLiteral("QtmPulseStream"));
    });
    if (!effect || streams.size() < 2)
        qFatal("the %s is not heard: the sound server plays only [%s] of ours", what,
               qPrintable(streams.join(QStringLiteral(", "))));
}

// The music plays and moves on (within two seconds), from `from` if given.
qint64 expectmusic(audioplayer *music, qint64 from)
{
    if (!music)
        qFatal("no music player");
    if (!QTest::qWaitFor([&] { return music->playing() && music->position() != from; }, 2000))
        qFatal("the music does not play: %s at %lld ms", music->playing() ? "playing" : "stopped",
               qint64(music->position()));
    return music->position();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int questions = sizefrom(app.arguments());
    const bool sound = app.arguments().contains(QStringLiteral("--sound"));
    const bool onx = QGuiApplication::platformName() == QStringLiteral("xcb");
    globals().reset();
    quiz::registerforms();
    if (sound) {
        const QAudioDevice out = QMediaDevices::defaultAudioOutput();
        if (out.isNull())
            qFatal("no sound device: the sounds would be played to nothing");
        measure::note(QStringLiteral("sounds and music played to \"%1\"").arg(out.description()));
    } else {
        // The sounds are the platform's; what is timed is the program's work.
        audio::setsoundplayer([](const QString &) {});
    }
    programfolder folder(programfolder::shippedbank);
    benchbank::fill(folder, questions);
    randomsource::seed(1);

    qint64 qid = 0;
    {
        datasession s;
        selection::startinputs in;
        in.format = selection::loadformat(s, 1);
        in.time = 60;
        in.actualtime = 60;
        in.maxque = 40;
        in.criteriadatetime = QDateTime::currentDateTime();
        in.filterid = selection::appendcriteria(s, true, in.format.testtype, in.criteriadatetime);
        const selection::startoutcome out = selection::buildquestionset(s, in);
        if (out.result != selection::startoutcome::started)
            qFatal("no quiz: %s", qPrintable(out.message));
        qid = out.qid;
    }

    auto *form = qobject_cast<frmoptions *>(
        formlauncher::open(QStringLiteral("frmoptions"), {qid, 60, false, false, sound}, nullptr));
    if (!form)
        qFatal("the quiz form did not open");
    form->show();
    QApplication::setActiveWindow(form);
    if (!QTest::qWaitForWindowExposed(form))
        qFatal("the quiz form is not shown");
    form->greettick();
    form->guardtick();
    qint64 musicat = sound ? expectmusic(form->oback(), 0) : 0;
    // What starting a sound alone costs the key's thread: the regrets and
    // the applause in turn, each cutting the one before short as an answer
    // does.
    QList<double> starts;
    if (sound) {
        const QStringList files = {pathresolver::resolve(form->sndregret()),
                                   pathresolver::resolve(form->sndapplause())};
        for (int i = 0; i < 20; ++i) {
            QElapsedTimer t;
            t.start();
            audio::playsound(files.at(i % 2));
            starts << double(t.nsecsElapsed()) / 1e6;
            QApplication::processEvents();
        }
        std::sort(starts.begin(), starts.end());
    }

    QList<double> times;
    QStringList split;
    for (int i = 0; i < 40; ++i) {
        QApplication::processEvents();
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : form;
        const int option = i % 2 ? form->correctoption() : form->correctoption() % 4 + 1;
        const qint64 cpufrom = threadcpu();
        QElapsedTimer t;
        t.start();
        QTest::keyClick(target, Qt::Key(Qt::Key_A + option - 1));
        const qint64 keyed = t.nsecsElapsed();
        form->repaint();
        const qint64 painted = t.nsecsElapsed();
        if (onx)
            form->screen()->grabWindow(form->winId(), 0, 0, 1, 1);
        times << double(t.nsecsElapsed()) / 1e6;
        const qint64 cpu = threadcpu() - cpufrom;
        // Where a press's time went: the key's work, the repaint, the trip
        // to the X server; and how much of it this thread ran (the rest it
        // waited: for the processor, the disk or another process).
        split << QStringLiteral("%1 (%2 + %3 + %4; ran %5)")
                     .arg(times.last(), 0, 'f', 2)
                     .arg(double(keyed) / 1e6, 0, 'f', 2)
                     .arg(double(painted - keyed) / 1e6, 0, 'f', 2)
                     .arg(times.last() - double(painted) / 1e6, 0, 'f', 2)
                     .arg(double(cpu) / 1e6, 0, 'f', 2);
        if (sound && i < 2)
            expectsound(i ? "applause" : "regret", streamsplaying());
        if (sound && i == 20)
            musicat = expectmusic(form->oback(), musicat);
        // On to the next question, untimed: the callout ends and deals it
        // after a right answer; after a wrong one Next does.
        const qint64 answeredid = form->currentvocabid();
        form->greettick();
        if (form->currentvocabid() == answeredid && i + 1 < 40)
            form->findChild<graphicalbutton *>(QStringLiteral("btnNext"))->click();
        form->guardtick();
        if (form->currentvocabid() == answeredid)
            break;
    }
    const int answered =
        folder
            .value(QStringLiteral("SELECT count(*) FROM testdetails WHERE qid = ? AND attempted"),
                   {qid})
            .toInt();
    if (answered != times.size())
        qFatal("%d presses, but %d answers stored", int(times.size()), answered);
    if (qEnvironmentVariableIsSet("BENCH_VERBOSE"))
        measure::note(QStringLiteral("each press in ms (key + repaint + X server; ran): ") +
                      split.join(QStringLiteral(", ")));
    std::sort(times.begin(), times.end());
    measure::header(sound && onx ? "answer key press to marked options, on an X server with sound"
                    : sound     ? "answer key press to marked options, offscreen with sound"
                    : onx       ? "answer key press to marked options, on an X server"
                                : "answer key press to marked options, offscreen");
    measure::row(QStringLiteral("median of %1 presses").arg(times.size()), questions,
                 measure::median(times));
    measure::atmost(QStringLiteral("slowest of %1 presses").arg(times.size()), questions,
                    times.isEmpty() ? 0 : times.last(), 16, QStringLiteral("at most 16 ms"));
    if (sound) {
        measure::row(QStringLiteral("start of a sound alone, median of 20"), questions,
                     measure::median(starts));
        measure::row(QStringLiteral("start of a sound alone, slowest of 20"), questions,
                     starts.last());
    }
    delete form;
    return measure::verdict();
}
