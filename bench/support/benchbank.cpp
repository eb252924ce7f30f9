#include "benchbank.h"

#include "database/database.h"
#include "database/datasession.h"
#include "database/shippeddata.h"
#include "database/usedmarks.h"
#include "support/programfolder.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

namespace benchbank {

namespace {

void run(QSqlDatabase db, const QString &sql, const QVariantList &params = {})
{
    QSqlQuery q(db);
    bool ok = q.prepare(sql);
    for (const QVariant &p : params)
        q.addBindValue(p);
    if (!ok || !q.exec())
        qFatal("bench bank: %s [%s]", qPrintable(q.lastError().text()), qPrintable(sql));
}

} // namespace

void fill(programfolder &folder, int questions)
{
    const QString connection = database::uniqueconnection(QStringLiteral("benchbank"));
    {
        QSqlDatabase db = database::open(connection, folder.dbpath());
        // Copies are numbered in steps of 2,500, so that 250,000 questions
        // stay below the user's own numbers (a bank of the shipped ones is
        // not the user's); the shipped numbers have to fit below the step.
        {
            QSqlQuery top(db);
            if (!top.exec(QStringLiteral("SELECT max(vocabid) FROM vocabbnk")) || !top.next() ||
                top.value(0).toLongLong() >= 2500)
                qFatal("bench bank: the shipped questions are numbered beyond 2,500");
        }
        run(db, QStringLiteral("BEGIN"));
        run(db, QStringLiteral("CREATE TEMP TABLE shipped AS SELECT * FROM vocabbnk"));
        // Enough copies for the largest bank; each copy k turns the options
        // round by k places, the correct flags with them.
        run(db,
            QStringLiteral("CREATE TEMP TABLE copies AS WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL "
                           "SELECT n + 1 FROM k WHERE n < 2000) SELECT n FROM k"));
        const QString option = QStringLiteral(
            "CASE (%1 + c.n) % 4 WHEN 0 THEN s.optiona WHEN 1 THEN s.optionb WHEN 2 THEN "
            "s.optionc ELSE s.optiond END");
        const QString flag = QStringLiteral(
            "CASE (%1 + c.n) % 4 WHEN 0 THEN s.aiscorrect WHEN 1 THEN s.biscorrect WHEN 2 "
            "THEN s.ciscorrect ELSE s.discorrect END");
        QStringList options;
        QStringList flags;
        for (int i = 0; i < 4; ++i) {
            options << option.arg(i);
            flags << flag.arg(i);
        }
        run(db,
            QStringLiteral(
                "INSERT INTO vocabbnk (vocabid, vocabulary, shortmeaning, meaning, optiona, "
                "optionb, optionc, optiond, aiscorrect, biscorrect, ciscorrect, discorrect, "
                "ltestapr, agegrpid, diffilvid, infosrcid, pospeechid, subjectid, vocabtypid, "
                "langtypid, entrydate, pronunciat, origin, filepath) "
                "SELECT c.n * 2500 + s.vocabid, s.vocabulary || ' (' || c.n || ')', "
                "s.shortmeaning, s.meaning, ") +
                options.join(QStringLiteral(", ")) + QStringLiteral(", ") +
                flags.join(QStringLiteral(", ")) +
                QStringLiteral(", 0, s.agegrpid, s.diffilvid, s.infosrcid, s.pospeechid, "
                               "s.subjectid, s.vocabtypid, s.langtypid, s.entrydate, "
                               "s.pronunciat, s.origin, s.filepath "
                               "FROM copies c, shipped s ORDER BY c.n, s.vocabid LIMIT max(0, ? - "
                               "(SELECT count(*) FROM shipped))"),
            {questions});
        run(db, QStringLiteral(
                    "INSERT INTO vocabusgex (vocabid, usageexmpl) SELECT v.vocabid, u.usageexmpl "
                    "FROM vocabbnk v JOIN vocabusgex u ON u.vocabid = v.vocabid % 2500 "
                    "WHERE v.vocabid >= 2500"));
        run(db, QStringLiteral(
                    "INSERT INTO vocabattr (vocabid, attrtypid, vocabatdes) SELECT v.vocabid, "
                    "a.attrtypid, a.vocabatdes FROM vocabbnk v JOIN vocabattr a ON a.vocabid = "
                    "v.vocabid % 2500 WHERE v.vocabid >= 2500"));
        run(db, QStringLiteral("COMMIT"));
        run(db, QStringLiteral("DROP TABLE temp.shipped"));
        run(db, QStringLiteral("DROP TABLE temp.copies"));
        shippeddata::optimizeindex(db);
        run(db, QStringLiteral("VACUUM"));
    }
    database::close(connection);
}

sizes filesizes(const QString &dbpath)
{
    sizes s;
    s.withindex = QFileInfo(dbpath).size();
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("noindex.db"));
    QFile::copy(dbpath, copy);
    const QString connection = database::uniqueconnection(QStringLiteral("benchsize"));
    {
        QSqlDatabase db = database::open(connection, copy);
        run(db, QStringLiteral("DROP TABLE vocabsearch"));
        run(db, QStringLiteral("VACUUM"));
    }
    database::close(connection);
    s.withoutindex = QFileInfo(copy).size();
    return s;
}

void evict(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return;
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

void clearmarks(programfolder &folder)
{
    datasession session(folder.dbpath());
    usedmarks::clear(session);
}

} // namespace benchbank
