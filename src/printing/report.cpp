#include "printing/report.h"

#include "platform/apperror.h"
#include "platform/pathresolver.h"
#include "platform/wholefile.h"
#include "printing/wordlisttext.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>
#include <QXmlStreamReader>

#include <cerrno>
#include <cmath>
#include <limits>
#include <list>
#include <map>
#include <vector>

namespace printing {

namespace {

constexpr double mmtodots = report::dpi / 25.4;
constexpr double pttodots = report::dpi / 72.0;

// ---------------------------------------------------------------------------
// The template, as read.

// A length in millimetres, or a share of what it is measured against.
struct length
{
    double value = 0;
    bool percent = false;
    bool set = false;
    double resolve(double whole) const
    {
        return percent ? whole * value / 100.0 : value * mmtodots;
    }
};

struct textstyle
{
    QFont font;
    QColor color = QColor(0x1d, 0x24, 0x33);
    double leading = 1.2;
    double ascent = 0;
    double linespacing = 0;
};

// One piece of a text: literal text, a field of the row, a named value or a
// sum over the rows of the group or the report.
struct part
{
    enum kind { literal, reference, sum, max };
    kind what = literal;
    QString text;   // the literal, or the name referred to (lower case)
    QString filter; // upper, lower, trim, proper, date
    int column = -1;
};

struct expression
{
    QList<part> parts;
    bool empty() const { return parts.isEmpty(); }
    bool namespage() const
    {
        for (const part &p : parts)
            if (p.what == part::reference && p.column < 0 &&
                (p.text == QLatin1String("page") || p.text == QLatin1String("pages")))
                return true;
        return false;
    }
};

// A condition on a row or a named value: "name", "!name", "name=value",
// "name!=value".
struct condition
{
    enum op { always, truthy, falsy, equal, notequal };
    op how = always;
    QString name;
    QString value;
    int column = -1;
};

struct element
{
    enum kind { text, image, line, box };
    kind what = text;
    length x, y, w, h;
    bool yafter = false; // y counts from the previous element's bottom
    bool ysame = false;  // y is the previous element's top
    int style = 0;
    Qt::Alignment align = Qt::AlignLeft;
    expression content;
    condition when;
    double penwidth = 0.5 * pttodots;
    QColor color = QColor(0x1d, 0x24, 0x33);
    QColor fill;
    double radius = 0;
    Qt::PenStyle penstyle = Qt::SolidLine;
    bool shrink = false;
    // A bar: the box is drawn at the share numerator/denominator of its
    // width, from 0 to all of it.
    expression numerator, denominator;
    int maxlines = 0;
};

struct band
{
    bool exists = false;
    QList<element> elements;
    length minheight;
    length before, after;
    condition when;
    bool repeat = false;
    bool newpage = false;
    bool shrink = false; // a card whose content is too tall gets smaller type
};

struct group
{
    QString field;
    int column = -1;
    band header, footer;
};

// ---------------------------------------------------------------------------
// The pages, as laid out.

// What a band is printed for: a row (or none), the range of rows that its
// sums run over, the page and the named values of the moment.
struct context
{
    int row = -1;
    int first = 0;
    int last = 0; // one past the end
    int pagenumber = 1;
    int pages = 1;
    bool continued = false;
    bool backside = false;
    int grouprows = 0;
};

struct textline
{
    QString text;
    QPointF pos; // baseline start
};

struct drawop
{
    element::kind what = element::text;
    QRectF rect;
    int style = 0;
    QColor color;
    QColor fill;
    double penwidth = 0;
    double radius = 0;
    Qt::PenStyle penstyle = Qt::SolidLine;
    QList<textline> lines;
    QString image;
    double fontscale = 1.0;
    // A text that names the page or the page count: where a band lands and
    // how many pages there are is known only once every page is laid out,
    // so such a text is written again then, for what it was laid out for.
    const element *pagedtext = nullptr;
    context pagedfor;
};

struct page
{
    std::vector<drawop> ops;
};

// Where the flow of rows stands between two of them: all that laying the
// rest of the report out again from there needs.
struct flowstate
{
    int row = 0;
    bool begun = false; // the title and the first column heads are placed
    int page = 0;       // the page being filled, 0 for the first
    bool done = false;  // the summary is placed: nothing more to lay out
    double y = 0;
    std::vector<int> openstart, openend;
    int openlevels = 0;
};

// One run of the flow layout. The counting run keeps no drawing, only the
// place each page's layout can begin again from (`marks`); a run that draws
// page `target` keeps the drawing of that page and of those it has begun
// after it (`drawn`), and stops once the target page is behind it.
struct flowrun
{
    flowstate state;
    // The last place between two units: a page that begins now is laid out
    // again from there.
    flowstate mark;
    int target = -1;
    std::map<int, page> *drawn = nullptr;
    std::vector<flowstate> *marks = nullptr;

    void pagebegins()
    {
        ++state.page;
        if (marks)
            marks->push_back(mark);
    }
    // Where the drawing of page `pageindex` goes; null when it is not kept.
    page *drawing(int pageindex) const
    {
        return drawn && target >= 0 && pageindex >= target ? &(*drawn)[pageindex] : nullptr;
    }
};

struct placed
{
    double height = 0;
    // How tall the content is, with the band's space after it, even where
    // the band is given a fixed height (a card).
    double content = 0;
    std::vector<drawop> ops;
};

QString lower(const QString &s)
{
    return s.trimmed().toLower();
}

QString datetext(const QString &value)
{
    QDate date = QDate::fromString(value.left(10), Qt::ISODate);
    if (!date.isValid())
        return value;
    return QLocale(QLocale::English, QLocale::UnitedKingdom)
        .toString(date, QStringLiteral("d MMMM yyyy"));
}

QString applyfilter(const QString &value, const QString &filter)
{
    if (filter.isEmpty())
        return value;
    if (filter == QLatin1String("upper"))
        return value.toUpper();
    if (filter == QLatin1String("lower"))
        return value.toLower();
    if (filter == QLatin1String("trim"))
        return value.trimmed();
    if (filter == QLatin1String("proper"))
        return wordlisttext::propercase(value);
    if (filter == QLatin1String("date"))
        return datetext(value);
    if (filter == QLatin1String("datetime")) {
        const QDateTime when = QDateTime::fromString(value.left(19), Qt::ISODate);
        if (!when.isValid() || value.size() < 16)
            return datetext(value);
        return datetext(value) + QStringLiteral(", ") + when.toString(QStringLiteral("HH:mm"));
    }
    return value;
}

QString valuetext(const QVariant &v)
{
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        if (d == double(qint64(d)))
            return QString::number(qint64(d));
        return QString::number(d, 'g', 12);
    }
    return v.toString();
}

// Straight quotes as a printer sets them: an apostrophe or a closing quote
// after a letter, a figure or a mark that ends a phrase, an opening quote
// before a word, and the apostrophe of a shortened year ('83) as well.
QString typographicquotes(const QString &text)
{
    QString out = text;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out.at(i);
        if (c != QLatin1Char('\'') && c != QLatin1Char('"'))
            continue;
        const QChar before = i > 0 ? out.at(i - 1) : QChar(QLatin1Char(' '));
        const QChar after = i + 1 < out.size() ? out.at(i + 1) : QChar(QLatin1Char(' '));
        const bool opens = before.isSpace() || QStringLiteral("([{\u2014\u2013").contains(before);
        if (c == QLatin1Char('\''))
            out[i] = opens && !after.isDigit() && !after.isSpace() ? QChar(0x2018) : QChar(0x2019);
        else
            out[i] = opens && !after.isSpace() ? QChar(0x201c) : QChar(0x201d);
    }
    return out;
}

bool truthy(const QString &value)
{
    const QString v = value.trimmed().toLower();
    return !(v.isEmpty() || v == QLatin1String("0") || v == QLatin1String("f") ||
             v == QLatin1String("false") || v == QLatin1String(".f."));
}

// ---------------------------------------------------------------------------
// Reading the template.

class reader
{
public:
    explicit reader(const QString &name) : mname(name) {}

    [[noreturn]] void fail(const QString &why) const
    {
        throw apperror(QStringLiteral("Report template %1: %2").arg(mname, why));
    }

    length readlength(const QXmlStreamAttributes &a, const char *name) const
    {
        length l;
        const QString text = a.value(QLatin1String(name)).toString().trimmed();
        if (text.isEmpty())
            return l;
        QString number = text;
        if (number.endsWith(QLatin1Char('%'))) {
            l.percent = true;
            number.chop(1);
        }
        if (number.startsWith(QLatin1Char('+')))
            number.remove(0, 1);
        bool ok = false;
        l.value = number.toDouble(&ok);
        if (!ok || !inrange(l.value))
            fail(QStringLiteral("%1=\"%2\" is not a length").arg(QLatin1String(name), text));
        l.set = true;
        return l;
    }

    // Every number of a template is millimetres, points, a share or a
    // count: one beyond ten metres is a damaged file, and the layout would
    // overflow the integers it rounds to.
    static bool inrange(double v) { return std::isfinite(v) && std::abs(v) <= 10000; }

    static double readnumber(const QXmlStreamAttributes &a, const char *name, double fallback)
    {
        bool ok = false;
        const double v = a.value(QLatin1String(name)).toDouble(&ok);
        return ok && inrange(v) ? v : fallback;
    }

    static bool readbool(const QXmlStreamAttributes &a, const char *name, bool fallback = false)
    {
        const QString v = a.value(QLatin1String(name)).toString().trimmed().toLower();
        if (v.isEmpty())
            return fallback;
        return v == QLatin1String("true") || v == QLatin1String("yes") || v == QLatin1String("1");
    }

    QColor readcolor(const QXmlStreamAttributes &a, const char *name, const QColor &fallback) const
    {
        const QString v = a.value(QLatin1String(name)).toString().trimmed();
        if (v.isEmpty())
            return fallback;
        QColor c = QColor::fromString(v);
        if (!c.isValid())
            fail(QStringLiteral("%1=\"%2\" is not a colour").arg(QLatin1String(name), v));
        return c;
    }

    static condition readcondition(const QString &text)
    {
        condition c;
        QString t = text.trimmed();
        if (t.isEmpty())
            return c;
        const qsizetype ne = t.indexOf(QLatin1String("!="));
        const qsizetype eq = t.indexOf(QLatin1Char('='));
        if (ne > 0) {
            c.how = condition::notequal;
            c.name = lower(t.left(ne));
            c.value = t.mid(ne + 2).trimmed();
        } else if (eq > 0) {
            c.how = condition::equal;
            c.name = lower(t.left(eq));
            c.value = t.mid(eq + 1).trimmed();
        } else if (t.startsWith(QLatin1Char('!'))) {
            c.how = condition::falsy;
            c.name = lower(t.mid(1));
        } else {
            c.how = condition::truthy;
            c.name = lower(t);
        }
        return c;
    }

    expression readexpression(const QString &text) const
    {
        expression e;
        QString literal;
        auto flush = [&] {
            if (!literal.isEmpty()) {
                part p;
                p.text = literal;
                e.parts << p;
                literal.clear();
            }
        };
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (c == QLatin1Char('{') && i + 1 < text.size() &&
                text.at(i + 1) == QLatin1Char('{')) {
                literal += c;
                ++i;
                continue;
            }
            if (c == QLatin1Char('}') && i + 1 < text.size() &&
                text.at(i + 1) == QLatin1Char('}')) {
                literal += c;
                ++i;
                continue;
            }
            if (c != QLatin1Char('{')) {
                literal += c;
                continue;
            }
            const qsizetype end = text.indexOf(QLatin1Char('}'), i + 1);
            if (end < 0)
                fail(QStringLiteral("an unclosed { in \"%1\"").arg(text));
            flush();
            QString ref = text.mid(i + 1, end - i - 1).trimmed();
            part p;
            p.what = part::reference;
            const qsizetype bar = ref.indexOf(QLatin1Char('|'));
            if (bar >= 0) {
                p.filter = lower(ref.mid(bar + 1));
                ref = ref.left(bar);
            }
            if (ref.startsWith(QLatin1String("sum:"), Qt::CaseInsensitive)) {
                p.what = part::sum;
                ref = ref.mid(4);
            } else if (ref.startsWith(QLatin1String("max:"), Qt::CaseInsensitive)) {
                p.what = part::max;
                ref = ref.mid(4);
            }
            p.text = lower(ref);
            if (p.text.isEmpty())
                fail(QStringLiteral("an empty {} in \"%1\"").arg(text));
            e.parts << p;
            i = end;
        }
        flush();
        return e;
    }

    // Collapses the layout of the file: runs of blanks and line breaks in a
    // text element become one blank, as in a printed paragraph; "\n" in the
    // text starts a new line on purpose.
    static QString tidy(const QString &raw)
    {
        QString s = raw.simplified();
        s.replace(QLatin1String("\\n"), QStringLiteral("\n"));
        return s;
    }

    QString mname;
};

} // namespace

struct report::impl
{
    QString name;
    QString table;
    bool curlyquotes = false;
    QPageSize::PageSizeId paper = QPageSize::A4;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    double top = 18 * mmtodots, bottom = 16 * mmtodots, left = 20 * mmtodots, right = 20 * mmtodots;

    QList<textstyle> styles;
    QHash<QString, int> stylenames;

    band pageheader, title, columnheader, detail, back, summary, pagefooter;
    QList<group> groups;
    int columns = 1;
    int rows = 0;
    double columngap = 0;
    bool cutlines = false;

    // The rows: held whole (setrows) or read from the work table a block
    // at a time (readrows).
    worktable::rows data;
    std::unique_ptr<worktable::blockreader> paged;
    QHash<QString, int> columnindex;
    QHash<QString, QString> variables;

    // What the counting run leaves: the page count, where each page of a
    // flowing report begins, where each group ends and the body's place on
    // the page; the drawing of the pages drawn last.
    int count = 0;
    std::vector<flowstate> marks;
    std::vector<std::vector<int>> ends;
    struct
    {
        double width = 0;
        double bodytop = 0;
        double bodybottom = 0;
    } geometry;
    static constexpr size_t recentpages = 4;
    mutable std::list<std::pair<int, page>> recent;
    // Where the last page drawn stopped the flow, with the pages it had
    // begun after that one: the next page goes on from there.
    struct resumable
    {
        bool valid = false;
        int next = -1;
        flowstate state;
        std::map<int, page> ahead;
    };
    mutable resumable resume;
    bool laidout = false;

    int rowcount() const { return paged ? paged->count() : int(data.values.size()); }
    QVariant value(int row, int column) const
    {
        return paged ? paged->row(row).at(column) : data.values.at(row).at(column);
    }
    const QStringList &fields() const { return paged ? paged->fields() : data.fields; }

    mutable QHash<QString, QImage> images;
    mutable QHash<int, double> largestvalues;
    mutable QHash<QString, double> sums;

    // The sum of a column over rows first..last-1, worked out once for each
    // range, so that a sum printed on every row does not add the report up
    // again each time.
    double sum(int column, int first, int last) const
    {
        if (column < 0)
            return 0;
        const QString key = QStringLiteral("%1:%2:%3").arg(column).arg(first).arg(last);
        const auto it = sums.constFind(key);
        if (it != sums.cend())
            return it.value();
        double total = 0;
        for (int i = first; i < last; ++i)
            total += value(i, column).toDouble();
        sums.insert(key, total);
        return total;
    }

    // The largest value of a column over the report (bars against the
    // longest), worked out once.
    double largest(int column) const
    {
        if (column < 0)
            return 0;
        const auto it = largestvalues.constFind(column);
        if (it != largestvalues.cend())
            return it.value();
        double top = 0;
        for (int i = 0; i < rowcount(); ++i)
            top = qMax(top, value(i, column).toDouble());
        largestvalues.insert(column, top);
        return top;
    }

    // ----- reading -------------------------------------------------------

    void readstyle(reader &r, const QXmlStreamAttributes &a)
    {
        const QString sname = lower(a.value(QLatin1String("name")).toString());
        if (sname.isEmpty())
            r.fail(QStringLiteral("a style without a name"));
        textstyle st;
        const QString base = lower(a.value(QLatin1String("base")).toString());
        if (!base.isEmpty()) {
            if (!stylenames.contains(base))
                r.fail(
                    QStringLiteral("the style %1 is based on %2, which comes later or not at all")
                        .arg(sname, base));
            st = styles.at(stylenames.value(base));
        } else {
            st.font.setFamilies(
                {QStringLiteral("Linux Libertine O"), QStringLiteral("DejaVu Serif")});
            st.font.setPixelSize(qRound(10.5 * pttodots));
        }
        const QString family = a.value(QLatin1String("font")).toString().trimmed();
        if (!family.isEmpty()) {
            QStringList families = family.split(QLatin1Char(','), Qt::SkipEmptyParts);
            for (QString &f : families)
                f = f.trimmed();
            // DejaVu is always there; it stands in when a family is missing.
            families << (family.contains(QLatin1String("Sans"), Qt::CaseInsensitive) ||
                                 family.contains(QLatin1String("Biolinum"), Qt::CaseInsensitive)
                             ? QStringLiteral("DejaVu Sans")
                             : QStringLiteral("DejaVu Serif"));
            st.font.setFamilies(families);
        }
        const double size = reader::readnumber(a, "size", 0);
        if (size > 0)
            st.font.setPixelSize(qRound(size * pttodots));
        if (a.hasAttribute(QLatin1String("bold")))
            st.font.setBold(reader::readbool(a, "bold"));
        if (a.hasAttribute(QLatin1String("italic")))
            st.font.setItalic(reader::readbool(a, "italic"));
        if (a.hasAttribute(QLatin1String("smallcaps")))
            st.font.setCapitalization(reader::readbool(a, "smallcaps") ? QFont::SmallCaps
                                                                       : QFont::MixedCase);
        const double spacing = reader::readnumber(a, "letterspacing", -1000);
        if (spacing > -1000)
            st.font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
        st.color = r.readcolor(a, "color", st.color);
        st.leading = reader::readnumber(a, "leading", st.leading);
        finishstyle(st);
        stylenames.insert(sname, int(styles.size()));
        styles << st;
    }

    static void finishstyle(textstyle &st)
    {
        st.font.setHintingPreference(QFont::PreferNoHinting);
        st.font.setKerning(true);
        // The shipped type has ligatures (Qu, Th) that come out of a PDF as
        // private characters, so the text could not be searched or copied.
        // Qt shapes without ligatures when letters are spaced at all; a
        // spacing far below what the eye sees keeps the text as written.
        if (st.font.letterSpacing() == 0)
            st.font.setLetterSpacing(QFont::AbsoluteSpacing, 0.05);
        const QFontMetricsF fm(st.font);
        st.ascent = fm.ascent();
        st.linespacing = fm.height() * st.leading;
    }

    int stylefor(reader &r, const QString &sname)
    {
        if (sname.isEmpty())
            return 0;
        const auto it = stylenames.constFind(lower(sname));
        if (it == stylenames.cend())
            r.fail(QStringLiteral("no style named %1").arg(sname));
        return it.value();
    }

    void readelement(reader &r, QXmlStreamReader &xml, band &b)
    {
        element e;
        const QString tag = xml.name().toString();
        if (tag == QLatin1String("text"))
            e.what = element::text;
        else if (tag == QLatin1String("image"))
            e.what = element::image;
        else if (tag == QLatin1String("line"))
            e.what = element::line;
        else if (tag == QLatin1String("box"))
            e.what = element::box;
        else
            r.fail(QStringLiteral("<%1> has no place in a band").arg(tag));
        const QXmlStreamAttributes a = xml.attributes();
        e.x = r.readlength(a, "x");
        if (a.value(QLatin1String("y")).trimmed() != QLatin1String("="))
            e.y = r.readlength(a, "y");
        const QStringView ytext = a.value(QLatin1String("y")).trimmed();
        e.ysame = ytext == QLatin1String("=");
        if (e.ysame)
            e.y = length{};
        e.yafter = ytext.startsWith(QLatin1Char('+'));
        e.w = r.readlength(a, "w");
        e.h = r.readlength(a, "h");
        if (!e.w.set) {
            e.w.value = 100;
            e.w.percent = true;
            e.w.set = true;
        }
        e.style = stylefor(r, a.value(QLatin1String("style")).toString());
        e.when = reader::readcondition(a.value(QLatin1String("if")).toString());
        const QString align = lower(a.value(QLatin1String("align")).toString());
        if (align == QLatin1String("center") || align == QLatin1String("centre"))
            e.align = Qt::AlignHCenter;
        else if (align == QLatin1String("right"))
            e.align = Qt::AlignRight;
        e.shrink = lower(a.value(QLatin1String("fit")).toString()) == QLatin1String("shrink");
        e.maxlines = int(reader::readnumber(a, "maxlines", 0));
        const QString scale = a.value(QLatin1String("scale")).toString().trimmed();
        if (!scale.isEmpty()) {
            const qsizetype slash = scale.indexOf(QLatin1Char('/'));
            if (slash <= 0 || e.what != element::box)
                r.fail(QStringLiteral("scale=\"%1\" is not a share of two values on a <box>")
                           .arg(scale));
            e.numerator = r.readexpression(QLatin1Char('{') + scale.left(slash) + QLatin1Char('}'));
            e.denominator =
                r.readexpression(QLatin1Char('{') + scale.mid(slash + 1) + QLatin1Char('}'));
        }
        const QColor defaultcolor = e.what == element::text   ? styles.at(e.style).color
                                    : e.what == element::line ? QColor(0x8a, 0x90, 0x9a)
                                                              : QColor(0x8a, 0x90, 0x9a);
        e.color = r.readcolor(a, "color", defaultcolor);
        e.fill = r.readcolor(a, "fill", QColor());
        e.penwidth = reader::readnumber(a, "width", e.what == element::box ? 0.5 : 0.5) * pttodots;
        e.radius = reader::readnumber(a, "radius", 0) * mmtodots;
        const QString pen = lower(a.value(QLatin1String("pen")).toString());
        if (pen == QLatin1String("dash"))
            e.penstyle = Qt::DashLine;
        else if (pen == QLatin1String("dot"))
            e.penstyle = Qt::DotLine;
        else if (pen == QLatin1String("none"))
            e.penstyle = Qt::NoPen;
        if (e.what == element::image)
            e.content = r.readexpression(a.value(QLatin1String("src")).toString());
        if (e.what == element::text)
            e.content = r.readexpression(reader::tidy(xml.readElementText()));
        else
            xml.skipCurrentElement();
        if (e.what == element::image && !e.h.set)
            r.fail(QStringLiteral("an <image> needs its height"));
        b.elements << e;
    }

    void readband(reader &r, QXmlStreamReader &xml, band &b)
    {
        const QXmlStreamAttributes a = xml.attributes();
        b.exists = true;
        b.minheight = r.readlength(a, "height");
        b.before = r.readlength(a, "before");
        b.after = r.readlength(a, "after");
        b.when = reader::readcondition(a.value(QLatin1String("if")).toString());
        b.repeat = reader::readbool(a, "repeat");
        b.newpage = reader::readbool(a, "newpage");
        b.shrink = lower(a.value(QLatin1String("fit")).toString()) == QLatin1String("shrink");
        while (xml.readNextStartElement()) {
            if (&b == &detail && xml.name() == QLatin1String("back"))
                readband(r, xml, back);
            else
                readelement(r, xml, b);
        }
    }

    void readgroup(reader &r, QXmlStreamReader &xml)
    {
        group g;
        g.field = lower(xml.attributes().value(QLatin1String("field")).toString());
        if (g.field.isEmpty())
            r.fail(QStringLiteral("a <group> without a field"));
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("header"))
                readband(r, xml, g.header);
            else if (xml.name() == QLatin1String("footer"))
                readband(r, xml, g.footer);
            else
                r.fail(QStringLiteral("<%1> in a <group>").arg(xml.name().toString()));
        }
        groups << g;
    }

    void readpage(reader &r, const QXmlStreamAttributes &a)
    {
        const QString size = lower(a.value(QLatin1String("size")).toString());
        if (size == QLatin1String("letter"))
            paper = QPageSize::Letter;
        else if (size == QLatin1String("a5"))
            paper = QPageSize::A5;
        else if (!size.isEmpty() && size != QLatin1String("a4"))
            r.fail(QStringLiteral("unknown paper %1").arg(size));
        if (lower(a.value(QLatin1String("orientation")).toString()) == QLatin1String("landscape"))
            orientation = QPageLayout::Landscape;
        auto margin = [&](const char *name, double &into) {
            const length l = r.readlength(a, name);
            if (l.set)
                into = l.value * mmtodots;
        };
        margin("top", top);
        margin("bottom", bottom);
        margin("left", left);
        margin("right", right);
    }

    void read(const QString &xmltext, const QString &templatename)
    {
        reader r(templatename);
        name = templatename;
        // Style 0: the body text, which every element without a style uses.
        textstyle body;
        body.font.setFamilies(
            {QStringLiteral("Linux Libertine O"), QStringLiteral("DejaVu Serif")});
        body.font.setPixelSize(qRound(10.5 * pttodots));
        finishstyle(body);
        styles << body;
        stylenames.insert(QStringLiteral("default"), 0);

        QXmlStreamReader xml(xmltext);
        if (!xml.readNextStartElement() || xml.name() != QLatin1String("report"))
            r.fail(QStringLiteral("the file does not begin with <report>"));
        const QXmlStreamAttributes top = xml.attributes();
        if (name.isEmpty())
            name = top.value(QLatin1String("name")).toString();
        r.mname = name;
        table = top.value(QLatin1String("table")).toString();
        curlyquotes =
            lower(top.value(QLatin1String("quotes")).toString()) == QLatin1String("typographic");
        while (xml.readNextStartElement()) {
            const QStringView tag = xml.name();
            if (tag == QLatin1String("page")) {
                readpage(r, xml.attributes());
                xml.skipCurrentElement();
            } else if (tag == QLatin1String("style")) {
                readstyle(r, xml.attributes());
                xml.skipCurrentElement();
            } else if (tag == QLatin1String("pageheader")) {
                readband(r, xml, pageheader);
            } else if (tag == QLatin1String("pagefooter")) {
                readband(r, xml, pagefooter);
            } else if (tag == QLatin1String("title")) {
                readband(r, xml, title);
            } else if (tag == QLatin1String("columnheader")) {
                readband(r, xml, columnheader);
            } else if (tag == QLatin1String("summary")) {
                readband(r, xml, summary);
            } else if (tag == QLatin1String("group")) {
                readgroup(r, xml);
            } else if (tag == QLatin1String("detail")) {
                const QXmlStreamAttributes a = xml.attributes();
                columns = qMax(1, int(reader::readnumber(a, "columns", 1)));
                rows = qMax(0, int(reader::readnumber(a, "rows", 0)));
                columngap = r.readlength(a, "gap").resolve(0);
                cutlines = reader::readbool(a, "cutlines");
                readband(r, xml, detail);
            } else {
                r.fail(QStringLiteral("unknown section <%1>").arg(tag.toString()));
            }
        }
        if (xml.hasError())
            r.fail(QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString()));
        if (!detail.exists)
            r.fail(QStringLiteral("no <detail> band"));
    }

    // ----- binding -------------------------------------------------------

    void bindexpression(expression &e)
    {
        for (part &p : e.parts)
            if (p.what != part::literal)
                p.column = columnindex.value(p.text, -1);
    }

    void bindband(band &b)
    {
        auto bindcond = [&](condition &c) {
            if (c.how != condition::always)
                c.column = columnindex.value(c.name, -1);
        };
        bindcond(b.when);
        for (element &e : b.elements) {
            bindexpression(e.content);
            bindexpression(e.numerator);
            bindexpression(e.denominator);
            bindcond(e.when);
        }
    }

    void bind()
    {
        columnindex.clear();
        largestvalues.clear();
        sums.clear();
        const QStringList &names = fields();
        for (int i = 0; i < names.size(); ++i)
            columnindex.insert(names.at(i).toLower(), i);
        for (band *b : {&pageheader, &title, &columnheader, &detail, &back, &summary, &pagefooter})
            bindband(*b);
        for (group &g : groups) {
            g.column = columnindex.value(g.field, -1);
            bindband(g.header);
            bindband(g.footer);
        }
        recent.clear();
        resume = {};
        laidout = false;
    }

    // ----- evaluating ----------------------------------------------------

    QString named(const QString &n, const context &c) const
    {
        if (n == QLatin1String("page"))
            return QString::number(c.pagenumber);
        if (n == QLatin1String("pages"))
            return QString::number(c.pages);
        if (n == QLatin1String("rownumber"))
            return c.row >= 0 ? QString::number(c.row + 1) : QString();
        if (n == QLatin1String("odd"))
            return c.row >= 0 && c.row % 2 == 0 ? QStringLiteral("1") : QString();
        if (n == QLatin1String("rows"))
            return QString::number(rowcount());
        if (n == QLatin1String("grouprows"))
            return QString::number(c.last - c.first);
        if (n == QLatin1String("continued"))
            return c.continued ? QStringLiteral("1") : QString();
        if (n == QLatin1String("side"))
            return c.backside ? QStringLiteral("back") : QStringLiteral("front");
        if (n == QLatin1String("date"))
            return datetext(QDate::currentDate().toString(Qt::ISODate));
        return variables.value(n);
    }

    QString fieldtext(int column, const QString &n, const context &c) const
    {
        if (column >= 0) {
            const int row = c.row >= 0 ? c.row : c.first;
            if (row >= 0 && row < rowcount())
                return valuetext(value(row, column));
            return QString();
        }
        return named(n, c);
    }

    QString evaluate(const expression &e, const context &c) const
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
                out += applyfilter(valuetext(QVariant(sum(p.column, c.first, c.last))), p.filter);
                break;
            }
        }
        return out;
    }

    // A text as it goes on the page.
    QString printed(const QString &text) const
    {
        return curlyquotes ? typographicquotes(text) : text;
    }

    bool holds(const condition &cond, const context &c) const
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
            return v.trimmed().compare(cond.value, Qt::CaseInsensitive) == 0;
        case condition::notequal:
            return v.trimmed().compare(cond.value, Qt::CaseInsensitive) != 0;
        case condition::always:
            break;
        }
        return true;
    }

    // ----- laying out ------------------------------------------------------

    // Breaks `text` into lines of at most `width`; returns the height.
    double breaklines(const QString &text, const QFont &font, double linespacing, double ascent,
                      double width, Qt::Alignment align, int maxlines, double x, double y,
                      QList<textline> *out) const
    {
        QString prepared = text;
        prepared.replace(QLatin1Char('\n'), QChar::LineSeparator);
        QTextLayout layout(prepared, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.setCacheEnabled(false);
        layout.beginLayout();
        double height = 0;
        int count = 0;
        while (true) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(width);
            if (maxlines > 0 && count == maxlines)
                break;
            if (out) {
                QString piece = prepared.mid(line.textStart(), line.textLength());
                while (!piece.isEmpty() &&
                       (piece.back().isSpace() || piece.back() == QChar::LineSeparator))
                    piece.chop(1);
                const double natural = line.naturalTextWidth();
                double dx = 0;
                if (align & Qt::AlignHCenter)
                    dx = (width - natural) / 2;
                else if (align & Qt::AlignRight)
                    dx = width - natural;
                out->append(textline{piece, QPointF(x + qMax(0.0, dx), y + height + ascent)});
            }
            height += linespacing;
            ++count;
        }
        layout.endLayout();
        return height;
    }

    // Lays a band out for `c`, `width` wide; with `fixedheight` (a card)
    // the band is that high whatever it holds, and every text is set at
    // `textscale` of its style's size.
    placed layoutband(const band &b, const context &c, double width, double fixedheight = -1,
                      double textscale = 1.0) const
    {
        placed out;
        if (!b.exists || !holds(b.when, c))
            return out;
        const double before = b.before.resolve(0);
        double prevbottom = before;
        double prevtop = before;
        // The first baseline of the text before, or below 0 when the element
        // before was not a text with lines.
        double prevbaseline = -1;
        double bottom = before;
        struct later
        {
            size_t op;
            const element *e;
        };
        std::vector<later> deferred;
        for (const element &e : b.elements) {
            if (!holds(e.when, c))
                continue;
            const double x = e.x.resolve(width);
            double w = e.w.resolve(width);
            if (!e.numerator.empty()) {
                const double whole = evaluate(e.denominator, c).toDouble();
                const double share = whole > 0 ? evaluate(e.numerator, c).toDouble() / whole : 0;
                w *= qBound(0.0, share, 1.0);
            }
            double y = e.ysame ? prevtop : (e.yafter ? prevbottom : before) + e.y.resolve(0);
            drawop op;
            op.what = e.what;
            op.color = e.color;
            op.fill = e.fill;
            op.penwidth = e.penwidth;
            op.radius = e.radius;
            op.penstyle = e.penstyle;
            op.style = e.style;
            double h = e.h.percent ? 0 : e.h.resolve(0);
            switch (e.what) {
            case element::text: {
                const QString text = printed(evaluate(e.content, c));
                const textstyle &st = styles.at(e.style);
                QFont font = st.font;
                double ascent = st.ascent;
                double spacing = st.linespacing;
                if (textscale != 1.0) {
                    font.setPixelSize(qRound(st.font.pixelSize() * textscale));
                    const QFontMetricsF fm(font);
                    ascent = fm.ascent();
                    spacing = fm.height() * st.leading;
                    op.fontscale = double(font.pixelSize()) / st.font.pixelSize();
                }
                double textheight = breaklines(text, font, spacing, ascent, w, e.align, e.maxlines,
                                               x, y, &op.lines);
                if (e.shrink && e.h.set && textheight > h && !text.isEmpty()) {
                    // Cards have a fixed size: a long text gets a smaller type
                    // rather than running off the card.
                    // The largest size in half points, down to 6 points, at
                    // which the text fits (the smallest when none does),
                    // found by halving: a smaller type never needs more
                    // height, and a card holds several such texts.
                    const int start = font.pixelSize();
                    const int step = qMax(1, int(0.5 * pttodots));
                    const int steps = (start - int(6 * pttodots)) / step;
                    auto setat = [&](int k) {
                        font.setPixelSize(start - k * step);
                        const QFontMetricsF fm(font);
                        op.lines.clear();
                        textheight = breaklines(text, font, fm.height() * st.leading, fm.ascent(),
                                                w, e.align, e.maxlines, x, y, &op.lines);
                        return textheight;
                    };
                    if (steps >= 1) {
                        int low = 1;
                        int high = steps;
                        int fits = steps;
                        while (low <= high) {
                            const int middle = low + (high - low) / 2;
                            if (setat(middle) <= h) {
                                fits = middle;
                                high = middle - 1;
                            } else {
                                low = middle + 1;
                            }
                        }
                        setat(fits);
                        op.fontscale = double(font.pixelSize()) / st.font.pixelSize();
                    }
                }
                // Texts set side by side stand on one baseline, whatever
                // their faces and sizes.
                if (e.ysame && prevbaseline >= 0 && !op.lines.isEmpty()) {
                    const double dy = prevbaseline - op.lines.first().pos.y();
                    y += dy;
                    for (textline &l : op.lines)
                        l.pos.ry() += dy;
                }
                h = qMax(h, textheight);
                if (e.content.namespage()) {
                    op.pagedtext = &e;
                    op.pagedfor = c;
                }
                break;
            }
            case element::image:
                op.image = evaluate(e.content, c).trimmed();
                break;
            case element::line:
            case element::box:
                break;
            }
            op.rect = QRectF(x, y, w, h);
            if (e.h.percent || (e.y.percent))
                deferred.push_back({out.ops.size(), &e});
            prevbaseline =
                e.what == element::text && !op.lines.isEmpty() ? op.lines.first().pos.y() : -1;
            out.ops.push_back(std::move(op));
            prevbottom = y + h;
            prevtop = y;
            if (!e.h.percent)
                bottom = qMax(bottom, y + h);
        }
        double height = qMax(bottom, b.minheight.resolve(0));
        out.content = height + b.after.resolve(0);
        if (fixedheight >= 0)
            height = fixedheight;
        height += b.after.resolve(0);
        // Lines and boxes sized in shares of the band (a frame round a card,
        // a rule under it) wait for the band's height.
        for (const later &l : deferred) {
            drawop &op = out.ops[l.op];
            if (l.e->y.percent)
                op.rect.moveTop(l.e->y.resolve(height));
            if (l.e->h.percent)
                op.rect.setHeight(l.e->h.resolve(height));
        }
        out.height = height;
        return out;
    }

    static void moveinto(placed &&p, page &target, QPointF offset)
    {
        for (drawop &op : p.ops) {
            op.rect.translate(offset);
            for (textline &l : op.lines)
                l.pos += offset;
            target.ops.push_back(std::move(op));
        }
    }

    // A unit taller than a whole page (a text far longer than any the data
    // is meant to hold) is the one thing that cannot stay whole: rather than
    // run over the footer, its lines go on over as many pages as they need,
    // a line that would straddle a page's end starting the next page. Lines
    // and boxes stay on the page where they begin, cut at its end. Returns
    // where the next unit begins on the last page, which becomes the flow's
    // current page.
    double spill(placed &&p, double start, flowrun &run) const
    {
        const double bodytop = geometry.bodytop;
        const double bodybottom = geometry.bodybottom;
        const double room = bodybottom - bodytop;
        const double first = bodybottom - start; // room left on this page
        auto sliceof = [&](double uy) { return uy < first ? 0 : 1 + int((uy - first) / room); };
        auto slicetop = [&](int k) { return k == 0 ? 0.0 : first + (k - 1) * room; };
        auto pagetop = [&](int k) { return k == 0 ? start : bodytop; };
        const int base = run.state.page;
        // Makes sure the flow has reached page base + k, and tells whether
        // that page is the one being drawn.
        auto pageat = [&](int k) {
            while (run.state.page < base + k)
                run.pagebegins();
            return run.drawing(base + k);
        };
        int lastslice = 0;
        double end = start;
        auto reach = [&](int k, double bottom) {
            if (k > lastslice) {
                lastslice = k;
                end = bottom;
            } else if (k == lastslice) {
                end = qMax(end, bottom);
            }
        };
        for (drawop &op : p.ops) {
            if (op.what != element::text || op.lines.isEmpty()) {
                const int k = sliceof(op.rect.top());
                const double shift = pagetop(k) - slicetop(k);
                QRectF r = op.rect.translated(left, shift);
                r.setBottom(qMin(r.bottom(), bodybottom));
                op.rect = r;
                reach(k, r.bottom());
                if (page *pg = pageat(k))
                    pg->ops.push_back(std::move(op));
                continue;
            }
            const textstyle &st = styles.at(op.style);
            const double ascent = st.ascent * op.fontscale;
            const double spacing = st.linespacing * op.fontscale;
            double push = 0;
            QHash<int, drawop> pieces;
            QList<int> order;
            for (const textline &l : op.lines) {
                double top = l.pos.y() - ascent + push;
                int k = sliceof(top);
                if (top + spacing > slicetop(k + 1) && top > slicetop(k) + 0.5) {
                    push += slicetop(k + 1) - top;
                    top = slicetop(k + 1);
                    k = k + 1;
                }
                if (!pieces.contains(k)) {
                    drawop piece = op;
                    piece.lines.clear();
                    piece.pagedtext = nullptr;
                    pieces.insert(k, piece);
                    order << k;
                }
                const double y = pagetop(k) + (top - slicetop(k));
                pieces[k].lines.append(textline{l.text, QPointF(left + l.pos.x(), y + ascent)});
                reach(k, y + spacing);
            }
            for (int k : order) {
                drawop piece = pieces.take(k);
                if (page *pg = pageat(k))
                    pg->ops.push_back(std::move(piece));
            }
        }
        pageat(lastslice);
        return end;
    }

    QSizeF papersize() const
    {
        const QPageSize size(paper);
        QSizeF mm = size.size(QPageSize::Millimeter);
        if (orientation == QPageLayout::Landscape)
            mm.transpose();
        return mm * mmtodots;
    }

    double headerheight() const
    {
        context c;
        c.pagenumber = 888;
        c.pages = 888;
        return layoutband(pageheader, c, bodywidth()).height;
    }

    double footerheight() const
    {
        context c;
        c.pagenumber = 888;
        c.pages = 888;
        return layoutband(pagefooter, c, bodywidth()).height;
    }

    double bodywidth() const { return papersize().width() - left - right; }

    // Where the rows of each group begin and end: end[g][i] is one past the
    // last row of the level-g group that begins at row i, 0 where none
    // begins.
    std::vector<std::vector<int>> groupends() const
    {
        const int n = rowcount();
        std::vector<std::vector<int>> ends(groups.size(), std::vector<int>(size_t(n), 0));
        std::vector<int> starts(size_t(n), int(groups.size()));
        for (int i = 0; i < n; ++i) {
            if (i == 0) {
                starts[0] = 0;
                continue;
            }
            for (int g = 0; g < int(groups.size()); ++g) {
                const int col = groups.at(g).column;
                if (valuetext(value(i, col)).trimmed() != valuetext(value(i - 1, col)).trimmed()) {
                    starts[size_t(i)] = g;
                    break;
                }
            }
        }
        // A change at level g starts a group at g and every level inside it.
        for (int g = 0; g < int(groups.size()); ++g) {
            int begin = 0;
            for (int i = 1; i <= n; ++i)
                if (i == n || starts[size_t(i)] <= g) {
                    ends[size_t(g)][size_t(begin)] = i;
                    begin = i;
                }
        }
        return ends;
    }

    // The counting run: lays every row out once for the page count and
    // keeps, of each page, only where its layout can begin again. A page's
    // drawing is made when the page is drawn (layoutpage), so a report of
    // ten thousand pages holds little more than one.
    void paginate()
    {
        marks.clear();
        marks.shrink_to_fit();
        ends.clear();
        recent.clear();
        resume = {};
        count = 0;
        laidout = false;
        for (const group &g : groups)
            if (g.column < 0)
                throw apperror(QStringLiteral("Report template %1: the work table has no field %2 "
                                              "to group on")
                                   .arg(name, g.field));
        const QSizeF paper = papersize();
        geometry.width = bodywidth();
        geometry.bodytop = top + headerheight();
        geometry.bodybottom = paper.height() - bottom - footerheight();
        const double room = geometry.bodybottom - geometry.bodytop;
        if (room <= 0)
            throw apperror(QStringLiteral("Report template %1: the page header and footer leave "
                                          "no room for the rows")
                               .arg(name));
        const int n = rowcount();
        if (rows > 0) {
            const int perpage = columns * rows;
            count = (n + perpage - 1) / perpage * (back.exists ? 2 : 1);
        } else {
            ends = groupends();
            flowrun run;
            run.state.y = geometry.bodytop;
            run.state.openstart.assign(groups.size(), 0);
            run.state.openend.assign(groups.size(), 0);
            run.mark = run.state;
            marks.push_back(run.state);
            run.marks = &marks;
            runflow(run);
            count = run.state.page + 1;
        }
        count = qMax(1, count);
        laidout = true;
    }

    // Page `index` as it is drawn: its rows laid out again from where the
    // counting run left its mark, the texts that name the page written for
    // it, then the page header and footer.
    page layoutpage(int index) const
    {
        page pg;
        if (rows > 0) {
            gridpage(index, pg);
        } else {
            // Pages drawn in order (a PDF, a printout, leafing on in the
            // preview) go on from where the page before stopped; any other
            // page starts again from its mark.
            flowrun run;
            std::map<int, page> drawn;
            if (resume.valid && resume.next == index) {
                run.state = std::move(resume.state);
                drawn = std::move(resume.ahead);
            } else {
                run.state = marks.at(size_t(index));
            }
            resume = {};
            run.mark = run.state;
            run.target = index;
            run.drawn = &drawn;
            runflow(run);
            pg = std::move(drawn[index]);
            drawn.erase(index);
            if (index + 1 < count) {
                resume.valid = true;
                resume.next = index + 1;
                resume.state = std::move(run.state);
                resume.ahead = std::move(drawn);
            }
        }
        for (drawop &op : pg.ops)
            if (op.pagedtext)
                writepaged(op, index + 1, count);
        const QSizeF paper = papersize();
        context c;
        c.pagenumber = index + 1;
        c.pages = count;
        c.backside = !back.exists ? false : (index % 2 == 1);
        c.first = 0;
        c.last = rowcount();
        placed head = layoutband(pageheader, c, geometry.width);
        moveinto(std::move(head), pg, QPointF(left, top));
        placed foot = layoutband(pagefooter, c, geometry.width);
        const double h = foot.height;
        moveinto(std::move(foot), pg, QPointF(left, paper.height() - bottom - h));
        return pg;
    }

    // The drawing of page `index`, from the few pages drawn last when it is
    // one of them (the preview draws a page again as it scrolls).
    const page &pageof(int index) const
    {
        for (auto it = recent.begin(); it != recent.end(); ++it) {
            if (it->first == index) {
                recent.splice(recent.begin(), recent, it);
                return recent.front().second;
            }
        }
        recent.emplace_front(index, layoutpage(index));
        while (recent.size() > recentpages)
            recent.pop_back();
        return recent.front().second;
    }

    // Writes a text that names the page again, for the page it landed on,
    // in the place and the type size it was laid out in.
    void writepaged(drawop &op, int pagenumber, int pagecount) const
    {
        context c = op.pagedfor;
        c.pagenumber = pagenumber;
        c.pages = pagecount;
        const element &e = *op.pagedtext;
        const textstyle &st = styles.at(op.style);
        QFont font = st.font;
        double ascent = st.ascent;
        double spacing = st.linespacing;
        if (op.fontscale != 1.0) {
            font.setPixelSize(qRound(font.pixelSize() * op.fontscale));
            const QFontMetricsF fm(font);
            ascent = fm.ascent();
            spacing = fm.height() * st.leading;
        }
        op.lines.clear();
        breaklines(printed(evaluate(e.content, c)), font, spacing, ascent, op.rect.width(), e.align,
                   e.maxlines, op.rect.left(), op.rect.top(), &op.lines);
    }

    // Cards: a fixed grid of cells on every page, the front of each row in
    // one cell, and, when the template has a back, a page of backs after
    // each page of fronts with the columns mirrored, so that the back of a
    // card lands behind its front when the sheet is printed on both sides.
    void gridpage(int index, page &pg) const
    {
        const double width = geometry.width;
        const double bodytop = geometry.bodytop;
        const double room = geometry.bodybottom - geometry.bodytop;
        const double cellw = (width - (columns - 1) * columngap) / columns;
        const double cellh = (room - (rows - 1) * columngap) / rows;
        const int perpage = columns * rows;
        const int n = rowcount();
        const int sides = back.exists ? 2 : 1;
        const int start = index / sides * perpage;
        const int side = index % sides;
        const int end = qMin(n, start + perpage);
        for (int i = start; i < end; ++i) {
            const int cell = i - start;
            int col = cell % columns;
            const int row = cell / columns;
            if (side == 1)
                col = columns - 1 - col;
            const QPointF origin(left + col * (cellw + columngap),
                                 bodytop + row * (cellh + columngap));
            context c;
            c.row = i;
            c.first = 0;
            c.last = n;
            c.backside = side == 1;
            const band &card = side == 0 ? detail : back;
            placed p = layoutband(card, c, cellw, cellh);
            // A card that holds more than it has room for is set in
            // smaller type, all of it alike, rather than cut or run
            // over the card below.
            for (double scale = 0.95; card.shrink && p.content > cellh && scale > 0.49;
                 scale -= 0.05)
                p = layoutband(card, c, cellw, cellh, scale);
            moveinto(std::move(p), pg, origin);
            if (cutlines) {
                drawop cut;
                cut.what = element::box;
                cut.rect = QRectF(origin, QSizeF(cellw, cellh));
                cut.color = QColor(0x9a, 0xa0, 0xa8);
                cut.penwidth = 0.4 * pttodots;
                cut.penstyle = Qt::DashLine;
                pg.ops.push_back(std::move(cut));
            }
        }
    }

    // Lays the rows out from where `run` stands. The counting run goes to
    // the end; a run that draws one page stops at the first row after that
    // page is behind it (nothing is ever placed on an earlier page again).
    void runflow(flowrun &run) const
    {
        const double bodytop = geometry.bodytop;
        const double bodybottom = geometry.bodybottom;
        const double width = geometry.width;
        const int n = rowcount();
        const int levels = int(groups.size());
        flowstate &s = run.state;
        if (s.done)
            return;
        const double cellw = (width - (columns - 1) * columngap) / columns;

        auto put = [&](placed &&p, QPointF at) {
            if (page *pg = run.drawing(s.page))
                moveinto(std::move(p), *pg, at);
        };
        // The heads of the columns: under the title on the first page and at
        // the top of the rows on every page after it.
        auto columnheads = [&] {
            if (!columnheader.exists)
                return;
            context c;
            c.first = 0;
            c.last = n;
            c.pagenumber = s.page + 1;
            placed p = layoutband(columnheader, c, width);
            const double h = p.height;
            put(std::move(p), QPointF(left, s.y));
            s.y += h;
        };
        auto newpage = [&] {
            run.pagebegins();
            s.y = bodytop;
            columnheads();
        };
        auto groupcontext = [&](int g, int row) {
            context c;
            c.row = row;
            c.first = s.openstart[size_t(g)];
            c.last = s.openend[size_t(g)];
            c.pagenumber = s.page + 1;
            return c;
        };
        // Group headers that say so come back at the top of a page that a
        // group runs on to.
        auto repeatheaders = [&](int row) {
            for (int g = 0; g < s.openlevels; ++g) {
                if (!groups.at(g).header.repeat)
                    continue;
                context c = groupcontext(g, s.openstart[size_t(g)]);
                c.continued = true;
                c.row = row;
                placed p = layoutband(groups.at(g).header, c, width);
                const double h = p.height;
                put(std::move(p), QPointF(left, s.y));
                s.y += h;
            }
        };
        // Places a unit that must not be split; `need` may ask for more room
        // than the unit itself (a heading wants its first row with it).
        auto place = [&](placed &&p, double need, int row, bool repeat) {
            if (s.y + need > bodybottom + 0.5 && s.y > bodytop + 0.5) {
                newpage();
                if (repeat)
                    repeatheaders(row);
            }
            const double h = p.height;
            if (s.y + h > bodybottom + 0.5) {
                s.y = spill(std::move(p), s.y, run);
                return;
            }
            put(std::move(p), QPointF(left, s.y));
            s.y += h;
        };

        context whole;
        whole.first = 0;
        whole.last = n;
        whole.pagenumber = 1;
        if (!s.begun) {
            if (title.exists) {
                placed t = layoutband(title, whole, width);
                const double h = t.height;
                place(std::move(t), h, -1, false);
            }
            columnheads();
            s.begun = true;
        }

        // A row of cards when the detail has columns; one row otherwise.
        std::vector<placed> cells;
        int cellrow = -1;
        auto flushcells = [&] {
            if (cells.empty())
                return;
            double h = 0;
            for (const placed &p : cells)
                h = qMax(h, p.height);
            placed unit;
            unit.height = h;
            for (size_t k = 0; k < cells.size(); ++k) {
                for (drawop &op : cells[k].ops) {
                    const QPointF shift(double(k) * (cellw + columngap), 0);
                    op.rect.translate(shift);
                    for (textline &l : op.lines)
                        l.pos += shift;
                    unit.ops.push_back(std::move(op));
                }
            }
            cells.clear();
            place(std::move(unit), h, cellrow, true);
        };

        for (int i = s.row; i < n; ++i) {
            if (cells.empty()) {
                s.row = i;
                if (run.target >= 0 && s.page > run.target)
                    return;
                // Between two units: a page that begins from here on can be
                // laid out again from this point.
                run.mark = s;
            }
            // Headers of the groups that begin here, outermost first.
            for (int g = 0; g < levels; ++g) {
                const int end = ends[size_t(g)][size_t(i)];
                if (end == 0)
                    continue;
                flushcells();
                s.openstart[size_t(g)] = i;
                s.openend[size_t(g)] = end;
                s.openlevels = g + 1;
                const band &header = groups.at(g).header;
                if (header.newpage && s.y > bodytop + 0.5)
                    newpage();
                placed p = layoutband(header, groupcontext(g, i), width);
                // Keep the heading with the first row under it.
                context first;
                first.row = i;
                first.first = 0;
                first.last = n;
                const double need = p.height + layoutband(detail, first, cellw).height;
                place(std::move(p), need, i, false);
            }
            context c;
            c.row = i;
            c.first = 0;
            c.last = n;
            c.pagenumber = s.page + 1;
            if (columns == 1) {
                placed p = layoutband(detail, c, width);
                const double h = p.height;
                cellrow = i;
                place(std::move(p), h, i, true);
            } else {
                if (cells.empty())
                    cellrow = i;
                cells.push_back(layoutband(detail, c, cellw));
                if (int(cells.size()) == columns)
                    flushcells();
            }
            // Footers of the groups that end here, innermost first.
            for (int g = levels - 1; g >= 0; --g) {
                if (s.openend[size_t(g)] != i + 1 || g >= s.openlevels)
                    continue;
                flushcells();
                if (groups.at(g).footer.exists) {
                    placed p = layoutband(groups.at(g).footer,
                                          groupcontext(g, s.openstart[size_t(g)]), width);
                    const double h = p.height;
                    place(std::move(p), h, i, false);
                }
                s.openlevels = g;
            }
        }
        flushcells();
        if (summary.exists) {
            placed t = layoutband(summary, whole, width);
            const double h = t.height;
            place(std::move(t), h, -1, false);
        }
        s.done = true;
    }

    // ----- drawing -------------------------------------------------------

    QImage picture(const QString &file) const
    {
        const auto it = images.constFind(file);
        if (it != images.cend())
            return it.value();
        QImage img;
        const QString path = pathresolver::resolve(file);
        if (!path.isEmpty()) {
            QImageReader r(path);
            r.setAutoTransform(true);
            img = r.read();
        }
        images.insert(file, img);
        return img;
    }

    void paint(QPainter &p, int index) const
    {
        const page &pg = pageof(index);
        p.save();
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        for (const drawop &op : pg.ops) {
            switch (op.what) {
            case element::text: {
                QFont font = styles.at(op.style).font;
                if (op.fontscale != 1.0)
                    font.setPixelSize(qRound(font.pixelSize() * op.fontscale));
                p.setFont(font);
                p.setPen(op.color);
                for (const textline &l : op.lines)
                    p.drawText(l.pos, l.text);
                break;
            }
            case element::line:
                p.setPen(QPen(op.color, op.penwidth, op.penstyle, Qt::FlatCap));
                p.drawLine(op.rect.topLeft(),
                           QPointF(op.rect.right(), op.rect.top() + op.rect.height()));
                break;
            case element::box:
                // An empty bar leaves no trace (a viewer draws a hairline).
                if (op.penstyle == Qt::NoPen && op.rect.isEmpty())
                    break;
                p.setPen(op.penstyle == Qt::NoPen ? QPen(Qt::NoPen)
                                                  : QPen(op.color, op.penwidth, op.penstyle));
                p.setBrush(op.fill.isValid() ? QBrush(op.fill) : QBrush(Qt::NoBrush));
                if (op.radius > 0)
                    p.drawRoundedRect(op.rect, op.radius, op.radius);
                else
                    p.drawRect(op.rect);
                break;
            case element::image: {
                if (op.image.isEmpty())
                    break;
                const QImage img = picture(op.image);
                if (img.isNull())
                    break;
                QSizeF size = img.size();
                size.scale(op.rect.size(), Qt::KeepAspectRatio);
                const QRectF target(op.rect.center().x() - size.width() / 2,
                                    op.rect.center().y() - size.height() / 2, size.width(),
                                    size.height());
                p.drawImage(target, img);
                break;
            }
            }
        }
        p.restore();
    }
};

report::report() : d(std::make_unique<impl>()) {}
report::~report() = default;
report::report(report &&) noexcept = default;
report &report::operator=(report &&) noexcept = default;

QString report::templatepath(const QString &templatename)
{
    const QString trimmed = templatename.trimmed();
    if (trimmed.isEmpty() || trimmed.contains(QLatin1Char('/')) ||
        trimmed.contains(QLatin1Char('\\')) || trimmed.contains(QLatin1String("..")))
        return QString();
    return pathresolver::resolve(QStringLiteral("Reports/") + trimmed + QStringLiteral(".xml"));
}

report report::load(const QString &templatename)
{
    const QString file = templatepath(templatename);
    if (file.isEmpty())
        throw apperror(QStringLiteral("The report template %1 is missing").arg(templatename));
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw apperror(QStringLiteral("Cannot read the report template %1").arg(file));
    return parse(QString::fromUtf8(f.readAll()), templatename.trimmed());
}

report report::parse(const QString &xml, const QString &templatename)
{
    report r;
    r.d->read(xml, templatename);
    r.d->bind();
    return r;
}

QString report::name() const
{
    return d->name;
}

QString report::table() const
{
    return d->table;
}

void report::setrows(const worktable::rows &rows)
{
    d->paged.reset();
    d->data = rows;
    d->bind();
}

void report::readrows(const QString &table)
{
    auto reader = std::make_unique<worktable::blockreader>(table);
    d->data = {};
    d->paged = std::move(reader);
    d->bind();
}

void report::setvariable(const QString &name, const QString &value)
{
    d->variables.insert(lower(name), value);
    d->recent.clear();
    d->resume = {};
    d->laidout = false;
}

int report::paginate()
{
    d->paginate();
    return d->count;
}

int report::pagecount() const
{
    return d->count;
}

QPageLayout report::pagelayout() const
{
    return QPageLayout(QPageSize(d->paper), d->orientation, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

QSizeF report::pagesize() const
{
    return d->papersize();
}

void report::paintpage(QPainter &painter, int index) const
{
    if (index < 0 || index >= d->count)
        throw apperror(QStringLiteral("Report %1 has no page %2").arg(d->name).arg(index + 1));
    d->paint(painter, index);
}

void report::render(QPagedPaintDevice &device, int first, int last) const
{
    if (!d->laidout)
        throw apperror(QStringLiteral("Report %1 was drawn before it was laid out").arg(d->name));
    const int count = d->count;
    if (last <= 0 || last > count)
        last = count;
    first = qBound(1, first, count);
    device.setPageLayout(pagelayout());
    QPainter painter;
    if (!painter.begin(&device))
        throw apperror(QStringLiteral("Cannot start printing the report %1").arg(d->name));
    const double scale = device.logicalDpiX() / dpi;
    for (int i = first; i <= last; ++i) {
        if (i > first)
            device.newPage();
        painter.save();
        painter.scale(scale, device.logicalDpiY() / dpi);
        d->paint(painter, i - 1);
        painter.restore();
    }
    if (!painter.end())
        throw apperror(QStringLiteral("Cannot finish printing the report %1").arg(d->name));
}

void report::writepdf(const QString &file) const
{
    pdfjob job(*this, file);
    while (job.step(std::numeric_limits<int>::max()))
        ;
    job.finish();
}

struct report::pdfjob::state
{
    const report &r;
    // The PDF is written beside the file it replaces and takes its place
    // only once it is whole: a full disk or a failed page leaves the file
    // that was there as it was.
    wholefile out;
    std::unique_ptr<QPdfWriter> writer;
    QPainter painter;
    int next = 1;
    bool open = true;

    state(const report &report, const QString &file) : r(report), out(file) {}

    apperror refused()
    {
        return apperror(out.kind(),
                        QStringLiteral("The PDF file %1 could not be written: %2")
                            .arg(QDir::toNativeSeparators(out.target()), out.troublewords()),
                        1);
    }
};

report::pdfjob::pdfjob(const report &r, const QString &file)
    : m(std::make_unique<state>(r, file))
{
    if (!r.d->laidout)
        throw apperror(QStringLiteral("Report %1 was drawn before it was laid out").arg(r.d->name));
    if (!m->out.open())
        throw m->refused();
    m->writer = std::make_unique<QPdfWriter>(&m->out);
    m->writer->setResolution(int(dpi));
    m->writer->setCreator(QStringLiteral("Corvantis"));
    m->writer->setTitle(r.d->variables.value(QStringLiteral("caption"), r.d->name));
    m->writer->setPageLayout(r.pagelayout());
    if (!m->painter.begin(m->writer.get())) {
        cancel();
        throw apperror(QStringLiteral("Cannot start printing the report %1").arg(r.d->name));
    }
}

report::pdfjob::~pdfjob()
{
    if (m->open)
        cancel();
}

int report::pdfjob::pages() const
{
    return m->r.d->count;
}

int report::pdfjob::written() const
{
    return m->next - 1;
}

bool report::pdfjob::step(int pages)
{
    const double scale = m->writer->logicalDpiX() / dpi;
    const double yscale = m->writer->logicalDpiY() / dpi;
    for (int k = 0; k < pages && m->next <= this->pages(); ++k, ++m->next) {
        if (m->next > 1)
            m->writer->newPage();
        m->painter.save();
        m->painter.scale(scale, yscale);
        m->r.d->paint(m->painter, m->next - 1);
        m->painter.restore();
    }
    return m->next <= this->pages();
}

void report::pdfjob::finish()
{
    m->painter.end();
    m->writer.reset();
    m->open = false;
    // A writer that could not start writes nothing at all; an empty file
    // is no PDF.
    if (m->out.kind() == trouble::program && m->out.written() == 0)
        m->out.fail(ENODATA);
    if (!m->out.commit())
        throw m->refused();
}

void report::pdfjob::cancel()
{
    if (m->painter.isActive())
        m->painter.end();
    m->writer.reset();
    m->out.cancel();
    m->open = false;
}

} // namespace printing
