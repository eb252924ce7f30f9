// The question list "All" of the Print menu over banks of 1,000, 10,000 and
// 100,000 questions (or the sizes asked for): the work table, the counting
// run that gives the page count, the first page as the preview draws it (the
// preview opens on the first pages the print frame lays out and counts the
// rest afterwards), and the whole PDF, with the pages per second of the PDF.
//
//   bench_questionlist [--sizes 1000,10000,100000] [--runs 5]
#include "benchbank.h"
#include "measure.h"

#include "database/datasession.h"
#include "printing/printjob.h"
#include "printing/questionlist.h"
#include "printing/report.h"
#include "printing/worktable.h"
#include "support/programfolder.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

namespace {

printing::report loaded()
{
    printing::report r = printing::report::load(QStringLiteral("Ratributes"));
    r.readrows(QStringLiteral("wordlist"));
    r.setvariable(QStringLiteral("caption"), QStringLiteral("Question List"));
    return r;
}

printing::report counted(int &pages)
{
    printing::report r = loaded();
    pages = r.paginate();
    return r;
}

void benchsize(int questions, int runs)
{
    programfolder folder(programfolder::shippedbank);
    benchbank::fill(folder, questions);
    const QString reports = programfolder::builtprogramdir() + QStringLiteral("/Reports");
    QFile::link(reports, folder.file(QStringLiteral("Reports")));
    datasession s;
    QTemporaryDir out;
    int rows = 0;
    int pages = 0;

    measure::header(
        qPrintable(QStringLiteral("question list \"All\", %1 questions").arg(questions)));
    const double table = measure::medianms(
        runs, [&] { rows = questionlist::buildwordlist(s, questionlist::arrangement::alphabet); });
    measure::row(QStringLiteral("work table wordlist [%1 rows]").arg(rows), questions, table);
    const double count = measure::medianms(runs, [&] { counted(pages); });
    measure::row(QStringLiteral("page count [%1 pages]").arg(pages), questions, count);
    const double first = measure::medianms(runs, [&] {
        questionlist::buildwordlist(s, questionlist::arrangement::alphabet);
        printing::report r = loaded();
        r.startlayout();
        r.layoutmore(printing::printjob::pagesbeforepreview);
        // The preview's first page, at screen resolution.
        const QSizeF paper = r.pagesize() * (96.0 / printing::report::dpi);
        QImage page(paper.toSize(), QImage::Format_ARGB32_Premultiplied);
        page.fill(Qt::white);
        QPainter p(&page);
        p.scale(96.0 / printing::report::dpi, 96.0 / printing::report::dpi);
        r.paintpage(p, 0);
    });
    measure::atmost(QStringLiteral("first preview page, from the request"), questions, first, 1000,
                    QStringLiteral("at most 1,000 ms"));
    double pdfonly = 0;
    const double whole = measure::medianms(runs, [&] {
        questionlist::buildwordlist(s, questionlist::arrangement::alphabet);
        int n = 0;
        const printing::report r = counted(n);
        QElapsedTimer t;
        t.start();
        r.writepdf(out.filePath(QStringLiteral("list.pdf")));
        pdfonly = double(t.nsecsElapsed()) / 1e6;
    });
    // Five seconds up to 10,000 questions, ten for the thousands of pages
    // of 100,000.
    const double pdfgoal = questions > 10000 ? 10000 : 5000;
    measure::atmost(QStringLiteral("whole PDF, from the request"), questions, whole, pdfgoal,
                    QStringLiteral("at most %L1 ms").arg(pdfgoal, 0, 'f', 0));
    measure::note(QStringLiteral("PDF writing alone: %1 pages in %2 ms, %3 pages per second; the "
                                 "file is %4 MB")
                      .arg(pages)
                      .arg(pdfonly, 0, 'f', 0)
                      .arg(pdfonly > 0 ? pages / (pdfonly / 1000) : 0, 0, 'f', 0)
                      .arg(double(QFileInfo(out.filePath(QStringLiteral("list.pdf"))).size()) / 1e6,
                           0, 'f', 1));
    const double rate = pdfonly > 0 ? pages / (pdfonly / 1000) : 0;
    measure::check(rate >= 1000, QStringLiteral("PDF writing, %1 questions: %2 pages per second, "
                                                "goal at least 1,000")
                                     .arg(questions)
                                     .arg(rate, 0, 'f', 0));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QList<int> sizes = {1000, 10000, 100000};
    int runs = 5;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--sizes")) {
            sizes.clear();
            for (const QString &v : args.at(i + 1).split(QLatin1Char(',')))
                sizes << v.toInt();
        } else if (args.at(i) == QLatin1String("--runs")) {
            runs = qMax(1, args.at(i + 1).toInt());
        }
    }
    measure::note(QStringLiteral("medians of %1 runs each").arg(runs));
    for (const int size : sizes)
        benchsize(size, runs);
    return measure::verdict();
}
