#include "userdata/ownquestions.h"

#include "userdata/mirror.h"
#include "userdata/ownquestionstore.h"
#include "userdata/storagecause.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

// The mirror of the own questions, MyQuestions.tsv: written whole at every
// change of the bank, read back after a restore.
namespace ownquestions {

using namespace store;

namespace {

// The own numbers of the bank.
QSet<qint64> ownids(datasession &session)
{
    QSet<qint64> ids;
    session.eachrow(QStringLiteral("SELECT vocabid FROM vocabbnk WHERE vocabid >= ?"), {firstownid},
                    [&](const qint64 *c) { ids.insert(c[0]); });
    return ids;
}

// The own numbers of the questions the mirror holds, and the line of each.
QHash<qint64, int> mirrorids()
{
    QHash<qint64, int> ids;
    if (!QFileInfo::exists(mirrorfile()))
        return ids;
    questionfile::reader file(mirrorfile(), false, tsvfile::quotes::withinline);
    questionfile::record q;
    QString error;
    while (file.next(q, error))
        if (error.isEmpty() && isown(q.vocabid))
            ids.insert(q.vocabid, q.line);
    return ids;
}

} // namespace

QString mirrorfile()
{
    return QDir::current().filePath(QStringLiteral("MyQuestions.tsv"));
}

namespace store {

// Adds the questions numbered `first` to `last`, just stored, to the mirror:
// every line of the file as it is, then theirs, written whole to a new file
// that replaces it. An import into a large bank then costs what its own
// lines cost, not a rewrite of the bank.
QString appendmirror(datasession &session, qint64 first, qint64 last)
{
    QFile in(mirrorfile());
    if (!QFileInfo(mirrorfile()).isFile() || in.size() == 0 || !in.open(QIODevice::ReadOnly))
        return writemirror(session);
    tsvfile::writer out(mirrorfile());
    bool ok = out.open();
    QByteArray block;
    char end = '\n';
    while (ok && !(block = in.read(1 << 16)).isEmpty()) {
        ok = out.addbytes(block);
        end = block.back();
    }
    if (in.error() != QFileDevice::NoError)
        return writemirror(session);
    // A file cut short in its last line keeps that line to itself.
    if (ok && end != '\n' && end != '\r')
        ok = out.addbytes("\n");
    if (ok)
        addquestions(session, out, QStringLiteral("WHERE v.vocabid BETWEEN ? AND ?"),
                     {first, last});
    if (ok && out.commit())
        return {};
    return QStringLiteral("%1 cannot be written. %2").arg(mirrorname(), out.cause());
}

} // namespace store

QString writemirror(datasession &session, const QSet<qint64> &removed)
{
    const QSet<qint64> stored = ownids(session);
    const QHash<qint64, int> held = mirrorids();
    if (stored.isEmpty() && !QFileInfo::exists(mirrorfile()))
        return {};
    // A file that holds a question the bank lacks may be all that is left of
    // it: the file stays as it is until the question is back.
    QList<int> lacking;
    for (auto it = held.cbegin(); it != held.cend(); ++it)
        if (!stored.contains(it.key()) && !removed.contains(it.key()))
            lacking << it.value();
    if (!lacking.isEmpty()) {
        std::sort(lacking.begin(), lacking.end());
        return QStringLiteral("%1 is kept as it is: it holds %2 of your questions that the bank "
                              "lacks (line %3).")
            .arg(mirrorname())
            .arg(lacking.size())
            .arg(lacking.first());
    }
    QString cause;
    if (!writequestions(session, mirrorfile(), QStringLiteral("WHERE v.vocabid >= ?"), {firstownid},
                        nullptr, &cause))
        return QStringLiteral("%1 cannot be written. %2").arg(mirrorname(), cause);
    return {};
}

importreport readmirror(datasession &session, const QSet<qint64> &leaveout)
{
    importreport report;
    // Lines refused for want of room or access rather than for what they
    // hold: the file keeps them, so that the next start brings them back.
    int unstored = 0;
    if (!QFileInfo::exists(mirrorfile())) {
        report.stored = true;
        return report;
    }
    // The program wrote the file: a quote left open ends with its line.
    questionfile::reader file(mirrorfile(), false, tsvfile::quotes::withinline);
    report.errors = file.fileerrors();
    const lookups described = readlookups(session);
    QSet<qint64> taken = ownids(session);
    // The file is written at every change of the bank, so after a restore
    // from a backup it is the newer of the two: a question changed since the
    // backup was made comes back as the file has it. While a change is
    // marked, the bank holds what the file has yet to, and stays as it is.
    const QSet<qint64> inbank = mirror::changemarked(mirrorfile()) ? QSet<qint64>() : taken;
    QSet<qint64> fromfile;
    try {
        intransaction(session, [&] {
            bulkindex index(session);
            questionfile::inserter into(session.db());
            // Questions whose number is taken (by another question of the
            // file) get new numbers once every kept number is known.
            QList<questionfile::record> renumber;
            qint64 top = 0;
            auto store = [&](const questionfile::record &q, bool replace = false) {
                // One line that cannot be stored is passed over like one that
                // cannot be read; the others are stored all the same, and a
                // question it was to replace stays.
                session.exec(QStringLiteral("SAVEPOINT oneline"));
                try {
                    if (replace)
                        removerows(session, q.vocabid);
                    into.insert(q, QStringLiteral("line %1").arg(q.line));
                    index.added(q.vocabid);
                    session.exec(QStringLiteral("RELEASE oneline"));
                    ++report.added;
                } catch (const apperror &e) {
                    session.exec(QStringLiteral("ROLLBACK TO oneline"));
                    session.exec(QStringLiteral("RELEASE oneline"));
                    report.errors << QStringLiteral("line %1: %2").arg(q.line).arg(e.message());
                    if (refusedbystorage(e))
                        ++unstored;
                }
            };
            questionfile::record q;
            QString error;
            while (file.next(q, error)) {
                if (!error.isEmpty()) {
                    report.errors << error;
                    continue;
                }
                const QStringList wrong = problems(q, described);
                if (!wrong.isEmpty()) {
                    for (const QString &problem : wrong)
                        report.errors << QStringLiteral("line %1: %2").arg(q.line).arg(problem);
                    continue;
                }
                if (isown(q.vocabid) && leaveout.contains(q.vocabid))
                    continue;
                if (isown(q.vocabid) && inbank.contains(q.vocabid) &&
                    !fromfile.contains(q.vocabid)) {
                    fromfile.insert(q.vocabid);
                    questionfile::record stored = question(session, q.vocabid);
                    stored.line = q.line;
                    if (q.entrydate.isEmpty())
                        stored.entrydate.clear();
                    if (stored == q) {
                        ++report.unchanged;
                    } else {
                        store(q, true);
                    }
                    continue;
                }
                if (isown(q.vocabid) && taken.contains(q.vocabid)) {
                    ++report.unchanged;
                    continue;
                }
                if (q.entrydate.isEmpty())
                    q.entrydate = QDate::currentDate().toString(Qt::ISODate);
                if (!isown(q.vocabid)) {
                    renumber << q;
                    continue;
                }
                taken.insert(q.vocabid);
                top = qMax(top, q.vocabid);
                store(q);
            }
            for (questionfile::record &r : renumber) {
                r.vocabid = newnumber(session);
                store(r);
            }
            index.finish();
            // Numbers kept from the file must not be handed out again.
            if (top > 0)
                session.exec(
                    QStringLiteral("INSERT INTO nxtval (tablename, curval) VALUES (?, ?) "
                                   "ON CONFLICT (tablename) DO UPDATE SET curval = max(curval, "
                                   "excluded.curval)"),
                    {counter, top - firstownid});
        });
    } catch (const apperror &e) {
        report.added = report.unchanged = 0;
        report.failure = storagecause(e);
        return report;
    }
    report.stored = unstored == 0;
    if (unstored > 0) {
        // Written from the bank now, the file would lose those questions.
        report.failure = QStringLiteral("%1 is kept as it is: %2 of its questions could not be "
                                        "stored and come back at the next start.")
                             .arg(QDir::toNativeSeparators(mirrorfile()))
                             .arg(unstored);
    } else if (!report.errors.isEmpty()) {
        // The lines that did not come back stay in a copy that nothing
        // replaces; the file itself is then written from the bank, so that
        // what it holds is what the bank holds.
        report.keptas = mirror::keepcopy(mirrorfile());
        if (!report.keptas.isEmpty()) {
            QSet<qint64> gone = leaveout;
            const QHash<qint64, int> held = mirrorids();
            for (auto it = held.cbegin(); it != held.cend(); ++it)
                gone.insert(it.key());
            report.failure = writemirror(session, gone);
        }
    }
    return report;
}

importreport finishchange(datasession &session)
{
    if (!mirror::changemarked(mirrorfile())) {
        importreport none;
        none.stored = true;
        return none;
    }
    const QSet<qint64> removed = mirror::changeremoves(mirrorfile());
    importreport report = readmirror(session, removed);
    if (!report.stored)
        return report;
    const QString written = writemirror(session, removed);
    if (written.isEmpty())
        mirror::unmarkchange(mirrorfile());
    else if (report.failure.isEmpty())
        report.failure = written;
    return report;
}

QString mirrorproblemmessage(const importreport &report)
{
    QStringList shown = report.errors.mid(0, 5);
    if (report.errors.size() > shown.size())
        shown << QStringLiteral("...");
    QString text =
        report.added > 0
            ? QStringLiteral("The database was restored, and %1 of your own questions came back "
                             "from %2. These lines could not be read and were passed over:")
                  .arg(report.added)
                  .arg(mirrorname())
            : QStringLiteral("The database was restored, but your own questions could not be "
                             "read back from %1:")
                  .arg(mirrorname());
    if (!shown.isEmpty())
        text += QLatin1Char('\n') + shown.join(QLatin1Char('\n'));
    if (!report.failure.isEmpty())
        text += QLatin1Char('\n') + report.failure;
    if (!report.keptas.isEmpty())
        text += QStringLiteral("\nThe file as it was is kept as %1; correct it and import it from "
                               "\"Tools\" > \"Question Bank...\".")
                    .arg(QDir::toNativeSeparators(report.keptas));
    else
        text += QStringLiteral("\nThe file is kept as it is.");
    return text;
}

} // namespace ownquestions
