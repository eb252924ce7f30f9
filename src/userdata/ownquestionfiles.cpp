#include "userdata/ownquestions.h"

#include "userdata/mirror.h"
#include "userdata/ownquestionstore.h"
#include "userdata/samequestions.h"
#include "userdata/storagecause.h"

#include <QDate>
#include <QDir>

// Question files: the import and the export, both a line at a time, the
// blank file with its worked example, and what the user is told of them.
namespace ownquestions {

using namespace store;

namespace {

// Errors past this many are counted, not kept: a file of a million bad
// lines must not fill the memory with their names.
constexpr int errorskept = 1000;

void adderror(importreport &report, int &passed, const QString &error)
{
    if (report.errors.size() < errorskept)
        report.errors << error;
    else
        ++passed;
}

void enderrors(importreport &report, int passed)
{
    if (passed > 0)
        report.errors << QStringLiteral("... and %1 more lines that cannot be read").arg(passed);
}

// How often a long import says how far it has come.
constexpr int progressevery = 2048;

QString questions(int n)
{
    return n == 1 ? QStringLiteral("1 question") : QStringLiteral("%1 questions").arg(n);
}

} // namespace

importreport importfile(datasession &session, const QString &path, const progressreport &progress)
{
    importreport report;
    questionfile::reader file(path, false);
    report.errors = file.fileerrors();
    if (!report.errors.isEmpty())
        return report;
    const lookups described = readlookups(session);

    QString cause;
    if (!mirror::markchange(mirrorfile(), {}, &cause)) {
        report.failure = QStringLiteral("%1 cannot be written. %2")
                             .arg(mirrorname() + QStringLiteral(".pending"), cause);
        return report;
    }
    int passed = 0;
    qint64 firstadded = 0;
    qint64 lastadded = 0;
    try {
        intransaction(session, [&] {
            // Each question is looked up in the bank, and the questions
            // stored before it from the same file are in the bank too.
            samequestions known(session);
            bulkindex index(session);
            qint64 next = 0;
            questionfile::inserter into(session.db());
            questionfile::record q;
            QString error;
            int lines = 0;
            while (file.next(q, error)) {
                if (progress && ++lines % progressevery == 0)
                    progress(file.position(), file.size());
                if (!error.isEmpty()) {
                    adderror(report, passed, error);
                    continue;
                }
                for (const QString &problem : problems(q, described))
                    adderror(report, passed,
                             QStringLiteral("line %1: %2").arg(q.line).arg(problem));
                // Once a line is bad nothing is stored; the rest of the file
                // is only read for what else is wrong in it.
                if (!report.errors.isEmpty())
                    continue;
                if (known.held(q)) {
                    ++report.unchanged;
                    continue;
                }
                // The first new number is taken as every new number is;
                // those after it follow on.
                q.vocabid = next == 0 ? newnumber(session) : next + 1;
                next = q.vocabid;
                if (firstadded == 0)
                    firstadded = q.vocabid;
                lastadded = q.vocabid;
                if (q.entrydate.isEmpty())
                    q.entrydate = QDate::currentDate().toString(Qt::ISODate);
                into.insert(q, QStringLiteral("line %1").arg(q.line));
                known.stored(q);
                index.added(q.vocabid);
                ++report.added;
            }
            if (!file.fileerrors().isEmpty())
                report.errors << file.fileerrors();
            if (progress)
                progress(file.position(), file.size());
            if (!report.errors.isEmpty())
                throw apperror(QStringLiteral("the file has lines that cannot be read"));
            if (next > 0)
                session.exec(QStringLiteral("UPDATE nxtval SET curval = max(curval, ?) WHERE "
                                            "tablename = ?"),
                             {next - firstownid, counter});
            index.finish();
        });
    } catch (const apperror &e) {
        mirror::unmarkchange(mirrorfile());
        report.added = report.unchanged = 0;
        if (report.errors.isEmpty())
            report.failure = storagecause(e);
        enderrors(report, passed);
        return report;
    }
    report.stored = true;
    if (report.added == 0) {
        mirror::unmarkchange(mirrorfile());
        return report;
    }
    report.failure = appendmirror(session, firstadded, lastadded);
    if (report.failure.isEmpty())
        mirror::unmarkchange(mirrorfile());
    return report;
}

bool exportfile(datasession &session, const QString &path, int *count, QString *cause)
{
    return writequestions(session, path, QString(), {}, count, cause);
}

questionfile::record workedexample()
{
    questionfile::record q;
    q.year = QStringLiteral("1983");
    q.category = QStringLiteral("Finals");
    q.difficulty = QStringLiteral("Easy");
    q.question = QStringLiteral("Who was named man of the match in the 1983 final at Lord's?");
    q.options = {QStringLiteral("Mohinder Amarnath"), QStringLiteral("Kapil Dev"),
                 QStringLiteral("Krishnamachari Srikkanth"), QStringLiteral("Madan Lal")};
    q.correct = 0;
    q.meaning = QStringLiteral("Amarnath made 26 and took 3 for 12 as India beat the West "
                               "Indies by 43 runs.");
    q.hint = QStringLiteral("He was also man of the match in the semi-final.");
    q.team = QStringLiteral("India");
    q.player = QStringLiteral("Mohinder Amarnath");
    return q;
}

bool blankfile(const QString &path, QString *cause)
{
    // The header and one worked example: a teacher fills in lines like it
    // in a spreadsheet, and the example itself imports as it stands.
    tsvfile::writer out(path);
    const bool ok = out.open() && out.add(questionfile::columns()) &&
                    out.add(questionfile::fields(workedexample())) && out.commit();
    if (!ok && cause)
        *cause = out.cause();
    return ok;
}

QString importedtext(const importreport &report, const QString &path)
{
    QString text = QStringLiteral("Imported %1 from %2")
                       .arg(questions(report.added), QDir::toNativeSeparators(path));
    if (report.unchanged == 1)
        text += QStringLiteral("; 1 was already in the bank");
    else if (report.unchanged > 1)
        text += QStringLiteral("; %1 were already in the bank").arg(report.unchanged);
    return text + QLatin1Char('.');
}

QString exportedtext(int count, const QString &path)
{
    return QStringLiteral("Exported %1 to %2.")
        .arg(questions(count), QDir::toNativeSeparators(path));
}

} // namespace ownquestions
