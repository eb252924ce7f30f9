#pragma once

#include "printing/reportbands.h"
#include "printing/reportpage.h"

#include <list>
#include <map>
#include <vector>

// The page flow of a report: the rows placed one after the other down the
// pages between the page header and footer, a row never split (one taller
// than a page runs on over the pages it needs), group headings kept with
// their first row and repeated, "continued", at the top of a page a group
// runs on to, column heads on every page; or, for cards, a fixed grid of
// cells with mirrored backs. It gives the page count and the description of
// any page, and draws nothing.
//
// The counting run lays every row out once and keeps of each page only the
// place its layout can begin again from; it can run in steps of a few
// pages (advance()), so that the first pages can be shown while the rest
// are counted. A page's description is made when it is asked for, from
// that place, so a report of ten thousand pages holds little more than one.
namespace printing {

class reportlayout
{
public:
    reportlayout(const reporttemplate &t, const reportdata &d);

    // Starts the counting run over; throws apperror when the template cannot
    // be laid out over these rows (a group on a field the table lacks, no
    // room between the page header and footer).
    void begin();
    // Forgets the layout (the rows or the values changed): begin() again.
    void reset();
    // Lays out about `pages` more pages of the counting run; false once
    // every page is laid out.
    bool advance(int pages);
    bool begun() const { return mbegun; }
    bool finished() const { return mfinished; }
    // The pages laid out whole so far: every page once finished().
    int pagesready() const;
    // The page count, once finished(); the pages ready before.
    int pagecount() const { return mfinished ? mcount : pagesready(); }

    // Page `index` (0 = the first, below pagesready()). Until the count is
    // known a text that names it prints an ellipsis in its place.
    const pagedescription &page(int index) const;

    // The same pages laid out over another copy of the template and the
    // rows, from what this layout counted: for laying pages out in another
    // thread, whose fonts and rows must be its own.
    reportlayout(const reportlayout &counted, const reporttemplate &t, const reportdata &d);
    // Page `index` as laid out, its texts in the fonts of this layout's
    // template; finish() gives it the fonts of `fonts` (the template of the
    // thread that draws it) and makes it a page description.
    layoutpage describepage(int index) const;
    static pagedescription finish(layoutpage &&page, const reporttemplate &fonts);

private:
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

    // One run of the flow layout. The counting run keeps no drawing, only
    // the place each page's layout can begin again from (`marks`), and
    // stops between two rows once it has begun page `until`; a run that
    // lays out page `target` keeps the drawing of that page and of those it
    // has begun after it (`drawn`), and stops once the target page is behind
    // it.
    struct flowrun
    {
        flowstate state;
        // The last place between two units: a page that begins now is laid
        // out again from there.
        flowstate mark;
        int target = -1;
        int until = -1;
        std::map<int, layoutpage> *drawn = nullptr;
        std::vector<flowstate> *marks = nullptr;

        void pagebegins();
        // Where the drawing of page `pageindex` goes; null when it is not kept.
        layoutpage *drawing(int pageindex) const;
    };

    double spill(placed &&p, double start, flowrun &run) const;
    void runflow(flowrun &run) const;
    void gridpage(int index, layoutpage &pg) const;
    std::vector<std::vector<int>> groupends() const;
    pagedescription describe(int index) const;

    const reporttemplate &mt;
    const reportdata &md;
    bandlayout mbands;

    bool mbegun = false;
    bool mfinished = false;
    int mcount = 0;
    std::vector<flowstate> mmarks;
    std::vector<std::vector<int>> mends;
    flowrun mcounting;
    struct
    {
        double width = 0;
        double bodytop = 0;
        double bodybottom = 0;
    } mgeometry;

    // The pages described last (the preview draws a page again as it
    // scrolls), and where the last one stopped the flow, with the pages it
    // had begun after it: the next page goes on from there.
    static constexpr size_t recentpages = 4;
    mutable std::list<std::pair<int, pagedescription>> mrecent;
    struct resumable
    {
        bool valid = false;
        int next = -1;
        flowstate state;
        std::map<int, layoutpage> ahead;
    };
    mutable resumable mresume;
};

} // namespace printing
