#include "database/tsvfile.h"

#include <QFile>
#include <QSaveFile>

#include <unistd.h>

namespace tsvfile {

namespace {

QString oneline(QString text)
{
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}

} // namespace

QList<row> cut(const QString &input, quotes q)
{
    const qsizetype start = input.startsWith(QChar(0xfeff)) ? 1 : 0;
    QList<row> rows;
    row current;
    current.line = 1;
    QString field;
    bool quoted = false;
    bool fieldstarted = false;
    int line = 1;
    auto endfield = [&] {
        current.fields << field;
        field.clear();
        fieldstarted = false;
    };
    auto endrow = [&] {
        endfield();
        // A line with nothing on it holds no record.
        if (!(current.fields.size() == 1 && current.fields.first().trimmed().isEmpty()))
            rows << current;
        current = row{};
        current.line = line;
    };
    for (qsizetype i = start; i < input.size(); ++i) {
        const QChar c = input.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < input.size() && input.at(i + 1) == QLatin1Char('"')) {
                    field += QLatin1Char('"');
                    ++i;
                } else {
                    quoted = false;
                }
            } else if (c == QLatin1Char('\n') && q == quotes::withinline) {
                quoted = false;
                ++line;
                endrow();
            } else if (c == QLatin1Char('\t') || c == QLatin1Char('\n')) {
                if (c == QLatin1Char('\n'))
                    ++line;
                field += QLatin1Char(' ');
            } else if (c != QLatin1Char('\r')) {
                field += c;
            }
            continue;
        }
        if (c == QLatin1Char('"') && !fieldstarted && field.isEmpty()) {
            quoted = true;
            fieldstarted = true;
        } else if (c == QLatin1Char('\t')) {
            endfield();
        } else if (c == QLatin1Char('\n')) {
            ++line;
            endrow();
        } else if (c == QLatin1Char('\r')) {
            // Windows line ends: the line feed that follows ends the line.
        } else {
            field += c;
            fieldstarted = true;
        }
    }
    if (!field.isEmpty() || !current.fields.isEmpty())
        endrow();
    return rows;
}

QList<int> positions(const QStringList &header, const QStringList &expected)
{
    QStringList names;
    for (const QString &name : header)
        names << name.trimmed().toLower();
    QList<int> at;
    for (const QString &name : expected)
        at << int(names.indexOf(name.toLower()));
    return at;
}

QString line(const QStringList &fields)
{
    QStringList cells;
    for (const QString &f : fields) {
        QString cell = oneline(f);
        // A field that would read as quoted keeps its quotes by being
        // quoted itself.
        if (cell.startsWith(QLatin1Char('"')))
            cell = QLatin1Char('"') + cell.replace(QLatin1String("\""), QLatin1String("\"\"")) +
                   QLatin1Char('"');
        cells << cell;
    }
    return cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
}

bool load(const QString &path, QString &text)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    text = QString::fromUtf8(f.readAll());
    return f.error() == QFileDevice::NoError;
}

bool save(const QString &path, const QString &text)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = text.toUtf8();
    // The writes wait in a buffer, and commit() neither sees a failed flush
    // nor a failed sync: both are asked for here, so that a full disk never
    // puts an empty file in the place of a whole one.
    if (f.write(bytes) != bytes.size() || !f.flush() || ::fsync(f.handle()) != 0) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

} // namespace tsvfile
