#pragma once

#include "printing/report.h"

#include <QHash>
#include <QPixmap>
#include <QWidget>
#include <memory>

class QComboBox;
class QLabel;
class QPrinter;
class QProgressDialog;
class QTimer;
class QScrollArea;
class QSpinBox;
class QToolButton;

namespace printing {

class pageview;

// The preview window every printout is shown in: a window without a title
// bar at the top left of the main window, as wide as it and 50 pixels less
// high, holding the program (application modal) until it is closed. It
// shows the caption, the pages (drawn as they scroll into view, so a long
// report opens at once), page navigation, zoom, Print and Export to PDF.
//
// A long report opens on its first pages while the rest are counted a
// slice at a time between events ("Page 1 of ..." until the count is
// known); a page asked for beyond those laid out is shown as soon as it is,
// and Print and Export to PDF wait for the count. Closing the preview stops
// the counting.
//
// With the "Rpt" settings Print opens the print dialog; with "NoPrint" (no
// printer installed) Print writes a PDF file instead. A failure while a page
// is drawn or printed is reported by failed() and the preview stays open;
// the printout says "Error while printing." when it ends. A PDF file that
// cannot be written is told at once, naming the file.
class reportpreview : public QWidget
{
    Q_OBJECT

public:
    reportpreview(report &&r, const QString &caption, const QString &settings,
                  QWidget *parent = nullptr);
    ~reportpreview() override;

    const report &content() const { return mreport; }
    QString caption() const { return mcaption; }
    QString settings() const { return msettings; }

    // The page count, or while counting() the pages laid out so far.
    int pagecount() const { return mreport.pagecount(); }
    int currentpage() const { return mcurrent; }
    // A page beyond those laid out is gone to once it is (the last page of
    // all for lastpage).
    void gotopage(int number);
    static constexpr int lastpage = 1 << 30;

    bool counting() const { return !mreport.laidout() && !mlayoutfailed; }
    // The counting timer's work: lays out pages for a few hundredths of a
    // second (or `pages` of them), shows how far it got, and says whether
    // more remain.
    bool layoutstep(int pages = 0);

    // Zoom: a factor of the paper's real size, or one of the fits.
    enum zoommode { fitwidth, wholepage, factor };
    void setzoom(zoommode mode, double value = 1.0);
    double zoomfactor() const;

    // Print: the print dialog ("Rpt") or, after saying why, a PDF file
    // dialog ("NoPrint").
    void print();
    static QString noprintertext()
    {
        return QStringLiteral("No printer is installed on this computer.\n"
                              "The printout is saved as a PDF file instead.");
    }
    // Draws pages first..last (0: to the end) on `printer`, once every page
    // is counted.
    void printto(QPrinter &printer, int first = 1, int last = 0);
    // Export to PDF: a file dialog, then startpdf().
    void askpdf();
    // Writes the PDF (once every page is counted); a failure is told at once, naming the file, and leaves
    // the file that was there as it was.
    bool exportpdf(const QString &file);
    // Export to PDF as the user asks for it: a report of a few pages at
    // once (exportpdf), a longer one a few pages at each turn of the event
    // loop, with a progress window ("pdfprogress") whose Cancel stops it and
    // leaves no file behind. pdfstep() is the step timer's work: it writes
    // pages for a tenth of a second (or `pages` of them) and says whether
    // more remain.
    void startpdf(const QString &file);
    bool pdfstep(int pages = 0);
    void cancelpdf();
    bool writingpdf() const { return mpdf != nullptr; }
    // Reports of more pages than this are written in steps.
    static constexpr int pdfatonce = 40;

    // Places the window on the main window (or the screen without one).
    void place();

signals:
    void failed(const QString &why);
    // Every page is laid out: the count is known.
    void counted(int pages);
    void closed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class pageview;
    void fail(const QString &why);
    void updatecontrols();
    void showcount();
    // Counts the rest of the pages at once.
    void countall();
    void pagescrolled();
    QToolButton *button(const QString &name, const QString &text, const QString &tip);

    report mreport;
    QString mcaption;
    QString msettings;
    int mcurrent = 1;
    zoommode mzoommode = fitwidth;
    double mzoom = 1.0;
    bool mfailed = false;
    bool mclosed = false;
    bool mjumping = false;
    bool mlayoutfailed = false;
    // The page asked for beyond those laid out, 0 for none.
    int mwanted = 0;
    QTimer *mlayouttimer = nullptr;

    QLabel *mcaptionlabel = nullptr;
    QSpinBox *mpage = nullptr;
    QLabel *mpages = nullptr;
    QComboBox *mzoombox = nullptr;
    QScrollArea *mscroll = nullptr;
    pageview *mview = nullptr;
    std::unique_ptr<QPrinter> mprinter;
    std::unique_ptr<report::pdfjob> mpdf;
    QString mpdffile;
    bool mpdfexisted = false;
    QProgressDialog *mpdfprogress = nullptr;
    QTimer *mpdftimer = nullptr;
    void endpdf();
};

} // namespace printing
