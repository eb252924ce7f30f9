// Takes the screen pictures of the help pages from the program itself: a
// fresh program folder with the shipped questions, the main window, and one
// quiz walked from the criteria form to the results summary. Run through
// make.sh, which builds it and writes the pictures beside this file.
#include "controls/myclosebutton.h"
#include "database/datasession.h"
#include "platform/audioplayer.h"
#include "platform/randomsource.h"
#include "printing/registerforms.h"
#include "printing/reportpreview.h"
#include "questionbank/registerforms.h"
#include "quiz/frmoptions.h"
#include "quiz/registerforms.h"
#include "results/frmrepeatoptions.h"
#include "results/registerforms.h"
#include "selection/frmtestselect.h"
#include "selection/registerforms.h"
#include "shell/formlauncher.h"
#include "shell/frmstart.h"
#include "shell/frmuser.h"
#include "shell/globals.h"
#include "shell/helpkey.h"
#include "shell/mainwindow.h"
#include "shell/myform.h"
#include "shell/remmenu.h"
#include "shell/startup.h"
#include "support/messagerecorder.h"
#include "support/programfolder.h"
#include "userdata/ownquestions.h"
#include "userdata/snapshot.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>

namespace {

QString outdir;

void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

void save(const QPixmap &picture, const QString &name, int width = 0)
{
    const QPixmap out = width > 0 && picture.width() > width
                            ? picture.scaledToWidth(width, Qt::SmoothTransformation)
                            : picture;
    out.save(QDir(outdir).filePath(name), "PNG");
}

// A form as the user sees it: its caption in a strip above it, as a plain
// desktop draws it (the offscreen platform draws no window frames).
QPixmap framed(QWidget *w)
{
    const QPixmap inside = w->grab();
    const int strip = w->windowFlags().testFlag(Qt::FramelessWindowHint) ? 0 : 24;
    QPixmap out(inside.width() + 2, inside.height() + strip + 2);
    out.fill(QColor(0x1b, 0x2a, 0x4a));
    QPainter p(&out);
    p.drawPixmap(1, strip + 1, inside);
    if (strip) {
        p.setPen(Qt::white);
        QFont f = p.font();
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRect(8, 0, out.width() - 16, strip), Qt::AlignVCenter | Qt::AlignLeft,
                   w->windowTitle());
    }
    return out;
}

// The main window with every form that stands over it.
QPixmap screen(mainwindow *window)
{
    QPixmap out = window->grab();
    QPainter p(&out);
    const QPoint origin = window->mapToGlobal(QPoint(0, 0));
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w == window || !w->isVisible() || w->isMinimized())
            continue;
        const QPixmap f = framed(w);
        const int strip = f.height() - w->height() - 2;
        p.drawPixmap(w->mapToGlobal(QPoint(0, 0)) - origin - QPoint(1, strip + 1), f);
    }
    return out;
}

template <class T> T *child(QWidget *w, const char *name)
{
    return w->findChild<T *>(QLatin1String(name));
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    outdir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();

    programfolder folder(programfolder::shippedbank);
    messagerecorder messages;
    globals().reset();
    randomsource::seed(1983);
    audio::setplayerfactory([] { return std::unique_ptr<audioplayer>(); });
    audio::setsoundplayer([](const QString &) {});
    shell::registerforms();
    helpkey::instance().install();
    selection::registerforms();
    quiz::registerforms();
    results::registerforms();
    printing::registerforms();
    questionbank::registerforms();

    // Backups of the last days, each with one own question more.
    const QStringList finals = {QStringLiteral("1983"), QStringLiteral("1987"),
                                QStringLiteral("1992")};
    for (int day = 0; day < 3; ++day) {
        datasession session;
        questionfile::record q;
        q.year = finals.at(day);
        q.category = QStringLiteral("General");
        q.difficulty = QStringLiteral("Easy");
        q.question =
            QStringLiteral("Which ground held the final of the %1 World Cup?").arg(finals.at(day));
        q.options = {QStringLiteral("Lord's"), QStringLiteral("Eden Gardens"),
                     QStringLiteral("Melbourne Cricket Ground"), QStringLiteral("The Oval")};
        q.correct = day;
        ownquestions::save(session, q);
        snapshot::take(QDateTime(QDate(2026, 12, 29 + day), QTime(18 + day, 10 * day + 5)));
    }

    auto window = std::make_unique<mainwindow>();
    window->setCentralWidget(new frmstart);
    remmenu(window.get());
    window->resize(1024, 720);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return 1;

    // Signing in.
    QPointer<frmuser> user = new frmuser(window.get());
    user->show();
    child<QLineEdit>(user, "TxtName")->setText(QStringLiteral("Imran"));
    settle();
    save(framed(user), QStringLiteral("signin.png"));
    child<QPushButton>(user, "cmdOK")->click();
    settle();
    save(screen(window.get()), QStringLiteral("start.png"), 560);

    // The header and footer dialog.
    if (QWidget *header = formlauncher::open(QStringLiteral("frmrephead"))) {
        settle();
        save(framed(header), QStringLiteral("headerfooter.png"));
        child<QPushButton>(header, "Myclosebutton1")->click();
        settle();
    }

    // The question bank, on the keyword "Kapil".
    if (QWidget *bank = formlauncher::open(QStringLiteral("frmquestionbank"))) {
        child<QLineEdit>(bank, "txtFilter")->setText(QStringLiteral("Kapil"));
        settle();
        save(framed(bank), QStringLiteral("questionbank.png"), 560);
        child<QPushButton>(bank, "cmdClose")->click();
        settle();
    }

    // The criteria form.
    window->findChild<QAction *>(QStringLiteral("mnustart"))->trigger();
    settle();
    auto *criteria =
        qobject_cast<frmtestselect *>(formlauncher::findopen(QStringLiteral("FRMTESTSELECT")));
    child<QLineEdit>(criteria, "MytextboxKeywords")->setText(QStringLiteral("final"));
    settle();
    save(framed(criteria), QStringLiteral("criteria.png"));
    child<QPushButton>(criteria, "cmdstart")->click();
    settle();
    criteria->greettick();
    settle();

    // The quiz: a question, a wrong answer, the options panel.
    auto *quiz = qobject_cast<frmoptions *>(formlauncher::findopen(QStringLiteral("frmoptions")));
    QApplication::setActiveWindow(quiz);
    settle();
    save(quiz->grab(), QStringLiteral("quiz.png"), 520);
    quiz->clickletter(quiz->correctoption() % 4 + 1);
    settle();
    save(quiz->grab(), QStringLiteral("quizwrong.png"), 520);
    quiz->greettick();
    quiz->nextclick();
    settle();
    quiz->clickletter(quiz->correctoption());
    quiz->greettick();
    settle();
    quiz->closebutton()->click();
    settle();
    save(quiz->grab(), QStringLiteral("quizoptions.png"), 520);

    // The results summary.
    child<QPushButton>(quiz, "cmdoptionSummary")->click();
    settle();
    if (QWidget *summary = formlauncher::findopen(QStringLiteral("frmrepeatoptions"))) {
        save(framed(summary), QStringLiteral("summary.png"), 560);
        // The help window on the summary's topic.
        QApplication::setActiveWindow(summary);
        QTest::keyClick(summary, Qt::Key_F1);
        settle();
        if (QWidget *help = formlauncher::findopen(QStringLiteral("frmhelp"))) {
            save(framed(help), QStringLiteral("helpwindow.png"), 560);
            help->close();
        }
        // A printout in its preview: the quiz cards with answers.
        if (auto *results = qobject_cast<frmrepeatoptions *>(summary)) {
            results->onselectiontest(3);
            settle();
            if (auto *preview =
                    qobject_cast<printing::reportpreview *>(QApplication::activeModalWidget())) {
                preview->setzoom(printing::reportpreview::fitwidth);
                settle();
                save(preview->grab(), QStringLiteral("preview.png"), 560);
                preview->close();
            }
        }
    }

    // Restore from a Backup, once the quiz is on the record.
    if (auto *summary =
            qobject_cast<myform *>(formlauncher::findopen(QStringLiteral("frmrepeatoptions"))))
        summary->release();
    settle();
    if (QWidget *restore = formlauncher::open(QStringLiteral("frmrestore"))) {
        settle();
        save(framed(restore), QStringLiteral("restore.png"));
        child<QPushButton>(restore, "cmdClose")->click();
        settle();
    }

    window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    audio::setplayerfactory({});
    audio::setsoundplayer({});
    return 0;
}
