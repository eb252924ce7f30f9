// The compiled help and the help window: every topic that the program opens
// has its page, F1 on each form turns the help window to that form's topic,
// the window finds its way around the help, and without the help file
// nothing happens at all.
#include "quiz/quizfixture.h"

#include "printing/previews.h"
#include "printing/registerforms.h"
#include "printing/reportpreview.h"
#include "questionbank/frmquestionbank.h"
#include "questionbank/frmquestionedit.h"
#include "quiz/frmoptions.h"
#include "quiz/myquiztimer.h"
#include "quiz/registerforms.h"
#include "results/frmprogress.h"
#include "results/frmrepeatoptions.h"
#include "results/registerforms.h"
#include "selection/registerforms.h"
#include "shell/accessiblenames.h"
#include "shell/formlauncher.h"
#include "shell/frmabout.h"
#include "shell/frmchangeuser.h"
#include "shell/frmerrlog.h"
#include "shell/frmhelp.h"
#include "shell/frmrestore.h"
#include "shell/frmshutdown.h"
#include "shell/frmstart.h"
#include "shell/frmuser.h"
#include "shell/globals.h"
#include "shell/helpbrowser.h"
#include "shell/helpfile.h"
#include "shell/helpkey.h"
#include "shell/mainwindow.h"
#include "shell/myquit.h"
#include "shell/programend.h"
#include "shell/remmenu.h"
#include "shell/startup.h"

#include <QAccessible>
#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QHelpEngine>
#include <QHelpEvent>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>
#include <QWhatsThis>
#include <functional>

namespace {

// Every topic number that the program's sources open: the constants named
// after a topic, and the numbers bound to F1, shown by a Help button or
// passed to the help window by the menu.
QSet<int> topicsinthesources()
{
    static const QRegularExpression named(QStringLiteral("\\b\\w*topic\\w*\\s*=\\s*(\\d+)\\s*;"));
    // Every number in the arguments of a call, so that a choice between
    // topics ("withanswers ? 31 : 32") counts both.
    static const QRegularExpression bound(
        QStringLiteral("helpkey::instance\\(\\)\\s*\\.\\s*(?:bind|show)\\(([^;]*)\\)\\s*;"));
    static const QRegularExpression menu(
        QStringLiteral("open\\(\\s*helpform\\s*,\\s*\\{\\s*(\\d+)\\s*\\}"));
    static const QRegularExpression number(QStringLiteral("\\b(\\d+)\\b"));
    QSet<int> topics;
    QDirIterator it(programfolder::sourcedir() + QStringLiteral("/src"),
                    {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(f.readAll());
        for (const QRegularExpression *re : {&named, &menu}) {
            auto m = re->globalMatch(text);
            while (m.hasNext())
                topics.insert(m.next().captured(1).toInt());
        }
        auto calls = bound.globalMatch(text);
        while (calls.hasNext()) {
            auto n = number.globalMatch(calls.next().captured(1));
            while (n.hasNext())
                topics.insert(n.next().captured(1).toInt());
        }
    }
    return topics;
}

QStringList links(const QByteArray &html, const QString &attribute)
{
    const QRegularExpression re(attribute + QStringLiteral("=\"([^\"#]+)[^\"]*\""));
    QStringList out;
    auto m = re.globalMatch(QString::fromUtf8(html));
    while (m.hasNext())
        out << m.next().captured(1);
    return out;
}

void closehelp()
{
    delete frmhelp::current();
}

} // namespace

class tst_help : public quizformtest
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void every_topic_the_code_opens_has_a_page();
    void copied_help_folder_opens_data();
    void copied_help_folder_opens();
    void contents_lead_to_every_page();
    void pages_find_their_pictures_style_and_links();
    void f1_on_each_form_opens_its_topic_data();
    void f1_on_each_form_opens_its_topic();
    void closing_the_question_editor_gives_f1_back_to_the_bank();
    void help_menu_opens_contents_requirements_and_licence_data();
    void help_menu_opens_contents_requirements_and_licence();
    void help_during_the_quiz_holds_its_countdown();
    void every_control_of_every_form_has_a_name_and_a_description_data();
    void every_control_of_every_form_has_a_name_and_a_description();
    void back_forward_and_search();
    void choosing_the_index_or_search_lets_the_user_type_data();
    void choosing_the_index_or_search_lets_the_user_type();
    void whats_this_explains_every_control_data();
    void whats_this_explains_every_control();
    void whats_this_on_the_action_list_opens_its_topic();
    void shift_f1_starts_whats_this_where_the_form_offers_it_data();
    void shift_f1_starts_whats_this_where_the_form_offers_it();
    void help_stays_shut_once_quitting_is_under_way();
    void without_a_usable_help_file_help_says_it_is_missing_data();
    void without_a_usable_help_file_help_says_it_is_missing();

private:
    void startwindow();
    QWidget *openform(const QString &which);

    std::unique_ptr<mainwindow> mwindow;
};

void tst_help::initTestCase()
{
    shell::registerforms();
    helpkey::instance().install();
    accessiblenames::install();
}

void tst_help::init()
{
    startquiz(7, 30);
    quiz::registerforms();
    selection::registerforms();
    results::registerforms();
    printing::registerforms();
}

void tst_help::cleanup()
{
    closehelp();
    // A preview that a printout left open (the reference sheet follows the
    // snap cards).
    for (printing::reportpreview *p : previews::open())
        p->close();
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *f = qobject_cast<myform *>(w))
            f->release();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    mwindow.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    helpkey::instance().bind(helpkey::defaulttopic);
    endquiz();
}

void tst_help::startwindow()
{
    globals().reset();
    mwindow = std::make_unique<mainwindow>();
    mwindow->setCentralWidget(new frmstart);
    remmenu(mwindow.get());
    mwindow->resize(1024, 720);
    mwindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(mwindow.get()));
}

QWidget *tst_help::openform(const QString &which)
{
    QWidget *w = nullptr;
    if (which == QLatin1String("start screen"))
        w = mwindow.get();
    else if (which == QLatin1String("sign-in"))
        w = new frmuser(mwindow.get());
    else if (which == QLatin1String("change of user"))
        w = new frmchangeuser;
    else if (which == QLatin1String("about box"))
        w = new frmabout;
    else if (which == QLatin1String("my progress"))
        w = new frmprogress(QStringLiteral("Guest"));
    else if (which == QLatin1String("restore from a backup"))
        w = new frmrestore;
    else if (which == QLatin1String("error dialog"))
        w = new frmerrlog(errorinfo{});
    else if (which == QLatin1String("quiz criteria"))
        return formlauncher::open(QStringLiteral("frmtestselect"),
                                  {false, false, false, false, false, false, false, 1});
    else if (which == QLatin1String("quiz"))
        return formlauncher::open(QStringLiteral("frmoptions"), {3, 30, false, false, false});
    else if (which == QLatin1String("question bank"))
        w = new frmquestionbank;
    else if (which == QLatin1String("question editor"))
        w = new frmquestionedit(questionfile::record{});
    else if (which == QLatin1String("header and footer"))
        return formlauncher::open(QStringLiteral("frmrephead"));
    else if (which == QLatin1String("question list"))
        return formlauncher::open(QStringLiteral("frmwordlist"), {QStringLiteral("Alphabet")});
    else if (which == QLatin1String("question list by year"))
        return formlauncher::open(QStringLiteral("frmwordlist"), {QStringLiteral("Agegroup")});
    else if (which == QLatin1String("question count"))
        return formlauncher::open(QStringLiteral("vocabcount"));
    else if (which == QLatin1String("results summary")) {
        auto *quiz = new myform;
        quiz->setObjectName(QStringLiteral("frmoptions"));
        return formlauncher::open(QStringLiteral("frmrepeatoptions"),
                                  {3, QStringLiteral("Test"), QVariant::fromValue<QObject *>(quiz),
                                   QStringLiteral("frmoptions"), 7});
    }
    if (w)
        w->show();
    return w;
}

void tst_help::every_topic_the_code_opens_has_a_page()
{
    const QSet<int> topics = topicsinthesources();
    // A few that the forms name in each of the ways above, to hold the
    // scan itself: constants, a choice of two, the menu's arguments.
    for (int known : {9, 24, 31, 32, 36, 37, 38, 47, 54, 119})
        QVERIFY2(topics.contains(known), qPrintable(QString::number(known)));
    helpfile help;
    QVERIFY(help.open());
    for (int topic : topics) {
        const QUrl page = help.topicurl(topic);
        QVERIFY2(page.isValid() && !page.isEmpty(), qPrintable(QString::number(topic)));
        QVERIFY2(!help.data(page).isEmpty(), qPrintable(page.toString()));
        QVERIFY2(!help.title(page).isEmpty(), qPrintable(page.toString()));
    }
}

void tst_help::copied_help_folder_opens_data()
{
    QTest::addColumn<bool>("withcollection");
    QTest::newRow("with its collection") << true;
    QTest::newRow("the help file alone") << false;
}

void tst_help::copied_help_folder_opens()
{
    QFETCH(bool, withcollection);
    // As an installed copy has it: a real folder, away from the build.
    QVERIFY(QFile::remove(mpf->file(QStringLiteral("Help"))));
    QVERIFY(QDir(mpf->path()).mkdir(QStringLiteral("Help")));
    const QString built = programfolder::builtprogramdir() + QStringLiteral("/Help/");
    QVERIFY(QFile::copy(built + QStringLiteral("ZENTREL.qch"),
                        mpf->file(QStringLiteral("Help/ZENTREL.qch"))));
    if (withcollection)
        QVERIFY(QFile::copy(built + QStringLiteral("ZENTREL.qhc"),
                            mpf->file(QStringLiteral("Help/ZENTREL.qhc"))));
    helpfile help;
    QVERIFY(help.open());
    QVERIFY(!help.topicurl(47).isEmpty());
    QVERIFY(!help.data(help.topicurl(47)).isEmpty());
    // The copied collection finds its help file beside it; without one, a
    // private collection stands in.
    const QString collection = QFileInfo(help.engine()->collectionFile()).canonicalFilePath();
    QCOMPARE(collection ==
                 QFileInfo(mpf->file(QStringLiteral("Help/ZENTREL.qhc"))).canonicalFilePath(),
             withcollection);
}

void tst_help::contents_lead_to_every_page()
{
    helpfile help;
    QVERIFY(help.open());
    const QUrl contents = help.contentsurl();
    QVERIFY(!contents.isEmpty());
    QSet<QString> linked;
    for (const QString &href : links(help.data(contents), QStringLiteral("href")))
        linked.insert(contents.resolved(QUrl(href)).path());
    const QList<QUrl> pages = help.pages();
    QVERIFY(pages.size() > 20);
    for (const QUrl &page : pages)
        if (page.path() != contents.path())
            QVERIFY2(linked.contains(page.path()), qPrintable(page.path()));
}

void tst_help::pages_find_their_pictures_style_and_links()
{
    helpfile help;
    QVERIFY(help.open());
    helpbrowser browser(&help);
    const QList<QUrl> pages = help.pages();
    int pictures = 0;
    for (const QUrl &page : pages) {
        const QByteArray html = help.data(page);
        for (const QString &src : links(html, QStringLiteral("src"))) {
            const QUrl url = page.resolved(QUrl(src));
            QImage image;
            QVERIFY2(image.loadFromData(
                         browser.loadResource(QTextDocument::ImageResource, url).toByteArray()),
                     qPrintable(url.toString()));
            ++pictures;
        }
        for (const QString &href : links(html, QStringLiteral("href"))) {
            const QUrl url = page.resolved(QUrl(href));
            QVERIFY2(!help.data(url).isEmpty(),
                     qPrintable(page.path() + QStringLiteral(" -> ") + url.toString()));
        }
    }
    QVERIFY(pictures > 0);
}

void tst_help::f1_on_each_form_opens_its_topic_data()
{
    QTest::addColumn<QString>("form");
    // The summary's Print menu entry; -1 for a form that opens a preview
    // straight away, 0 for none.
    QTest::addColumn<int>("printout");
    QTest::addColumn<int>("topic");
    QTest::newRow("start screen") << QStringLiteral("start screen") << 0 << 47;
    QTest::newRow("sign-in") << QStringLiteral("sign-in") << 0 << 24;
    QTest::newRow("change of user") << QStringLiteral("change of user") << 0 << 54;
    QTest::newRow("about box") << QStringLiteral("about box") << 0 << 47;
    QTest::newRow("quiz criteria") << QStringLiteral("quiz criteria") << 0 << 36;
    QTest::newRow("quiz") << QStringLiteral("quiz") << 0 << 9;
    QTest::newRow("results summary") << QStringLiteral("results summary") << 0 << 37;
    QTest::newRow("my progress") << QStringLiteral("my progress") << 0
                                 << int(frmprogress::helptopic);
    QTest::newRow("question bank")
        << QStringLiteral("question bank") << 0 << int(frmquestionbank::helptopic);
    QTest::newRow("question editor")
        << QStringLiteral("question editor") << 0 << int(frmquestionedit::helptopic);
    QTest::newRow("header and footer") << QStringLiteral("header and footer") << 0 << 7;
    QTest::newRow("restore from a backup")
        << QStringLiteral("restore from a backup") << 0 << int(frmrestore::helptopic);
    // These go straight to their preview.
    QTest::newRow("question list") << QStringLiteral("question list") << -1 << 35;
    QTest::newRow("question list by year") << QStringLiteral("question list by year") << -1 << 35;
    QTest::newRow("question count") << QStringLiteral("question count") << -1 << 33;
    const QString summary = QStringLiteral("results summary");
    QTest::newRow("flash cards") << summary << 6 << 28;
    QTest::newRow("snap cards") << summary << 7 << 59;
    QTest::newRow("snap cards reference sheet") << summary << 9 << 60;
    QTest::newRow("quiz cards without answers") << summary << 2 << 32;
    QTest::newRow("quiz cards with answers") << summary << 3 << 31;
    QTest::newRow("evaluation report") << summary << 4 << 29;
    QTest::newRow("the quiz's question list") << summary << 8 << 34;
}

void tst_help::f1_on_each_form_opens_its_topic()
{
    QFETCH(QString, form);
    QFETCH(int, printout);
    QFETCH(int, topic);
    startwindow();
    QWidget *w = openform(form);
    if (printout >= 0) {
        QVERIFY(w);
        QTRY_VERIFY(w->isVisible());
    }
    if (printout > 0)
        qobject_cast<frmrepeatoptions *>(w)->onselectiontest(printout);
    if (printout) {
        // The printout's preview holds the program; F1 is pressed there.
        w = QApplication::activeModalWidget();
        QVERIFY(qobject_cast<printing::reportpreview *>(w));
    }
    QApplication::setActiveWindow(w);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, Qt::Key_F1);
    frmhelp *help = frmhelp::current();
    QVERIFY(help);
    QVERIFY(help->isVisible());
    QCOMPARE(help->source(), help->file().topicurl(topic));
    QVERIFY(help->windowTitle().endsWith(help->file().title(help->source())));
    // Asking for help changed nothing of the form's own binding.
    QCOMPARE(helpkey::instance().topic(), topic);
    // Over a modal form the help window stands on that form, and is kept on
    // top when the form is.
    if (QWidget *modal = w->isModal() ? w : nullptr) {
        QCOMPARE(help->parentWidget(), modal);
        QCOMPARE(help->windowFlags().testFlag(Qt::WindowStaysOnTopHint),
                 modal->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    }
    if (printout) {
        // Help stands on the preview, so it can be read while the preview holds the program.
        QCOMPARE(help->parentWidget(), w);
        w->close();
    }
}

void tst_help::closing_the_question_editor_gives_f1_back_to_the_bank()
{
    startwindow();
    auto *bank = new frmquestionbank;
    bank->show();
    QCOMPARE(helpkey::instance().topic(), int(frmquestionbank::helptopic));
    bank->newclick();
    auto *editor = bank->findChild<frmquestionedit *>();
    QVERIFY(editor);
    QCOMPARE(helpkey::instance().topic(), int(frmquestionedit::helptopic));
    editor->release();
    QCOMPARE(helpkey::instance().topic(), int(frmquestionbank::helptopic));
    bank->release();
    QCOMPARE(helpkey::instance().topic(), int(helpkey::defaulttopic));
}

void tst_help::help_menu_opens_contents_requirements_and_licence_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("topic");
    QTest::newRow("Contents") << QStringLiteral("mnucontents") << 0;
    QTest::newRow("System Requirements") << QStringLiteral("mnusystemrequirements") << 38;
    QTest::newRow("License Agreement") << QStringLiteral("mnulicense") << 23;
}

void tst_help::help_menu_opens_contents_requirements_and_licence()
{
    QFETCH(QString, entry);
    QFETCH(int, topic);
    startwindow();
    auto *action = mwindow->findChild<QAction *>(entry);
    QVERIFY(action);
    mwindow->findChild<QMenu *>(QStringLiteral("padhelp"))->aboutToShow();
    QVERIFY(action->isEnabled());
    action->trigger();
    frmhelp *help = frmhelp::current();
    QVERIFY(help);
    QCOMPARE(help->source(), topic ? help->file().topicurl(topic) : help->file().contentsurl());
    // The help window is no form of the program: the menu stays free.
    QCOMPARE(globals().gintscreen(), 0);
    QVERIFY(!globals().mformobj());
}

void tst_help::help_during_the_quiz_holds_its_countdown()
{
    startwindow();
    auto *quiz = qobject_cast<frmoptions *>(openform(QStringLiteral("quiz")));
    QVERIFY(quiz);
    QApplication::setActiveWindow(quiz);
    auto *countdown = quiz->findChild<myquiztimer *>(QStringLiteral("Myquiztimer1"));
    QVERIFY(countdown->isticking());
    const int forms = globals().gintscreen();
    const bool locked = globals().mformobj();

    quiz->findChild<QPushButton *>(QStringLiteral("cmdHelp"))->click();
    frmhelp *help = frmhelp::current();
    QVERIFY(help);
    QCOMPARE(help->source(), help->file().topicurl(9));
    // The quiz is modal: the help window stands on it, so it takes input.
    QCOMPARE(help->parentWidget(), static_cast<QWidget *>(quiz));
    QVERIFY(help->isWindow());

    // The question stays open, and reading the help costs it no time: the
    // countdown stands still while the help window is up.
    QVERIFY(countdown->isticking());
    QVERIFY(!quiz->blnendtest());
    const QString before = countdown->countertext();
    for (int i = 0; i < 3; ++i)
        countdown->tick();
    QCOMPARE(countdown->countertext(), before);
    QCOMPARE(globals().gintscreen(), forms);
    QCOMPARE(globals().mformobj(), locked);

    help->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!frmhelp::current());
    QVERIFY(quiz->isVisible());
    QVERIFY(countdown->isticking());
    countdown->tick();
    QCOMPARE(countdown->countertext().toInt(), before.toInt() - 1);
    QCOMPARE(helpkey::instance().topic(), 9);
}

void tst_help::choosing_the_index_or_search_lets_the_user_type_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("box");
    QTest::newRow("index") << 1 << "txtIndex";
    QTest::newRow("search") << 2 << "txtSearch";
}

void tst_help::choosing_the_index_or_search_lets_the_user_type()
{
    QFETCH(int, tab);
    QFETCH(QString, box);
    startwindow();
    frmhelp *help = frmhelp::open();
    QVERIFY(help);
    auto *tabs = help->findChild<QTabWidget *>(QStringLiteral("tabNavigate"));
    QVERIFY(tabs);
    QCOMPARE(tabs->currentIndex(), 0);
    // The tab chosen, then the word typed at once.
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(tab).center());
    QCOMPARE(tabs->currentIndex(), tab);
    auto *words = help->findChild<QLineEdit *>(box);
    QVERIFY(words);
    QCOMPARE(help->focusWidget(), words);
    QTest::keyClicks(help->focusWidget(), QStringLiteral("hint"));
    QCOMPARE(words->text(), QStringLiteral("hint"));
}

void tst_help::back_forward_and_search()
{
    startwindow();
    frmhelp *help = frmhelp::open();
    QVERIFY(help);
    const QUrl contents = help->file().contentsurl();
    QCOMPARE(help->source(), contents);
    auto *back = help->findChild<QPushButton *>(QStringLiteral("cmdBack"));
    auto *forward = help->findChild<QPushButton *>(QStringLiteral("cmdForward"));
    QVERIFY(!back->isEnabled());

    QVERIFY(help->showtopic(37));
    QVERIFY(back->isEnabled());
    back->click();
    QCOMPARE(help->source(), contents);
    QVERIFY(forward->isEnabled());
    forward->click();
    QCOMPARE(help->source(), help->file().topicurl(37));
    // A topic the help does not have leaves the page as it is.
    QVERIFY(!help->showtopic(4711));
    QCOMPARE(help->source(), help->file().topicurl(37));
    help->findChild<QPushButton *>(QStringLiteral("cmdContents"))->click();
    QCOMPARE(help->source(), contents);

    auto *words = help->findChild<QLineEdit *>(QStringLiteral("txtSearch"));
    auto *found = help->findChild<QListWidget *>(QStringLiteral("lstSearch"));
    words->setText(QStringLiteral("Snap REFERENCE"));
    help->runsearch();
    QVERIFY(found->count() >= 2);
    QStringList titles;
    for (int i = 0; i < found->count(); ++i)
        titles << found->item(i)->text();
    QVERIFY2(titles.contains(QStringLiteral("Snap cards reference sheet")),
             qPrintable(titles.join(u'|')));
    // Every page listed holds both words.
    for (int i = 0; i < found->count(); ++i) {
        const QString text =
            QString::fromUtf8(help->file().data(found->item(i)->data(Qt::UserRole).toUrl()))
                .toLower();
        QVERIFY(text.contains(QLatin1String("snap")) && text.contains(QLatin1String("reference")));
    }
    emit found->itemActivated(
        found->item(titles.indexOf(QStringLiteral("Snap cards reference sheet"))));
    QCOMPARE(help->source(), help->file().topicurl(60));

    // F1 in the help window itself: the part of the help on this window.
    QApplication::setActiveWindow(help);
    QTest::keyClick(help, Qt::Key_F1);
    QCOMPARE(help->source().adjusted(QUrl::RemoveFragment), help->file().topicurl(47));
    QCOMPARE(help->source().fragment(), QStringLiteral("helpwindow"));
    QVERIFY(help->file().data(help->source()).contains("name=\"helpwindow\""));

    words->setText(QStringLiteral("xylophone"));
    help->runsearch();
    QCOMPARE(found->count(), 1);
    QCOMPARE(found->item(0)->text(), QStringLiteral("No topics found."));
    QVERIFY(!found->item(0)->data(Qt::UserRole).isValid());

    help->findChild<QPushButton *>(QStringLiteral("cmdClose"))->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!frmhelp::current());
}

void tst_help::whats_this_explains_every_control_data()
{
    QTest::addColumn<QString>("form");
    QTest::newRow("results summary") << QStringLiteral("results summary");
    QTest::newRow("error dialog") << QStringLiteral("error dialog");
}

void tst_help::whats_this_explains_every_control()
{
    QFETCH(QString, form);
    startwindow();
    QWidget *w = openform(form);
    QVERIFY(w);
    QVERIFY(w->windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
    int controls = 0;
    QList<QWidget *> children = w->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    // The summary shows its quiz through a view of its own: its score, grid
    // and explanation are controls of the form as much as the buttons.
    if (auto *view = w->findChild<QWidget *>(QStringLiteral("summaryview")))
        children << view->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *c : std::as_const(children)) {
        const QString name = c->objectName();
        // The action list opens a help topic of its own instead.
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) ||
            name == QLatin1String("cboOptions") || name == QLatin1String("summaryview"))
            continue;
        QVERIFY2(!c->whatsThis().isEmpty(), qPrintable(name));
        ++controls;
    }
    QVERIFY(controls >= 5);
}

void tst_help::whats_this_on_the_action_list_opens_its_topic()
{
    startwindow();
    QWidget *summary = openform(QStringLiteral("results summary"));
    QVERIFY(summary);
    QWidget *list = summary->findChild<QWidget *>(QStringLiteral("cboOptions"));
    QVERIFY(list);
    // What a click on the list sends in What's This mode.
    QHelpEvent click(QEvent::WhatsThis, QPoint(5, 5), list->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(list, &click);
    frmhelp *help = frmhelp::current();
    QVERIFY(help);
    QCOMPARE(help->source(), help->file().topicurl(119));
    // F1 stays with the summary's own topic.
    QCOMPARE(helpkey::instance().topic(), 37);
}

void tst_help::shift_f1_starts_whats_this_where_the_form_offers_it_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<bool>("offered");
    QTest::newRow("results summary") << QStringLiteral("results summary") << true;
    QTest::newRow("error dialog") << QStringLiteral("error dialog") << true;
    QTest::newRow("sign-in") << QStringLiteral("sign-in") << false;
    QTest::newRow("quiz") << QStringLiteral("quiz") << false;
}

void tst_help::shift_f1_starts_whats_this_where_the_form_offers_it()
{
    QFETCH(QString, form);
    QFETCH(bool, offered);
    startwindow();
    QWidget *w = openform(form);
    QVERIFY(w);
    QTRY_VERIFY(w->isVisible());
    QApplication::setActiveWindow(w);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, Qt::Key_F1,
                    Qt::ShiftModifier);
    const bool started = QWhatsThis::inWhatsThisMode();
    QWhatsThis::leaveWhatsThisMode();
    QCOMPARE(started, offered);
    // It is not F1: no help page opens.
    QVERIFY(!frmhelp::current());
}

void tst_help::help_stays_shut_once_quitting_is_under_way()
{
    startwindow();
    QList<int> ended;
    programend::setender([&ended](int code) { ended << code; });
    QVERIFY(myquit(quitpath::user));
    QWidget *closing = QApplication::activeWindow();
    QTest::keyClick(closing ? closing : mwindow.get(), Qt::Key_F1);
    mwindow->findChild<QAction *>(QStringLiteral("mnucontents"))->trigger();
    QVERIFY(!frmhelp::current());
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<frmshutdown *>(w))
            delete w;
    programend::setender({});
    resetquitting();
}

void tst_help::without_a_usable_help_file_help_says_it_is_missing_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("damaged");
    QTest::newRow("F1") << QStringLiteral("F1") << false;
    QTest::newRow("a Help button") << QStringLiteral("button") << false;
    QTest::newRow("Help > Contents") << QStringLiteral("menu") << false;
    QTest::newRow("F1, help file damaged") << QStringLiteral("F1") << true;
    QTest::newRow("Help > Contents, help file damaged") << QStringLiteral("menu") << true;
}

void tst_help::without_a_usable_help_file_help_says_it_is_missing()
{
    QFETCH(QString, how);
    QFETCH(bool, damaged);
    // The fixture's Help folder is a link to the build's; without it the
    // program folder has no help file.
    QVERIFY(QFile::remove(mpf->file(QStringLiteral("Help"))));
    if (damaged) {
        QVERIFY(QDir(mpf->path()).mkdir(QStringLiteral("Help")));
        QFile bad(mpf->file(QStringLiteral("Help/ZENTREL.qch")));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("not a help file");
        bad.close();
        QVERIFY(helpfile::present());
    } else {
        QVERIFY(!helpfile::present());
    }
    startwindow();
    auto *user = new frmuser(mwindow.get());
    user->show();
    QApplication::setActiveWindow(user);
    const int windows = QApplication::topLevelWidgets().size();
    if (how == QLatin1String("F1"))
        QTest::keyClick(user, Qt::Key_F1);
    else if (how == QLatin1String("button"))
        user->findChild<QPushButton *>(QStringLiteral("cmdhelp"))->click();
    else
        mwindow->findChild<QAction *>(QStringLiteral("mnucontents"))->trigger();
    QVERIFY(!frmhelp::current());
    QVERIFY(!formlauncher::findopen(QStringLiteral("frmhelp")));
    QCOMPARE(QApplication::topLevelWidgets().size(), windows);
    QCOMPARE(mrec->messages().size(), 1);
    QCOMPARE(mrec->messages().first().icon, QMessageBox::Critical);
    QVERIFY2(mrec->messages().first().text.startsWith(QStringLiteral("The help is missing")),
             qPrintable(mrec->messages().first().text));
    QVERIFY(user->isVisible());
    QCOMPARE(helpkey::instance().topic(), 24);
}

void tst_help::every_control_of_every_form_has_a_name_and_a_description_data()
{
    QTest::addColumn<QString>("form");
    for (const char *form :
         {"start screen", "sign-in", "change of user", "about box", "my progress",
          "restore from a backup", "error dialog", "quiz criteria", "quiz", "question bank",
          "question editor", "header and footer", "question list", "question count",
          "results summary", "help window"})
        QTest::newRow(form) << QString::fromLatin1(form);
}

void tst_help::every_control_of_every_form_has_a_name_and_a_description()
{
    QFETCH(QString, form);
    startwindow();
    QWidget *w = nullptr;
    if (form == QLatin1String("help window")) {
        w = frmhelp::open(9);
    } else {
        w = openform(form);
        // A form that opened a preview of its own: the preview is the window.
        if (!w || !w->isVisible())
            if (!previews::open().isEmpty())
                w = previews::open().last();
    }
    QVERIFY2(w, qPrintable(form));
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QList<QWidget *> controls = w->findChildren<QWidget *>();
    controls.prepend(w);
    int walked = 0;
    for (QWidget *c : std::as_const(controls)) {
        if (c->focusPolicy() == Qt::NoFocus)
            continue;
        ++walked;
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(c);
        QVERIFY(iface);
        const QString what = c->metaObject()->className() + QStringLiteral(" ") + c->objectName() +
                             QStringLiteral(" in ") + form;
        QVERIFY2(!iface->text(QAccessible::Name).trimmed().isEmpty(),
                 qPrintable(QStringLiteral("no name: ") + what));
        // A tab bar has no description of its own: its tabs carry them.
        QList<QAccessibleInterface *> described = {iface};
        if (qobject_cast<QTabBar *>(c)) {
            described.clear();
            for (int i = 0; i < iface->childCount(); ++i)
                described << iface->child(i);
            QVERIFY(!described.isEmpty());
        }
        for (QAccessibleInterface *d : std::as_const(described))
            QVERIFY2(!d->text(QAccessible::Description).trimmed().isEmpty(),
                     qPrintable(QStringLiteral("no description: ") + what));
    }
    // The start screen's areas are reached by the menu and its keys.
    if (form != QLatin1String("start screen"))
        QVERIFY2(walked > 0, qPrintable(form));
}

QTEST_MAIN(tst_help)
#include "tst_help.moc"
