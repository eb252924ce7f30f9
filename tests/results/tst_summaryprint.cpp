// The summary's Print menu: its entries, its keys, and the printout each
// entry runs in the report preview.
#include "quizrecords.h"
#include "summarywindow.h"

#include "printing/pdftext.h"
#include "printing/previews.h"
#include "results/frmrepeatoptions.h"
#include "shell/baseapp.h"
#include "shell/formlauncher.h"
#include "shell/helpkey.h"
#include "shell/shellsettings.h"
#include "support/messagerecorder.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace quizrecords;

namespace {

class finishedquiz : public myform
{
public:
    finishedquiz() { setObjectName(QStringLiteral("frmoptions")); }
};

} // namespace

class tst_summaryprint : public summarytest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void menu_offers_seven_entries_just_above_the_print_button();
    void tab_and_ctrl_i_do_nothing_while_the_menu_is_open();
    void each_entry_previews_its_printout_data();
    void each_entry_previews_its_printout();
    void each_entry_runs_from_its_access_key_data();
    void each_entry_runs_from_its_access_key();
    void quiz_cards_are_printed_only_for_multiple_choice();
    void evaluation_without_records_stops_with_its_message();
    void a_failed_printout_reports_once_and_gives_the_summary_back_data();
    void a_failed_printout_reports_once_and_gives_the_summary_back();
    void each_printout_renders_to_pdf_with_its_text_data();
    void each_printout_renders_to_pdf_with_its_text();
    void an_answer_card_names_its_world_cup_once_data();
    void an_answer_card_names_its_world_cup_once();

private:
    frmrepeatoptions *opensummary(int tformatid = 1);
    // The text of every page of every preview that entry `number` opens,
    // each preview exported to PDF and closed in turn.
    QStringList printedpages(frmrepeatoptions *form, int number);
    QMenu *openmenu(frmrepeatoptions *form);
};

void tst_summaryprint::init()
{
    startwindow();
}

void tst_summaryprint::cleanup()
{
    for (printing::reportpreview *p : previews::open())
        p->close();
    endwindow();
}

frmrepeatoptions *tst_summaryprint::opensummary(int tformatid)
{
    mfolder->addquestions(1983, 2, 101);
    mfolder->addquestions(1987, 1, 201);
    addcriteria(*mfolder, 2, {{QStringLiteral("descr"), QStringLiteral("1983 and 1987")}});
    addquiz(*mfolder, 4, 2,
            {{QStringLiteral("tformatid"), tformatid},
             {QStringLiteral("quizdate"), QStringLiteral("2026-02-01T09:00:00")}});
    adddetail(*mfolder, 4, 101, right, QStringLiteral("Q101 option A"), 1);
    adddetail(*mfolder, 4, 201, wrong, QStringLiteral("Q201 option B"), 2);
    adddetail(*mfolder, 4, 102, rightafterhint, QStringLiteral("Q102 option B"), 3);
    synccounters(*mfolder);
    if (tformatid != 1)
        mfolder->exec(QStringLiteral("INSERT INTO testformat (tformatid, testtype, testmodule) "
                                     "VALUES (?, 'Practice', 'frmoptions')"),
                      {tformatid});
    auto *parent = new finishedquiz;
    parent->show();
    QWidget *form =
        formlauncher::open(QStringLiteral("frmrepeatoptions"),
                           {4, QStringLiteral("Test"), QVariant::fromValue<QObject *>(parent),
                            QStringLiteral("frmoptions"), 2},
                           parent);
    return qobject_cast<frmrepeatoptions *>(form);
}

QStringList tst_summaryprint::printedpages(frmrepeatoptions *form, int number)
{
    QTemporaryDir out;
    QStringList read;
    form->onselectiontest(number);
    for (int i = 0; !previews::open().isEmpty(); ++i) {
        if (i >= 2) {
            QTest::qFail("more than two previews opened", __FILE__, __LINE__);
            return read;
        }
        printing::reportpreview *shown = previews::open().first();
        const QString pdf = out.filePath(QStringLiteral("%1.pdf").arg(i));
        if (!shown->exportpdf(pdf)) {
            QTest::qFail("the preview could not export its PDF", __FILE__, __LINE__);
            return read;
        }
        read << pdftext::pages(pdf);
        shown->close();
    }
    return read;
}

QMenu *tst_summaryprint::openmenu(frmrepeatoptions *form)
{
    QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("cmdPrint")), Qt::LeftButton);
    auto *menu = form->findChild<QMenu *>(QStringLiteral("mnuPrint"));
    return menu && menu->isVisible() ? menu : nullptr;
}

void tst_summaryprint::menu_offers_seven_entries_just_above_the_print_button()
{
    frmrepeatoptions *form = opensummary();
    QVERIFY(form);
    mwindow->showstatus(QString());
    QMenu *menu = openmenu(form);
    QVERIFY(menu);

    QStringList entries;
    QList<int> numbers;
    for (QAction *a : menu->actions()) {
        entries << a->text();
        numbers << a->data().toInt();
    }
    QCOMPARE(entries, QStringList({"&Flash Cards", "&Snap Cards", "Snap Cards &Reference Sheet",
                                   "Quiz Cards with&out Answers", "Quiz Cards &with Answers",
                                   "&Evaluation Report", "&Question List"}));
    QCOMPARE(numbers, QList<int>({6, 7, 9, 2, 3, 4, 8}));

    auto *print = form->findChild<QPushButton *>(QStringLiteral("cmdPrint"));
    const QPoint buttontop = print->mapToGlobal(QPoint(0, 0));
    // From the button's left edge, unless that would run off the screen.
    const int screenright = menu->screen()->geometry().right();
    QCOMPARE(menu->geometry().left(),
             qMin(buttontop.x(), screenright - menu->geometry().width() + 1));
    QVERIFY2(menu->geometry().bottom() < buttontop.y() &&
                 menu->geometry().bottom() >= buttontop.y() - 4,
             qPrintable(QStringLiteral("menu ends at %1, button starts at %2")
                            .arg(menu->geometry().bottom())
                            .arg(buttontop.y())));

    // A highlighted entry shows the status-bar message, and so does closing.
    menu->setActiveAction(menu->actions().at(2));
    QCOMPARE(mwindow->statustext(), shellsettings::statusmessage());
    mwindow->showstatus(QString());
    QTest::keyClick(menu, Qt::Key_Escape);
    QVERIFY(!menu->isVisible());
    QCOMPARE(mwindow->statustext(), shellsettings::statusmessage());
    QVERIFY(previews::open().isEmpty());
    QCOMPARE(helpkey::instance().topic(), 37);
}

void tst_summaryprint::tab_and_ctrl_i_do_nothing_while_the_menu_is_open()
{
    frmrepeatoptions *form = opensummary();
    // Something behind the menu that Ctrl+I would reach.
    QShortcut behind(QKeySequence(Qt::CTRL | Qt::Key_I), mwindow.get());
    behind.setContext(Qt::ApplicationShortcut);
    QSignalSpy reached(&behind, &QShortcut::activated);
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    QTest::keyClick(form, Qt::Key_I, Qt::ControlModifier);
    QCOMPARE(reached.count(), 1);
    form->findChild<QPushButton *>(QStringLiteral("cmdHelp"))->setFocus();
    QWidget *before = QApplication::focusWidget();
    QTest::keyClick(before, Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != before);

    QMenu *menu = openmenu(form);
    QVERIFY(menu);
    QAction *first = menu->actions().first();
    menu->setActiveAction(first);
    QTest::keyClick(menu, Qt::Key_Tab);
    QCOMPARE(menu->activeAction(), first);
    QTest::keyClick(menu, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(menu->activeAction(), first);
    QTest::keyClick(menu, Qt::Key_I, Qt::ControlModifier);
    QCOMPARE(reached.count(), 1);
    // The arrow keys still move through the entries.
    QTest::keyClick(menu, Qt::Key_Down);
    QCOMPARE(menu->activeAction(), menu->actions().at(1));

    QTest::keyClick(menu, Qt::Key_Escape);
    QVERIFY(!menu->isVisible());
    QTest::keyClick(form, Qt::Key_I, Qt::ControlModifier);
    QCOMPARE(reached.count(), 2);
    form->findChild<QPushButton *>(QStringLiteral("cmdHelp"))->setFocus();
    before = QApplication::focusWidget();
    QTest::keyClick(before, Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != before);
}

void tst_summaryprint::each_entry_previews_its_printout_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QList<int>>("topics");
    QTest::addColumn<bool>("hides");
    QTest::newRow("flash cards") << 6 << QStringList{"Flash Cards"} << QList<int>{28} << true;
    QTest::newRow("snap cards") << 7 << QStringList{"Snap Cards", "Snap Cards Reference Sheet"}
                                << QList<int>{59, 60} << true;
    QTest::newRow("reference sheet")
        << 9 << QStringList{"Snap Cards Reference Sheet"} << QList<int>{60} << false;
    QTest::newRow("quiz cards without answers")
        << 2 << QStringList{"Multiple Choice Quiz - Without Answers"} << QList<int>{32} << false;
    QTest::newRow("quiz cards with answers")
        << 3 << QStringList{"Multiple Choice Quiz - With Answers"} << QList<int>{31} << false;
    QTest::newRow("evaluation report")
        << 4 << QStringList{"Evaluation Report"} << QList<int>{29} << false;
    QTest::newRow("question list") << 8 << QStringList{"Question List"} << QList<int>{34} << false;
}

void tst_summaryprint::each_entry_previews_its_printout()
{
    QFETCH(int, number);
    QFETCH(QStringList, captions);
    QFETCH(QList<int>, topics);
    QFETCH(bool, hides);
    messagerecorder messages;
    frmrepeatoptions *form = opensummary();
    QMenu *menu = openmenu(form);
    QVERIFY(menu);
    QAction *entry = nullptr;
    for (QAction *a : menu->actions())
        if (a->data().toInt() == number)
            entry = a;
    QVERIFY(entry);
    menu->hide();
    entry->trigger();

    for (int i = 0; i < captions.size(); ++i) {
        QList<printing::reportpreview *> shown = previews::open();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first()->caption(), captions.at(i));
        QVERIFY(shown.first()->pagecount() >= 1);
        QCOMPARE(helpkey::instance().topic(), topics.at(i));
        QCOMPARE(form->isVisible(), !hides);
        shown.first()->close();
    }
    QVERIFY(previews::open().isEmpty());
    QVERIFY(form->isVisible());
    QCOMPARE(helpkey::instance().topic(), 37);
    QCOMPARE(messages.texts(), QStringList());
    if (number == 2 || number == 3)
        QCOMPARE(form->printwhat(), number == 2 ? 1 : 0);
}

void tst_summaryprint::each_entry_runs_from_its_access_key_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("caption");
    QTest::newRow("F") << int(Qt::Key_F) << "Flash Cards";
    QTest::newRow("S") << int(Qt::Key_S) << "Snap Cards";
    QTest::newRow("R") << int(Qt::Key_R) << "Snap Cards Reference Sheet";
    QTest::newRow("O") << int(Qt::Key_O) << "Multiple Choice Quiz - Without Answers";
    QTest::newRow("W") << int(Qt::Key_W) << "Multiple Choice Quiz - With Answers";
    QTest::newRow("E") << int(Qt::Key_E) << "Evaluation Report";
    QTest::newRow("Q") << int(Qt::Key_Q) << "Question List";
}

void tst_summaryprint::each_entry_runs_from_its_access_key()
{
    // The key reaches the open menu, which goes on handling it after the
    // entry's printout has run: the menu must outlive that printout, whose
    // "Please Wait..." lets the window system's events through.
    QFETCH(int, key);
    QFETCH(QString, caption);
    messagerecorder messages;
    frmrepeatoptions *form = opensummary();
    QMenu *menu = openmenu(form);
    QVERIFY(menu);
    QPointer<QMenu> alive(menu);
    QTest::keyClick(menu, Qt::Key(key));
    QVERIFY(alive);
    QVERIFY(!menu->isVisible());
    const QList<printing::reportpreview *> shown = previews::open();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first()->caption(), caption);
    QCOMPARE(messages.texts(), QStringList());
    // The menu opens again, as it was.
    shown.first()->close();
    while (!previews::open().isEmpty())
        previews::open().first()->close();
    QVERIFY(form->isVisible());
    QCOMPARE(openmenu(form), menu);
    QCOMPARE(menu->actions().size(), 7);
}

void tst_summaryprint::quiz_cards_are_printed_only_for_multiple_choice()
{
    messagerecorder messages;
    frmrepeatoptions *form = opensummary(10);
    QCOMPARE(form->curresult().size(), 3);
    helpkey::instance().bind(5);
    form->printtest();
    QVERIFY(previews::open().isEmpty());
    form->printwithans();
    QVERIFY(previews::open().isEmpty());
    QCOMPARE(messages.texts(), QStringList());
    QCOMPARE(helpkey::instance().topic(), 37);
    // The other printouts are not tied to the format.
    form->provocabdet();
    QCOMPARE(previews::open().size(), 1);
}

void tst_summaryprint::evaluation_without_records_stops_with_its_message()
{
    messagerecorder messages;
    frmrepeatoptions *form = opensummary();
    mfolder->exec(QStringLiteral("DELETE FROM testdetails"));
    form->printindtestreport();
    QVERIFY(previews::open().isEmpty());
    QCOMPARE(messages.texts(),
             QStringList({"Test entries not found. The entries may have been removed.\n"
                          "Please try repeating the test filter rather than repeating the test!"}));
    QCOMPARE(messages.messages().first().icon, QMessageBox::Critical);
    QCOMPARE(helpkey::instance().topic(), 37);
    QVERIFY(form->isVisible());
}

void tst_summaryprint::a_failed_printout_reports_once_and_gives_the_summary_back_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("table");
    QTest::newRow("flash cards") << 6 << "flashcard";
    QTest::newRow("quiz cards") << 2 << "rvocab";
    QTest::newRow("evaluation report") << 4 << "indtest";
    QTest::newRow("question list") << 8 << "wordlist";
}

void tst_summaryprint::a_failed_printout_reports_once_and_gives_the_summary_back()
{
    QFETCH(int, number);
    QFETCH(QString, table);
    messagerecorder messages;
    frmrepeatoptions *form = opensummary();
    // A folder where the work table's file should go: it cannot be written.
    QVERIFY(QDir(mfolder->path()).mkpath(table + QStringLiteral(".db/blocked")));
    form->onselectiontest(number);
    QVERIFY(previews::open().isEmpty());
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("Error while printing.")});
    QCOMPARE(messages.messages().first().icon, QMessageBox::Critical);
    QVERIFY(form->isVisible());
    QCOMPARE(helpkey::instance().topic(), 37);
}

void tst_summaryprint::each_printout_renders_to_pdf_with_its_text_data()
{
    // What the pages say, page by page over every preview the entry opens:
    // "2:text" is on page 2, "!text" on no page.
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QStringList>("texts");
    const QString header = QStringLiteral("Header of the printouts");
    const QString footer = QStringLiteral("Footer text");
    QTest::newRow("flash cards") << 6 << 2
                                 << QStringList{
                                        "1:Question 1 of 1983?",     "1:Question 1 of 1987?",
                                        "!1:Q101 option A",          "2:Q101 option A",
                                        "2:Q201 option A",           "2:LONG MEANING",
                                        "2:Meaning of question 102", "2:USAGE EXAMPLE",
                                        "2:Hint for question 102",   "!2:Question 1 of 1983?"};
    QTest::newRow("snap cards") << 7 << 2 << QStringList{"1:Question 2 of 1983?",
                                                         "1:Q102 option B",
                                                         "2:Snap Cards Reference Sheet",
                                                         "2:" + header,
                                                         "2:" + footer,
                                                         "2:Q201 option A"};
    QTest::newRow("reference sheet")
        << 9 << 1
        << QStringList{
               "1:Snap Cards Reference Sheet", "1:" + header,     "1:" + footer,
               "1:Question 1 of 1987?",        "1:Q201 option A", "1:Meaning of question 201"};
    QTest::newRow("quiz cards without answers")
        << 2 << 1
        << QStringList{"1:Multiple Choice Quiz - Without Answers",
                       "1:" + header,
                       "1:" + footer,
                       "1:Question 2 of 1983?",
                       "1:Q102 option D",
                       "1:Name",
                       "!1:✓",
                       "!1:Meaning of question 101"};
    QTest::newRow("quiz cards with answers") << 3 << 1
                                             << QStringList{"1:Multiple Choice Quiz - With Answers",
                                                            "1:" + header,
                                                            "1:" + footer,
                                                            "1:Q102 option D",
                                                            "1:Meaning of question 101",
                                                            "!1:Name"};
    QTest::newRow("evaluation report") << 4 << 1
                                       << QStringList{"1:Evaluation Report",
                                                      "1:" + header,
                                                      "1:" + footer,
                                                      "1:1983 and 1987",
                                                      "1:Every World Cup",
                                                      "1:Taken by Ravi Shastri",
                                                      "1:Multiple Choice",
                                                      "1:Quiz 4",
                                                      "1:1 February 2026",
                                                      "1:15 / 20",
                                                      "1:0 / 10",
                                                      "1:Total",
                                                      "1:15 / 30"};
    QTest::newRow("question list")
        << 8 << 1
        << QStringList{"1:Question List", "1:List of Questions", "1:Question 1 of 1987?",
                       "1:Q102 option B", "1:Meaning of question 201"};
}

void tst_summaryprint::each_printout_renders_to_pdf_with_its_text()
{
    QFETCH(int, number);
    QFETCH(int, pages);
    QFETCH(QStringList, texts);
    messagerecorder messages;
    // The flash cards show three facts these questions have without any
    // attribute: their meaning, their hint and their World Cup.
    mfolder->exec(QStringLiteral("UPDATE config SET flashfld1 = 'AGE GROUP', "
                                 "flashfld2 = 'LONG MEANING', flashfld3 = 'USAGE EXAMPLE'"));
    frmrepeatoptions *form = opensummary();
    mfolder->exec(QStringLiteral("UPDATE config SET rephead1 = 'Header of the printouts', "
                                 "repfooter1 = 'Footer text'"));
    QVERIFY(myapp);
    myapp->setusername(QStringLiteral("Ravi Shastri"));
    const QStringList read = printedpages(form, number);
    QCOMPARE(messages.texts(), QStringList());
    QCOMPARE(read.size(), pages);
    for (const QString &t : texts) {
        const bool absent = t.startsWith(QLatin1Char('!'));
        const QString expected = absent ? t.mid(1) : t;
        const int page = expected.section(QLatin1Char(':'), 0, 0).toInt();
        const QString text = expected.section(QLatin1Char(':'), 1);
        QVERIFY2(
            read.value(page - 1).contains(text) != absent,
            qPrintable(
                QStringLiteral("%1 on page %2:\n%3").arg(t).arg(page).arg(read.value(page - 1))));
    }
    if (number == 3)
        QCOMPARE(read.first().count(QChar(0x2713)), 3);
}

void tst_summaryprint::an_answer_card_names_its_world_cup_once_data()
{
    // The answer side names the World Cup in its corner, unless one of the
    // three facts chosen for it already does.
    QTest::addColumn<QString>("facts");
    QTest::newRow("no fact names the year") << "LONG MEANING,USAGE EXAMPLE,TYPE";
    QTest::newRow("the year as the first fact") << "AGE GROUP,USAGE EXAMPLE,TYPE";
    QTest::newRow("the year as the last fact, typed loosely") << "LONG MEANING,TYPE, age group ";
}

void tst_summaryprint::an_answer_card_names_its_world_cup_once()
{
    QFETCH(QString, facts);
    messagerecorder messages;
    frmrepeatoptions *form = opensummary();
    const QStringList chosen = facts.split(QLatin1Char(','));
    mfolder->exec(QStringLiteral("UPDATE config SET flashfld1 = ?, flashfld2 = ?, flashfld3 = ?"),
                  {chosen.at(0), chosen.at(1), chosen.at(2)});
    const QStringList read = printedpages(form, 6);
    QCOMPARE(messages.texts(), QStringList());
    QCOMPARE(read.size(), 2);
    const QString answers = read.at(1);
    QCOMPARE(answers.count(QStringLiteral("1983")), 2);
    QCOMPARE(answers.count(QStringLiteral("1987")), 1);
    QCOMPARE(answers.contains(QStringLiteral("AGE GROUP")),
             facts.contains(QStringLiteral("age group"), Qt::CaseInsensitive));
}

QTEST_MAIN(tst_summaryprint)
#include "tst_summaryprint.moc"
