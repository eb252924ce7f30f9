// The question bank form ("Tools" > "Question Bank...") over banks of 1,000,
// 10,000 and 100,000 questions, offscreen: from the request to the painted
// form, and each key typed into its keywords box ("k", "a", "p" and three
// backspaces), timed from the key to the repainted list once the filter's
// pause is over (the pause itself is not counted: it is the wait for the
// next key). A term of one or two letters has no keyword index and is read
// a stretch at a time: its slowest stretch is timed too, since each holds
// the window up while it runs.
//
//   bench_questionbank [--sizes 1000,10000,100000] [--runs 7] [--grab DIR]
#include "benchbank.h"
#include "measure.h"

#include "controls/mytextbox.h"
#include "questionbank/frmquestionbank.h"
#include "questionbank/registerforms.h"
#include "shell/formlauncher.h"
#include "shell/globals.h"
#include "support/programfolder.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTableView>
#include <QtTest>

namespace {

struct options
{
    QList<int> sizes = {1000, 10000, 100000};
    int runs = 7;
    QString grab;
};

options parse(const QStringList &args)
{
    options o;
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--sizes")) {
            o.sizes.clear();
            for (const QString &s : args.at(i + 1).split(QLatin1Char(',')))
                o.sizes << s.toInt();
        } else if (args.at(i) == QLatin1String("--runs")) {
            o.runs = qMax(1, args.at(i + 1).toInt());
        } else if (args.at(i) == QLatin1String("--grab")) {
            o.grab = args.at(i + 1);
        }
    }
    return o;
}

double since(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

frmquestionbank *openbank()
{
    auto *form =
        qobject_cast<frmquestionbank *>(formlauncher::open(QStringLiteral("frmquestionbank")));
    if (!form)
        qFatal("the question bank form did not open");
    QCoreApplication::processEvents();
    form->repaint();
    return form;
}

void closebank(frmquestionbank *form)
{
    form->release();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void benchsize(const options &o, int questions)
{
    programfolder folder(programfolder::shippedbank);
    benchbank::fill(folder, questions);
    measure::header(qPrintable(QStringLiteral("question bank form, %1 questions").arg(questions)));

    QList<double> opens;
    for (int i = 0; i < o.runs; ++i) {
        QElapsedTimer t;
        t.start();
        frmquestionbank *form = openbank();
        opens << since(t);
        closebank(form);
    }
    measure::atmost(QStringLiteral("opened and painted"), questions, measure::median(opens), 150,
                    QStringLiteral("at most 150 ms"));

    struct key
    {
        const char *name;
        Qt::Key code;
        char text;
    };
    const QList<key> keys = {{"k", Qt::Key_K, 'k'},          {"a", Qt::Key_A, 'a'},
                             {"p", Qt::Key_P, 'p'},          {"backspace to ka", Qt::Key_Backspace, 0},
                             {"backspace to k", Qt::Key_Backspace, 0}, {"backspace to empty", Qt::Key_Backspace, 0}};
    QList<QList<double>> typed(keys.size());
    QList<QList<double>> changed(keys.size());
    QList<double> stretches;
    QList<double> wholesearch;
    for (int i = 0; i < o.runs; ++i) {
        frmquestionbank *form = openbank();
        auto *filter = form->findChild<mytextbox *>(QStringLiteral("txtFilter"));
        auto *grid = form->findChild<QTableView *>(QStringLiteral("grdQuestions"));
        filter->setFocus();
        for (int k = 0; k < keys.size(); ++k) {
            QElapsedTimer t;
            t.start();
            QTest::keyClick(filter, keys.at(k).code);
            typed[k] << since(t);
            // The pause is over: the filter's work and the repaint of the
            // list it changed.
            form->refresh();
            grid->viewport()->repaint();
            changed[k] << since(t);
            // The rest of a short term's search, a stretch at a time, as
            // its timer runs them between keys and paints.
            QElapsedTimer whole;
            whole.start();
            for (;;) {
                QElapsedTimer s;
                s.start();
                const bool more = form->searchon();
                grid->viewport()->repaint();
                stretches << since(s);
                if (!more)
                    break;
            }
            if (k == 0)
                wholesearch << since(whole) + changed[k].last() - typed[k].last();
        }
        if (i == 0 && !o.grab.isEmpty()) {
            filter->setText(QStringLiteral("Kapil"));
            form->refresh();
            form->grab().save(
                QDir(o.grab).filePath(QStringLiteral("questionbank_%1.png").arg(questions)));
        }
        closebank(form);
    }
    for (int k = 0; k < keys.size(); ++k) {
        const double slowest = *std::max_element(typed[k].cbegin(), typed[k].cend());
        measure::atmost(QStringLiteral("key \"%1\", slowest of %2, typed")
                            .arg(QLatin1String(keys.at(k).name))
                            .arg(o.runs),
                        questions, slowest, 16, QStringLiteral("at most 16 ms"));
        measure::atmost(QStringLiteral("key \"%1\" to the list changed")
                            .arg(QLatin1String(keys.at(k).name)),
                        questions, measure::median(changed[k]), 16, QStringLiteral("at most 16 ms"));
    }
    measure::atmost(QStringLiteral("a later stretch of a short search, median"), questions,
                    measure::median(stretches), 16, QStringLiteral("at most 16 ms"));
    measure::row(QStringLiteral("whole search for \"k\" (no index), all stretches"), questions,
                 measure::median(wholesearch));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const options o = parse(app.arguments());
    globals().reset();
    questionbank::registerforms();
    measure::note(QStringLiteral("medians of %1 runs each (keys typed: the slowest)").arg(o.runs));
    for (const int size : o.sizes)
        benchsize(o, size);
    return measure::verdict();
}
