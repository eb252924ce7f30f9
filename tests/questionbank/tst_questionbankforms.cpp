// The question bank form and the question editor as a user meets them, and
// the program's import and export without a window.
#include "controls/mycombobox.h"
#include "controls/myeditbox.h"
#include "controls/mytextbox.h"
#include "database/datasession.h"
#include "database/tsvfile.h"
#include "questionbank/frmquestionbank.h"
#include "questionbank/frmquestionedit.h"
#include "questionbank/questionbankmodel.h"
#include "questionbank/registerforms.h"
#include "shell/formlauncher.h"
#include "shell/globals.h"
#include "shell/mainwindow.h"
#include "support/messagerecorder.h"
#include "support/programfolder.h"
#include "userdata/ownquestions.h"
#include "userdata/progress.h"

#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

class tst_questionbankforms : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void editor_says_what_is_wrong_as_the_user_types_data();
    void editor_says_what_is_wrong_as_the_user_types();
    void new_question_appears_in_the_list_marked_as_own();
    void leaving_the_editor_keeps_the_bank_in_charge_data();
    void leaving_the_editor_keeps_the_bank_in_charge();
    void editor_asks_before_dropping_changes_data();
    void editor_asks_before_dropping_changes();
    void enter_or_double_click_on_a_row_opens_it_data();
    void enter_or_double_click_on_a_row_opens_it();
    void tab_moves_on_from_the_text_boxes_data();
    void tab_moves_on_from_the_text_boxes();
    void tab_goes_through_the_options_before_the_correct_mark();
    void forms_fit_the_smallest_main_window();
    void filter_follows_the_keyword_rules_and_the_year();
    void filter_waits_for_a_pause_in_typing();
    void short_term_search_shows_what_it_finds_as_it_goes();
    void chosen_question_stays_chosen_across_filters_data();
    void chosen_question_stays_chosen_across_filters();
    void rows_are_read_as_they_scroll_into_view();
    void shipped_question_can_be_copied_not_edited_or_deleted();
    void import_with_a_bad_line_says_which_and_stores_nothing();
    void import_says_how_many_came_in_data();
    void import_says_how_many_came_in();
    void command_line_imports_and_exports_data();
    void command_line_imports_and_exports();
    void command_line_after_a_restore_brings_the_record_of_progress_back();
    void imported_questions_are_shown_and_selected_data();
    void imported_questions_are_shown_and_selected();
    void the_list_takes_in_questions_imported_while_it_was_open();
    void the_editor_opens_long_texts_at_their_start();
    void a_blank_question_file_is_saved_where_the_user_says();

private:
    frmquestionbank *openbank();
    frmquestionedit *openeditor(frmquestionbank *bank);
    static void fillgood(frmquestionedit *editor);

    std::unique_ptr<programfolder> mfolder;
    std::unique_ptr<messagerecorder> mmessages;
};

void tst_questionbankforms::init()
{
    mfolder = std::make_unique<programfolder>();
    mfolder->addquestions(1983, 3, 1);
    mfolder->addquestions(1975, 2, 10);
    globals().reset();
    mmessages = std::make_unique<messagerecorder>();
    questionbank::registerforms();
}

void tst_questionbankforms::cleanup()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *f = qobject_cast<myform *>(w))
            f->release();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frmquestionbank::setfilechooser({});
    mmessages.reset();
    mfolder.reset();
}

frmquestionbank *tst_questionbankforms::openbank()
{
    return qobject_cast<frmquestionbank *>(formlauncher::open(QStringLiteral("frmquestionbank")));
}

frmquestionedit *tst_questionbankforms::openeditor(frmquestionbank *bank)
{
    bank->newclick();
    return bank->findChild<frmquestionedit *>();
}

void tst_questionbankforms::fillgood(frmquestionedit *editor)
{
    editor->findChild<myeditbox *>(QStringLiteral("txtQuestion"))
        ->setPlainText(QStringLiteral("Who took 7 for 51 against Australia at Headingley?"));
    const QStringList options = {QStringLiteral("Winston Davis"), QStringLiteral("Michael Holding"),
                                 QStringLiteral("Andy Roberts"), QStringLiteral("Joel Garner")};
    const char letters[] = {'A', 'B', 'C', 'D'};
    for (int i = 0; i < 4; ++i)
        editor->findChild<mytextbox *>(QStringLiteral("txtOption") + QLatin1Char(letters[i]))
            ->setText(options.at(i));
    editor->findChild<QRadioButton *>(QStringLiteral("optCorrectA"))->click();
}

void tst_questionbankforms::editor_says_what_is_wrong_as_the_user_types_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("question emptied") << "txtQuestion"
                                      << ""
                                      << "The question is empty.";
    QTest::newRow("option emptied") << "txtOptionB"
                                    << ""
                                    << "Option B is empty.";
    QTest::newRow("option repeated") << "txtOptionD"
                                     << "winston davis"
                                     << "Options A and D are the same.";
    QTest::newRow("team too long") << "txtTeam" << QString(60, QLatin1Char('w')) << "";
    QTest::newRow("all well") << "txtHint"
                              << "He was a late replacement."
                              << "";
}

void tst_questionbankforms::editor_says_what_is_wrong_as_the_user_types()
{
    QFETCH(QString, control);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    frmquestionbank *bank = openbank();
    QVERIFY(bank);
    frmquestionedit *editor = openeditor(bank);
    QVERIFY(editor);
    auto *save = editor->findChild<QPushButton *>(QStringLiteral("cmdSave"));
    auto *problems = editor->findChild<QLabel *>(QStringLiteral("lblProblems"));
    // A new question starts empty: saving waits until it can be asked.
    QVERIFY(!save->isEnabled());
    QVERIFY(problems->text().contains(QStringLiteral("The question is empty.")));
    fillgood(editor);
    QVERIFY(save->isEnabled());
    QVERIFY(problems->text().isEmpty());

    QWidget *w = editor->findChild<QWidget *>(control);
    QVERIFY2(w, qPrintable(control));
    if (auto *box = qobject_cast<mytextbox *>(w)) {
        box->clear();
        box->setFocus();
        QTest::keyClicks(box, typed);
    } else {
        qobject_cast<myeditbox *>(w)->setPlainText(typed);
    }
    QCOMPARE(problems->text(), message);
    QCOMPARE(save->isEnabled(), message.isEmpty());
    // The preview shows the question as it stands.
    const QString preview =
        editor->findChild<QTextBrowser *>(QStringLiteral("txtPreview"))->toPlainText();
    QCOMPARE(preview.contains(QStringLiteral("Michael Holding")),
             control != QLatin1String("txtOptionB"));
}

void tst_questionbankforms::new_question_appears_in_the_list_marked_as_own()
{
    frmquestionbank *bank = openbank();
    QCOMPARE(bank->shown().size(), 5);
    QVERIFY(globals().mformobj());
    frmquestionedit *editor = openeditor(bank);
    fillgood(editor);
    editor->findChild<mycombobox *>(QStringLiteral("cboYear"))
        ->setCurrentText(QStringLiteral("1983"));
    editor->saveclick();
    QVERIFY2(mmessages->texts().isEmpty(), qPrintable(mmessages->texts().join(u'|')));
    const qint64 id = editor->savedid();
    QVERIFY(ownquestions::isown(id));
    QCOMPARE(bank->shown().size(), 6);
    QCOMPARE(bank->currentid(), id);
    auto *grid = bank->findChild<QTableView *>(QStringLiteral("grdQuestions"));
    const int row = int(bank->shown().indexOf(id));
    QCOMPARE(grid->model()->index(row, 4).data().toString(), QStringLiteral("\u2713"));
    QCOMPARE(grid->model()->index(0, 4).data().toString(), QString());
    QCOMPARE(grid->model()->index(row, 1).data().toString(), QStringLiteral("1983"));
    // A question cut short by its column is there in full under the pointer.
    QCOMPARE(grid->model()->index(row, 2).data(Qt::ToolTipRole).toString(),
             QStringLiteral("Who took 7 for 51 against Australia at Headingley?"));
    QCOMPARE(grid->model()->index(row, 3).data(Qt::ToolTipRole).toString(),
             QStringLiteral("Winston Davis"));
    QVERIFY(bank->findChild<QLabel *>(QStringLiteral("lblMirror"))
                ->text()
                .contains(QStringLiteral("MyQuestions.tsv")));
}

void tst_questionbankforms::leaving_the_editor_keeps_the_bank_in_charge_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("saved") << QStringLiteral("save");
    QTest::newRow("cancelled") << QStringLiteral("cancel");
    QTest::newRow("Esc") << QStringLiteral("esc");
}

void tst_questionbankforms::leaving_the_editor_keeps_the_bank_in_charge()
{
    QFETCH(QString, how);
    mainwindow window;
    frmquestionbank *bank = openbank();
    frmquestionedit *editor = openeditor(bank);
    fillgood(editor);
    if (how == QLatin1String("save"))
        editor->saveclick();
    else if (how == QLatin1String("cancel"))
        editor->findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click();
    else
        QTest::keyClick(editor->findChild<mytextbox *>(QStringLiteral("txtOptionA")),
                        Qt::Key_Escape);
    QVERIFY(editor->isreleased());
    // Only Save stores the question.
    QCOMPARE(bank->shown().size(), how == QLatin1String("save") ? 6 : 5);
    // The bank is still open: the menu and the close box stay locked, as
    // they would for any open form.
    QCOMPARE(globals().gintscreen(), 1);
    QVERIFY(globals().mformobj());
    QVERIFY(!window.closebox());
    bank->release();
    QVERIFY(!globals().mformobj());
    QVERIFY(window.closebox());
}

void tst_questionbankforms::editor_asks_before_dropping_changes_data()
{
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("stays");
    QTest::newRow("nothing typed, Esc")
        << false << QStringLiteral("esc") << int(QMessageBox::Yes) << false << false;
    QTest::newRow("typed, Esc, No")
        << true << QStringLiteral("esc") << int(QMessageBox::No) << true << true;
    QTest::newRow("typed, Cancel, Yes")
        << true << QStringLiteral("cancel") << int(QMessageBox::Yes) << true << false;
    QTest::newRow("typed, close box, No")
        << true << QStringLiteral("close") << int(QMessageBox::No) << true << true;
}

void tst_questionbankforms::editor_asks_before_dropping_changes()
{
    QFETCH(bool, changed);
    QFETCH(QString, how);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, stays);
    frmquestionbank *bank = openbank();
    frmquestionedit *editor = openeditor(bank);
    if (changed)
        fillgood(editor);
    mmessages->answer(QMessageBox::StandardButton(answer));
    if (how == QLatin1String("esc"))
        QTest::keyClick(editor->findChild<mytextbox *>(QStringLiteral("txtOptionA")),
                        Qt::Key_Escape);
    else if (how == QLatin1String("cancel"))
        editor->findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click();
    else
        editor->close();
    QCOMPARE(mmessages->texts(),
             asked
                 ? QStringList{QStringLiteral("Leave without saving the changes to this question?")}
                 : QStringList{});
    QCOMPARE(editor->isreleased(), !stays);
    QCOMPARE(bank->shown().size(), 5);
}

void tst_questionbankforms::enter_or_double_click_on_a_row_opens_it_data()
{
    QTest::addColumn<bool>("own");
    QTest::addColumn<bool>("mouse");
    QTest::addColumn<QString>("title");
    QTest::newRow("Enter, own question: changed in place")
        << true << false << QStringLiteral("Question %1");
    QTest::newRow("Enter, shipped question: copied")
        << false << false << QStringLiteral("New Question");
    QTest::newRow("double click, own question") << true << true << QStringLiteral("Question %1");
}

void tst_questionbankforms::enter_or_double_click_on_a_row_opens_it()
{
    QFETCH(bool, own);
    QFETCH(bool, mouse);
    QFETCH(QString, title);
    frmquestionbank *bank = openbank();
    qint64 id = 2;
    if (own) {
        frmquestionedit *first = openeditor(bank);
        fillgood(first);
        first->saveclick();
        id = first->savedid();
    }
    bank->selectid(id);
    auto *grid = bank->findChild<QTableView *>(QStringLiteral("grdQuestions"));
    if (mouse) {
        const QPoint at = grid->visualRect(grid->currentIndex()).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    } else {
        QTest::keyClick(grid, Qt::Key_Return);
    }
    frmquestionedit *editor = nullptr;
    for (frmquestionedit *e : bank->findChildren<frmquestionedit *>())
        if (!e->isreleased())
            editor = e;
    QVERIFY(editor);
    // Open, not saved at once by the same key.
    QCOMPARE(bank->shown().size(), own ? 6 : 5);
    QCOMPARE(editor->windowTitle(), title.arg(id));
    QCOMPARE(
        editor->findChild<myeditbox *>(QStringLiteral("txtQuestion"))->toPlainText(),
        mfolder->value(QStringLiteral("SELECT vocabulary FROM vocabbnk WHERE vocabid = ?"), {id})
            .toString());
}

void tst_questionbankforms::tab_moves_on_from_the_text_boxes_data()
{
    QTest::addColumn<QString>("box");
    QTest::newRow("question") << QStringLiteral("txtQuestion");
    QTest::newRow("explanation") << QStringLiteral("txtMeaning");
}

void tst_questionbankforms::tab_moves_on_from_the_text_boxes()
{
    QFETCH(QString, box);
    frmquestionbank *bank = openbank();
    frmquestionedit *editor = openeditor(bank);
    QApplication::setActiveWindow(editor);
    QVERIFY(QTest::qWaitForWindowActive(editor));
    auto *text = editor->findChild<myeditbox *>(box);
    text->setFocus();
    QTest::keyClicks(text, QStringLiteral("Who?"));
    QTest::keyClick(text, Qt::Key_Tab);
    QCOMPARE(text->toPlainText(), QStringLiteral("Who?"));
    QVERIFY(!text->hasFocus());
}

void tst_questionbankforms::tab_goes_through_the_options_before_the_correct_mark()
{
    frmquestionbank *bank = openbank();
    frmquestionedit *editor = openeditor(bank);
    QApplication::setActiveWindow(editor);
    QVERIFY(QTest::qWaitForWindowActive(editor));
    editor->findChild<myeditbox *>(QStringLiteral("txtQuestion"))->setFocus();
    QStringList walked;
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walked << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(walked, QStringList({"txtOptionA", "txtOptionB", "txtOptionC", "txtOptionD",
                                  "optCorrectA", "txtMeaning"}));
    // Typed one after another, each option lands in its own box.
    editor->findChild<myeditbox *>(QStringLiteral("txtQuestion"))->setFocus();
    for (const QString &option : {QStringLiteral("Kirmani"), QStringLiteral("Dujon")}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), option);
    }
    QCOMPARE(editor->findChild<mytextbox *>(QStringLiteral("txtOptionA"))->text(),
             QStringLiteral("Kirmani"));
    QCOMPARE(editor->findChild<mytextbox *>(QStringLiteral("txtOptionB"))->text(),
             QStringLiteral("Dujon"));
}

void tst_questionbankforms::forms_fit_the_smallest_main_window()
{
    frmquestionbank *bank = openbank();
    frmquestionedit *editor = openeditor(bank);
    for (QWidget *form : {static_cast<QWidget *>(bank), static_cast<QWidget *>(editor)}) {
        form->show();
        const QSize size = form->frameGeometry().size();
        QVERIFY2(size.width() <= 795 && size.height() <= 520,
                 qPrintable(QStringLiteral("%1 is %2x%3")
                                .arg(form->objectName())
                                .arg(size.width())
                                .arg(size.height())));
    }
}

void tst_questionbankforms::filter_follows_the_keyword_rules_and_the_year()
{
    programfolder::question q;
    q.vocabid = 50;
    q.year = 1975;
    q.text = QStringLiteral("Who scored the first World Cup hundred?");
    q.options = {QStringLiteral("Dennis Amiss"), QStringLiteral("Glenn Turner"),
                 QStringLiteral("Alan Turner"), QStringLiteral("Clive Lloyd")};
    mfolder->addquestion(q);
    frmquestionbank *bank = openbank();
    auto *filter = bank->findChild<mytextbox *>(QStringLiteral("txtFilter"));
    auto *year = bank->findChild<mycombobox *>(QStringLiteral("cboYear"));
    filter->setText(QStringLiteral("amiss"));
    bank->refresh();
    QCOMPARE(bank->shown(), QList<qint64>{50});
    // A wildcard term matches a whole text, as in the quiz criteria.
    filter->setText(QStringLiteral("Dennis*"));
    bank->refresh();
    QCOMPARE(bank->shown(), QList<qint64>{50});
    filter->setText(QStringLiteral("Dennis?"));
    bank->refresh();
    QVERIFY(bank->shown().isEmpty());
    filter->clear();
    bank->refresh();
    year->setCurrentText(QStringLiteral("1975"));
    QCOMPARE(bank->shown(), (QList<qint64>{10, 11, 50}));
    year->setCurrentIndex(0);
    QCOMPARE(bank->shown().size(), 6);
}

void tst_questionbankforms::filter_waits_for_a_pause_in_typing()
{
    frmquestionbank *bank = openbank();
    auto *filter = bank->findChild<mytextbox *>(QStringLiteral("txtFilter"));
    auto *count = bank->findChild<QLabel *>(QStringLiteral("lblCount"));
    auto *timer = bank->findChild<QTimer *>();
    QVERIFY(timer);
    QCOMPARE(count->text(), QStringLiteral("5 of 5 questions shown; 0 of your own."));
    filter->setFocus();
    QTest::keyClicks(filter, QStringLiteral("1975"));
    // Typing changes nothing yet: the search waits for the pause.
    QCOMPARE(bank->shown().size(), 5);
    QList<QTimer *> waiting;
    for (QTimer *t : bank->findChildren<QTimer *>())
        if (t->isActive())
            waiting << t;
    QCOMPARE(waiting.size(), 1);
    QCOMPARE(waiting.first()->interval(), frmquestionbank::filterpause);
    bank->refresh();
    QCOMPARE(bank->shown(), (QList<qint64>{10, 11}));
    QCOMPARE(count->text(), QStringLiteral("2 of 5 questions shown; 0 of your own."));
    QVERIFY(!waiting.first()->isActive());
}

void tst_questionbankforms::short_term_search_shows_what_it_finds_as_it_goes()
{
    mfolder->addquestions(1983, 2, 20);
    frmquestionbank *bank = openbank();
    auto *model = bank->findChild<questionbankmodel *>();
    auto *count = bank->findChild<QLabel *>(QStringLiteral("lblCount"));
    model->setslicesize(2);
    // "83" is too short for the keyword index: the bank is read two
    // questions at a time (1 2 | 3 10 | 11 20 | 21), the list growing.
    bank->findChild<mytextbox *>(QStringLiteral("txtFilter"))->setText(QStringLiteral("83"));
    bank->refresh();
    QCOMPARE(bank->shown(), (QList<qint64>{1, 2}));
    QVERIFY(model->searching());
    QCOMPARE(count->text(),
             QStringLiteral("2 of 7 questions found so far, searching on; 0 of your own."));
    QVERIFY(bank->searchon());
    QCOMPARE(bank->shown(), (QList<qint64>{1, 2, 3}));
    QVERIFY(bank->searchon());
    QCOMPARE(bank->shown(), (QList<qint64>{1, 2, 3, 20}));
    QVERIFY(!bank->searchon());
    QCOMPARE(bank->shown(), (QList<qint64>{1, 2, 3, 20, 21}));
    QVERIFY(!model->searching());
    QVERIFY(!bank->searchon());
    QCOMPARE(count->text(), QStringLiteral("5 of 7 questions shown; 0 of your own."));
    // The same as the quiz criteria would find.
    selection::searchcriteria c;
    c.terms = selection::parsekeywords(QStringLiteral("83"));
    c.onlyunused = false;
    QCOMPARE(bank->shown(), selection::findcandidates(bank->session(), c));
}

void tst_questionbankforms::chosen_question_stays_chosen_across_filters_data()
{
    QTest::addColumn<qint64>("chosen");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("slice");
    QTest::addColumn<qint64>("after");
    QTest::newRow("still shown") << qint64(11) << "1975" << 4000 << qint64(11);
    QTest::newRow("filtered out: the first row") << qint64(2) << "1975" << 4000 << qint64(10);
    QTest::newRow("found late by a short term") << qint64(3) << "83" << 1 << qint64(3);
    QTest::newRow("short term without it: the first row") << qint64(11) << "83" << 1 << qint64(1);
}

void tst_questionbankforms::chosen_question_stays_chosen_across_filters()
{
    QFETCH(qint64, chosen);
    QFETCH(QString, typed);
    QFETCH(int, slice);
    QFETCH(qint64, after);
    frmquestionbank *bank = openbank();
    bank->findChild<questionbankmodel *>()->setslicesize(slice);
    bank->selectid(chosen);
    QCOMPARE(bank->currentid(), chosen);
    bank->findChild<mytextbox *>(QStringLiteral("txtFilter"))->setText(typed);
    bank->refresh();
    while (bank->searchon())
        // Nothing else is chosen while the search may still find it.
        QCOMPARE(bank->currentid(), bank->shown().contains(chosen) ? chosen : 0);
    QCOMPARE(bank->currentid(), after);
    QVERIFY(bank->findChild<QPushButton *>(QStringLiteral("cmdCopy"))->isEnabled());
}

void tst_questionbankforms::rows_are_read_as_they_scroll_into_view()
{
    mfolder->addquestions(1996, 600, 1000);
    frmquestionbank *bank = openbank();
    bank->show();
    QVERIFY(QTest::qWaitForWindowExposed(bank));
    auto *model = bank->findChild<questionbankmodel *>();
    auto *grid = bank->findChild<QTableView *>(QStringLiteral("grdQuestions"));
    QCOMPARE(model->rowCount(), 605);
    // Only what is on show (and its block) has been read.
    QVERIFY2(model->heldrows() > 0 && model->heldrows() <= 128,
             qPrintable(QString::number(model->heldrows())));
    grid->scrollToBottom();
    QCoreApplication::processEvents();
    grid->viewport()->repaint();
    const int last = model->rowCount() - 1;
    QCOMPARE(model->idat(last), qint64(1599));
    QCOMPARE(model->index(last, questionbankmodel::question).data().toString(),
             QStringLiteral("Question 600 of 1996?"));
    // The answer is the option marked correct: question 600 has D.
    QCOMPARE(model->index(last, questionbankmodel::answer).data().toString(),
             QStringLiteral("Q1599 option D"));
    QCOMPARE(model->index(last, questionbankmodel::year).data().toString(), QStringLiteral("1996"));
    // Looking all the way through keeps a few blocks, not the bank.
    for (int row = 0; row < model->rowCount(); row += 7)
        model->index(row, questionbankmodel::question).data();
    QVERIFY2(model->heldrows() <= 6 * 64, qPrintable(QString::number(model->heldrows())));
    QCOMPARE(model->index(3, questionbankmodel::question).data().toString(),
             QStringLiteral("Question 1 of 1975?"));
}

void tst_questionbankforms::shipped_question_can_be_copied_not_edited_or_deleted()
{
    frmquestionbank *bank = openbank();
    bank->selectid(2);
    QVERIFY(!bank->findChild<QPushButton *>(QStringLiteral("cmdEdit"))->isEnabled());
    QVERIFY(!bank->findChild<QPushButton *>(QStringLiteral("cmdDelete"))->isEnabled());
    QVERIFY(bank->findChild<QPushButton *>(QStringLiteral("cmdCopy"))->isEnabled());
    bank->copyclick();
    frmquestionedit *editor = bank->findChild<frmquestionedit *>();
    QVERIFY(editor);
    auto *text = editor->findChild<myeditbox *>(QStringLiteral("txtQuestion"));
    QCOMPARE(text->toPlainText(),
             mfolder->value(QStringLiteral("SELECT vocabulary FROM vocabbnk WHERE vocabid = 2"))
                 .toString());
    text->setPlainText(text->toPlainText() + QStringLiteral(" Think again."));
    editor->saveclick();
    QVERIFY(ownquestions::isown(editor->savedid()));
    QCOMPARE(mfolder->value(QStringLiteral("SELECT count(*) FROM vocabbnk")).toInt(), 6);
    // The own copy can be deleted, after a Yes.
    bank->selectid(editor->savedid());
    mmessages->answer(QMessageBox::Yes);
    bank->deleteclick();
    QCOMPARE(mfolder->value(QStringLiteral("SELECT count(*) FROM vocabbnk")).toInt(), 5);
}

void tst_questionbankforms::import_with_a_bad_line_says_which_and_stores_nothing()
{
    const QString path = mfolder->file(QStringLiteral("club.tsv"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write((questionfile::columns().join(QLatin1Char('\t')) +
             QStringLiteral("\n\t1983\tGeneral\tEasy\tA good one?\tw\tx\ty\tz\tA\t\t\t\t\t\t\t\n"
                            "\t1983\tGeneral\tEasy\tA bad one?\tw\tx\ty\tz\tQ\t\t\t\t\t\t\t\n"))
                .toUtf8());
    f.close();
    frmquestionbank::setfilechooser(
        [path](QWidget *, bool save) { return save ? QString() : path; });
    frmquestionbank *bank = openbank();
    bank->importclick();
    QCOMPARE(mmessages->texts().size(), 1);
    QVERIFY(
        mmessages->texts().first().contains(QStringLiteral("line 3: answer must be A, B, C or D")));
    QVERIFY(mmessages->texts().first().startsWith(QStringLiteral("Nothing was imported")));
    QCOMPARE(bank->shown().size(), 5);
}

void tst_questionbankforms::import_says_how_many_came_in_data()
{
    QTest::addColumn<int>("questions");
    QTest::addColumn<int>("imports");
    QTest::addColumn<QString>("said");
    QTest::newRow("one new") << 1 << 1 << QStringLiteral("Imported 1 question from %1.");
    QTest::newRow("two new") << 2 << 1 << QStringLiteral("Imported 2 questions from %1.");
    QTest::newRow("one again") << 1 << 2
                               << QStringLiteral(
                                      "Imported 0 questions from %1; 1 was already in the bank.");
    QTest::newRow("two again") << 2 << 2
                               << QStringLiteral(
                                      "Imported 0 questions from %1; 2 were already in the bank.");
}

void tst_questionbankforms::import_says_how_many_came_in()
{
    QFETCH(int, questions);
    QFETCH(int, imports);
    QFETCH(QString, said);
    const QString path = mfolder->file(QStringLiteral("club.tsv"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QString body = questionfile::columns().join(QLatin1Char('\t')) + QLatin1Char('\n');
    for (int i = 1; i <= questions; ++i)
        body += QStringLiteral(
                    "\t1983\tGeneral\tEasy\tClub question %1?\tw\tx\ty\tz\tA\t\t\t\t\t\t\t\n")
                    .arg(i);
    f.write(body.toUtf8());
    f.close();
    frmquestionbank::setfilechooser(
        [path](QWidget *, bool save) { return save ? QString() : path; });
    frmquestionbank *bank = openbank();
    for (int i = 0; i < imports; ++i)
        bank->importclick();
    QCOMPARE(mmessages->texts().size(), imports);
    QCOMPARE(mmessages->texts().last(), said.arg(QDir::toNativeSeparators(path)));
}

void tst_questionbankforms::command_line_imports_and_exports_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("said");
    QTest::addColumn<int>("own");
    QTest::newRow("good file") << "--import"
                               << "good.tsv" << 0 << "Imported 2 questions" << 2;
    QTest::newRow("bad file") << "--import"
                              << "bad.tsv" << 4 << "line 3: The question is empty." << 0;
    QTest::newRow("missing file") << "--import"
                                  << "missing.tsv" << 4 << "no such file" << 0;
    QTest::newRow("no file named") << "--import"
                                   << "" << 2 << "Usage:" << 0;
    QTest::newRow("export") << "--export"
                            << "out.tsv" << 0 << "Exported 5 questions" << 0;
}

void tst_questionbankforms::command_line_imports_and_exports()
{
    QFETCH(QString, command);
    QFETCH(QString, file);
    QFETCH(int, code);
    QFETCH(QString, said);
    QFETCH(int, own);
    // The program works in the folder it is started from: a copy of its own.
    const QString program = mfolder->installexecutable();
    mfolder->makerestorecopy();
    const QString head = questionfile::columns().join(QLatin1Char('\t')) + QLatin1Char('\n');
    const QString good =
        QStringLiteral("\t1983\tGeneral\tEasy\tOne?\tw\tx\ty\tz\tA\t\t\t\t\t\t\t\n"
                       "\t1983\tGeneral\tEasy\tTwo?\tw\tx\ty\tz\tB\t\t\t\t\t\t\t\n");
    // Files are named from the folder the command is given in.
    const QDir elsewhere(mfolder->file(QStringLiteral("elsewhere")));
    QVERIFY(QDir().mkpath(elsewhere.path()));
    for (const auto &[name, body] : QList<std::pair<QString, QString>>{
             {QStringLiteral("good.tsv"), head + good},
             {QStringLiteral("bad.tsv"),
              head + good.section(QLatin1Char('\n'), 0, 0) +
                  QStringLiteral("\n\t1983\tGeneral\tEasy\t\tw\tx\ty\tz\tB\t\t\t\t\t\t\t\n")}}) {
        QFile f(elsewhere.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(body.toUtf8());
    }
    QProcess run;
    run.setWorkingDirectory(elsewhere.path());
    run.start(program, file.isEmpty() ? QStringList{command} : QStringList{command, file});
    QVERIFY(run.waitForFinished(60000));
    const QString output =
        QString::fromUtf8(run.readAllStandardOutput() + run.readAllStandardError());
    QCOMPARE(run.exitCode(), code);
    QVERIFY2(output.contains(said), qPrintable(output));
    QCOMPARE(mfolder
                 ->value(QStringLiteral("SELECT count(*) FROM vocabbnk WHERE vocabid >= ?"),
                         {ownquestions::firstownid})
                 .toInt(),
             own);
    if (command == QLatin1String("--export")) {
        const questionfile::parsed back = questionfile::read(elsewhere.filePath(file));
        QVERIFY(back.errors.isEmpty());
        QCOMPARE(back.records.size(), 5);
    }
}

void tst_questionbankforms::command_line_after_a_restore_brings_the_record_of_progress_back()
{
    const QString program = mfolder->installexecutable();
    mfolder->makerestorecopy();
    QFile mirror(progress::mirrorfile());
    QVERIFY(mirror.open(QIODevice::WriteOnly));
    mirror.write(
        (tsvfile::line(progress::mirrorcolumns()) +
         tsvfile::line({QStringLiteral("5"), QStringLiteral("Anil"),
                        QStringLiteral("2026-12-20T10:00:00"), QStringLiteral("2"),
                        QStringLiteral("2026-12-20T09:50:00"), QStringLiteral("1983"),
                        QStringLiteral("Kapil"), QStringLiteral("20"), QStringLiteral("30"),
                        QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("0"),
                        QStringLiteral("quiz")}))
            .toUtf8());
    mirror.close();
    mfolder->exec(QStringLiteral("DROP TABLE vocfindlst"));
    QProcess run;
    run.setWorkingDirectory(mfolder->path());
    run.start(program, {QStringLiteral("--export"), QStringLiteral("out.tsv")});
    QVERIFY(run.waitForFinished(60000));
    const QString output = QString::fromUtf8(run.readAllStandardOutput());
    QCOMPARE(run.exitCode(), 0);
    QVERIFY2(
        output.contains(QStringLiteral("1 of your past results came back from MyProgress.tsv.")),
        qPrintable(output));
    QCOMPARE(mfolder->value(QStringLiteral("SELECT resultid || ' ' || username FROM pastresult"))
                 .toString(),
             QStringLiteral("5 Anil"));
}

namespace {

QString writeclubfile(programfolder &folder, int questions)
{
    const QString path = folder.file(QStringLiteral("club.tsv"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    QString body = questionfile::columns().join(QLatin1Char('\t')) + QLatin1Char('\n');
    for (int i = 1; i <= questions; ++i)
        body += QStringLiteral(
                    "\t1983\tGeneral\tEasy\tClub question %1?\tw\tx\ty\tz\tA\t\t\t\t\t\t\t\n")
                    .arg(i);
    f.write(body.toUtf8());
    return path;
}

} // namespace

void tst_questionbankforms::imported_questions_are_shown_and_selected_data()
{
    QTest::addColumn<QString>("filter");
    QTest::newRow("no filter") << QString();
    QTest::newRow("a filter that hides them") << QStringLiteral("nothingmatches");
}

void tst_questionbankforms::imported_questions_are_shown_and_selected()
{
    QFETCH(QString, filter);
    const QString path = writeclubfile(*mfolder, 3);
    QVERIFY(!path.isEmpty());
    frmquestionbank::setfilechooser(
        [path](QWidget *, bool save) { return save ? QString() : path; });
    frmquestionbank *bank = openbank();
    bank->findChild<mytextbox *>(QStringLiteral("txtFilter"))->setText(filter);
    bank->importclick();
    auto *grid = bank->findChild<QTableView *>();
    QVERIFY(grid);
    QList<qint64> chosen;
    for (const QModelIndex &i : grid->selectionModel()->selectedRows())
        chosen << bank->shown().at(i.row());
    std::sort(chosen.begin(), chosen.end());
    QCOMPARE(chosen.size(), 3);
    for (qint64 id : chosen)
        QVERIFY(ownquestions::isown(id));
    QCOMPARE(bank->currentid(), chosen.first());
}

void tst_questionbankforms::the_list_takes_in_questions_imported_while_it_was_open()
{
    frmquestionbank *bank = openbank();
    const int before = int(bank->shown().size());
    // The command line imports into the same database meanwhile.
    const QString path = writeclubfile(*mfolder, 2);
    {
        datasession other;
        QVERIFY(ownquestions::importfile(other, path).ok());
    }
    QCOMPARE(bank->shown().size(), before);
    QEvent back(QEvent::WindowActivate);
    QCoreApplication::sendEvent(bank, &back);
    QCOMPARE(bank->shown().size(), before + 2);
    QVERIFY(bank->findChild<QLabel *>(QStringLiteral("lblCount"))
                ->text()
                .startsWith(QStringLiteral("%1 of %1").arg(before + 2)));
}

void tst_questionbankforms::the_editor_opens_long_texts_at_their_start()
{
    frmquestionbank *bank = openbank();
    bank->selectid(1);
    bank->copyclick();
    auto *editor = bank->findChild<frmquestionedit *>();
    QVERIFY(editor);
    auto *hint = editor->findChild<mytextbox *>(QStringLiteral("txtHint"));
    QCOMPARE(hint->text(), QStringLiteral("Hint for question 1"));
    // Read from the start, not scrolled to the end of the text.
    for (mytextbox *box : editor->findChildren<mytextbox *>())
        QVERIFY2(box->cursorPosition() == 0, qPrintable(box->objectName()));
}

void tst_questionbankforms::a_blank_question_file_is_saved_where_the_user_says()
{
    const QString path = mfolder->file(QStringLiteral("blank.tsv"));
    frmquestionbank::setfilechooser(
        [path](QWidget *, bool save) { return save ? path : QString(); });
    frmquestionbank *bank = openbank();
    bank->findChild<QPushButton *>(QStringLiteral("cmdBlank"))->click();
    QVERIFY(QFileInfo::exists(path));
    QCOMPARE(mmessages->texts().size(), 1);
    QVERIFY2(
        mmessages->texts().first().startsWith(QStringLiteral("A blank question file was saved")),
        qPrintable(mmessages->texts().first()));
    // Nothing came into the bank by saving it.
    QVERIFY(!ownquestions::isown(bank->shown().last()));
}

QTEST_MAIN(tst_questionbankforms)
#include "tst_questionbankforms.moc"
