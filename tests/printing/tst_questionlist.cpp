// The question list (all, and by year) and the question count: their work
// tables, their previews and the pages they print.
#include "pdftext.h"
#include "previews.h"

#include "database/datasession.h"
#include "platform/printers.h"
#include "printing/frmwordlist.h"
#include "printing/printjob.h"
#include "printing/questionlist.h"
#include "printing/registerforms.h"
#include "printing/reportpreview.h"
#include "printing/wordlisttext.h"
#include "printing/worktable.h"
#include "shell/formlauncher.h"
#include "shell/globals.h"
#include "shell/helpkey.h"
#include "shell/mainwindow.h"
#include "shell/remmenu.h"
#include "support/messagerecorder.h"
#include "support/programfolder.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QtTest>
#include <memory>

using printing::reportpreview;
using questionlist::arrangement;

Q_DECLARE_METATYPE(questionlist::arrangement)

class tst_questionlist : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void list_rows_carry_their_fields_in_order_data();
    void list_rows_carry_their_fields_in_order();
    void list_texts_follow_the_programs_own_text_rules_data();
    void list_texts_follow_the_programs_own_text_rules();
    void list_previews_from_the_menu_data();
    void list_previews_from_the_menu();
    void shipped_bank_lists_on_good_pages_data();
    void shipped_bank_lists_on_good_pages();
    void empty_list_says_so_and_prints_nothing();
    void count_has_one_row_per_year_description();
    void count_previews_and_gives_back_menu_and_close_box();
    void count_gives_back_menu_and_close_box_after_a_failure();
    void count_of_an_empty_bank_previews_no_rows();
    void menu_entries_run_their_printouts_data();
    void menu_entries_run_their_printouts();

private:
    void addquestion(qint64 id, int year, const QString &text, const QString &answer);
    static reportpreview *openpreview();
    static QStringList column(const worktable::rows &rows, const QString &field);

    std::unique_ptr<programfolder> mfolder;
    std::unique_ptr<messagerecorder> mmessages;
    std::unique_ptr<mainwindow> mwindow;
};

void tst_questionlist::init()
{
    mfolder = std::make_unique<programfolder>();
    mmessages = std::make_unique<messagerecorder>();
    globals().reset();
    printers::setinstalled(QStringList{});
    printing::registerforms();
    mwindow = std::make_unique<mainwindow>();
    mwindow->setGeometry(40, 40, 1000, 720);
    mwindow->show();
}

void tst_questionlist::cleanup()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("reportpreview"))
            w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    mwindow.reset();
    printers::setinstalled(std::nullopt);
    mmessages.reset();
    mfolder.reset();
}

void tst_questionlist::addquestion(qint64 id, int year, const QString &text, const QString &answer)
{
    programfolder::question q;
    q.vocabid = id;
    q.year = year;
    q.text = text;
    q.options = {answer, QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")};
    q.meaning = QStringLiteral("Note on ") + answer;
    mfolder->addquestion(q);
}

reportpreview *tst_questionlist::openpreview()
{
    const QList<reportpreview *> open = previews::open();
    return open.isEmpty() ? nullptr : open.first();
}

QStringList tst_questionlist::column(const worktable::rows &rows, const QString &field)
{
    const int index = int(rows.fields.indexOf(field));
    QStringList out;
    for (const QVariantList &r : rows.values)
        out << r.at(index).toString();
    return out;
}

void tst_questionlist::list_rows_carry_their_fields_in_order_data()
{
    QTest::addColumn<arrangement>("how");
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QStringList>("grpdes");
    QTest::addColumn<QStringList>("grp");
    QTest::addColumn<QString>("group");
    // Proper case compared by character code: digits first, then "A Z..."
    // (a blank comes before every letter), "At", "Au"; a and A together
    // under one heading.
    QTest::newRow("all, alphabetical")
        << arrangement::alphabet << QStringList{"5", "3", "1", "2", "4"}
        << QStringList{"1 1   ", "A a   ", "A a   ", "A a   ", "W w   "}
        << QStringList{"0", "0", "0", "0", "0"} << QString();
    QTest::newRow("by year") << arrangement::agegroup << QStringList{"5", "3", "1", "4", "2"}
                             << QStringList{"1975", "1983", "1983", "1983", "1999"}
                             << QStringList{"2", "4", "4", "4", "8"}
                             << QStringLiteral("Age Groups");
}

void tst_questionlist::list_rows_carry_their_fields_in_order()
{
    QFETCH(arrangement, how);
    QFETCH(QStringList, ids);
    QFETCH(QStringList, grpdes);
    QFETCH(QStringList, grp);
    QFETCH(QString, group);
    addquestion(1, 1983, QStringLiteral("  at Lord's who won?  "), QStringLiteral("India"));
    addquestion(2, 1999, QStringLiteral("Australia beat WHOM in the final?"),
                QStringLiteral("Pakistan"));
    addquestion(3, 1983, QStringLiteral("A Zimbabwe shock: whom did they beat?"),
                QStringLiteral("Australia"));
    addquestion(4, 1983, QStringLiteral("Who scored 175 not out?"), QStringLiteral("Kapil Dev"));
    addquestion(5, 1975, QStringLiteral("17 runs: the margin of which final?"),
                QStringLiteral("1975"));
    // A question whose year is not in agegroup is in neither list.
    addquestion(6, 1987, QStringLiteral("An orphan question?"), QStringLiteral("None"));
    mfolder->exec(QStringLiteral("UPDATE vocabbnk SET agegrpid = 99 WHERE vocabid = 6"));

    datasession session;
    QCOMPARE(questionlist::buildwordlist(session, how), 5);
    const worktable::rows rows = worktable::read(QStringLiteral("wordlist"));
    QCOMPARE(rows.fields, (QStringList{"grp", "grpdes", "vocabid", "vocabulary", "vocab",
                                       "shortmean", "meaning", "group", "agegrp"}));
    QCOMPARE(column(rows, QStringLiteral("vocabid")), ids);
    QCOMPARE(column(rows, QStringLiteral("grpdes")), grpdes);
    QCOMPARE(column(rows, QStringLiteral("grp")), grp);
    for (const QString &g : column(rows, QStringLiteral("group")))
        QCOMPARE(g, group);
    // The row of question 1, wherever it stands.
    const int at = int(column(rows, QStringLiteral("vocabid")).indexOf(QStringLiteral("1")));
    const QVariantList one = rows.values.at(at);
    QCOMPARE(one.at(3).toString(), QStringLiteral("at Lord's who won?"));
    QCOMPARE(one.at(4).toString(), QStringLiteral("At Lord's Who Won?"));
    QCOMPARE(one.at(5).toString(), QStringLiteral("Note on India"));
    QCOMPARE(one.at(6).toString(), QStringLiteral("India"));
    QCOMPARE(one.at(8).toString(), QStringLiteral("1983"));
    QVERIFY(!column(rows, QStringLiteral("vocabid")).contains(QStringLiteral("6")));
}

void tst_questionlist::list_texts_follow_the_programs_own_text_rules_data()
{
    QTest::addColumn<arrangement>("how");
    QTest::newRow("all") << arrangement::alphabet;
    QTest::newRow("by year") << arrangement::agegroup;
}

// SQLite writes the list's texts and sorts them; the rules are QString's.
// Every field and the order, for texts where the two could part: blanks
// of every kind at the ends, letters beyond ASCII whose case changes their
// length ("ß" upper-cased is "SS"), characters beyond U+FFFF, a cut at 100
// that falls on a blank or inside a character of two units, and texts with
// nothing in them but blanks. The reference is the list as the program
// built it a row at a time before.
void tst_questionlist::list_texts_follow_the_programs_own_text_rules()
{
    QFETCH(arrangement, how);
    const QString longtext = QString(99, QLatin1Char('w')) + QStringLiteral(" after the cut");
    const QString splitpair =
        QString(99, QLatin1Char('x')) + QString::fromUcs4(U"\U0001F3CF bat and ball");
    const QStringList texts = {
        QStringLiteral("\t at Lord's who won?\r\n"),
        QString::fromUtf8("\u00a0\u00c9ric \u00c5SBERG \u2003"),
        QString::fromUtf8("\u00dfa is not SS"),
        QString::fromUtf8("\u01c6emal \u01c4EMAL"),
        QString::fromUcs4(U"\U00010400\U00010401 deseret"),
        QString::fromUcs4(U"\U0001F3CF in front"),
        QString::fromUtf8("zimbabwe \u00e0 la carte"),
        QStringLiteral("Zimbabwe first"),
        QStringLiteral("   "),
        longtext,
        splitpair,
        QString(100, QLatin1Char('y')) + QStringLiteral("   tail")};
    for (int i = 0; i < texts.size(); ++i)
        addquestion(i + 1, i % 2 ? 1983 : 1999, texts.at(i), QStringLiteral("Answer %1").arg(i));

    datasession session;
    QCOMPARE(questionlist::buildwordlist(session, how), int(texts.size()));
    const worktable::rows built = worktable::read(QStringLiteral("wordlist"));

    const bool byyear = how == arrangement::agegroup;
    {
        worktable::writer reference(
            QStringLiteral("reference"),
            {{QStringLiteral("grp"), QStringLiteral("INTEGER")},
             {QStringLiteral("grpdes")},
             {QStringLiteral("vocabid"), QStringLiteral("INTEGER")},
             {QStringLiteral("vocabulary")},
             {QStringLiteral("vocab")},
             {QStringLiteral("shortmean")},
             {QStringLiteral("meaning")},
             {QStringLiteral("group")},
             {QStringLiteral("agegrp")}},
            byyear ? QStringLiteral("grpdes COLLATE textorder, vocab COLLATE textorder, vocabid")
                   : QStringLiteral("vocab COLLATE textorder, vocabid"));
        session.eachrecord(
            QStringLiteral("SELECT v.agegrpid, a.agegrpdesc, v.vocabid, v.vocabulary, v.meaning, "
                           "v.shortmeaning FROM vocabbnk v JOIN agegroup a ON a.agegrpid = "
                           "v.agegrpid"),
            {}, [&](const QSqlQuery &f) {
                const QString text = f.value(3).toString().trimmed();
                const QString year = f.value(1).toString();
                reference.append({byyear ? f.value(0).toLongLong() : 0,
                                  byyear ? year : wordlisttext::headingpair(text),
                                  f.value(2).toLongLong(), text,
                                  wordlisttext::propercase(text).left(100).trimmed(), f.value(4),
                                  f.value(5), byyear ? QStringLiteral("Age Groups") : QString(),
                                  year});
            });
        reference.commit();
    }
    const worktable::rows expected = worktable::read(QStringLiteral("reference"));
    worktable::remove(QStringLiteral("reference"));
    QCOMPARE(built.fields, expected.fields);
    QCOMPARE(built.values.size(), expected.values.size());
    for (int r = 0; r < built.values.size(); ++r)
        for (int c = 0; c < built.fields.size(); ++c) {
            const QVariant got = built.values.at(r).at(c);
            const QVariant want = expected.values.at(r).at(c);
            if (got != want || got.isNull() != want.isNull() || got.typeId() != want.typeId())
                QFAIL(qPrintable(QStringLiteral("row %1, %2: %3 where the program's rules give %4")
                                     .arg(r + 1)
                                     .arg(built.fields.at(c), got.toString(), want.toString())));
        }
}

void tst_questionlist::list_previews_from_the_menu_data()
{
    QTest::addColumn<QString>("opening");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("headings");
    // pdftotext may close up the blank of a large heading.
    QTest::newRow("All") << "Alphabet"
                         << "Question List" << QStringList{"A ?a", "W ?w"};
    QTest::newRow("by Year") << "Agegroup"
                             << "Question List by Year" << QStringList{"1983", "1999"};
}

void tst_questionlist::list_previews_from_the_menu()
{
    QFETCH(QString, opening);
    QFETCH(QString, caption);
    QFETCH(QStringList, headings);
    for (int i = 0; i < 40; ++i)
        addquestion(100 + i, i % 2 ? 1983 : 1999,
                    QStringLiteral("%1 question number %2 of the list?")
                        .arg(i % 2 ? QStringLiteral("What") : QStringLiteral("Another"))
                        .arg(i),
                    QStringLiteral("Answer %1").arg(i));
    // The form is never shown: the caller gets no form back.
    QVERIFY(!formlauncher::open(QStringLiteral("frmwordlist"), {opening}));
    reportpreview *preview = openpreview();
    QVERIFY(preview);
    QCOMPARE(preview->caption(), caption);
    QCOMPARE(preview->settings(), QStringLiteral("NoPrint"));
    QCOMPARE(rptnumpages, preview->pagecount());
    QVERIFY(rptnumpages >= 2);
    QCOMPARE(helpkey::instance().topic(), frmwordlist::helptopic);
    // While the list is on show the menu stays locked.
    QVERIFY(globals().mformobj());
    const QString file = mfolder->file(QStringLiteral("list.pdf"));
    QVERIFY(preview->exportpdf(file));
    const QStringList pages = pdftext::pages(file);
    QCOMPARE(pages.size(), rptnumpages);
    const QString all = pdftext::flat(pages.join(QLatin1Char(' ')));
    for (const QString &h : headings)
        QVERIFY2(
            all.contains(QRegularExpression(QStringLiteral("\\b") + h + QStringLiteral("\\b"))),
            qPrintable(h));
    QVERIFY(all.contains(QStringLiteral("Answer 39")));
    QVERIFY(pdftext::flat(pages.last()).endsWith(QStringLiteral("Page %1 of %1").arg(rptnumpages)));
    preview->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!formlauncher::findopen(QStringLiteral("frmwordlist")));
    QCOMPARE(globals().gintscreen(), 0);
    QVERIFY(!globals().mformobj());
    QCOMPARE(helpkey::instance().topic(), helpkey::defaulttopic);
    QVERIFY(mmessages->messages().isEmpty());
}

void tst_questionlist::shipped_bank_lists_on_good_pages_data()
{
    QTest::addColumn<QString>("opening");
    QTest::newRow("All") << "Alphabet";
    QTest::newRow("by Year") << "Agegroup";
}

void tst_questionlist::shipped_bank_lists_on_good_pages()
{
    QFETCH(QString, opening);
    // The shipped templates over the shipped bank.
    mwindow.reset();
    mfolder.reset();
    mfolder = std::make_unique<programfolder>(programfolder::shippedbank);
    const int questions = mfolder->value(QStringLiteral("SELECT COUNT(*) FROM vocabbnk")).toInt();
    formlauncher::open(QStringLiteral("frmwordlist"), {opening});
    reportpreview *preview = openpreview();
    QVERIFY(preview);
    const QString file = mfolder->file(QStringLiteral("shipped.pdf"));
    QVERIFY(preview->exportpdf(file));
    const QStringList pages = pdftext::pages(file);
    QCOMPARE(pages.size(), preview->pagecount());
    QVERIFY(pages.size() > 5);
    // Every question is numbered once, 1 to the last.
    const QString all = pdftext::flat(pages.join(QLatin1Char(' ')));
    QVERIFY(all.contains(QStringLiteral("%1 questions").arg(questions)));
    for (int i = 0; i < pages.size(); ++i)
        QVERIFY(pdftext::flat(pages.at(i))
                    .endsWith(QStringLiteral("Page %1 of %2").arg(i + 1).arg(pages.size())));
    preview->close();
}

void tst_questionlist::empty_list_says_so_and_prints_nothing()
{
    addquestion(1, 1983, QStringLiteral("Only an orphan?"), QStringLiteral("Yes"));
    mfolder->exec(QStringLiteral("UPDATE vocabbnk SET agegrpid = 99"));
    QVERIFY(!formlauncher::open(QStringLiteral("frmwordlist"), {QStringLiteral("Alphabet")}));
    QVERIFY(!openpreview());
    QCOMPARE(mmessages->texts(),
             QStringList{QStringLiteral("No questions were found for your current selection.")});
    QCOMPARE(mmessages->messages().first().icon, QMessageBox::Warning);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget *w : QApplication::allWidgets())
        QVERIFY(!(w->objectName() == QLatin1String("waitmessage") && w->isVisible()));
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(globals().gintscreen(), 0);
    QVERIFY(!globals().mformobj());
}

void tst_questionlist::count_has_one_row_per_year_description()
{
    mfolder->addquestions(1983, 3, 10);
    mfolder->addquestions(1996, 2, 20);
    // A second agegroup row with the description 1983: one year, not two.
    mfolder->exec(
        QStringLiteral("INSERT INTO agegroup (agegrpid, agegrpdesc) VALUES (50, '1983')"));
    mfolder->exec(QStringLiteral("UPDATE vocabbnk SET agegrpid = 50 WHERE vocabid = 10"));
    // A question whose year is missing is not counted.
    mfolder->addquestions(2003, 1, 30);
    mfolder->exec(QStringLiteral("UPDATE vocabbnk SET agegrpid = 99 WHERE vocabid = 30"));
    datasession session;
    QCOMPARE(questionlist::buildttable(session), 2);
    const worktable::rows rows = worktable::read(QStringLiteral("ttable"));
    QCOMPARE(rows.fields, (QStringList{"agegrpdesc", "count"}));
    // 1975, 1979, ... have no questions and are not listed.
    QCOMPARE(column(rows, QStringLiteral("agegrpdesc")), (QStringList{"1983", "1996"}));
    QCOMPARE(column(rows, QStringLiteral("count")), (QStringList{"3", "2"}));
}

void tst_questionlist::count_previews_and_gives_back_menu_and_close_box()
{
    mfolder->addquestions(1979, 4, 10);
    mfolder->addquestions(1992, 6, 20);
    QVERIFY(!formlauncher::open(QStringLiteral("vocabcount")));
    reportpreview *preview = openpreview();
    QVERIFY(preview);
    QCOMPARE(preview->caption(), QStringLiteral("Question Count"));
    QVERIFY(globals().mformobj());
    QVERIFY(!mwindow->closebox());
    QCOMPARE(helpkey::instance().topic(), 33);
    const QString file = mfolder->file(QStringLiteral("count.pdf"));
    QVERIFY(preview->exportpdf(file));
    const QStringList pages = pdftext::pages(file);
    QCOMPARE(pages.size(), 1);
    const QString text = pdftext::flat(pages.first());
    QVERIFY2(text.contains(QStringLiteral("1979 4")) && text.contains(QStringLiteral("1992 6")) &&
                 text.contains(QStringLiteral("All World Cups 10")),
             qPrintable(text));
    preview->close();
    QVERIFY(!globals().mformobj());
    QVERIFY(mwindow->closebox());
    QCOMPARE(helpkey::instance().topic(), helpkey::defaulttopic);
    QVERIFY(mmessages->messages().isEmpty());
}

void tst_questionlist::count_gives_back_menu_and_close_box_after_a_failure()
{
    mfolder->addquestions(1979, 4, 10);
    // The template is missing: the count fails before its preview.
    QFile::remove(mfolder->file(QStringLiteral("Reports")));
    formlauncher::open(QStringLiteral("vocabcount"));
    QVERIFY(!openpreview());
    QCOMPARE(mmessages->texts(), QStringList{QStringLiteral("Error while printing.")});
    QCOMPARE(mmessages->messages().first().icon, QMessageBox::Critical);
    QVERIFY(!globals().mformobj());
    QVERIFY(mwindow->closebox());
    QCOMPARE(helpkey::instance().topic(), helpkey::defaulttopic);
}

void tst_questionlist::count_of_an_empty_bank_previews_no_rows()
{
    formlauncher::open(QStringLiteral("vocabcount"));
    reportpreview *preview = openpreview();
    QVERIFY(preview);
    const QString file = mfolder->file(QStringLiteral("empty.pdf"));
    QVERIFY(preview->exportpdf(file));
    const QString text = pdftext::flat(pdftext::pages(file).join(QLatin1Char(' ')));
    QVERIFY2(text.contains(QStringLiteral("All World Cups 0 0 World Cups")), qPrintable(text));
    preview->close();
    QVERIFY(mmessages->messages().isEmpty());
}

void tst_questionlist::menu_entries_run_their_printouts_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("caption");
    QTest::newRow("Question List, All") << "mnuall"
                                        << "Question List";
    QTest::newRow("Question List, by Year") << "mnubyyear"
                                            << "Question List by Year";
    QTest::newRow("Question Count") << "mnuquestioncount"
                                    << "Question Count";
}

void tst_questionlist::menu_entries_run_their_printouts()
{
    QFETCH(QString, entry);
    QFETCH(QString, caption);
    mfolder->addquestions(1983, 3, 10);
    remmenu(mwindow.get());
    auto *action = mwindow->findChild<QAction *>(entry);
    QVERIFY(action);
    QVERIFY(action->isEnabled());
    action->trigger();
    reportpreview *preview = openpreview();
    QVERIFY(preview);
    QCOMPARE(preview->caption(), caption);
    preview->close();
    QVERIFY(mwindow->findChild<QAction *>(QStringLiteral("mnuheaderfooter"))->isEnabled());
}

QTEST_MAIN(tst_questionlist)
#include "tst_questionlist.moc"
