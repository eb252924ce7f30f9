/*
 * Holds the rows and named values of a report and works out the template's expressions and
 * conditions for a given context. Rows come from mdata or, when mpaged is set, from a block
 * reader; the other methods reach them through rowcount, value and fields. Call bind after the
 * rows are set or changed: it writes column numbers into the template and is what empties the kept
 * sums and maxima.
 */
#include "printing/reportdata.h"

#include "platform/wallclock.h"

#include <QDate>

namespace printing {

using namespace reporttext;

reportdata::reportdata() = default;
reportdata::~reportdata() = default;
reportdata::reportdata(reportdata &&) noexcept = default;
reportdata &reportdata::operator=(reportdata &&) noexcept = default;

void reportdata::setrows(const worktable::rows &rows)
{
    mpaged.reset();
    mdata = rows;
}

void reportdata::readrows(const QString &table)
{
    // Made first, so that if it throws, the rows held before are untouched.
    auto reader = std::make_unique<worktable::blockreader>(table);
    mdata = {};
    mpaged = std::move(reader);
    mtable = table;
}

std::unique_ptr<reportdata> reportdata::another() const
{
    auto copy = std::make_unique<reportdata>();
    if (mpaged)
        copy->readrows(mtable);
    else
        copy->mdata = mdata;
    // Column numbers are kept in the template, not here, so the copy needs no bind. The sums are
    // not copied; each copy works out its own.
    copy->mvariables = mvariables;
    copy->mcurlyquotes = mcurlyquotes;
    return copy;
}

void reportdata::setvariable(const QString &name, const QString &value)
{
    mvariables.insert(lower(name), value);
}

void reportdata::bind(reporttemplate &t)
{
    mlargest.clear();
    msums.clear();
    mcurlyquotes = t.curlyquotes;
    QHash<QString, int> columnindex;
    const QStringList &names = fields();
    // Of two fields that differ only in case the later one wins. References are looked up as
    // written, so they match only in lower case.
    for (int i = 0; i < names.size(); ++i)
        columnindex.insert(names.at(i).toLower(), i);
    auto bindexpression = [&](expression &e) {
        for (part &p : e.parts)
            if (p.what != part::literal)
                p.column = columnindex.value(p.text, -1);
    };
    auto bindcond = [&](condition &c) {
        if (c.how != condition::always)
            c.column = columnindex.value(c.name, -1);
    };
    for (band *b : t.bands()) {
        bindcond(b->when);
        for (element &e : b->elements) {
            bindexpression(e.content);
            bindexpression(e.numerator);
            bindexpression(e.denominator);
            bindcond(e.when);
        }
    }
    for (group &g : t.groups)
        g.column = columnindex.value(g.field, -1);
}

int reportdata::rowcount() const
{
    return mpaged ? mpaged->count() : int(mdata.values.size());
}

// Neither index is checked here; fieldtext checks the row before it calls.
QVariant reportdata::value(int row, int column) const
{
    return mpaged ? mpaged->row(row).at(column) : mdata.values.at(row).at(column);
}

const QStringList &reportdata::fields() const
{
    return mpaged ? mpaged->fields() : mdata.fields;
}

// A sum printed on every row does not add the report up again each time.
double reportdata::sum(int column, int first, int last) const
{
    if (column < 0)
        return 0;
    // The sum of column 2 over rows 0 to 39 is kept under "2:0:40". Writing to the cache from a
    // const method means that threads must not share one object, which is why another exists.
    const QString key = QStringLiteral("%1:%2:%3").arg(column).arg(first).arg(last);
    const auto it = msums.constFind(key);
    if (it != msums.cend())
        return it.value();
    double total = 0;
    for (int i = first; i < last; ++i)
        total += value(i, column).toDouble();
    msums.insert(key, total);
    return total;
}

double reportdata::largest(int column) const
{
    if (column < 0)
        return 0;
    const auto it = mlargest.constFind(column);
    if (it != mlargest.cend())
        return it.value();
    // Starting from 0, a column with only negative numbers gives 0.
    double top = 0;
    for (int i = 0; i < rowcount(); ++i)
        top = qMax(top, value(i, column).toDouble());
    mlargest.insert(column, top);
    return top;
}

// The names tested here win over a variable of the same name, and a name found nowhere gives an
// empty text.
QString reportdata::named(const QString &n, const context &c) const
{
    if (n == QLatin1String("page"))
        return QString::number(c.pagenumber);
    if (n == QLatin1String("pages"))
        return c.pages > 0 ? QString::number(c.pages) : QStringLiteral("\u2026");
    if (n == QLatin1String("rownumber"))
        return c.row >= 0 ? QString::number(c.row + 1) : QString();
    // Counted from 1 as rownumber is: row 0 prints as 1 and is odd.
    if (n == QLatin1String("odd"))
        return c.row >= 0 && c.row % 2 == 0 ? QStringLiteral("1") : QString();
    if (n == QLatin1String("rows"))
        return QString::number(rowcount());
    // A group of rows 10 to 24 has first 10 and last 25, so 15.
    if (n == QLatin1String("grouprows"))
        return QString::number(c.last - c.first);
    if (n == QLatin1String("continued"))
        return c.continued ? QStringLiteral("1") : QString();
    if (n == QLatin1String("side"))
        return c.backside ? QStringLiteral("back") : QStringLiteral("front");
    if (n == QLatin1String("date"))
        return datetext(wallclock::now().date().toString(Qt::ISODate));
    return mvariables.value(n);
}

QString reportdata::fieldtext(int column, const QString &n, const context &c) const
{
    if (column >= 0) {
        // A band printed for no row shows the first row of its range; with an empty table the
        // check below fails and the text is empty.
        const int row = c.row >= 0 ? c.row : c.first;
        if (row >= 0 && row < rowcount())
            return valuetext(value(row, column));
        return QString();
    }
    return named(n, c);
}

QString reportdata::evaluate(const expression &e, const context &c) const
{
    QString out;
    for (const part &p : e.parts) {
        switch (p.what) {
        case part::literal:
            out += p.text;
            break;
        case part::reference:
            out += applyfilter(fieldtext(p.column, p.text, c), p.filter);
            break;
        case part::max:
            out += applyfilter(valuetext(QVariant(largest(p.column))), p.filter);
            break;
        case part::sum:
            // The range comes from the context, so the same expression gives a group's total in
            // its footer and the report's in the summary; max runs over the whole report.
            out += applyfilter(valuetext(QVariant(sum(p.column, c.first, c.last))), p.filter);
            break;
        }
    }
    return out;
}

QString reportdata::printed(const QString &text) const
{
    // Kept apart from evaluate, so that image names and bar values keep their plain quotes.
    return mcurlyquotes ? typographicquotes(text) : text;
}

bool reportdata::holds(const condition &cond, const context &c) const
{
    if (cond.how == condition::always)
        return true;
    const QString v = fieldtext(cond.column, cond.name, c);
    switch (cond.how) {
    case condition::truthy:
        return truthy(v);
    case condition::falsy:
        return !truthy(v);
    case condition::equal:
        // Blanks around the value are dropped, but not those around the text it is compared with.
        return v.trimmed().compare(cond.value, Qt::CaseInsensitive) == 0;
    case condition::notequal:
        return v.trimmed().compare(cond.value, Qt::CaseInsensitive) != 0;
    case condition::always:
        break;
    }
    return true;
}

} // namespace printing
