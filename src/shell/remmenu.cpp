#include "shell/remmenu.h"

#include "platform/pathresolver.h"
#include "shell/formlauncher.h"
#include "shell/frmabout.h"
#include "shell/frmchangeuser.h"
#include "shell/globals.h"
#include "shell/mainwindow.h"
#include "shell/myquit.h"
#include "shell/openshell.h"
#include "shell/shellsettings.h"
#include "shell/weakspotsentry.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QStyle>

namespace {

QIcon picture(const QString &name)
{
    const QString path = pathresolver::resolve(name);
    return path.isEmpty() ? QIcon() : QIcon(path);
}

const QString helpform = QStringLiteral("frmhelp");

} // namespace

mainmenu::mainmenu(mainwindow *window) : QObject(window), mwindow(window)
{
    window->showstatus(shellsettings::statusmessage());
    // A fresh bar replaces whatever the window had.
    auto *bar = new QMenuBar(window);
    bar->setObjectName(QStringLiteral("menubar"));
    window->setMenuBar(bar);

    QMenu *file = pad(QStringLiteral("padfile"), QStringLiteral("&File"));
    QAction *print = entry(file, QStringLiteral("mnuprint"), QStringLiteral("&Print"));
    print->setIcon(picture(QStringLiteral("GRAPHICS\\print.bmp")));
    auto *printmenu = new QMenu(QStringLiteral("&Print"), file);
    printmenu->setObjectName(QStringLiteral("popprint"));
    print->setMenu(printmenu);
    mpractice << print;
    file->addSeparator();
    QAction *change =
        entry(file, QStringLiteral("mnuchangeuser"), QStringLiteral("&Change User Login..."));
    mpractice << change;
    connect(change, &QAction::triggered, this, [] { (new frmchangeuser)->show(); });
    file->addSeparator();
    QAction *restore =
        entry(file, QStringLiteral("mnurestore"), QStringLiteral("&Restore from a Backup..."));
    mpractice << restore;
    mneeds << qMakePair(restore, QStringLiteral("frmrestore"));
    connect(restore, &QAction::triggered, this,
            [] { formlauncher::open(QStringLiteral("frmrestore")); });
    file->addSeparator();
    QAction *exitentry = entry(file, QStringLiteral("mnuexit"), QStringLiteral("E&xit"));
    mpractice << exitentry;
    connect(exitentry, &QAction::triggered, this, [] { myquit(quitpath::user); });

    QAction *list =
        entry(printmenu, QStringLiteral("mnuquestionlist"), QStringLiteral("&Question List"));
    auto *listmenu = new QMenu(QStringLiteral("&Question List"), printmenu);
    listmenu->setObjectName(QStringLiteral("popquestionlist"));
    list->setMenu(listmenu);
    QAction *count =
        entry(printmenu, QStringLiteral("mnuquestioncount"), QStringLiteral("Question &Count"));
    mneeds << qMakePair(count, QStringLiteral("vocabcount"));
    connect(count, &QAction::triggered, this,
            [] { formlauncher::open(QStringLiteral("vocabcount")); });
    QAction *all = entry(listmenu, QStringLiteral("mnuall"), QStringLiteral("&All"));
    mneeds << qMakePair(all, QStringLiteral("frmwordlist"));
    connect(all, &QAction::triggered, this, [] {
        formlauncher::open(QStringLiteral("frmwordlist"), {QStringLiteral("Alphabet")});
    });
    QAction *byyear = entry(listmenu, QStringLiteral("mnubyyear"), QStringLiteral("by &Year"));
    mneeds << qMakePair(byyear, QStringLiteral("frmwordlist"));
    connect(byyear, &QAction::triggered, this, [] {
        formlauncher::open(QStringLiteral("frmwordlist"), {QStringLiteral("Agegroup")});
    });

    QMenu *quiz = pad(QStringLiteral("padquiz"), QStringLiteral("&Quiz"));
    QAction *start = entry(quiz, QStringLiteral("mnustart"), QStringLiteral("&Start..."));
    start->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    start->setShortcutContext(Qt::ApplicationShortcut);
    mpractice << start;
    mneeds << qMakePair(start, QStringLiteral("frmtestselect"));
    connect(start, &QAction::triggered, this, &mainmenu::startquiz);
    QAction *progress =
        entry(quiz, QStringLiteral("mnuprogress"), QStringLiteral("My &Progress..."));
    mpractice << progress;
    mneeds << qMakePair(progress, QStringLiteral("frmprogress"));
    connect(progress, &QAction::triggered, this,
            [] { formlauncher::open(QStringLiteral("frmprogress")); });
    new weakspotsentry(quiz, entry(quiz, QStringLiteral("mnuweakspots"),
                                   QStringLiteral("Practise &Weak Spots...")));
    QAction *classresults =
        entry(quiz, QStringLiteral("mnuclassresults"), QStringLiteral("&Class Results..."));
    mpractice << classresults;
    mneeds << qMakePair(classresults, QStringLiteral("frmclassresults"));
    connect(classresults, &QAction::triggered, this,
            [] { formlauncher::open(QStringLiteral("frmclassresults")); });

    QMenu *tools = pad(QStringLiteral("padtools"), QStringLiteral("T&ools"));
    QAction *header =
        entry(tools, QStringLiteral("mnuheaderfooter"), QStringLiteral("&Header and Footer..."));
    mpractice << header;
    mneeds << qMakePair(header, QStringLiteral("frmrephead"));
    connect(header, &QAction::triggered, this,
            [] { formlauncher::open(QStringLiteral("frmrephead")); });
    QAction *bank =
        entry(tools, QStringLiteral("mnuquestionbank"), QStringLiteral("&Question Bank..."));
    mpractice << bank;
    mneeds << qMakePair(bank, QStringLiteral("frmquestionbank"));
    connect(bank, &QAction::triggered, this,
            [] { formlauncher::open(QStringLiteral("frmquestionbank")); });

    QMenu *help = pad(QStringLiteral("padhelp"), QStringLiteral("&Help"));
    // The key F1 belongs to the shell's help binding; the entry only shows it.
    QAction *contents = entry(help, QStringLiteral("mnucontents"), QStringLiteral("&Contents\tF1"));
    contents->setIcon(window->style()->standardIcon(QStyle::SP_DialogHelpButton));
    mneeds << qMakePair(contents, helpform);
    connect(contents, &QAction::triggered, this, [] { formlauncher::open(helpform); });
    help->addSeparator();
    QAction *requirements = entry(help, QStringLiteral("mnusystemrequirements"),
                                  QStringLiteral("&System Requirements"));
    mpractice << requirements;
    mneeds << qMakePair(requirements, helpform);
    connect(requirements, &QAction::triggered, this, [] { formlauncher::open(helpform, {38}); });
    help->addSeparator();
    QAction *about = entry(help, QStringLiteral("mnuabout"), QStringLiteral("&About..."));
    mpractice << about;
    connect(about, &QAction::triggered, this, [] { (new frmabout)->show(); });
    help->addSeparator();
    QAction *license =
        entry(help, QStringLiteral("mnulicense"), QStringLiteral("&License Agreement"));
    mpractice << license;
    mneeds << qMakePair(license, helpform);
    connect(license, &QAction::triggered, this, [] { formlauncher::open(helpform, {23}); });
    help->addSeparator();
    QAction *web = entry(help, QStringLiteral("mnuweb"), shellsettings::productaddress());
    web->setIcon(picture(QStringLiteral("GRAPHICS\\explorericon.gif")));
    mpractice << web;
    connect(web, &QAction::triggered, this, [] { openshell(shellsettings::productaddress()); });

    connect(&globals(), &runstate::changed, this, &mainmenu::update);
    update();
    window->relayout();
}

QMenu *mainmenu::pad(const QString &name, const QString &caption)
{
    QMenu *menu = mwindow->menuBar()->addMenu(caption);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name + QStringLiteral("action"));
    // Forms may be registered after the bar was built.
    connect(menu, &QMenu::aboutToShow, this, &mainmenu::update);
    mpads << menu;
    return menu;
}

QAction *mainmenu::entry(QMenu *menu, const QString &name, const QString &caption)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(name);
    action->setStatusTip(shellsettings::statusmessage());
    return action;
}

void mainmenu::startquiz()
{
    // The shortcut reaches here even while the pads are locked by an open
    // form; the menu would not let the entry be chosen then.
    if (globals().mformobj() || globals().gpractice())
        return;
    formlauncher::open(QStringLiteral("frmtestselect"),
                       {false, false, false, false, false, false, false, 1});
}

void mainmenu::update()
{
    for (QMenu *menu : std::as_const(mpads))
        menu->menuAction()->setEnabled(!globals().mformobj());
    QSet<QAction *> entries(mpractice.cbegin(), mpractice.cend());
    for (const auto &need : std::as_const(mneeds))
        entries.insert(need.first);
    for (QAction *action : std::as_const(entries)) {
        bool on = !(globals().gpractice() && mpractice.contains(action));
        for (const auto &need : std::as_const(mneeds))
            if (need.first == action && !formlauncher::has(need.second))
                on = false;
        action->setEnabled(on);
    }
}

mainmenu *remmenu(mainwindow *window)
{
    return new mainmenu(window);
}
