#include "database/shippeddata.h"

#include "database/database.h"
#include "database/datasession.h"
#include "database/questionfile.h"
#include "platform/apperror.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

namespace shippeddata {

namespace {

QString readtext(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw apperror(QStringLiteral("Cannot read ") + path);
    return QString::fromUtf8(f.readAll());
}

struct tsv
{
    QStringList header;
    QList<QStringList> rows;
    QList<int> lines;
};

tsv readtsv(const QString &path)
{
    QStringList lines = readtext(path).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    tsv t;
    if (lines.isEmpty())
        throw apperror(path + QStringLiteral(": no header line"));
    auto clean = [](QString s) {
        if (s.endsWith(QLatin1Char('\r')))
            s.chop(1);
        return s;
    };
    t.header = clean(lines.first()).split(QLatin1Char('\t'));
    for (int i = 1; i < lines.size(); ++i) {
        const QStringList cells = clean(lines.at(i)).split(QLatin1Char('\t'));
        if (cells.size() != t.header.size())
            throw apperror(QStringLiteral("%1:%2: %3 fields, expected %4")
                               .arg(path)
                               .arg(i + 1)
                               .arg(cells.size())
                               .arg(t.header.size()));
        t.rows << cells;
        t.lines << i + 1;
    }
    return t;
}

} // namespace

QStringList lookuptables()
{
    return {QStringLiteral("agegroup"),    QStringLiteral("attrtyp"),   QStringLiteral("config"),
            QStringLiteral("dataversion"), QStringLiteral("difflvl"),   QStringLiteral("infosrc"),
            QStringLiteral("langtyp"),     QStringLiteral("nxtval"),    QStringLiteral("pronounce"),
            QStringLiteral("snapcrd"),     QStringLiteral("speechprt"), QStringLiteral("subject"),
            QStringLiteral("testformat"),  QStringLiteral("userinfo"),  QStringLiteral("vocabtyp")};
}

void createschema(QSqlDatabase db, const QString &schemafile)
{
    QString text;
    for (const QString &line : readtext(schemafile).split(QLatin1Char('\n')))
        if (!line.trimmed().startsWith(QLatin1String("--")))
            text += line + QLatin1Char('\n');
    // A trigger's body holds semicolons of its own: a statement ends at the
    // first semicolon after which SQLite itself calls it complete.
    QString statement;
    for (const QString &piece : text.split(QLatin1Char(';'))) {
        statement += piece + QLatin1Char(';');
        if (!sqlite3_complete(statement.toUtf8().constData()))
            continue;
        if (!statement.chopped(1).trimmed().isEmpty())
            database::execute(db, statement, {}, schemafile);
        statement.clear();
    }
    if (!statement.chopped(1).trimmed().isEmpty())
        throw apperror(schemafile + QStringLiteral(": unfinished statement at the end"));
}

void loadtable(QSqlDatabase db, const QString &table, const QString &tsvfile)
{
    const tsv t = readtsv(tsvfile);
    for (int r = 0; r < t.rows.size(); ++r) {
        QStringList names;
        QStringList marks;
        QVariantList params;
        for (int c = 0; c < t.header.size(); ++c) {
            if (t.rows.at(r).at(c).isEmpty())
                continue;
            names << sqlname(t.header.at(c));
            marks << QStringLiteral("?");
            params << t.rows.at(r).at(c);
        }
        const QString sql =
            names.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(sqlname(table))
                            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(sqlname(table), names.join(QStringLiteral(", ")),
                                       marks.join(QStringLiteral(", ")));
        database::execute(db, sql, params, QStringLiteral("%1:%2").arg(tsvfile).arg(t.lines.at(r)));
    }
}

void loadquestions(QSqlDatabase db, const QString &tsvfile)
{
    const questionfile::parsed file = questionfile::read(tsvfile);
    if (!file.errors.isEmpty())
        throw apperror(tsvfile + QStringLiteral(": ") + file.errors.first());
    questionfile::inserter into(db);
    for (const questionfile::record &r : file.records) {
        const QString where = QStringLiteral("%1:%2").arg(tsvfile).arg(r.line);
        // The shipped bank files every question under its World Cup.
        if (r.year.isEmpty())
            throw apperror(where + QStringLiteral(": unknown year ''"));
        into.insert(r, where);
    }
}

void optimizeindex(QSqlDatabase db)
{
    // Merges the keyword index into one segment: the smallest file and the
    // fewest pages read per search.
    database::execute(db,
                      QStringLiteral("INSERT INTO vocabsearch (vocabsearch) VALUES ('optimize')"),
                      {}, QStringLiteral("keyword index"));
}

void build(const QString &datadir, const QString &outfile, bool withquestions)
{
    QDir().mkpath(QFileInfo(outfile).absolutePath());
    QFile::remove(outfile);
    QFile::remove(outfile + QStringLiteral("-journal"));
    const QString connection = database::uniqueconnection(QStringLiteral("build"));
    {
        QSqlDatabase db = database::create(connection, outfile);
        if (!db.isOpen())
            throw apperror(QStringLiteral("Cannot create ") + outfile);
        QSqlQuery(db).exec(QStringLiteral("BEGIN"));
        try {
            const QDir dir(datadir);
            createschema(db, dir.filePath(QStringLiteral("schema.sql")));
            for (const QString &table : lookuptables())
                loadtable(db, table, dir.filePath(table + QStringLiteral(".tsv")));
            if (withquestions) {
                const QDir qdir(dir.filePath(QStringLiteral("questions")));
                const QStringList files =
                    qdir.entryList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name);
                // The bank version: drawn from the question files themselves,
                // so that any change of the shipped bank gives a new one,
                // which an installed program compares with the user's data
                // to bring an updated bank in.
                QCryptographicHash digest(QCryptographicHash::Sha1);
                for (const QString &f : files) {
                    loadquestions(db, qdir.filePath(f));
                    QFile file(qdir.filePath(f));
                    if (file.open(QIODevice::ReadOnly))
                        digest.addData(QByteArray(f.toUtf8() + '\0' + file.readAll() + '\0'));
                }
                const QByteArray d = digest.result();
                const qint64 version = qint64(((uchar(d[0]) & 0x7f) << 24) | (uchar(d[1]) << 16) |
                                              (uchar(d[2]) << 8) | uchar(d[3]));
                database::execute(db,
                                  QStringLiteral("PRAGMA user_version = %1")
                                      .arg(version == 0 ? 1 : version),
                                  {}, QStringLiteral("bank version"));
            }
        } catch (...) {
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            db.close();
            database::close(connection);
            QFile::remove(outfile);
            throw;
        }
        QSqlQuery(db).exec(QStringLiteral("COMMIT"));
        optimizeindex(db);
        QSqlQuery(db).exec(QStringLiteral("VACUUM"));
    }
    database::close(connection);
}

} // namespace shippeddata
