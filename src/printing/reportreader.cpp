/*
 * Turns the XML text of a report template into a reporttemplate in one forward pass.
 * readtemplate() makes a reader, whose read() goes through the sections under <report> and hands
 * each to a function that fills in the matching part of the template. Styles are kept as a list
 * with a name index, and elements store the index, so a style must stand in the file before
 * whatever uses it. The XML stream is shared state: attributes are fetched before it moves on, and
 * a section is consumed up to its end tag before the next is sought. Faults end the reading with
 * an apperror naming template and line.
 */
#include "printing/reportreader.h"

#include "platform/apperror.h"

#include <QXmlStreamReader>

#include <cmath>

namespace printing {

namespace {

using reporttext::lower;

// Good for one template: the stream only moves forward and read() moves the result out.
class reader
{
public:
    reader(const QString &xml, const QString &name) : mxml(xml) { mt.name = name; }

    reporttemplate read();

private:
    // Uses mline and not the stream's own position, because the stream may already stand at the
    // end of a text that spans several lines.
    [[noreturn]] void fail(const QString &why) const
    {
        throw apperror(
            QStringLiteral("Report template %1, line %2: %3").arg(mt.name).arg(mline).arg(why));
    }

    // Every number of a template is millimetres, points, a share or a
    // count: one beyond ten metres is a damaged file, and the layout would
    // overflow the integers it rounds to.
    static bool inrange(double v) { return std::isfinite(v) && std::abs(v) <= 10000; }

    // A missing or blank attribute gives a length with `set` false, so callers can tell it from an
    // explicit 0. "50%" becomes value 50 with `percent` true; "+3" becomes plain 3, and the sign's
    // meaning is left to the caller (see yafter in readelement).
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

    // More lenient than readlength: text that is no number, or one out of range, gives the
    // fallback without a fault.
    static double readnumber(const QXmlStreamAttributes &a, const char *name, double fallback)
    {
        bool ok = false;
        const double v = a.value(QLatin1String(name)).toDouble(&ok);
        return ok && inrange(v) ? v : fallback;
    }

    // The fallback covers only a missing or blank attribute. Other words than true, yes and 1 read
    // as false, whatever the fallback.
    static bool readbool(const QXmlStreamAttributes &a, const char *name, bool fallback = false)
    {
        const QString v = a.value(QLatin1String(name)).toString().trimmed().toLower();
        if (v.isEmpty())
            return fallback;
        return v == QLatin1String("true") || v == QLatin1String("yes") || v == QLatin1String("1");
    }

    // The fallback is returned unchecked, so a caller may pass an invalid QColor to learn that no
    // colour was given.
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

    // Turns the parser's error text into a fault of the template, so that it carries the line of
    // the element.
    expression readexpression(const QString &text) const
    {
        QString error;
        expression e = expression::parse(text, &error);
        if (!error.isEmpty())
            fail(error);
        return e;
    }

    // Collapses the layout of the file: runs of blanks and line breaks in a
    // text element become one blank, as in a printed paragraph; "\n" in the
    // text starts a new line on purpose.
    static QString tidy(const QString &raw)
    {
        // Must come before the replacement, since simplified() would turn the new line breaks back
        // into blanks. The two characters "\n" survive it: `Total  \n due` becomes `Total \n due`,
        // then two lines, with the blanks beside the break kept.
        QString s = raw.simplified();
        s.replace(QLatin1String("\\n"), QStringLiteral("\n"));
        return s;
    }

    // Takes the next element that opens inside the current one, minding
    // its line for the faults found in it.
    bool nextelement()
    {
        // False means either the end of the current element or broken XML. The loops built on this
        // stop in both cases, and read() tells them apart at the end.
        const bool found = mxml.readNextStartElement();
        if (found)
            mline = mxml.lineNumber();
        return found;
    }

    void readstyle(const QXmlStreamAttributes &a);
    int stylefor(const QString &sname) const;
    void readelement(band &b);
    void readband(band &b);
    void readgroup();
    void readpage(const QXmlStreamAttributes &a);

    QXmlStreamReader mxml;
    reporttemplate mt;
    qint64 mline = 1;
};

// Starts from a copy of the base style, or from the default font, and changes just what the
// attributes name. The finished style is appended to the list.
void reader::readstyle(const QXmlStreamAttributes &a)
{
    const QString sname = lower(a.value(QLatin1String("name")).toString());
    if (sname.isEmpty())
        fail(QStringLiteral("a style without a name"));
    textstyle st;
    const QString base = lower(a.value(QLatin1String("base")).toString());
    if (!base.isEmpty()) {
        // The base is looked up at once among the styles read so far, which also rules out
        // circular bases.
        if (!mt.stylenames.contains(base))
            fail(QStringLiteral("the style %1 is based on %2, which comes later or not at all")
                     .arg(sname, base));
        st = mt.styles.at(mt.stylenames.value(base));
    } else {
        st.font.setFamilies({QStringLiteral("Linux Libertine O"), QStringLiteral("DejaVu Serif")});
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
    const double size = readnumber(a, "size", 0);
    // Zero and negative sizes count as not given and leave the inherited size.
    if (size > 0)
        st.font.setPixelSize(qRound(size * pttodots));
    // Asks for presence first, so that bold="no" can switch off the bold of a base style while a
    // missing attribute leaves it alone. The next two attributes work the same way.
    if (a.hasAttribute(QLatin1String("bold")))
        st.font.setBold(readbool(a, "bold"));
    if (a.hasAttribute(QLatin1String("italic")))
        st.font.setItalic(readbool(a, "italic"));
    if (a.hasAttribute(QLatin1String("smallcaps")))
        st.font.setCapitalization(readbool(a, "smallcaps") ? QFont::SmallCaps : QFont::MixedCase);
    // Zero and negative spacings are meaningful, so "not given" needs a value far outside normal
    // use.
    const double spacing = readnumber(a, "letterspacing", -1000);
    if (spacing > -1000)
        st.font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    st.color = readcolor(a, "color", st.color);
    st.leading = readnumber(a, "leading", st.leading);
    st.finish();
    // The size before appending is the index the style is about to get: with only the default
    // style in the list, the first <style> gets 1. Swapping these two lines would make each name
    // point one too far.
    mt.stylenames.insert(sname, int(mt.styles.size()));
    mt.styles << st;
}

// Gives the index into mt.styles. No name means style 0; an unknown name is a fault, also when the
// style is defined further down.
int reader::stylefor(const QString &sname) const
{
    if (sname.isEmpty())
        return 0;
    const auto it = mt.stylenames.constFind(lower(sname));
    if (it == mt.stylenames.cend())
        fail(QStringLiteral("no style named %1").arg(sname));
    return it.value();
}

// Reads one drawable element with its attributes and content, and leaves the stream at its end
// tag, where the loop in readband goes on.
void reader::readelement(band &b)
{
    element e;
    const QString tag = mxml.name().toString();
    if (tag == QLatin1String("text"))
        e.what = element::text;
    else if (tag == QLatin1String("image"))
        e.what = element::image;
    else if (tag == QLatin1String("line"))
        e.what = element::line;
    else if (tag == QLatin1String("box"))
        e.what = element::box;
    else
        fail(QStringLiteral("<%1> has no place in a band").arg(tag));
    const QXmlStreamAttributes a = mxml.attributes();
    e.x = readlength(a, "x");
    // y has three forms: "=" sets ysame and no length, "+3" sets yafter with the length 3, and
    // "12" is a plain length. "=" has to be kept away from readlength, which would refuse it.
    if (a.value(QLatin1String("y")).trimmed() != QLatin1String("="))
        e.y = readlength(a, "y");
    const QStringView ytext = a.value(QLatin1String("y")).trimmed();
    e.ysame = ytext == QLatin1String("=");
    if (e.ysame)
        e.y = length{};
    e.yafter = ytext.startsWith(QLatin1Char('+'));
    e.w = readlength(a, "w");
    e.h = readlength(a, "h");
    // Without a width the element gets 100%, marked as set. A missing height stays unset.
    if (!e.w.set) {
        e.w.value = 100;
        e.w.percent = true;
        e.w.set = true;
    }
    e.style = stylefor(a.value(QLatin1String("style")).toString());
    e.when = condition::parse(a.value(QLatin1String("if")).toString());
    const QString align = lower(a.value(QLatin1String("align")).toString());
    if (align == QLatin1String("center") || align == QLatin1String("centre"))
        e.align = Qt::AlignHCenter;
    else if (align == QLatin1String("right"))
        e.align = Qt::AlignRight;
    e.shrink = lower(a.value(QLatin1String("fit")).toString()) == QLatin1String("shrink");
    e.maxlines = int(readnumber(a, "maxlines", 0));
    const QString scale = a.value(QLatin1String("scale")).toString().trimmed();
    if (!scale.isEmpty()) {
        const qsizetype slash = scale.indexOf(QLatin1Char('/'));
        // Refuses a missing slash (-1) as well as one with nothing before it (0).
        if (slash <= 0 || e.what != element::box)
            fail(QStringLiteral("scale=\"%1\" is not a share of two values on a <box>").arg(scale));
        // The braces make each half an expression of its own: scale="sold/total" gives {sold} and
        // {total}. The split is at the first slash.
        e.numerator = readexpression(QLatin1Char('{') + scale.left(slash) + QLatin1Char('}'));
        e.denominator = readexpression(QLatin1Char('{') + scale.mid(slash + 1) + QLatin1Char('}'));
    }
    // Needs e.style, so the style is resolved above. Text takes the colour of its style, the other
    // kinds a grey.
    const QColor defaultcolor =
        e.what == element::text ? mt.styles.at(e.style).color : QColor(0x8a, 0x90, 0x9a);
    e.color = readcolor(a, "color", defaultcolor);
    // Without the attribute the fill stays an invalid QColor.
    e.fill = readcolor(a, "fill", QColor());
    // Pen widths are given in points, corner radii in millimetres.
    e.penwidth = readnumber(a, "width", 0.5) * pttodots;
    e.radius = readnumber(a, "radius", 0) * mmtodots;
    const QString pen = lower(a.value(QLatin1String("pen")).toString());
    if (pen == QLatin1String("dash"))
        e.penstyle = Qt::DashLine;
    else if (pen == QLatin1String("dot"))
        e.penstyle = Qt::DotLine;
    else if (pen == QLatin1String("none"))
        e.penstyle = Qt::NoPen;
    if (e.what == element::image)
        e.content = readexpression(a.value(QLatin1String("src")).toString());
    // Both branches consume the element up to its end tag; otherwise nextelement() would look
    // inside it for the next one. An element nested in <text> puts the stream in its error state.
    if (e.what == element::text)
        e.content = readexpression(tidy(mxml.readElementText()));
    else
        mxml.skipCurrentElement();
    if (e.what == element::image && !e.h.set)
        fail(QStringLiteral("an <image> needs its height"));
    b.elements << e;
}

// Fills the band in place. If a section occurs twice, the later attributes replace the earlier
// ones, while its elements are added to those already there.
void reader::readband(band &b)
{
    const QXmlStreamAttributes a = mxml.attributes();
    // Set even for a band without elements, so an empty <detail/> satisfies the check at the end
    // of read().
    b.exists = true;
    b.minheight = readlength(a, "height");
    b.before = readlength(a, "before");
    b.after = readlength(a, "after");
    b.when = condition::parse(a.value(QLatin1String("if")).toString());
    b.repeat = readbool(a, "repeat");
    b.newpage = readbool(a, "newpage");
    b.shrink = lower(a.value(QLatin1String("fit")).toString()) == QLatin1String("shrink");
    while (nextelement()) {
        // Comparing addresses admits <back> only directly inside the detail band. In other bands,
        // and inside <back> itself, it reaches readelement and is refused as an unknown tag.
        if (&b == &mt.detail && mxml.name() == QLatin1String("back"))
            readband(mt.back);
        else
            readelement(b);
    }
}

// The group is built apart and appended once complete, so mt.groups follows the order of the file.
void reader::readgroup()
{
    group g;
    g.field = lower(mxml.attributes().value(QLatin1String("field")).toString());
    if (g.field.isEmpty())
        fail(QStringLiteral("a <group> without a field"));
    while (nextelement()) {
        if (mxml.name() == QLatin1String("header"))
            readband(g.header);
        else if (mxml.name() == QLatin1String("footer"))
            readband(g.footer);
        else
            fail(QStringLiteral("<%1> in a <group>").arg(mxml.name().toString()));
    }
    mt.groups << g;
}

// A missing size, like "a4", leaves the template's own paper setting, but an unknown one is a
// fault. An orientation other than landscape changes nothing.
void reader::readpage(const QXmlStreamAttributes &a)
{
    const QString size = lower(a.value(QLatin1String("size")).toString());
    if (size == QLatin1String("letter"))
        mt.paper = QPageSize::Letter;
    else if (size == QLatin1String("a5"))
        mt.paper = QPageSize::A5;
    else if (!size.isEmpty() && size != QLatin1String("a4"))
        fail(QStringLiteral("unknown paper %1").arg(size));
    if (lower(a.value(QLatin1String("orientation")).toString()) == QLatin1String("landscape"))
        mt.orientation = QPageLayout::Landscape;
    // Only margins that are given replace the defaults; an explicit 0 does replace them.
    auto margin = [&](const char *name, double &into) {
        const length l = readlength(a, name);
        if (l.set)
            into = l.value * mmtodots;
    };
    margin("top", mt.top);
    margin("bottom", mt.bottom);
    margin("left", mt.left);
    margin("right", mt.right);
}

// Sections may come in any order, apart from styles, which must precede their use. Unknown
// sections are faults.
reporttemplate reader::read()
{
    // Style 0: the body text, which every element without a style uses.
    mt.styles << textstyle::body();
    mt.stylenames.insert(QStringLiteral("default"), 0);

    if (!nextelement() || mxml.name() != QLatin1String("report")) {
        // With broken or empty XML no element was found and mline still has its starting value, so
        // the line is taken from the stream.
        if (mxml.hasError())
            mline = mxml.lineNumber();
        fail(QStringLiteral("the file does not begin with <report>"));
    }
    const QXmlStreamAttributes top = mxml.attributes();
    // A name passed by the caller wins over the one in the file.
    if (mt.name.isEmpty())
        mt.name = top.value(QLatin1String("name")).toString();
    mt.table = top.value(QLatin1String("table")).toString();
    mt.curlyquotes =
        lower(top.value(QLatin1String("quotes")).toString()) == QLatin1String("typographic");
    while (nextelement()) {
        // A view into the stream's own data, to be used only before the stream moves on.
        const QStringView tag = mxml.name();
        if (tag == QLatin1String("page")) {
            readpage(mxml.attributes());
            mxml.skipCurrentElement();
        } else if (tag == QLatin1String("style")) {
            readstyle(mxml.attributes());
            mxml.skipCurrentElement();
        } else if (tag == QLatin1String("pageheader")) {
            readband(mt.pageheader);
        } else if (tag == QLatin1String("pagefooter")) {
            readband(mt.pagefooter);
        } else if (tag == QLatin1String("title")) {
            readband(mt.title);
        } else if (tag == QLatin1String("columnheader")) {
            readband(mt.columnheader);
        } else if (tag == QLatin1String("summary")) {
            readband(mt.summary);
        } else if (tag == QLatin1String("group")) {
            readgroup();
        } else if (tag == QLatin1String("detail")) {
            // Read here because readband moves the stream past them. Fractions are cut off and the
            // results kept in range: columns="2.7" gives 2, columns="0" gives 1, and negative rows
            // give 0.
            const QXmlStreamAttributes a = mxml.attributes();
            mt.columns = qMax(1, int(readnumber(a, "columns", 1)));
            mt.rows = qMax(0, int(readnumber(a, "rows", 0)));
            mt.columngap = readlength(a, "gap").resolve(0);
            mt.cutlines = readbool(a, "cutlines");
            readband(mt.detail);
        } else {
            fail(QStringLiteral("unknown section <%1>").arg(tag.toString()));
        }
    }
    // Broken XML ends the loops just as a normal end does; without this check a file cut off
    // halfway would pass as a shorter template.
    if (mxml.hasError()) {
        mline = mxml.lineNumber();
        fail(mxml.errorString());
    }
    if (!mt.detail.exists)
        fail(QStringLiteral("no <detail> band"));
    // mt is a member, so a plain return would copy it. The reader is spent afterwards.
    return std::move(mt);
}

} // namespace

// Throws apperror on the first fault, so a caller never gets a half-read template. With an empty
// templatename the name comes from the <report> element.
reporttemplate readtemplate(const QString &xml, const QString &templatename)
{
    reader r(xml, templatename);
    return r.read();
}

} // namespace printing
