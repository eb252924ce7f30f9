#include "shell/startup.h"

#include "database/datasession.h"
#include "database/installation.h"
#include "database/usedmarks.h"
#include "platform/apperror.h"
#include "platform/chkinstance.h"
#include "platform/folderlock.h"
#include "platform/pathresolver.h"
#include "platform/randomsource.h"
#include "platform/termsignal.h"
#include "shell/accessiblenames.h"
#include "shell/corvantisapp.h"
#include "shell/datacheck.h"
#include "shell/errlog.h"
#include "shell/formlauncher.h"
#include "shell/frmabout.h"
#include "shell/frmchangeuser.h"
#include "shell/frmhelp.h"
#include "shell/frmrestore.h"
#include "shell/frmsplash.h"
#include "shell/frmstart.h"
#include "shell/frmuser.h"
#include "shell/globals.h"
#include "shell/helpkey.h"
#include "shell/mainwindow.h"
#include "shell/messagebox.h"
#include "shell/myquit.h"
#include "shell/remmenu.h"
#include "shell/swallowedkeys.h"
#include "shell/testcontrol.h"
#include "userdata/progress.h"
#include "userdata/recovery.h"
#include "userdata/samequestions.h"
#include "userdata/signins.h"

#include <QDir>
#include <QFile>
#include <QIcon>

#include <chrono>

namespace {

// Process tests start the program as a child with CORVANTIS_MESSAGE_LOG
// naming a file: every message box is then written there and answered with
// its first button instead of waiting for a click nobody can make.
void logmessagesifasked()
{
    const QString log = qEnvironmentVariable("CORVANTIS_MESSAGE_LOG");
    if (log.isEmpty())
        return;
    messagebox::setresponder([log](const messagebox::message &m) {
        QFile file(log);
        if (file.open(QIODevice::Append | QIODevice::Text))
            file.write((QString::number(int(m.icon)) + QLatin1Char('|') +
                        QString(m.text).replace(QLatin1Char('\n'), QStringLiteral("\\n")) +
                        QLatin1Char('\n'))
                           .toUtf8());
        file.close();
        for (QMessageBox::StandardButton b : {QMessageBox::Ok, QMessageBox::Yes, QMessageBox::No})
            if (m.buttons.testFlag(b))
                return b;
        return QMessageBox::Ok;
    });
}

// The start-up benchmark starts the program with CORVANTIS_STARTUP_TRACE
// naming a file: the first painting of the splash screen and of the sign-in
// dialog is written there, each with the system's monotonic clock in
// nanoseconds, which the benchmark compares with the moment it started us.
class firstpaint : public QObject
{
public:
    firstpaint(QWidget *widget, const char *what) : QObject(widget), mwhat(what)
    {
        widget->installEventFilter(this);
    }

    static void watch(QWidget *widget, const char *what)
    {
        if (qEnvironmentVariableIsSet("CORVANTIS_STARTUP_TRACE"))
            new firstpaint(widget, what);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            const auto now = std::chrono::steady_clock::now().time_since_epoch();
            QFile file(qEnvironmentVariable("CORVANTIS_STARTUP_TRACE"));
            if (file.open(QIODevice::Append | QIODevice::Text))
                file.write(QByteArray(mwhat) + ' ' +
                           QByteArray::number(qint64(
                               std::chrono::duration_cast<std::chrono::nanoseconds>(now).count())) +
                           '\n');
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    const char *mwhat;
};

// What the data check found, told and acted on: false when the program
// is to end. A database restored from a backup holds the user's own
// questions and record of progress as they were when it was made; one
// restored from the clean copy holds the shipped bank only. Either way,
// whatever the files that keep them hold beyond that comes back from them,
// before any window shows, and the user is told where the data came from.
// So does whatever a restore or a change cut short by the last run had yet
// to bring back or write. Lines of those files that cannot be read are
// told, and start-up goes on with what came back.
bool carryon(const datacheck::report &check)
{
    if (check.result == datacheck::outcome::denied)
        return false;
    if (check.result == datacheck::outcome::norestore ||
        check.result == datacheck::outcome::badrestore) {
        messagebox::information(datacheck::norestoremessage());
        return false;
    }
    if (check.result == datacheck::outcome::busy) {
        messagebox::stop(datacheck::busymessage());
        return false;
    }
    try {
        datasession session;
        const recovery::report back =
            recovery::atstart(session, check.result == datacheck::outcome::restored);
        if (check.result == datacheck::outcome::restored) {
            const QString told =
                datacheck::restoredmessage(check, back.questions.added, back.progress.added);
            if (!told.isEmpty())
                messagebox::information(told);
        }
        for (const QString &problem : check.problems + back.problems())
            messagebox::exclamation(problem);
    } catch (const apperror &) {
        // Until myset has run a failure is passed over; what did not come
        // back is still marked and comes back at the next start.
    }
    return true;
}

// No question has been drawn yet in this run, and a database made before the
// record of progress existed gets its table, so that nothing stored in it is
// lost. Until myset has run, a failure here is passed over and start-up goes
// on.
void preparedata()
{
    try {
        datasession session;
        usedmarks::clear(session);
    } catch (const apperror &) {
    }
    try {
        datasession session;
        progress::ensurepastresults(session);
        signins::ensuresignins(session);
    } catch (const apperror &) {
    }
    // A database made before the index that finds a question already in
    // the bank gets it now, not in the middle of the user's first import.
    try {
        datasession session;
        ownquestions::indexquestiontexts(session);
    } catch (const apperror &) {
    }
}

// Steps 12 to 16, once the splash screen has gone.
void afterthesplash(mainwindow *window)
{
    myset(window);
    remmenu(window);
    window->setUpdatesEnabled(false);
    auto *screen = new frmstart(window);
    window->setCentralWidget(screen);
    // The start screen's picture is drawn for 1024 by 668.
    window->resize(1024, 720);
    window->show();
    auto *signin = new frmuser(window);
    firstpaint::watch(signin, "signin");
    signin->show();
    window->setquithandler([] { myquit(quitpath::user); });
}

} // namespace

namespace shell {
void preparedata()
{
    ::preparedata();
}

void registerforms()
{
    formlauncher::add(QStringLiteral("frmabout"), [](const QVariantList &, QWidget *) {
        auto *form = new frmabout;
        form->show();
        return form;
    });
    formlauncher::add(QStringLiteral("frmrestore"), openfrmrestore);
    formlauncher::add(QStringLiteral("frmchangeuser"), [](const QVariantList &, QWidget *) {
        auto *form = new frmchangeuser;
        form->show();
        return form;
    });
    // The help window: no arguments for the contents, or the topic number.
    const QString help = QStringLiteral("frmhelp");
    formlauncher::add(help, [](const QVariantList &args, QWidget *) -> QWidget * {
        return frmhelp::open(args.isEmpty() ? 0 : args.first().toInt());
    });
    // F1 and the Help buttons ask the help key for their topic; whatever
    // window is registered under the reserved name shows it.
    static bool listening = false;
    if (!listening) {
        QObject::connect(&helpkey::instance(), &helpkey::requested, &helpkey::instance(),
                         [help](const QString &, int topic) { formlauncher::open(help, {topic}); });
        listening = true;
    }
}
} // namespace shell

void myset(mainwindow *window)
{
    globals().setmformobj(false);
    const QString icon = pathresolver::resolve(QStringLiteral("GRAPHICS\\IC_FENNICK2.ICO"));
    if (!icon.isEmpty()) {
        window->setWindowIcon(QIcon(icon));
        QApplication::setWindowIcon(QIcon(icon));
    }
    window->setMinimumSize(795, 520);
    randomsource::seedfromclock();
    // From here on an error that reaches the event loop is reported, shown
    // and ends the program; until now it was passed over.
    errlog::install();
}

int set(int &argc, char **argv, const std::function<void()> &registerforms)
{
    corvantisapp app(argc, argv);
    // Step 1: every relative path of the program is relative to its folder
    // (for an installed program, the user's folder of it).
    QDir::setCurrent(installation::current().user);
    QApplication::setApplicationName(QStringLiteral("Corvantis"));
    QApplication::setQuitOnLastWindowClosed(false);
    logmessagesifasked();
    if (!testcontrol::startifasked())
        return 2;

    // A SIGTERM that arrives during start-up waits in its pipe until the
    // event loop runs.
    termsignal terminate;
    QObject::connect(&terminate, &termsignal::terminaterequested, &app, &systemend);

    // Step 2.
    mainwindow window;
    window.setWindowTitle(gstrproduct);

    // Step 3.
    chkinstance instance;
    if (!instance.IsRunning(window.windowTitle())) {
        messagebox::stop(QStringLiteral("Cannot run more than one Instance!"));
        return 0;
    }
    // An import or export from the command line on this folder runs to its
    // end first: the data check must not restore under it.
    folderlock marker(QDir::currentPath());
    if (marker.take() == folderlock::result::held) {
        messagebox::stop(datacheck::busymessage());
        return 0;
    }
    QObject::connect(&instance, &chkinstance::raiserequested, &window, [&window] {
        if (window.isMinimized())
            window.showNormal();
        window.raise();
        window.activateWindow();
    });

    // Step 4: the check that holds up the first window costs the same at
    // any size of the bank; the pages themselves are read while the splash
    // screen shows (below).
    if (!carryon(datacheck::checkandrestore()))
        return 0;

    // Step 5.
    swallowedkeys::install();
    helpkey::instance().install();
    accessiblenames::install();
    window.setclosebox(false);
    window.showstatus(QStringLiteral("Powered by Brolmark"));

    // Steps 6, 7 and 9: the globals and myapp; the forms of every subsystem.
    globals().reset();
    resetquitting();
    shell::registerforms();
    registerforms();

    // Step 8, and a table of progress for a database made before it existed.
    preparedata();

    // Step 10.
    if (!pathresolver::resolve(QStringLiteral("HELP\\ZENTREL.qch")).isEmpty())
        helpkey::instance().bind(helpkey::defaulttopic, helpkey::defaulthelpfile());

    // Step 11: the rest of start-up waits for the splash screen to go, and
    // for the reading of every page of the data, which runs meanwhile. Damage
    // found there is met with the same restore as damage found at once.
    datacheck::pagescheck pages;
    bool splashgone = false;
    bool carriedon = false;
    auto goon = [&] {
        if (splashgone && !pages.running() && !carriedon) {
            carriedon = true;
            afterthesplash(&window);
        }
    };
    QObject::connect(&pages, &datacheck::pagescheck::finished, &app, [&] {
        if (pages.damaged()) {
            if (!carryon(datacheck::restoredamaged(QString()))) {
                QCoreApplication::exit(0);
                return;
            }
            preparedata();
        }
        goon();
    });
    auto *splash = new frmsplash(4);
    QObject::connect(splash, &myform::released, &window, [&] {
        splashgone = true;
        goon();
    });
    firstpaint::watch(splash, "splash");
    splash->show();
    pages.start();

    // Step 17.
    const int code = app.exec();
    messagebox::setresponder({});
    return code;
}
