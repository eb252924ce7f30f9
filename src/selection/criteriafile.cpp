#include "selection/criteriafile.h"

#include "platform/pathresolver.h"
#include "platform/wholefile.h"

#include <QByteArrayList>
#include <QFile>

#include <limits>

namespace selection {

QString criteriafilepath()
{
    return pathresolver::locate(QStringLiteral("testcri.txt"));
}

bool writecriteriafile(const criteriafile &c, const QString &path)
{
    QString format = c.format.trimmed();
    // The cue-card format has always been recorded under its older name.
    if (format == QLatin1String("Cue Cards"))
        format = QStringLiteral("Word Options");
    const QString lines[] = {c.keywords.trimmed(),
                             c.year.trimmed(),
                             format,
                             QString::number(c.time),
                             c.range.trimmed(),
                             c.music ? QStringLiteral(".T.") : QStringLiteral(".F.")};
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toLocal8Bit() + "\r\n";
    // The silent path reads the file back: it holds the last criteria whole
    // or, when it cannot be written, the ones before.
    return wholefile::write(path, bytes);
}

std::optional<criteriafile> readcriteriafile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArrayList raw = f.readAll().split('\n');
    QStringList lines;
    for (int i = 0; i < 6; ++i) {
        QByteArray line = raw.value(i);
        if (line.endsWith('\r'))
            line.chop(1);
        lines << QString::fromLocal8Bit(line);
    }
    criteriafile c;
    c.keywords = lines.at(0);
    c.year = lines.at(1);
    c.format = lines.at(2);
    c.time = numericvalue(lines.at(3));
    c.range = lines.at(4);
    c.music = lines.at(5) == QLatin1String(".T.");
    return c;
}

int numericvalue(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    qint64 value = 0;
    // The most negative int has no positive counterpart.
    const qint64 limit = qint64(std::numeric_limits<int>::max()) + (negative ? 1 : 0);
    while (i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9')) {
        value = value * 10 + (text.at(i).unicode() - '0');
        if (value > limit)
            return 0;
        ++i;
    }
    return int(negative ? -value : value);
}

} // namespace selection
