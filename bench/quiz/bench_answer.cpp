// From an answer's key press to the marked options, offscreen, in the quiz
// form over a bank of 100,000 questions: 40 presses over a quiz of 40
// questions, each timed from the key to the end of the repaint that shows
// the marks. The goal holds the slowest press, not the median.
//
//   bench_answer [--sizes 100000]
#include "benchbank.h"
#include "measure.h"

#include "controls/graphicalbutton.h"
#include "database/datasession.h"
#include "platform/audioplayer.h"
#include "platform/randomsource.h"
#include "quiz/frmoptions.h"
#include "quiz/registerforms.h"
#include "selection/questionsetbuilder.h"
#include "shell/formlauncher.h"
#include "shell/globals.h"
#include "support/programfolder.h"

#include <QApplication>
#include <QtTest>

namespace {

int sizefrom(const QStringList &args)
{
    const qsizetype at = args.indexOf(QStringLiteral("--sizes"));
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1).split(QLatin1Char(',')).last().toInt()
                                           : 100000;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int questions = sizefrom(app.arguments());
    globals().reset();
    quiz::registerforms();
    // The sounds are the platform's; what is timed is the program's work.
    audio::setsoundplayer([](const QString &) {});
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
        formlauncher::open(QStringLiteral("frmoptions"), {qid, 60, false, false, false}, nullptr));
    if (!form)
        qFatal("the quiz form did not open");
    form->show();
    QApplication::setActiveWindow(form);
    if (!QTest::qWaitForWindowExposed(form))
        qFatal("the quiz form is not shown");
    form->greettick();
    form->guardtick();

    QList<double> times;
    for (int i = 0; i < 40; ++i) {
        QApplication::processEvents();
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : form;
        const int option = i % 2 ? form->correctoption() : form->correctoption() % 4 + 1;
        QElapsedTimer t;
        t.start();
        QTest::keyClick(target, Qt::Key(Qt::Key_A + option - 1));
        form->repaint();
        times << double(t.nsecsElapsed()) / 1e6;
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
        for (const double t : times)
            std::printf("%.2f ", t);
    std::sort(times.begin(), times.end());
    measure::header("answer key press to marked options, offscreen");
    measure::row(QStringLiteral("median of %1 presses").arg(times.size()), questions,
                 measure::median(times));
    measure::atmost(QStringLiteral("slowest of %1 presses").arg(times.size()), questions,
                    times.isEmpty() ? 0 : times.last(), 16, QStringLiteral("at most 16 ms"));
    delete form;
    return measure::verdict();
}
