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
#include <QBuffer>
#include <QCryptographicHash>
#include <QHash>
#include <QMutex>
#include <QSqlQuery>

#include <bit>
#include <charconv>
#include <cmath>
#include <sqlite3.h>
#include <sys/stat.h>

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

// A mirror file as the program last wrote or read it. Each quiz end writes
// both files again, and reading a file of years of answers back only to
// learn what the program itself put there took longer than the quiz's last
// question; so the identities its rows hold are remembered with its bytes'
// digest. The file is read again whenever it is not exactly those bytes:
// another program, an editor or a restore may have changed it, size and
// time kept or not.
struct ondisk
{
    dev_t device = 0;
    ino_t inode = 0;
    qint64 size = -1;
    qint64 mtime = 0; // in nanoseconds
    QByteArray digest;
    QSet<QString> keys;
};

QMutex knownlock;
QHash<QString, ondisk> &knownfiles()
{
    static QHash<QString, ondisk> files;
    return files;
}

QByteArray digestof(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
}

bool identify(int handle, ondisk &file)
{
    struct stat st{};
    if (::fstat(handle, &st) != 0)
        return false;
    file.device = st.st_dev;
    file.inode = st.st_ino;
    file.size = st.st_size;
    file.mtime = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return true;
}

bool sameidentity(const ondisk &a, const ondisk &b)
{
    return a.device == b.device && a.inode == b.inode && a.size == b.size && a.mtime == b.mtime;
}

void remember(const QString &path, ondisk file)
{
    const QMutexLocker lock(&knownlock);
    knownfiles().insert(QFileInfo(path).absoluteFilePath(), std::move(file));
}

void forget(const QString &path)
{
    const QMutexLocker lock(&knownlock);
    knownfiles().remove(QFileInfo(path).absoluteFilePath());
}

// The identities the file's rows hold when its bytes are those the program
// last saw there, else nothing.
std::optional<QSet<QString>> rememberedkeys(const QString &path, const ondisk &now,
                                            const QByteArray &bytes)
{
    const QMutexLocker lock(&knownlock);
    const auto it = knownfiles().constFind(QFileInfo(path).absoluteFilePath());
    if (it == knownfiles().cend() || !sameidentity(*it, now) || bytes.size() != it->size ||
        digestof(bytes) != it->digest)
        return std::nullopt;
    return it->keys;
}

// The identity a written row reads back with: the value each of its
// identity columns takes when the file is parsed, from the fields as written.
QString writtenkey(const table &t, const QList<QByteArray> &fields)
{
    QStringList parts;
    for (qsizetype k = 0; k < t.identity.size(); ++k) {
        const column &c = t.columns.at(t.identity.at(k));
        const QString text = QString::fromUtf8(fields.at(k)).trimmed();
        if (c.kind == form::text || c.kind == form::stamp) {
            parts << stored(text);
            continue;
        }
        QVariant value;
        readfield(c, text, value);
        parts << value.toString();
    }
    return parts.join(QChar(0x1f));
}

QVariant valueof(sqlite3_stmt *st, int i)
{
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return qlonglong(sqlite3_column_int64(st, i));
    case SQLITE_FLOAT:
        return sqlite3_column_double(st, i);
    default:
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i)),
                                 sqlite3_column_bytes(st, i));
    }
}

// One field of the table as text, straight from SQLite, as QVariant's
// toString() gives it; good until the next field is asked for.
QByteArrayView rawtext(sqlite3_stmt *st, int i, char (&digits)[24])
{
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER: {
        const auto r = std::to_chars(digits, digits + sizeof digits, sqlite3_column_int64(st, i));
        return QByteArrayView(digits, r.ptr - digits);
    }
    case SQLITE_FLOAT: {
        // Marks are stored as REAL: written as short as reads back the same.
        // They take few values, each told once.
        static thread_local QHash<quint64, QByteArray> told;
        const double d = sqlite3_column_double(st, i);
        const quint64 bits = std::bit_cast<quint64>(d);
        auto it = told.constFind(bits);
        if (it == told.cend()) {
            if (told.size() > 4096)
                told.clear();
            it = told.insert(bits,
                             QString::number(d, 'g', QLocale::FloatingPointShortest).toLatin1());
        }
        return *it;
    }
    default: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(st, i));
        return QByteArrayView(text, sqlite3_column_bytes(st, i));
    }
    }
}

// Appends one field to a line as tsvfile::line writes it.
void appendfield(QByteArray &out, QByteArrayView field)
{
    bool plain = !field.startsWith('"');
    for (qsizetype i = 0; plain && i < field.size(); ++i)
        plain = field[i] != '\t' && field[i] != '\n' && field[i] != '\r';
    if (plain)
        out.append(field);
    else
        out += tsvfile::line({QString::fromUtf8(field)}).chopped(1).toUtf8();
}

// Whether a field of an identity column reads back from the file as the
// table gives it, so that the row's identity in the table is also its
// identity in the file.
bool samewhenread(const column &c, sqlite3_stmt *st, int i)
{
    if (c.kind == form::custom)
        return false;
    const int type = sqlite3_column_type(st, i);
    if (c.kind == form::whole || c.kind == form::positive || c.kind == form::flag)
        return type == SQLITE_INTEGER;
    if (c.kind != form::text && c.kind != form::stamp)
        return false;
    if (type == SQLITE_NULL)
        return true;
    const int n = sqlite3_column_bytes(st, i);
    if (n == 0)
        return true;
    // Blanks at either end are trimmed when read; a byte past ASCII may be
    // a blank too.
    const auto *text = sqlite3_column_text(st, i);
    const auto blank = [](unsigned char b) { return b <= ' ' || b >= 0x80; };
    return !blank(text[0]) && !blank(text[n - 1]);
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
    // The identities of the rows the file holds, which the table must hold
    // too before the file is replaced.
    std::optional<QSet<QString>> held;
    if (info.exists() && !dropping) {
        QFile in(t.file);
        ondisk now;
        if (!in.open(QIODevice::ReadOnly) || !identify(in.handle(), now))
            return QStringLiteral("%1 cannot be read, so it is kept as it is.").arg(nativename(t));
        QByteArray bytes = in.readAll();
        if (in.error() != QFileDevice::NoError)
            return QStringLiteral("%1 cannot be read, so it is kept as it is.").arg(nativename(t));
        held = rememberedkeys(t.file, now, bytes);
        if (!held) {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::ReadOnly);
            const filelines file = parse(t, &buffer);
            // A line that cannot be read may be a row the table lacks, and
            // writing the file again leaves it out: the file as it is now is
            // kept first, as a start that meets it keeps it.
            if (!file.errors.isEmpty() && mirror::keepcopy(t.file).isEmpty())
                return QStringLiteral("%1 is kept as it is: %2 of its lines cannot be read, and "
                                      "no copy of it could be kept.")
                    .arg(nativename(t))
                    .arg(file.errors.size());
            held.emplace();
            for (const QVariantList &values : file.rows)
                held->insert(key(t, values));
        }
    }
    // A backup made before the table had all its columns may just have
    // come back.
    if (t.ensure)
        t.ensure(session);
    const QStringList columns = t.names();
    tsvfile::writer out(t.file);
    QCryptographicHash digest(QCryptographicHash::Sha1);
    ondisk written;
    QSet<QString> tablekeys;
    bool ok = out.open();
    QByteArray line = tsvfile::line(columns).toUtf8();
    if (ok) {
        digest.addData(line);
        ok = out.addbytes(line);
    }
    QString failure;
    if (ok) {
        // Straight from a prepared statement: the rows of years of quizzes
        // pass through here at every quiz end.
        sqlite3 *handle = datasession::sqlitehandle(session.db());
        const QByteArray sql = QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                                   .arg(fieldlist(t), sqlname(t.name), t.order)
                                   .toUtf8();
        sqlite3_stmt *st = nullptr;
        int rc = sqlite3_prepare_v2(handle, sql.constData(), int(sql.size()), &st, nullptr);
        QByteArray chunk;
        QByteArray custom;
        QByteArray identity;
        char digits[24];
        while (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
            bool same = true;
            identity.resize(0);
            for (qsizetype k = 0; k < t.identity.size(); ++k) {
                const int i = t.identity.at(k);
                if (k > 0)
                    identity += "\x1f";
                identity += rawtext(st, i, digits);
                same = same && samewhenread(t.columns.at(i), st, i);
            }
            const QString tablekey = QString::fromUtf8(identity);
            tablekeys.insert(tablekey);
            QList<QByteArray> identityfields(same ? 0 : t.identity.size());
            for (int i = 0; i < columns.size(); ++i) {
                if (i > 0)
                    chunk += '\t';
                const column &c = t.columns.at(i);
                QByteArrayView field;
                if (c.kind == form::custom && c.write) {
                    custom = c.write(valueof(st, i)).toUtf8();
                    field = custom;
                } else {
                    field = rawtext(st, i, digits);
                }
                appendfield(chunk, field);
                if (!same && t.identity.contains(i))
                    identityfields[t.identity.indexOf(i)] = field.toByteArray();
            }
            chunk += '\n';
            // A row whose identity reads back otherwise is remembered by
            // both; the table's alone would pass over it.
            if (!same)
                written.keys.insert(writtenkey(t, identityfields));
            if (chunk.size() >= (1 << 18)) {
                digest.addData(chunk);
                if (!out.addbytes(chunk)) {
                    ok = false;
                    break;
                }
                chunk.resize(0);
            }
            rc = SQLITE_OK;
        }
        if (ok && !chunk.isEmpty()) {
            digest.addData(chunk);
            ok = out.addbytes(chunk);
        }
        if (ok && rc != SQLITE_DONE && rc != SQLITE_OK) {
            failure = QString::fromUtf8(sqlite3_errmsg(handle));
            ok = false;
        }
        sqlite3_finalize(st);
    }
    if (ok && held) {
        int lacking = 0;
        for (const QString &k : std::as_const(*held))
            if (!tablekeys.contains(k))
                ++lacking;
        if (lacking > 0) {
            out.cancel();
            return QStringLiteral("%1 is kept as it is: it holds %2 %3 that %4 lacks.")
                .arg(nativename(t))
                .arg(lacking)
                .arg(t.rows, t.holder);
        }
    }
    if (!ok)
        out.cancel();
    if (ok && out.commit()) {
        QFile back(t.file);
        if (back.open(QIODevice::ReadOnly) && identify(back.handle(), written)) {
            written.digest = digest.result();
            written.keys.unite(tablekeys);
            remember(t.file, std::move(written));
        } else {
            forget(t.file);
        }
        return {};
    }
    forget(t.file);
    return QStringLiteral("%1 cannot be written. %2")
        .arg(nativename(t), failure.isEmpty() ? out.cause() : failure)
        .trimmed();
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
    ondisk seen;
    if (!in.open(QIODevice::ReadOnly) || !identify(in.handle(), seen)) {
        out.errors << QStringLiteral("%1: cannot be read").arg(filename);
        return out;
    }
    QByteArray bytes = in.readAll();
    const bool whole = in.error() == QFileDevice::NoError && bytes.size() == seen.size;
    in.close();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    filelines file = parse(t, &buffer);
    if (!whole)
        file.errors << QStringLiteral("the file cannot be read to its end");
    if (file.errors.isEmpty()) {
        // What the next quiz end needs to know of the file, if it is still
        // these bytes then.
        seen.digest = digestof(bytes);
        for (const QVariantList &values : std::as_const(file.rows))
            seen.keys.insert(key(t, values));
        remember(t.file, std::move(seen));
    }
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
