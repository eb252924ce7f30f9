#include "database/tsvfile.h"

#include "platform/wholefile.h"

#include <QBuffer>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace tsvfile {

namespace {

constexpr qint64 block = 1 << 16;

// A field that holds what a line cannot is quoted, and inside the quotes
// each such character is written as an escape: the file keeps one record a
// line, and a damaged line cannot run into the next.
QString quoted(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"':
            out += QLatin1String("\"\"");
            break;
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '\t':
            out += QLatin1String("\\t");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        default:
            out += c;
        }
    }
    out += QLatin1Char('"');
    return out;
}

bool needsquotes(const QString &text)
{
    if (text.startsWith(QLatin1Char('"')))
        return true;
    for (const QChar c : text)
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            return true;
    return false;
}

// A row with one blank field is a line with nothing on it.
bool blank(const row &r)
{
    return r.problem.isEmpty() && r.fields.size() == 1 && r.fields.first().trimmed().isEmpty();
}

} // namespace

reader::reader(QIODevice *in, quotes q)
    : min(in), mquotes(q),
      mdecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                         QStringDecoder::Flag::ConvertInitialBom)
{
}

bool reader::physicalline(QByteArray &line)
{
    for (;;) {
        const char *data = mbuffer.constData();
        const qsizetype size = mbuffer.size();
        qsizetype i = mat;
        while (i < size && data[i] != '\n' && data[i] != '\r')
            ++i;
        // A carriage return at the end of what is read may be followed by
        // the line feed of a Windows line end in the next block.
        const bool complete = i < size && !(data[i] == '\r' && i + 1 == size && !meof);
        if (complete || (meof && mat < size)) {
            line = mbuffer.mid(mat, i - mat);
            qsizetype next = i;
            if (i < size)
                next += (data[i] == '\r' && i + 1 < size && data[i + 1] == '\n') ? 2 : 1;
            mposition += next - mat;
            mat = next;
            return true;
        }
        if (meof)
            return false;
        mbuffer.remove(0, mat);
        mat = 0;
        const qsizetype had = mbuffer.size();
        mbuffer.resize(had + block);
        const qint64 n = min->read(mbuffer.data() + had, block);
        mbuffer.resize(had + qMax<qint64>(n, 0));
        if (n < 0)
            mfailed = true;
        if (n <= 0)
            meof = true;
    }
}

void reader::take(const QString &text, row &current, bool &done)
{
    auto endfield = [&] {
        // An empty field reads as an empty text, never as none.
        current.fields << (mfield.isNull() ? QStringLiteral("") : mfield);
        mfield.clear();
        mfieldstarted = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (mquoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    mfield += QLatin1Char('"');
                    ++i;
                } else {
                    mquoted = false;
                }
            } else if (c == QLatin1Char('\\') && i + 1 < text.size()) {
                const QChar e = text.at(i + 1);
                if (e == QLatin1Char('t'))
                    mfield += QLatin1Char('\t');
                else if (e == QLatin1Char('n'))
                    mfield += QLatin1Char('\n');
                else if (e == QLatin1Char('r'))
                    mfield += QLatin1Char('\r');
                else if (e == QLatin1Char('\\'))
                    mfield += QLatin1Char('\\');
                else {
                    mfield += c;
                    continue;
                }
                ++i;
            } else if (c == QLatin1Char('\t')) {
                mfield += QLatin1Char(' ');
            } else {
                mfield += c;
            }
            continue;
        }
        if (c == QLatin1Char('"') && !mfieldstarted && mfield.isEmpty()) {
            mquoted = true;
            mfieldstarted = true;
        } else if (c == QLatin1Char('\t')) {
            endfield();
        } else {
            mfield += c;
            mfieldstarted = true;
        }
    }
    // The end of the line.
    if (mquoted && mquotes == quotes::spanlines) {
        mfield += QLatin1Char(' ');
        return;
    }
    mquoted = false;
    endfield();
    done = true;
}

bool reader::next(row &r)
{
    for (;;) {
        row current;
        QByteArray bytes;
        bool done = false;
        while (!done) {
            if (!physicalline(bytes)) {
                // A quote still open at the end of the text ends there.
                if (!current.fields.isEmpty() || mfieldstarted || !mfield.isEmpty()) {
                    current.fields << mfield;
                    mfield.clear();
                    mfieldstarted = mquoted = false;
                    if (blank(current))
                        return false;
                    r = current;
                    return true;
                }
                return false;
            }
            ++mline;
            if (mline == 1 && bytes.startsWith("\xEF\xBB\xBF"))
                bytes.remove(0, 3);
            const bool started = !current.fields.isEmpty() || mfieldstarted || !mfield.isEmpty();
            if (!started)
                current.line = mline;
            QString problem;
            QString text;
            if (bytes.contains('\0')) {
                problem = QStringLiteral("it holds a NUL byte");
            } else {
                text = mdecoder.decode(bytes);
                if (mdecoder.hasError())
                    problem = QStringLiteral("it is not UTF-8 text");
                mdecoder.resetState();
            }
            if (!problem.isEmpty()) {
                // The line cannot be read: whatever row it belongs to is
                // told as one that cannot, and the next line starts afresh.
                current.fields.clear();
                current.problem = QStringLiteral("line %1: %2").arg(mline).arg(problem);
                mfield.clear();
                mfieldstarted = mquoted = false;
                r = current;
                return true;
            }
            take(text, current, done);
        }
        if (blank(current))
            continue;
        r = current;
        return true;
    }
}

QList<row> cut(const QString &text, quotes q)
{
    QByteArray bytes = text.toUtf8();
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    reader read(&in, q);
    QList<row> rows;
    row r;
    while (read.next(r))
        rows << r;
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

QStringList headerproblems(const QStringList &header, const QStringList &known)
{
    QStringList out;
    QStringList seen;
    QStringList names;
    for (const QString &k : known)
        names << k.toLower();
    for (const QString &h : header) {
        const QString name = h.trimmed().toLower();
        if (seen.contains(name))
            out << QStringLiteral("the column %1 is named twice").arg(h.trimmed());
        else if (!names.contains(name))
            out << QStringLiteral("%1 is not a column of the file").arg(h.trimmed());
        seen << name;
    }
    return out;
}

QString line(const QStringList &fields)
{
    QStringList cells;
    for (const QString &f : fields)
        cells << (needsquotes(f) ? quoted(f) : f);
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
    writer out(path);
    return out.open() && out.addtext(text) && out.commit();
}

writer::writer(const QString &path) : mfile(path)
{
    // Never straight into the file: it is kept until the new one is whole.
    mfile.setDirectWriteFallback(false);
}

void writer::failed()
{
    const int number = errno;
    if (mok)
        mcause = tsvfile::cause(number, mfile.errorString());
    mok = false;
}

bool writer::open()
{
    errno = 0;
    if (!mfile.open(QIODevice::WriteOnly))
        failed();
    return mok;
}

bool writer::addtext(const QString &text)
{
    return addbytes(text.toUtf8());
}

bool writer::addbytes(const QByteArray &bytes)
{
    if (!mok)
        return false;
    mbuffer += bytes;
    if (mbuffer.size() >= block) {
        errno = 0;
        if (mfile.write(mbuffer) != mbuffer.size()) {
            failed();
            mfile.cancelWriting();
        }
        mbuffer.clear();
    }
    return mok;
}

bool writer::add(const QStringList &fields)
{
    return addtext(line(fields));
}

bool writer::commit()
{
    if (!mok)
        return false;
    errno = 0;
    if (!mbuffer.isEmpty() && mfile.write(mbuffer) != mbuffer.size()) {
        failed();
        mfile.cancelWriting();
        return false;
    }
    mbuffer.clear();
    // The writes wait in a buffer, and commit() neither sees a failed flush
    // nor a failed sync: both are asked for here, so that a full disk never
    // puts an empty file in the place of a whole one.
    errno = 0;
    if (!mfile.flush() || ::fsync(mfile.handle()) != 0) {
        failed();
        mfile.cancelWriting();
        return false;
    }
    errno = 0;
    if (!mfile.commit())
        failed();
    // QSaveFile renames without syncing the folder: until it is, a power cut
    // can bring the old file back after the program was told the new one
    // was kept.
    if (mok)
        wholefile::syncfolder(mfile.fileName());
    return mok;
}

void writer::cancel()
{
    mfile.cancelWriting();
    mok = false;
}

QString cause(int errnum, const QString &otherwise)
{
    switch (errnum) {
    case ENOSPC:
        return QStringLiteral("The disk is full.");
    case EDQUOT:
        return QStringLiteral("The disk quota is used up.");
    case EROFS:
        return QStringLiteral("The disk is read-only.");
    case EACCES:
    case EPERM:
        return QStringLiteral("The folder or the file may not be written.");
    case EIO:
        return QStringLiteral("The disk reported an error.");
    case EFBIG:
        return QStringLiteral("The file is too large for the disk.");
    default:
        break;
    }
    QString text = otherwise.trimmed();
    if (text.isEmpty())
        text = QStringLiteral("It cannot be written");
    if (!text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    return text;
}

} // namespace tsvfile
