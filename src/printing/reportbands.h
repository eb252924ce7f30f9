#pragma once

#include "printing/reportdata.h"
#include "printing/reportpage.h"
#include "printing/reporttemplate.h"

#include <vector>

// Laying out one band for one moment of the report: its elements placed
// from the band's top left, its texts broken into lines, its height. The
// page flow (reportlayout) decides where the band goes.
namespace printing {

// A drawing operation as the layout keeps it until its page is done: with
// the style it was set in and, for a text that names the page or the page
// count, what it was laid out for, so that it can be written again once
// the page and the count are known.
struct layoutop : drawop
{
    int style = 0;
    double fontscale = 1.0;
    const element *pagedtext = nullptr;
    context pagedfor;
};

struct layoutpage
{
    std::vector<layoutop> ops;
};

struct placed
{
    double height = 0;
    // How tall the content is, with the band's space after it, even where
    // the band is given a fixed height (a card).
    double content = 0;
    std::vector<layoutop> ops;
};

class bandlayout
{
public:
    bandlayout(const reporttemplate &t, const reportdata &d) : mt(t), md(d) {}

    // Lays a band out for `c`, `width` wide; with `fixedheight` (a card)
    // the band is that high whatever it holds, and every text is set at
    // `textscale` of its style's size.
    placed layoutband(const band &b, const context &c, double width, double fixedheight = -1,
                      double textscale = 1.0) const;

    // Writes a text that names the page again, for the page it landed on,
    // in the place and the type size it was laid out in.
    void writepaged(layoutop &op, int pagenumber, int pagecount) const;

    // Moves what a band placed onto a page, shifted by `offset`.
    static void moveinto(placed &&p, layoutpage &target, QPointF offset);

private:
    // Breaks `text` into lines of at most `width`; returns the height.
    double breaklines(const QString &text, const QFont &font, double linespacing, double ascent,
                      double width, Qt::Alignment align, int maxlines, double x, double y,
                      QList<textline> *out) const;

    const reporttemplate &mt;
    const reportdata &md;
};

} // namespace printing
