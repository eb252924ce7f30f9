#pragma once

#include "printing/worktable.h"

#include <QHash>
#include <QPageLayout>
#include <QString>
#include <memory>

class QPainter;
class QPrinter;
class QPagedPaintDevice;

// The report engine. A report is a template (an XML file in the program
// folder's Reports folder, named as the template: Reports/Rwordlist.xml)
// bound to the rows of a work table and to a few named values. A counting
// run lays it out once, which gives the page count without drawing anything
// and keeps of each page only where its layout begins; each page is laid out
// again when it is drawn, on the preview, a printer or a PDF file, so a
// report of thousands of pages holds little more than one. Every device
// shows the same pages.
//
//     printing::report r = printing::report::load(QStringLiteral("Rwordlist"));
//     r.readrows(QStringLiteral("wordlist"));
//     r.setvariable(QStringLiteral("reptitle"), QStringLiteral("List of Questions"));
//     const int pages = r.paginate();      // the counting run
//     r.writepdf(QStringLiteral("list.pdf"));
//
// The counting run can also go a few pages at a time (startlayout(),
// layoutmore()), so that the preview shows the first pages of a long report
// while the rest are counted.
//
// The engine is four parts, called in this order: the template model
// (reporttemplate.h), its reader (reportreader.h), the layout that turns the
// template and the rows (reportdata.h) into page descriptions without
// drawing (reportlayout.h, reportbands.h, reportpage.h), and the painter that
// draws a page description (reportpainter.h). This class ties them together
// for the printouts.
//
// Printouts do not call this directly: they go through printjob (the
// preview frame), which adds the wait message, the failure message and the
// preview window. The template format is described in reports/README.md:
//
//   <report name="..." table="...">
//     <page size="A4" orientation="portrait" top="18" bottom="15" left="20" right="20"/>
//     <style name="body" font="Linux Libertine O" size="10.5" color="#1d2433"/>
//     <pageheader> <title> <group field="..."><header/><footer/></group>
//     <detail columns="2" rows="4" cutlines="true"><back/></detail>
//     <summary> <pagefooter>
//   </report>
//
// with elements <text>, <image>, <line> and <box> placed in millimetres
// inside their band, texts holding {field} and {variable} references.
//
// All faults (a missing or malformed template, a field the work table does
// not have) throw apperror, for the frame to turn into its message.
namespace printing {

class report
{
public:
    // The engine's own unit: 1200 of them to the inch, on every device.
    static constexpr double dpi = 1200.0;

    report();
    ~report();
    report(report &&) noexcept;
    report &operator=(report &&) noexcept;

    // The template file of `templatename` (matched without regard to case),
    // or an empty string when there is none.
    static QString templatepath(const QString &templatename);
    // Reads the named template from the Reports folder.
    static report load(const QString &templatename);
    // Reads a template from its text (tests, and templates kept elsewhere).
    static report parse(const QString &xml, const QString &templatename = {});

    QString name() const;
    // The work table that the template names in its table attribute.
    QString table() const;

    // The rows to print, in the order they are printed.
    void setrows(const worktable::rows &rows);
    // The rows of the work table `table` in stored order, read from its file
    // a block at a time as the report is laid out and drawn, so that a
    // report of any length holds only a few blocks of them. Throws apperror
    // as worktable::read does.
    void readrows(const QString &table);
    // Named values for {name} in the texts (reptitle, rephead1, repfooter1,
    // caption, ...); names are matched without regard to case. A field of
    // the work table wins over a value of the same name.
    void setvariable(const QString &name, const QString &value);

    // The counting run: lays out every page and returns the page count;
    // nothing is drawn or kept. Rows are never split across pages.
    int paginate();
    // The page count once the counting run is over; before that, the pages
    // laid out so far (0 before it began).
    int pagecount() const;

    // The counting run in steps: startlayout() begins it (and throws what
    // paginate() would for a template that cannot be laid out), each
    // layoutmore() lays out about `pages` more pages and says whether any
    // remain. Pages below pagecount() can be drawn before the run is over;
    // a text naming the page count prints an ellipsis in its place until
    // laidout().
    void startlayout();
    bool layoutmore(int pages);
    bool laidout() const;

    // The paper and its orientation (the template's margins are drawn by
    // the engine itself, so the layout's own margins are 0).
    QPageLayout pagelayout() const;
    // The page's size in the engine's unit.
    QSizeF pagesize() const;

    // Draws page `index` (0 = the first, below pagecount()) with
    // `painter`, whose coordinates must already be in the engine's unit with
    // (0,0) at the paper's corner. Pages may be drawn in any order; the last
    // few drawn are kept, and the page after the one drawn last goes on from
    // where that one stopped.
    void paintpage(QPainter &painter, int index) const;

    // Draws pages `first` to `last` (1-based, inclusive; 0 for the last
    // page) on a paged device: a printer or a PDF writer. The device's page
    // layout is set to the report's. The counting run must be over.
    void render(QPagedPaintDevice &device, int first = 1, int last = 0) const;
    // Writes the whole report as a PDF file; throws apperror on failure.
    void writepdf(const QString &file) const;

    // A PDF written a few pages at a time, so that thousands of pages can
    // show how far they are and be stopped between two steps. The file takes
    // its place only when finish() has written it whole; a job cancelled or
    // gone before that leaves the file that was there as it was, and nothing
    // beside it. The report must stay as it is while the job runs. Throws
    // apperror as writepdf does.
    class pdfjob
    {
    public:
        pdfjob(const report &r, const QString &file);
        ~pdfjob();
        pdfjob(const pdfjob &) = delete;
        pdfjob &operator=(const pdfjob &) = delete;

        int pages() const;
        int written() const;
        // Writes up to `pages` more pages; false when every page is written.
        bool step(int pages);
        // Ends the file and puts it in place; every page must be written.
        void finish();
        // Drops what was written.
        void cancel();

    private:
        struct state;
        std::unique_ptr<state> m;
    };

    struct impl;

private:
    std::unique_ptr<impl> d;
};

} // namespace printing
