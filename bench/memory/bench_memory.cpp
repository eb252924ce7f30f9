// The peak resident memory of the program itself over a bank of 100,000
// questions (and the others asked for), driven as a user drives it through
// its test control: from start to the sign-in dialog, through a whole quiz
// of ten questions ("Kapil"), through the question list "All" to its
// preview, and through the question bank form with filters typed. Each run
// is a fresh process; its peak is the kernel's count (VmHWM while it runs,
// ru_maxrss when it has ended).
//
//   bench_memory [--sizes 100000]
#include "benchbank.h"
#include "benchprocess.h"
#include "measure.h"

#include "support/childprogram.h"
#include "support/programfolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace {

class running
{
public:
    explicit running(const QString &folder) : mcontrol(folder + QStringLiteral("/control"))
    {
        mpid =
            benchprocess::start(folder, {"CORVANTIS_TEST_CONTROL=" + QFile::encodeName(mcontrol)});
    }

    // Asks until the answer starts with "ok" or the time runs out.
    QByteArray until(const QByteArray &request, int ms = 30000)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            const QByteArray a = mremote.ask(request);
            if (a.startsWith("ok"))
                return a;
            QThread::msleep(20);
        }
        qFatal("no answer to %s", request.constData());
    }

    QByteArray ask(const QByteArray &request) { return mremote.ask(request); }

    // Ends the program and gives its peak resident memory in MB.
    double end() { return benchprocess::killandpeak(mpid); }

private:
    QString mcontrol;
    remote mremote{mcontrol};
    pid_t mpid = 0;
};

int answered(const programfolder &folder)
{
    return peek(folder, QStringLiteral("SELECT count(*) FROM testdetails WHERE attempted = 1"))
        .toInt();
}

void signin(running &p)
{
    p.until("text TxtName Imran Khan");
    p.until("click cmdOK");
}

double tosignin(const QString &folder)
{
    running p(folder);
    p.until("text TxtName Imran Khan");
    return p.end();
}

double throughaquiz(programfolder &folder)
{
    folder.exec(QStringLiteral("DELETE FROM testdetails"));
    running p(folder.path());
    signin(p);
    p.until("click mnustart");
    p.until("text MytextboxKeywords Kapil");
    p.until("click cmdstart");
    for (int k = 1; k <= 10; ++k) {
        QElapsedTimer t;
        t.start();
        // Option A of whatever is dealt, until the answer is stored (a click
        // in the short guard after a question is dealt is not taken).
        while (answered(folder) < k && t.elapsed() < 30000) {
            p.ask("click btnA");
            QThread::msleep(20);
        }
        if (answered(folder) < k)
            qFatal("answer %d was not stored", k);
        if (k == 10)
            break;
        // On to the next question: by the callout after a right answer, by
        // Next after a wrong one.
        const QByteArray word = p.ask("label lblword");
        t.restart();
        while (p.ask("label lblword") == word && t.elapsed() < 30000) {
            p.ask("click btnNext");
            QThread::msleep(50);
        }
    }
    QThread::msleep(500);
    return p.end();
}

double throughthequestionlist(programfolder &folder)
{
    QFile::remove(folder.file(QStringLiteral("wordlist.db")));
    running p(folder.path());
    signin(p);
    p.until("click mnuall");
    // The work table is written, then counted and shown: wait for the
    // preview's page count, then leaf on and jump to the last page so that
    // pages beyond the first are drawn too.
    p.until("label lblpages", 300000);
    QThread::msleep(500);
    for (int k = 0; k < 3; ++k) {
        p.until("click cmdnext");
        QThread::msleep(200);
    }
    p.until("click cmdlast");
    // A long list is counted after its first pages are shown; the last
    // page is drawn once the count is known.
    QElapsedTimer counting;
    counting.start();
    while (p.ask("label lblpages").contains("\xe2\x80\xa6") && counting.elapsed() < 300000)
        QThread::msleep(200);
    QThread::msleep(1000);
    return p.end();
}

double throughthequestionbank(programfolder &folder)
{
    running p(folder.path());
    signin(p);
    p.until("click mnuquestionbank");
    p.until("label lblCount");
    // A filter typed, and the whole bank shown again.
    for (const QByteArray &typed : {QByteArray("Kapil"), QByteArray("k"), QByteArray("")}) {
        p.until("text txtFilter " + typed);
        QThread::msleep(600);
    }
    return p.end();
}

void benchsize(int questions)
{
    programfolder folder(programfolder::shippedbank);
    benchbank::fill(folder, questions);
    folder.makerestorecopy();
    const QString program = programfolder::builtprogramdir();
    folder.installexecutable();
    QFile::link(program + QStringLiteral("/Reports"), folder.file(QStringLiteral("Reports")));

    measure::header(
        qPrintable(QStringLiteral("peak resident memory, %1 questions").arg(questions)));
    const double start = tosignin(folder.path());
    std::printf("%-44s %9d %8.1f MB\n", "start to sign-in", questions, start);
    measure::memoryatmost(QStringLiteral("start through a quiz of ten"), questions,
                          throughaquiz(folder), 90);
    measure::memoryatmost(QStringLiteral("start through the question list preview"), questions,
                          throughthequestionlist(folder), 90);
    measure::memoryatmost(QStringLiteral("start through the question bank form"), questions,
                          throughthequestionbank(folder), 90);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QList<int> sizes = {100000};
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i)
        if (args.at(i) == QLatin1String("--sizes")) {
            sizes.clear();
            for (const QString &v : args.at(i + 1).split(QLatin1Char(',')))
                sizes << v.toInt();
        }
    for (const int size : sizes)
        benchsize(size);
    return measure::verdict();
}
