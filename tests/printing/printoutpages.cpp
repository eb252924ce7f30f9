// Draws every printout of the program, page by page, into PNG files: each
// template over the work table its printout builds from the shipped bank (and
// from a finished quiz with a retake), drawn by the report engine on a picture
// at a fixed resolution, and the same report written as a PDF. Two builds
// that draw the same pages give byte-identical pictures, which is what
// scripts/comparepages checks after a change to the engine.
//
//   printoutpages <out folder> [--dpi 100]
//
// Writes <out>/<printout>-NNNN.png for every page and <out>/<printout>.pdf.
#include "../results/quizrecords.h"

#include "database/datasession.h"
#include "platform/apperror.h"
#include "printing/cards.h"
#include "printing/questionlist.h"
#include "printing/report.h"
#include "printing/worktable.h"
#include "results/quizprintouts.h"
#include "results/resultcursor.h"
#include "support/programfolder.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>

using namespace quizrecords;

namespace {

struct printout
{
    QString name;
    QString templatename;
    QString table;
    QString caption;
    QHash<QString, QString> variables = {};
};

int draw(const printout &p, const QString &out, double dpi)
{
    printing::report r = printing::report::load(p.templatename);
    r.readrows(p.table);
    r.setvariable(QStringLiteral("rephead1"), QStringLiteral("Corvantis Cricket Club, Quiz Night"));
    r.setvariable(QStringLiteral("repfooter1"), QStringLiteral("With the compliments"));
    r.setvariable(QStringLiteral("caption"), p.caption);
    r.setvariable(QStringLiteral("product"),
                  QStringLiteral("Kestrune Software's Corvantis - 1975 to 2003"));
    for (auto it = p.variables.cbegin(); it != p.variables.cend(); ++it)
        r.setvariable(it.key(), it.value());
    const int pages = r.paginate();
    const QSizeF size = r.pagesize() * (dpi / printing::report::dpi);
    for (int i = 0; i < pages; ++i) {
        QImage image(size.toSize(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.scale(dpi / printing::report::dpi, dpi / printing::report::dpi);
        r.paintpage(painter, i);
        painter.end();
        const QString file =
            QStringLiteral("%1/%2-%3.png").arg(out, p.name).arg(i + 1, 4, 10, QLatin1Char('0'));
        if (!image.save(file))
            throw apperror(QStringLiteral("Cannot write %1").arg(file));
    }
    r.writepdf(QStringLiteral("%1/%2.pdf").arg(out, p.name));
    return pages;
}

// A quiz of twelve questions of the shipped bank with every kind of answer,
// and a retake of the ones answered wrongly.
void storequiz(programfolder &folder)
{
    addcriteria(folder, 1,
                {{QStringLiteral("descr"), QStringLiteral("1983 World Cup, Kapil Dev")},
                 {QStringLiteral("tformatid"), 1}});
    addquiz(folder, 1, 1, {{QStringLiteral("quizdate"), QStringLiteral("2026-12-24T09:20:00")}});
    addquiz(folder, 2, 1, {{QStringLiteral("quizdate"), QStringLiteral("2026-12-24T09:41:00")}});
    const answer kinds[] = {right, rightafterhint, wrong, wrongafterhint, timedoutafterhint,
                            neveranswered};
    const QStringList chosen =
        folder
            .value(QStringLiteral("SELECT group_concat(vocabid) FROM (SELECT vocabid FROM "
                                  "vocabbnk ORDER BY vocabid LIMIT 12)"))
            .toString()
            .split(QLatin1Char(','));
    for (int i = 0; i < chosen.size(); ++i) {
        const answer a = kinds[i % 6];
        adddetail(folder, 1, chosen.at(i).toLongLong(), a, QStringLiteral("An option"), 1 + i % 4);
        if (a == wrong || a == wrongafterhint)
            adddetail(folder, 2, chosen.at(i).toLongLong(), i % 2 ? right : wrong,
                      QStringLiteral("An option"), 1 + i % 4);
    }
    synccounters(folder);
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: printoutpages <out folder> [--dpi 100]\n");
        return 2;
    }
    const QString out = QDir(args.at(1)).absolutePath();
    double dpi = 100;
    for (int i = 2; i + 1 < args.size(); ++i)
        if (args.at(i) == QLatin1String("--dpi"))
            dpi = args.at(i + 1).toDouble();
    QDir().mkpath(out);
    try {
        programfolder folder(programfolder::shippedbank);
        QFile::link(programfolder::builtprogramdir() + QStringLiteral("/Reports"),
                    folder.file(QStringLiteral("Reports")));
        storequiz(folder);
        datasession session;
        const QList<results::resultrow> cursor = results::createcursor(session, 1);
        const QList<cards::source> sources = results::cardsources(cursor);
        int total = 0;
        auto run = [&](const printout &p) {
            const int pages = draw(p, out, dpi);
            std::printf("%-24s %5d pages\n", qPrintable(p.name), pages);
            total += pages;
        };

        questionlist::buildwordlist(session, questionlist::arrangement::alphabet);
        run({QStringLiteral("list-all"), QStringLiteral("Ratributes"), QStringLiteral("wordlist"),
             QStringLiteral("Question List")});
        questionlist::buildwordlist(session, questionlist::arrangement::agegroup);
        run({QStringLiteral("list-by-year"), QStringLiteral("Rwordlist"),
             QStringLiteral("wordlist"), QStringLiteral("Question List by Year")});
        questionlist::buildttable(session);
        run({QStringLiteral("question-count"), QStringLiteral("rdiffcnt"),
             QStringLiteral("ttable"), QStringLiteral("Question Count")});

        for (const bool withanswers : {false, true}) {
            worktable::write(QStringLiteral("RVocab"),
                             results::rvocabrows(session, 1, cursor, withanswers));
            run({withanswers ? QStringLiteral("quizcards-with") : QStringLiteral("quizcards-without"),
                 QStringLiteral("ROptions"), QStringLiteral("RVocab"),
                 withanswers ? QStringLiteral("Multiple Choice Quiz - With Answers")
                             : QStringLiteral("Multiple Choice Quiz - Without Answers")});
        }
        worktable::write(QStringLiteral("indTest"), results::indtestrows(session, 1));
        run({QStringLiteral("evaluation"),
             QStringLiteral("REPINDTEST"),
             QStringLiteral("indTest"),
             QStringLiteral("Evaluation Report"),
             {{QStringLiteral("criteria"), results::criteriatext(session, 1)},
              {QStringLiteral("username"), QStringLiteral("Ravi")}}});
        worktable::write(QStringLiteral("wordlist"), results::quizwordlistrows(session, cursor));
        run({QStringLiteral("quiz-list"),
             QStringLiteral("Ratributes"),
             QStringLiteral("wordlist"),
             QStringLiteral("Question List"),
             {{QStringLiteral("reptitle"), QStringLiteral("List of Questions")}}});

        const bool year = cards::yearonback(cards::flashslotsettings(session));
        worktable::write(QStringLiteral("FlashCard"), cards::flashcardrows(session, sources));
        run({QStringLiteral("flashcards"),
             QStringLiteral("FlashCard"),
             QStringLiteral("FlashCard"),
             QStringLiteral("Flash Cards"),
             {{QStringLiteral("yearonback"), year ? QStringLiteral("1") : QString()}}});
        worktable::write(QStringLiteral("snapcard"), cards::snapcardrows(session, sources));
        run({QStringLiteral("snapcards"), QStringLiteral("rsnapcard"), QStringLiteral("snapcard"),
             QStringLiteral("Snap Cards")});
        worktable::write(QStringLiteral("snapcard"), cards::snaprefrows(session, sources));
        run({QStringLiteral("snap-reference"), QStringLiteral("rsnapcardans"),
             QStringLiteral("snapcard"), QStringLiteral("Snap Cards Reference Sheet")});

        // A note far longer than a page, which runs on over the pages it
        // needs, and a list too short to fill one.
        folder.exec(QStringLiteral("UPDATE vocabbnk SET meaning = ? WHERE vocabid = (SELECT "
                                   "min(vocabid) FROM vocabbnk WHERE vocabulary LIKE 'W%')"),
                    {QStringLiteral("A note that goes on and on about the match. ").repeated(220)});
        questionlist::buildwordlist(session, questionlist::arrangement::alphabet);
        run({QStringLiteral("list-tall-row"), QStringLiteral("Ratributes"),
             QStringLiteral("wordlist"), QStringLiteral("Question List")});
        std::printf("%d pages in all\n", total);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
