#pragma once

#include "printing/report.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QPageLayout>
#include <QSizeF>
#include <QString>

// The template of a report as read from its file: the paper and margins,
// the text styles, the bands and the elements in them, with the texts and
// conditions parsed into expressions. It holds no rows and draws nothing;
// reportreader fills it in, reportdata binds it to a work table and
// reportlayout lays it out.
namespace printing {

constexpr double mmtodots = report::dpi / 25.4;
constexpr double pttodots = report::dpi / 72.0;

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

    // The body text every element without a style of its own is set in.
    static textstyle body();
    // Sets what every style shares and measures the font; call after the
    // font is chosen.
    void finish();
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
    // Whether the text names the page or the page count, so that it can be
    // written only once the pages are known.
    bool namespage() const;

    // Parses "{field} and text {sum:marks|trim}"; an unclosed or empty
    // reference is a fault, told in `error` (and an empty expression given).
    static expression parse(const QString &text, QString *error);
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

    static condition parse(const QString &text);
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

struct reporttemplate
{
    QString name;
    QString table;
    bool curlyquotes = false;
    QPageSize::PageSizeId paper = QPageSize::A4;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    double top = 18 * mmtodots, bottom = 16 * mmtodots, left = 20 * mmtodots,
           right = 20 * mmtodots;

    // Style 0 is the body text (the reader puts it first), named default.
    QList<textstyle> styles;
    QHash<QString, int> stylenames;

    band pageheader, title, columnheader, detail, back, summary, pagefooter;
    QList<group> groups;
    // The detail in columns, and with rows a grid of cards on every page.
    int columns = 1;
    int rows = 0;
    double columngap = 0;
    bool cutlines = false;

    // The paper's size in the engine's unit, turned as the template says.
    QSizeF papersize() const;
    double bodywidth() const { return papersize().width() - left - right; }
    // Every band of the template, groups' too, for a pass over all of them.
    QList<band *> bands();
    // A copy whose fonts share nothing with this one's, for laying pages out
    // in another thread: a font caches what it measured in itself, so two
    // threads must not use one font, nor copies of it.
    reporttemplate detached() const;
};

// The texts of a report as they go on paper.
namespace reporttext {
QString lower(const QString &s);
// An ISO date as "24 December 2026"; anything else as it is.
QString datetext(const QString &value);
// A filter after a bar: upper, lower, trim, proper, date, datetime.
QString applyfilter(const QString &value, const QString &filter);
// A field's value as printed: numbers without trailing zeros.
QString valuetext(const QVariant &v);
// Straight quotes as a printer sets them.
QString typographicquotes(const QString &text);
// Whether a value counts as set for a condition: not empty, 0, F or false.
bool truthy(const QString &value);
} // namespace reporttext

} // namespace printing
