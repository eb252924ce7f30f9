#include "userdata/tablemirror.h"

#include "database/database.h"
#include "database/datasession.h"
#include "database/tsvfile.h"
#include "platform/apperror.h"
#include "userdata/mirror.h"
#include "userdata/storagecause.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <cmath>

namespace tablemirror {

namespace {

const QString stamp = QStringLiteral("yyyy-MM-ddTHH:mm:ss");

// Every field is NOT NULL; a missing text is stored empty.
QString stored(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text.trimmed();
}

// Tabs and line breaks come back from their escapes; other control
// characters are never written by the program.
bool readable(const QString &field)
{
    for (const QChar c : field)
        if (c.category() == QChar::Other_Control && c != QLatin1Char('\t') &&
            c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            return false;
    return true;
}

// The value of one field, or what is wrong with it.
QString readfield(const column &c, const QString &text, QVariant &value)
{
    bool ok = false;
    switch (c.kind) {
    case form::text:
        value = stored(text);
        return {};
    case form::stamp:
        value = stored(text);
        if (QDateTime::fromString(text, stamp).isValid())
            return {};
        return c.name + QStringLiteral(" must be a date and time such as 2003-03-23T18:30:00");
    case form::whole:
    case form::positive:
    case form::flag: {
        const qint64 n = text.toLongLong(&ok);
        value = n;
        if (c.kind == form::flag)
            return ok && (n == 0 || n == 1) ? QString()
                                            : c.name + QStringLiteral(" must be 0 or 1");
        if (c.kind == form::positive)
            return ok && n >= 1 ? QString()
                                : c.name + QStringLiteral(" must be a whole number above 0");
        return ok && n >= 0 ? QString() : c.name + QStringLiteral(" must be a whole number");
    }
    case form::number: {
        const double d = text.toDouble(&ok);
        value = d;
        return ok && std::isfinite(d) ? QString() : c.name + QStringLiteral(" must be a number");
    }
    case form::custom:
        return c.read ? c.read(text, value) : QString();
    }
    return {};
}

// A row of the file read back into the fields of the table, or the reason
// it cannot be.
struct filerow
{
    QVariantList values; // in the order of the table's columns
    QString problem;
};

filerow readrow(const table &t, const QStringList &fields, const QList<int> &at)
{
    filerow r;
    for (const QString &f : fields)
        if (!readable(f)) {
            r.problem = QStringLiteral("it holds characters that are not text");
            return r;
        }
    for (int i = 0; i < t.columns.size(); ++i) {
        const column &c = t.columns.at(i);
        if (at.at(i) < 0) {
            r.values << c.absent;
            continue;
        }
        QVariant value;
        r.problem = readfield(c, fields.at(at.at(i)).trimmed(), value);
        if (!r.problem.isEmpty())
            return r;
        r.values << value;
    }
    return r;
}

// The lines of the file that read as rows, in the order of the file, and
// what is wrong with each of the others.
struct filelines
{
    QList<QVariantList> rows;
    QStringList errors;
};

filelines parse(const table &t, QIODevice *in)
{
    filelines out;
    const QStringList columns = t.names();
    // The columns every file has: those before the first optional one.
    int required = 0;
    while (required < t.columns.size() && !t.columns.at(required).optional)
        ++required;
    // The program never breaks a field, so a quote left open ends with its
    // line and one damaged line cannot swallow the good ones after it.
    tsvfile::reader cut(in, tsvfile::quotes::withinline);
    // The header names the columns; a damaged one is read as a line of its
    // own, and the columns are taken in the order the program writes them.
    QList<int> at;
    for (int i = 0; i < columns.size(); ++i)
        at << i;
    qsizetype width = columns.size();
    // Without a header to say so, a line as wide as the columns every file
    // has is one written before the optional ones existed.
    bool headed = false;
    tsvfile::row r;
    bool first = true;
    while (cut.next(r)) {
        if (first) {
            first = false;
            const QList<int> named = tsvfile::positions(r.fields, columns);
            if (r.problem.isEmpty() && !named.mid(0, required).contains(-1) &&
                tsvfile::headerproblems(r.fields, columns).isEmpty()) {
                at = named;
                width = r.fields.size();
                headed = true;
                continue;
            }
        }
        filerow read;
        if (!r.problem.isEmpty()) {
            out.errors << r.problem;
            continue;
        }
        if (!headed && required < columns.size() && r.fields.size() == required) {
            QList<int> older = at;
            for (int i = required; i < older.size(); ++i)
                older[i] = -1;
            read = readrow(t, r.fields, older);
        } else if (r.fields.size() != width)
            read.problem =
                (r.fields.size() == 1 ? QStringLiteral("1 field")
                                      : QStringLiteral("%1 fields").arg(r.fields.size())) +
                QStringLiteral(", expected %1").arg(width);
        else
            read = readrow(t, r.fields, at);
        if (read.problem.isEmpty())
            out.rows << read.values;
        else
            out.errors << QStringLiteral("line %1: %2").arg(r.line).arg(read.problem);
    }
    if (cut.failed())
        out.errors << QStringLiteral("the file cannot be read to its end");
    return out;
}

// The table's fields in the order of the file, for a statement.
QString fieldlist(const table &t)
{
    QStringList fields;
    for (const QString &c : t.names())
        fields << sqlname(c);
    return fields.join(QStringLiteral(", "));
}

QString cell(const column &c, const QVariant &value)
{
    if (c.kind == form::custom && c.write)
        return c.write(value);
    // Marks are stored as REAL: written as short as reads back the same.
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    return value.toString();
}

// Tells two rows apart whatever their numbers: a restore hands the numbers
// out again from 1.
QString key(const table &t, const QVariantList &values)
{
    QStringList parts;
    for (const int i : t.identity)
        parts << values.at(i).toString();
    return parts.join(QChar(0x1f));
}

// The identities of the table's rows, their numbers and the highest.
struct tablerows
{
    QSet<QString> known;
    QSet<qint64> taken;
    qint64 top = 0;
};

tablerows readtable(datasession &session, const table &t)
{
    tablerows rows;
    QStringList fields;
    for (const int i : t.identity)
        fields << sqlname(t.columns.at(i).name);
    if (t.numbered >= 0)
        fields << sqlname(t.columns.at(t.numbered).name);
    session.eachrecord(
        QStringLiteral("SELECT %1 FROM %2").arg(fields.join(QStringLiteral(", ")), sqlname(t.name)),
        {}, [&](const QSqlQuery &row) {
            QStringList parts;
            for (int i = 0; i < t.identity.size(); ++i)
                parts << row.value(i).toString();
            rows.known.insert(parts.join(QChar(0x1f)));
            if (t.numbered >= 0) {
                const qint64 id = row.value(int(t.identity.size())).toLongLong();
                rows.taken.insert(id);
                rows.top = qMax(rows.top, id);
            }
        });
    return rows;
}

QString nativename(const table &t)
{
    return QDir::toNativeSeparators(t.file);
}

} // namespace

QStringList table::names() const
{
    QStringList out;
    for (const column &c : columns)
        out << c.name;
    return out;
}

QString write(datasession &session, const table &t, bool dropping)
{
    const QFileInfo info(t.file);
    if (info.exists() && !info.isReadable())
        return QStringLiteral("%1 cannot be read, so it is kept as it is.").arg(nativename(t));
    if (info.exists() && !dropping) {
        QFile in(t.file);
        if (!in.open(QIODevice::ReadOnly))
            return QStringLiteral("%1 cannot be read, so it is kept as it is.").arg(nativename(t));
        const filelines file = parse(t, &in);
        const tablerows rows = readtable(session, t);
        int lacking = 0;
        for (const QVariantList &values : file.rows)
            if (!rows.known.contains(key(t, values)))
                ++lacking;
        if (lacking > 0)
            return QStringLiteral("%1 is kept as it is: it holds %2 %3 that %4 lacks.")
                .arg(nativename(t))
                .arg(lacking)
                .arg(t.rows, t.holder);
    }
    // A backup made before the table had all its columns may just have
    // come back.
    if (t.ensure)
        t.ensure(session);
    const QStringList columns = t.names();
    tsvfile::writer out(t.file);
    bool ok = out.open() && out.add(columns);
    if (ok)
        session.eachrecord(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                               .arg(fieldlist(t), sqlname(t.name), t.order),
                           {}, [&](const QSqlQuery &row) {
                               QStringList cells;
                               for (int i = 0; i < columns.size(); ++i)
                                   cells << cell(t.columns.at(i), row.value(i));
                               out.add(cells);
                           });
    if (ok && out.commit())
        return {};
    return QStringLiteral("%1 cannot be written. %2").arg(nativename(t), out.cause());
}

report read(datasession &session, const table &t)
{
    report out;
    if (!QFileInfo::exists(t.file)) {
        // A table without its file (the file could not be written when the
        // row was added): the file is written now.
        out.stored = true;
        try {
            if (t.ensure)
                t.ensure(session);
            if (session.value(QStringLiteral("SELECT count(*) FROM %1").arg(sqlname(t.name)))
                    .toInt() > 0)
                out.failure = write(session, t, false);
        } catch (const apperror &e) {
            out.failure = storagecause(e);
        }
        return out;
    }
    out.found = true;
    const QString filename = QFileInfo(t.file).fileName();
    QFile in(t.file);
    if (!in.open(QIODevice::ReadOnly)) {
        out.errors << QStringLiteral("%1: cannot be read").arg(filename);
        return out;
    }
    const filelines file = parse(t, &in);
    in.close();
    out.errors = file.errors;
    int rows = 0;
    // Rows refused for want of room or access rather than for what they
    // hold: the file keeps them, so that the next start brings them back.
    int unstored = 0;
    try {
        if (t.ensure)
            t.ensure(session);
        // Rows already in the table are passed over, however they are numbered.
        tablerows known = readtable(session, t);
        rows = int(known.known.size());
        QList<QVariantList> fresh;
        for (const QVariantList &values : std::as_const(file.rows)) {
            const QString k = key(t, values);
            if (known.known.contains(k)) {
                ++out.unchanged;
                continue;
            }
            known.known.insert(k);
            fresh << values;
            if (t.numbered >= 0)
                known.top = qMax(known.top, values.at(t.numbered).toLongLong());
        }
        // Each row keeps its number; one already used by another row gets a
        // new one after every number of the table and the file.
        if (t.numbered >= 0)
            for (QVariantList &values : fresh) {
                if (known.taken.contains(values.at(t.numbered).toLongLong()))
                    values[t.numbered] = ++known.top;
                known.taken.insert(values.at(t.numbered).toLongLong());
            }
        if (!fresh.isEmpty()) {
            QSqlDatabase db = session.db();
            QSqlError failure;
            if (!database::begin(db, &failure))
                throw database::dberror(db, failure, failure.text());
            const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                       .arg(sqlname(t.name), fieldlist(t),
                                            QStringList(t.columns.size(), QStringLiteral("?"))
                                                .join(QStringLiteral(", ")));
            try {
                // A row that cannot be stored is passed over like a line that
                // cannot be read; the others are stored all the same.
                for (const QVariantList &values : std::as_const(fresh)) {
                    session.exec(QStringLiteral("SAVEPOINT onerow"));
                    try {
                        session.exec(insert, values);
                        ++out.added;
                    } catch (const apperror &e) {
                        session.exec(QStringLiteral("ROLLBACK TO onerow"));
                        out.errors << QStringLiteral("%1 cannot be stored: %2")
                                          .arg(t.describe(values), e.message());
                        if (refusedbystorage(e))
                            ++unstored;
                    }
                    session.exec(QStringLiteral("RELEASE onerow"));
                }
            } catch (...) {
                db.rollback();
                throw;
            }
            if (!db.commit()) {
                const QSqlError error = db.lastError();
                const apperror failed = database::dberror(db, error, error.text());
                db.rollback();
                throw failed;
            }
        }
    } catch (const apperror &e) {
        out.added = out.unchanged = 0;
        out.failure = QStringLiteral("%1: the %2 cannot be stored: %3")
                          .arg(filename, t.rows, storagecause(e));
        return out;
    }
    out.stored = unstored == 0;
    if (unstored > 0) {
        // Written from the table now, the file would lose those rows.
        out.failure = QStringLiteral("%1 is kept as it is: %2 of its %3 could not be stored and "
                                     "come back at the next start.")
                          .arg(nativename(t))
                          .arg(unstored)
                          .arg(t.rows);
    } else if (!out.errors.isEmpty()) {
        // The lines that did not come back stay in a copy that nothing
        // replaces; the file is then written from the table, so that the
        // next start does not keep another copy of the same lines.
        out.keptas = mirror::keepcopy(t.file);
        if (!out.keptas.isEmpty())
            out.failure = write(session, t, true);
    } else if (rows > out.unchanged) {
        // The table holds rows the file lacks: a row added as the program
        // was cut short, or a file that could not be written then.
        out.failure = write(session, t, false);
    }
    return out;
}

QString problemmessage(const table &t, const report &r)
{
    if (r.errors.isEmpty())
        return r.failure;
    const QString file = nativename(t);
    QStringList shown = r.errors.mid(0, 5);
    if (r.errors.size() > shown.size())
        shown << QStringLiteral("...");
    QString text =
        r.added > 0 ? QStringLiteral("%1 of your %2 came back from %3. These lines "
                                     "could not be read and were passed over:")
                          .arg(r.added)
                          .arg(t.rows, file)
                    : QStringLiteral("Your %1 could not be read back from %2:").arg(t.rows, file);
    text += QLatin1Char('\n') + shown.join(QLatin1Char('\n')) + QLatin1Char('\n');
    if (!r.failure.isEmpty())
        text += r.failure + QLatin1Char('\n');
    if (r.keptas.isEmpty())
        text += QStringLiteral("The file is left as it is.");
    else
        text += QStringLiteral("The file as it was is kept as %1.")
                    .arg(QDir::toNativeSeparators(r.keptas));
    return text;
}

} // namespace tablemirror
