#include "printing/printjob.h"

#include "database/datasession.h"
#include "platform/printers.h"
#include "printing/frmrephead.h"
#include "printing/report.h"
#include "printing/reportpreview.h"
#include "shell/globals.h"
#include "shell/mainwindow.h"
#include "shell/messagebox.h"
#include "shell/myform.h"

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace printing {

namespace {

// The window "Please Wait..." stands in: the one the user is working in.
// It is on screen already, so the message is drawn there at once, before the
// work that follows keeps the event loop busy. A window of the message's own
// would be shown by the window server only after that work; waiting for it
// would mean running events (deferred deletions among them) in the middle
// of whatever asked for the printout.
QWidget *hostwindow()
{
    QWidget *active = QApplication::activeWindow();
    if (active && active->isVisible() && active->windowType() != Qt::Popup &&
        active->windowType() != Qt::ToolTip)
        return active;
    mainwindow *window = mainwindow::instance();
    return window && window->isVisible() ? window : nullptr;
}

// "Please Wait...": a small box that stays while the pages are made and
// holds nothing up.
QWidget *makewait()
{
    QWidget *host = hostwindow();
    auto *w =
        host ? new QFrame(host)
             : new QFrame(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    w->setFrameStyle(QFrame::Box | QFrame::Plain);
    w->setObjectName(QStringLiteral("waitmessage"));
    w->setAttribute(Qt::WA_ShowWithoutActivating);
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, QColor(0xfb, 0xf8, 0xee));
    pal.setColor(QPalette::WindowText, QColor(0x16, 0x32, 0x4f));
    w->setPalette(pal);
    auto *layout = new QVBoxLayout(w);
    layout->setContentsMargins(28, 16, 28, 16);
    auto *label = new QLabel(QStringLiteral("Please Wait..."), w);
    label->setObjectName(QStringLiteral("lblwait"));
    QFont f = label->font();
    f.setPointSizeF(f.pointSizeF() * 1.2);
    f.setBold(true);
    label->setFont(f);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    w->adjustSize();
    const QRect area = host ? host->rect() : QRect(QPoint(0, 0), QSize(800, 600));
    w->move(area.center() - QPoint(w->width() / 2, w->height() / 2));
    w->show();
    w->raise();
    w->repaint();
    return w;
}

} // namespace

printjob::printjob(QObject *parent)
    : QObject(parent), msettings(printersettings()), mfolder(QDir::currentPath())
{
    mwait = makewait();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    mcatch.emplace([this](const errorinfo &e) {
        if (!mfailed)
            mtrouble = e.kind;
        fail(e.message);
    });
}

printjob::~printjob()
{
    if (!mended)
        finish(true);
    if (mwindow)
        delete mwindow.data();
}

QString printjob::printersettings()
{
    return printers::installed().isEmpty() ? QStringLiteral("NoPrint") : QStringLiteral("Rpt");
}

bool printjob::step(const std::function<void()> &work)
{
    return attempt(work, false);
}

bool printjob::attempt(const std::function<void()> &work, bool afterfailure)
{
    if (mended || (mfailed && !afterfailure))
        return false;
    return mcatch->run(work);
}

void printjob::fail(const QString &why)
{
    if (!mfailed)
        mfailure = why;
    mfailed = true;
}

bool printjob::waiting() const
{
    return !mwait.isNull();
}

void printjob::removewait()
{
    if (mwait) {
        QApplication::restoreOverrideCursor();
        mwait->hide();
        delete mwait.data();
    }
}

int printjob::count(const request &r)
{
    return prepare(r, false);
}

int printjob::prepare(const request &r, bool first)
{
    mpages = 0;
    mreport.reset();
    // A preview that is shown even after a failure is counted even then.
    attempt(
        [&] {
            auto built = std::make_unique<report>(report::load(r.templatename));
            built->readrows(r.table.isEmpty() ? built->table() : r.table);
            datasession session;
            const QVariantMap config =
                session.first(QStringLiteral("SELECT rephead1, repfooter1 FROM config"));
            // Each is one line, as long as its box lets it be: a longer or
            // broken text in a damaged configuration would wrap down the
            // page until no row had room.
            built->setvariable(QStringLiteral("rephead1"),
                               frmrephead::tidy(config.value(QStringLiteral("rephead1")).toString())
                                   .left(frmrephead::headerlength));
            built->setvariable(
                QStringLiteral("repfooter1"),
                frmrephead::tidy(config.value(QStringLiteral("repfooter1")).toString())
                    .left(frmrephead::footerlength));
            built->setvariable(QStringLiteral("caption"), r.caption);
            built->setvariable(QStringLiteral("product"), gstrproduct);
            for (auto it = r.variables.cbegin(); it != r.variables.cend(); ++it)
                built->setvariable(it.key(), it.value());
            if (first) {
                // The preview opens on its first pages and counts the rest.
                built->startlayout();
                built->layoutmore(pagesbeforepreview);
                mpages = built->pagecount();
            } else {
                mpages = built->paginate();
            }
            mreport = std::move(built);
        },
        r.previewafterfailure);
    return mpages;
}

void printjob::preview(const request &r, std::function<void()> then)
{
    if (mended)
        return;
    const bool earlier = mfailed;
    if (!earlier || r.previewafterfailure)
        prepare(r, true);
    removewait();
    if ((mfailed && !r.previewafterfailure) || !mreport) {
        if (then)
            then();
        else
            end();
        return;
    }
    attempt(
        [&] {
            auto *window = new reportpreview(std::move(*mreport), r.caption, msettings,
                                             mainwindow::instance());
            mreport.reset();
            mwindow = window;
            connect(window, &reportpreview::failed, this, &printjob::fail);
            connect(window, &reportpreview::counted, this, [this](int pages) {
                mpages = pages;
                emit counted(pages);
            });
            connect(window, &reportpreview::closed, this, [this, then] {
                mwindow = nullptr;
                if (then)
                    then();
                else
                    end();
            });
            window->show();
        },
        r.previewafterfailure);
    if (!mwindow) {
        if (then)
            then();
        else
            end();
    }
}

reportpreview *printjob::window() const
{
    return mwindow.data();
}

void printjob::end()
{
    if (mended)
        return;
    finish(false);
    emit finished(mfailed);
    deleteLater();
}

void printjob::finish(bool quiet)
{
    mended = true;
    removewait();
    if (mwindow) {
        // An end while the preview is still open (the caller gave up):
        // the preview goes with the job.
        disconnect(mwindow, nullptr, this, nullptr);
        mwindow->close();
    }
    showstandardstatus();
    QDir::setCurrent(mfolder);
    // The catcher goes before the message, so that an error from here on
    // reaches the global handler again.
    mcatch.reset();
    // The work tables are written into the program folder: a full disk or
    // a read-only folder is named, so the user knows what to put right.
    if (mfailed && !quiet)
        messagebox::stop(mtrouble == trouble::program
                             ? QStringLiteral("Error while printing.")
                             : QStringLiteral("Error while printing.\n") +
                                   troublemessage(mtrouble));
}

} // namespace printing
