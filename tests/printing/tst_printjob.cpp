// The frame of every printout: the wait message, the caught failures and
// their one message, the preview window and what it prints.
#include "pdftext.h"
#include "previews.h"

#include "platform/apperror.h"
#include "platform/lastfolder.h"
#include "platform/printers.h"
#include "printing/printjob.h"
#include "printing/reportpreview.h"
#include "printing/worktable.h"
#include "shell/errlog.h"
#include "shell/frmerrlog.h"
#include "shell/globals.h"
#include "shell/mainwindow.h"
#include "support/filebytes.h"
#include "support/fixedfacts.h"
#include "support/messagerecorder.h"
#include "support/programfolder.h"

#include <QApplication>
#include <QFileInfo>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QToolButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>
#include <memory>

#include <csignal>
#include <sys/resource.h>

using printing::printjob;
using printing::reportpreview;

class tst_printjob : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void preview_opens_with_or_without_a_printer_data();
    void preview_opens_with_or_without_a_printer();
    void preview_sits_on_the_main_window_50_pixels_less_high_data();
    void preview_sits_on_the_main_window_50_pixels_less_high();
    void the_wait_message_is_on_screen_before_the_work_starts();
    void failure_before_the_preview_skips_it_and_says_so_once_data();
    void failure_before_the_preview_skips_it_and_says_so_once();
    void errors_go_to_the_printout_while_it_runs_and_to_the_global_handler_after();
    void every_way_out_removes_the_wait_message_data();
    void every_way_out_removes_the_wait_message();
    void export_and_print_write_the_previewed_pages();
    void long_export_shows_its_progress_and_can_be_stopped_data();
    void long_export_shows_its_progress_and_can_be_stopped();
    void failed_export_says_so_at_once_and_keeps_the_old_file_data();
    void failed_export_says_so_at_once_and_keeps_the_old_file();
    void print_asks_for_the_printer_or_a_pdf_file_data();
    void print_asks_for_the_printer_or_a_pdf_file();
    void the_pdf_dialog_opens_in_the_folder_chosen_last();
    void navigation_and_zoom_follow_the_pages();
    void the_pages_shown_follow_the_page_box_data();
    void the_pages_shown_follow_the_page_box();
    void after_a_zoom_is_chosen_the_keys_turn_the_pages();
    void fit_width_fills_the_view_as_soon_as_the_preview_opens();
    void a_long_report_shows_its_first_pages_while_the_rest_are_counted();
    void a_page_beyond_those_counted_is_shown_once_it_is();
    void closing_the_preview_while_counting_stops_the_count();

private:
    static QWidget *visiblewidget(const QString &name);
    static void writeitems(int count);
    static printjob::request itemsrequest();
    // The preview of `count` items, as a printout opens it.
    static reportpreview *openitems(int count);

    std::unique_ptr<programfolder> mfolder;
    std::unique_ptr<messagerecorder> mmessages;
    std::unique_ptr<mainwindow> mwindow;
};

namespace {
const char *itemstemplate = R"(<report name="Items" table="items">
  <pageheader><text>{caption} {rephead1}</text></pageheader>
  <detail><text>{name}</text></detail>
  <pagefooter><text>Page {page} of {pages}</text></pagefooter>
</report>)";
} // namespace

void tst_printjob::init()
{
    mfolder = std::make_unique<programfolder>();
    mmessages = std::make_unique<messagerecorder>();
    globals().reset();
    printers::setinstalled(QStringList{});
    // The test's own template folder instead of the shipped one.
    QFile::remove(mfolder->file(QStringLiteral("Reports")));
    QDir().mkpath(QStringLiteral("Reports"));
    QFile f(QStringLiteral("Reports/Items.xml"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(itemstemplate);
    f.close();
    mfolder->exec(QStringLiteral("UPDATE config SET rephead1 = 'Quiz Night'"));
    mwindow = std::make_unique<mainwindow>();
    mwindow->setGeometry(60, 40, 900, 640);
    mwindow->show();
}

void tst_printjob::cleanup()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("reportpreview"))
            w->close();
        if (qobject_cast<frmerrlog *>(w)) {
            // The error dialog's closing would quit the program.
            w->disconnect();
            delete w;
        }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    mwindow.reset();
    printers::setinstalled(std::nullopt);
    errlog::reset();
    errlog::setfacts(nullptr);
    mmessages.reset();
    mfolder.reset();
}

QWidget *tst_printjob::visiblewidget(const QString &name)
{
    for (QWidget *w : QApplication::allWidgets())
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}

void tst_printjob::writeitems(int count)
{
    worktable::writer w(QStringLiteral("items"), {{QStringLiteral("name")}});
    for (int i = 0; i < count; ++i)
        w.append({QStringLiteral("Item number %1").arg(i + 1)});
    w.commit();
}

printjob::request tst_printjob::itemsrequest()
{
    return {QStringLiteral("Items"), QStringLiteral("items"), QStringLiteral("Item List"), {}};
}

reportpreview *tst_printjob::openitems(int count)
{
    writeitems(count);
    auto *job = new printjob;
    job->preview(itemsrequest());
    return job->window();
}

void tst_printjob::preview_opens_with_or_without_a_printer_data()
{
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("settings");
    QTest::newRow("no printer") << QStringList{} << "NoPrint";
    QTest::newRow("a printer") << QStringList{QStringLiteral("Office")} << "Rpt";
}

void tst_printjob::preview_opens_with_or_without_a_printer()
{
    QFETCH(QStringList, installed);
    QFETCH(QString, settings);
    printers::setinstalled(installed);
    writeitems(120);
    auto *job = new printjob;
    QVERIFY(visiblewidget(QStringLiteral("waitmessage")));
    QCOMPARE(job->settings(), settings);
    QSignalSpy finished(job, &printjob::finished);
    job->preview(itemsrequest());
    QVERIFY(!visiblewidget(QStringLiteral("waitmessage")));
    auto *preview = qobject_cast<reportpreview *>(visiblewidget(QStringLiteral("reportpreview")));
    QVERIFY(preview);
    QCOMPARE(preview->settings(), settings);
    QVERIFY(preview->isModal());
    QVERIFY(preview->windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(preview->findChild<QLabel *>(QStringLiteral("lblcaption"))->text(),
             QStringLiteral("Item List"));
    QVERIFY(job->pagecount() > 1);
    QCOMPARE(preview->pagecount(), job->pagecount());
    QCOMPARE(preview->findChild<QLabel *>(QStringLiteral("lblpages"))->text(),
             QStringLiteral("of %1").arg(job->pagecount()));
    // The preview holds the printout until it is closed.
    QCOMPARE(finished.size(), 0);
    QTest::keyClick(preview, Qt::Key_Escape);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().toBool(), false);
    QVERIFY(mmessages->messages().isEmpty());
    QVERIFY(mwindow->statustext().startsWith(QStringLiteral("Powered by Kestrune - ")));
}

void tst_printjob::preview_sits_on_the_main_window_50_pixels_less_high_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("mainwidth");
    QTest::addColumn<bool>("whole");
    QTest::newRow("short caption") << "Item List" << 900 << true;
    // The longest caption of the program: whole beside the buttons on a
    // main window of the size the program opens at, shortened on one
    // narrower than the caption and every button side by side.
    QTest::newRow("long caption, window as opened")
        << "Multiple Choice Quiz - Without Answers" << 1024 << true;
    QTest::newRow("long caption, narrow window")
        << "Multiple Choice Quiz - Without Answers" << 760 << false;
}

void tst_printjob::preview_sits_on_the_main_window_50_pixels_less_high()
{
    QFETCH(QString, caption);
    QFETCH(int, mainwidth);
    QFETCH(bool, whole);
    mwindow->resize(mainwidth, 640);
    writeitems(3);
    auto *job = new printjob;
    printjob::request r = itemsrequest();
    r.caption = caption;
    job->preview(r);
    QWidget *preview = visiblewidget(QStringLiteral("reportpreview"));
    QVERIFY(preview);
    QVERIFY(QTest::qWaitForWindowExposed(preview));
    const QRect main = mwindow->geometry();
    QCOMPARE(preview->geometry(), QRect(main.left(), main.top(), main.width(), main.height() - 50));
    // Every button stays inside the window; a caption without room is
    // shortened with a mark and can still be read whole in its tip.
    auto *close = preview->findChild<QWidget *>(QStringLiteral("cmdclose"));
    QVERIFY(preview->rect().contains(QRect(close->mapTo(preview, QPoint(0, 0)), close->size())));
    auto *label = preview->findChild<QLabel *>(QStringLiteral("lblcaption"));
    QCOMPARE(label->toolTip(), caption);
    if (whole) {
        QCOMPARE(label->text(), caption);
    } else {
        QVERIFY2(label->text().endsWith(QChar(0x2026)), qPrintable(label->text()));
        QVERIFY(caption.startsWith(label->text().chopped(1)));
    }
    preview->close();
}

void tst_printjob::the_wait_message_is_on_screen_before_the_work_starts()
{
    // The work of a printout keeps the event loop busy: a message that the
    // window server has not shown yet when it begins is never seen, so it
    // stands in the window the user is working in, which is on screen.
    writeitems(3);
    QVERIFY(QTest::qWaitForWindowExposed(mwindow.get()));
    auto *job = new printjob;
    bool exposed = false;
    job->step([&] {
        QWidget *wait = visiblewidget(QStringLiteral("waitmessage"));
        exposed = wait && wait->window() == mwindow.get() && wait->window()->windowHandle() &&
                  wait->window()->windowHandle()->isExposed() &&
                  mwindow->rect().contains(wait->geometry());
    });
    job->end();
    QVERIFY(exposed);
    QVERIFY(!visiblewidget(QStringLiteral("waitmessage")));
}

void tst_printjob::failure_before_the_preview_skips_it_and_says_so_once_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("building the table") << "step";
    QTest::newRow("no such template") << "template";
    QTest::newRow("no work table") << "table";
    QTest::newRow("template does not fit the table") << "field";
}

void tst_printjob::failure_before_the_preview_skips_it_and_says_so_once()
{
    QFETCH(QString, fault);
    writeitems(5);
    const QString before = QDir::currentPath();
    printjob::request r = itemsrequest();
    auto *job = new printjob;
    QSignalSpy finished(job, &printjob::finished);
    if (fault == QLatin1String("step"))
        QVERIFY(!job->step([] { throw apperror(QStringLiteral("disk full")); }));
    else if (fault == QLatin1String("template"))
        r.templatename = QStringLiteral("NoSuchReport");
    else if (fault == QLatin1String("table"))
        r.table = QStringLiteral("nosuchtable");
    else {
        QFile f(QStringLiteral("Reports/Items.xml"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<report><group field=\"missing\"/><detail/></report>");
    }
    // A step after a failure does not run.
    bool ran = false;
    if (fault == QLatin1String("step"))
        QVERIFY(!job->step([&] { ran = true; }));
    QVERIFY(!ran);
    QDir::setCurrent(QDir::tempPath());
    job->preview(r);
    QVERIFY(!visiblewidget(QStringLiteral("reportpreview")));
    QVERIFY(!visiblewidget(QStringLiteral("waitmessage")));
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().toBool(), true);
    QCOMPARE(mmessages->texts(), QStringList{QStringLiteral("Error while printing.")});
    QCOMPARE(mmessages->messages().first().icon, QMessageBox::Critical);
    // The working folder is the one the printout started in.
    QCOMPARE(QDir::currentPath(), before);
}

void tst_printjob::errors_go_to_the_printout_while_it_runs_and_to_the_global_handler_after()
{
    errlog::setfacts(std::make_unique<fixedfacts>());
    errlog::install();
    writeitems(5);
    auto *job = new printjob;
    job->preview(itemsrequest());
    QVERIFY(job->window());
    // An error that reaches the event loop while the preview is open (a
    // page drawn, a printer failing) belongs to the printout.
    QTimer::singleShot(0, job->window(), [] { throw apperror(QStringLiteral("printer jammed")); });
    try {
        QCoreApplication::processEvents();
    } catch (...) {
        // The test's application has no notify() of its own: hand the
        // error on as the program's does.
        errlog::reportcurrent();
    }
    QVERIFY(job->failed());
    QCOMPARE(job->failure(), QStringLiteral("printer jammed"));
    QVERIFY(!QFile::exists(errlog::logpath()));
    QVERIFY(mmessages->messages().isEmpty());
    job->window()->close();
    QCOMPARE(mmessages->texts(), QStringList{QStringLiteral("Error while printing.")});
    // After the failed printout the next error is the program's again.
    try {
        throw apperror(QStringLiteral("later fault"));
    } catch (...) {
        errlog::reportcurrent();
    }
    QFile log(errlog::logpath());
    QVERIFY(log.open(QIODevice::ReadOnly));
    QVERIFY(log.readAll().contains("later fault"));
    QCOMPARE(mmessages->messages().size(), 1);
}

void tst_printjob::every_way_out_removes_the_wait_message_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("message");
    QTest::newRow("early end, nothing to print") << "early" << false;
    QTest::newRow("failed step, then end") << "failedstep" << true;
    QTest::newRow("failed count") << "failedcount" << true;
    QTest::newRow("preview closed by Close") << "closebutton" << false;
    QTest::newRow("preview closed by Esc") << "escape" << false;
    QTest::newRow("second preview chained") << "chained" << false;
    QTest::newRow("job given up") << "destroyed" << false;
}

void tst_printjob::every_way_out_removes_the_wait_message()
{
    QFETCH(QString, way);
    QFETCH(bool, message);
    writeitems(4);
    // Stands for whatever handles errors outside the printout.
    errlog::localhandler outside;
    auto *job = new printjob;
    QVERIFY(visiblewidget(QStringLiteral("waitmessage")));
    QVERIFY(QApplication::overrideCursor());
    QPointer<printjob> alive(job);
    if (way == QLatin1String("early")) {
        job->end();
    } else if (way == QLatin1String("failedstep")) {
        job->step([] { throw std::runtime_error("no room"); });
        job->end();
    } else if (way == QLatin1String("failedcount")) {
        printjob::request r = itemsrequest();
        r.templatename = QStringLiteral("Missing");
        job->preview(r);
    } else if (way == QLatin1String("closebutton") || way == QLatin1String("escape")) {
        job->preview(itemsrequest());
        QWidget *preview = job->window();
        QVERIFY(preview);
        if (way == QLatin1String("escape"))
            QTest::keyClick(preview, Qt::Key_Escape);
        else
            QTest::mouseClick(preview->findChild<QWidget *>(QStringLiteral("cmdclose")),
                              Qt::LeftButton);
    } else if (way == QLatin1String("chained")) {
        job->preview(itemsrequest(), [job] {
            printjob::request second = itemsrequest();
            second.caption = QStringLiteral("Second");
            job->preview(second);
        });
        job->window()->close();
        QVERIFY(job->window());
        QCOMPARE(job->window()->caption(), QStringLiteral("Second"));
        job->window()->close();
    } else {
        delete job;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!visiblewidget(QStringLiteral("waitmessage")));
    QVERIFY(!visiblewidget(QStringLiteral("reportpreview")));
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(alive.isNull());
    // The printout no longer catches errors.
    errlog::report(errorinfo{1, QStringLiteral("after the printout"), {}, {}, 0});
    QCOMPARE(outside.errors(), 1);
    QCOMPARE(mmessages->texts().contains(QStringLiteral("Error while printing.")), message);
}

void tst_printjob::long_export_shows_its_progress_and_can_be_stopped_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("older");
    QTest::newRow("written to the end") << QStringLiteral("end") << false;
    QTest::newRow("written to the end over an older file") << QStringLiteral("end") << true;
    QTest::newRow("cancelled") << QStringLiteral("cancel") << false;
    QTest::newRow("cancelled over an older file") << QStringLiteral("cancel") << true;
    QTest::newRow("preview closed while writing") << QStringLiteral("close") << true;
}

void tst_printjob::long_export_shows_its_progress_and_can_be_stopped()
{
    QFETCH(QString, how);
    QFETCH(bool, older);
    writeitems(3000);
    auto *job = new printjob;
    job->preview(itemsrequest());
    reportpreview *preview = job->window();
    QVERIFY(preview);
    previews::counted(preview);
    const int pages = preview->pagecount();
    QVERIFY2(pages > reportpreview::pdfatonce, qPrintable(QString::number(pages)));
    const QString file = mfolder->file(QStringLiteral("long.pdf"));
    const QByteArray was = "%PDF-1.4 an older export, whole\n%%EOF\n";
    if (older) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(was);
    }
    const QStringList before = QDir(mfolder->path()).entryList(QDir::Files | QDir::Hidden);

    preview->startpdf(file);
    QVERIFY(preview->writingpdf());
    auto *progress = preview->findChild<QProgressDialog *>(QStringLiteral("pdfprogress"));
    QVERIFY(progress);
    QVERIFY(progress->isVisible());
    QCOMPARE(progress->maximum(), pages);
    QCOMPARE(progress->value(), 0);
    // No second export or a print beside it.
    QVERIFY(!preview->findChild<QToolButton *>(QStringLiteral("cmdpdf"))->isEnabled());
    QVERIFY(!preview->findChild<QToolButton *>(QStringLiteral("cmdprint"))->isEnabled());
    // A step writes some pages and tells how far it is; nothing is in the
    // file's place until the last page is written.
    QVERIFY(preview->pdfstep(5));
    QCOMPARE(progress->value(), 5);
    if (!qEnvironmentVariableIsEmpty("CORVANTIS_SCREENSHOTS"))
        progress->grab().save(qEnvironmentVariable("CORVANTIS_SCREENSHOTS") +
                              QStringLiteral("/pdfprogress.png"));
    QCOMPARE(QFileInfo::exists(file), older);
    if (older)
        QCOMPARE(filebytes(file), was);

    if (how == QLatin1String("end")) {
        while (preview->pdfstep())
            QVERIFY(progress->value() < pages);
        QVERIFY(!preview->writingpdf());
        QCOMPARE(pdftext::pages(file).size(), pages);
        QVERIFY(mmessages->texts().isEmpty());
        QVERIFY(preview->findChild<QToolButton *>(QStringLiteral("cmdpdf"))->isEnabled());
    } else {
        if (how == QLatin1String("cancel"))
            QTest::mouseClick(progress->findChild<QPushButton *>(), Qt::LeftButton);
        else
            preview->close();
        QVERIFY(!preview->writingpdf());
        QVERIFY(!preview->pdfstep());
        // The file that was there is as it was, and nothing half-written is
        // left beside it.
        QCOMPARE(QFileInfo::exists(file), older);
        if (older)
            QCOMPARE(filebytes(file), was);
        QCOMPARE(QDir(mfolder->path()).entryList(QDir::Files | QDir::Hidden), before);
    }
    QPointer<reportpreview> still(preview);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (still) {
        QVERIFY(!still->findChild<QProgressDialog *>(QStringLiteral("pdfprogress")));
        still->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void tst_printjob::export_and_print_write_the_previewed_pages()
{
    writeitems(150);
    auto *job = new printjob;
    job->preview(itemsrequest());
    reportpreview *preview = job->window();
    QVERIFY(preview);
    const QString file = mfolder->file(QStringLiteral("export.pdf"));
    QVERIFY(preview->exportpdf(file));
    const QStringList pages = pdftext::pages(file);
    QCOMPARE(pages.size(), preview->pagecount());
    QVERIFY(pages.first().contains(QStringLiteral("Item List Quiz Night")));
    QVERIFY(pdftext::flat(pages.last())
                .endsWith(QStringLiteral("Page %1 of %1").arg(preview->pagecount())));
    // Print draws the same pages on the printer (here one that writes PDF),
    // and a range of them when asked.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString printed = mfolder->file(QStringLiteral("printed.pdf"));
    printer.setOutputFileName(printed);
    preview->printto(printer, 2, 3);
    const QStringList two = pdftext::pages(printed);
    QCOMPARE(two.size(), 2);
    QCOMPARE(pdftext::flat(two.at(0)), pdftext::flat(pages.at(1)));
    QCOMPARE(pdftext::flat(two.at(1)), pdftext::flat(pages.at(2)));
    preview->close();
    QVERIFY(mmessages->messages().isEmpty());
}

void tst_printjob::failed_export_says_so_at_once_and_keeps_the_old_file_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("full");
    QTest::addColumn<QString>("cause");
    // The disk fills part-way through the file: no file may grow past 4 KB
    // (a write past the limit fails rather than ending the process).
    QTest::newRow("full disk, over an older PDF") << "old.pdf" << true << "The disk is full.";
    QTest::newRow("a folder that is not there") << "no/such/folder/x.pdf" << false
                                                << "No such file or directory";
}

void tst_printjob::failed_export_says_so_at_once_and_keeps_the_old_file()
{
    QFETCH(QString, target);
    QFETCH(bool, full);
    QFETCH(QString, cause);
    writeitems(150);
    const QString file = mfolder->file(target);
    const QByteArray older = "%PDF-1.4 an older export, whole\n%%EOF\n";
    if (!target.contains(QLatin1Char('/'))) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(older);
    }
    const QStringList before = QDir(mfolder->path()).entryList(QDir::Files | QDir::Hidden);
    auto *job = new printjob;
    job->preview(itemsrequest());
    reportpreview *preview = job->window();
    QVERIFY(preview);

    rlimit saved{};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    if (full) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved;
        limit.rlim_cur = 4096;
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    const bool written = preview->exportpdf(file);
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &saved), 0);
    std::signal(SIGXFSZ, SIG_DFL);
    QVERIFY(!written);

    // Told at once, naming the file and the cause; the preview stays.
    QCOMPARE(mmessages->messages().size(), 1);
    const messagebox::message told = mmessages->messages().first();
    QCOMPARE(told.icon, QMessageBox::Critical);
    QVERIFY2(told.text.contains(QDir::toNativeSeparators(file)), qPrintable(told.text));
    QVERIFY2(told.text.contains(cause), qPrintable(told.text));
    QVERIFY(preview->isVisible());
    // The file that was there is whole, and nothing half-written is left.
    if (full) {
        QCOMPARE(filebytes(file), older);
        QVERIFY(told.text.contains(QStringLiteral("kept as it was")));
    } else {
        QVERIFY(!QFileInfo::exists(file));
    }
    QCOMPARE(QDir(mfolder->path()).entryList(QDir::Files | QDir::Hidden), before);
    // Told once: the end of the printout says nothing more.
    preview->close();
    QCOMPARE(mmessages->messages().size(), 1);
    // With room again the same export goes through.
    if (full) {
        auto *again = new printjob;
        again->preview(itemsrequest());
        QVERIFY(again->window()->exportpdf(file));
        QVERIFY(pdftext::pages(file).size() > 1);
        again->window()->close();
    }
}

void tst_printjob::print_asks_for_the_printer_or_a_pdf_file_data()
{
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QStringList>("said");
    QTest::newRow("a printer: the print dialog")
        << QStringList{QStringLiteral("Office")} << "printdialog" << QStringList{};
    QTest::newRow("no printer: a PDF file, saying why")
        << QStringList{} << "pdfdialog"
        << QStringList{QStringLiteral("No printer is installed on this computer.\n"
                                      "The printout is saved as a PDF file instead.")};
}

void tst_printjob::print_asks_for_the_printer_or_a_pdf_file()
{
    QFETCH(QStringList, installed);
    QFETCH(QString, dialog);
    QFETCH(QStringList, said);
    printers::setinstalled(installed);
    writeitems(90);
    auto *job = new printjob;
    job->preview(itemsrequest());
    reportpreview *preview = job->window();
    QTest::mouseClick(preview->findChild<QWidget *>(QStringLiteral("cmdprint")), Qt::LeftButton);
    QCOMPARE(mmessages->texts(), said);
    for (const messagebox::message &m : mmessages->messages())
        QCOMPARE(m.icon, QMessageBox::Information);
    mmessages->clear();
    // The dialog does not hold the program: the click has returned.
    const QString file = mfolder->file(QStringLiteral("printed.pdf"));
    if (dialog == QLatin1String("printdialog")) {
        auto *d = preview->findChild<QPrintDialog *>(dialog);
        QVERIFY(d && d->isVisible());
        // The user chooses the dialog's print to file (never a real printer
        // from a test) and names the file.
        auto *choice = d->findChild<QComboBox *>(QStringLiteral("printers"));
        QVERIFY(choice);
        const int tofile = choice->findText(QStringLiteral("PDF"), Qt::MatchContains);
        QVERIFY(tofile >= 0);
        choice->setCurrentIndex(tofile);
        auto *name = d->findChild<QLineEdit *>(QStringLiteral("filename"));
        QVERIFY(name);
        name->setText(file);
        d->accept();
    } else {
        auto *d = preview->findChild<QFileDialog *>(dialog);
        QVERIFY(d && d->isVisible());
        d->selectFile(file);
        QMetaObject::invokeMethod(d, "accept");
    }
    QCOMPARE(pdftext::pages(file).size(), preview->pagecount());
    preview->close();
    QVERIFY(mmessages->messages().isEmpty());
}

void tst_printjob::the_pdf_dialog_opens_in_the_folder_chosen_last()
{
    writeitems(20);
    QTemporaryDir elsewhere;
    const QString file = QDir(elsewhere.path()).filePath(QStringLiteral("chosen.pdf"));
    auto exportdialog = [](reportpreview *preview) {
        QTest::mouseClick(preview->findChild<QWidget *>(QStringLiteral("cmdpdf")), Qt::LeftButton);
        return preview->findChild<QFileDialog *>(QStringLiteral("pdfdialog"));
    };
    auto *first = new printjob;
    first->preview(itemsrequest());
    QFileDialog *d = exportdialog(first->window());
    QVERIFY(d && d->isVisible());
    QVERIFY(QFileInfo(d->directory().path()) != QFileInfo(elsewhere.path()));
    d->selectFile(file);
    QMetaObject::invokeMethod(d, "accept");
    QTRY_VERIFY(QFileInfo::exists(file));
    first->window()->close();
    // The next export, of another printout, starts where the last file went.
    auto *second = new printjob;
    second->preview(itemsrequest());
    d = exportdialog(second->window());
    QVERIFY(d && d->isVisible());
    QCOMPARE(QFileInfo(d->directory().path()), QFileInfo(elsewhere.path()));
    QCOMPARE(lastfolder::folder(), QFileInfo(elsewhere.path()).absoluteFilePath());
    d->reject();
    second->window()->close();
}

void tst_printjob::navigation_and_zoom_follow_the_pages()
{
    writeitems(200);
    auto *job = new printjob;
    job->preview(itemsrequest());
    reportpreview *preview = job->window();
    const int pages = preview->pagecount();
    QVERIFY(pages > 3);
    QCOMPARE(preview->currentpage(), 1);
    QVERIFY(!preview->findChild<QWidget *>(QStringLiteral("cmdprevious"))->isEnabled());
    QTest::mouseClick(preview->findChild<QWidget *>(QStringLiteral("cmdnext")), Qt::LeftButton);
    QCOMPARE(preview->currentpage(), 2);
    QTest::keyClick(preview, Qt::Key_End);
    QCOMPARE(preview->currentpage(), pages);
    QVERIFY(!preview->findChild<QWidget *>(QStringLiteral("cmdlast"))->isEnabled());
    preview->gotopage(pages + 10);
    QCOMPARE(preview->currentpage(), pages);
    QTest::keyClick(preview, Qt::Key_Home);
    QCOMPARE(preview->currentpage(), 1);
    preview->setzoom(reportpreview::factor, 1.0);
    QCOMPARE(qRound(preview->zoomfactor() * 100), 100);
    QTest::mouseClick(preview->findChild<QWidget *>(QStringLiteral("cmdzoomin")), Qt::LeftButton);
    QCOMPARE(qRound(preview->zoomfactor() * 100), 125);
    // Between the listed zooms: shown on its own, the list kept.
    QTest::mouseClick(preview->findChild<QWidget *>(QStringLiteral("cmdzoomin")), Qt::LeftButton);
    auto *zoombox = preview->findChild<QComboBox *>(QStringLiteral("cbozoom"));
    QCOMPARE(zoombox->currentText(), QStringLiteral("156%"));
    QCOMPARE(zoombox->findText(QStringLiteral("50%")), 2);
    zoombox->setCurrentIndex(2);
    emit zoombox->activated(2);
    QCOMPARE(qRound(preview->zoomfactor() * 100), 50);
    QCOMPARE(zoombox->findText(QStringLiteral("156%")), -1);
    preview->setzoom(reportpreview::wholepage);
    QVERIFY(preview->zoomfactor() < 1.0);
    // A page drawn on screen shows ink, not only white paper.
    const QImage shot = preview->grab().toImage();
    int dark = 0;
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2)
            if (qGray(shot.pixel(x, y)) < 100)
                ++dark;
    QVERIFY(dark > 50);
    preview->close();
}

void tst_printjob::the_pages_shown_follow_the_page_box_data()
{
    // How the user moves, and the page the move leads to (0: the last).
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("expected");
    QTest::newRow("next button") << QStringLiteral("cmdnext") << 2;
    QTest::newRow("last button") << QStringLiteral("cmdlast") << 0;
    QTest::newRow("End key") << QStringLiteral("End") << 0;
    QTest::newRow("Page Down key") << QStringLiteral("PageDown") << 2;
    QTest::newRow("Page Down key twice") << QStringLiteral("PageDown PageDown") << 3;
    QTest::newRow("End, then Page Up") << QStringLiteral("End PageUp") << -1;
    QTest::newRow("page box") << QStringLiteral("spnpage") << 4;
}

void tst_printjob::the_pages_shown_follow_the_page_box()
{
    QFETCH(QString, how);
    QFETCH(int, expected);
    reportpreview *preview = openitems(200);
    QVERIFY(QTest::qWaitForWindowExposed(preview));
    auto *area = preview->findChild<QScrollArea *>(QStringLiteral("previewarea"));
    QWidget *view = preview->findChild<QWidget *>(QStringLiteral("pageview"));
    QVERIFY(area && view);
    const int pages = preview->pagecount();
    if (how.startsWith(QLatin1String("cmd")))
        QTest::mouseClick(preview->findChild<QWidget *>(how), Qt::LeftButton);
    else if (how == QLatin1String("spnpage"))
        preview->findChild<QSpinBox *>(how)->setValue(4);
    else
        // Each key goes where a user's key goes: to the control with the focus.
        for (const QString &key : how.split(QLatin1Char(' ')))
            QTest::keyClick(QApplication::focusWidget(), key == QLatin1String("End") ? Qt::Key_End
                                                         : key == QLatin1String("PageUp")
                                                             ? Qt::Key_PageUp
                                                             : Qt::Key_PageDown);
    QCOMPARE(preview->currentpage(), expected <= 0 ? pages + expected : expected);
    // The pages themselves have moved, not only the scroll bar: the view
    // shows the page that the page box names.
    const int scrolled = area->verticalScrollBar()->value();
    QVERIFY(scrolled > 0);
    QCOMPARE(view->y(), -scrolled);
    preview->close();
}

void tst_printjob::after_a_zoom_is_chosen_the_keys_turn_the_pages()
{
    reportpreview *preview = openitems(200);
    QVERIFY(QTest::qWaitForWindowExposed(preview));
    auto *zoombox = preview->findChild<QComboBox *>(QStringLiteral("cbozoom"));
    zoombox->setFocus();
    zoombox->setCurrentIndex(1);
    emit zoombox->activated(1);
    // The keys go back to the pages: End is the last page, not the last zoom.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    QCOMPARE(zoombox->currentText(), QStringLiteral("Whole Page"));
    QCOMPARE(preview->currentpage(), preview->pagecount());
    preview->close();
}

void tst_printjob::fit_width_fills_the_view_as_soon_as_the_preview_opens()
{
    reportpreview *preview = openitems(20);
    // No event has run yet: what a grab taken now shows is what the user
    // first sees.
    auto *area = preview->findChild<QScrollArea *>(QStringLiteral("previewarea"));
    QWidget *view = preview->findChild<QWidget *>(QStringLiteral("pageview"));
    QVERIFY2(view->width() > area->viewport()->width() * 0.9,
             qPrintable(QStringLiteral("pages %1 px wide in a view of %2")
                            .arg(view->width())
                            .arg(area->viewport()->width())));
    QCOMPARE(preview->findChild<QComboBox *>(QStringLiteral("cbozoom"))->currentText(),
             QStringLiteral("Fit Width"));
    preview->close();
}

void tst_printjob::a_long_report_shows_its_first_pages_while_the_rest_are_counted()
{
    writeitems(3000);
    auto *job = new printjob;
    QSignalSpy counted(job, &printjob::counted);
    job->preview(itemsrequest());
    reportpreview *preview = job->window();
    QVERIFY(preview);
    // Open on the first pages, before the rest are counted; no event has run.
    QVERIFY(preview->counting());
    QCOMPARE(preview->pagecount(), printjob::pagesbeforepreview);
    QCOMPARE(job->pagecount(), printjob::pagesbeforepreview);
    auto *pages = preview->findChild<QLabel *>(QStringLiteral("lblpages"));
    QCOMPARE(pages->text(), QStringLiteral("of \u2026"));
    for (const char *name : {"cmdprint", "cmdpdf"})
        QVERIFY(!preview->findChild<QToolButton *>(QLatin1String(name))->isEnabled());
    QVERIFY(preview->findChild<QToolButton *>(QStringLiteral("cmdlast"))->isEnabled());
    // Page 1 is drawn: ink on the page where its rows stand.
    QWidget *view = preview->findChild<QWidget *>(QStringLiteral("pageview"));
    const QImage shown = view->grab(QRect(0, 0, view->width(), 200)).toImage();
    int ink = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            ink += qGray(shown.pixel(x, y)) < 128;
    QVERIFY2(ink > 100, qPrintable(QString::number(ink)));

    // A slice of the count: more pages, the count still to come.
    QVERIFY(preview->layoutstep(5));
    QVERIFY(preview->pagecount() >= printjob::pagesbeforepreview + 5);
    QVERIFY(preview->counting());
    QCOMPARE(pages->text(), QStringLiteral("of \u2026"));
    QCOMPARE(counted.count(), 0);
    // The rest, as the preview's timer runs them between events.
    for (int i = 0; i < 1000 && preview->counting(); ++i)
        QCoreApplication::processEvents();
    QVERIFY(!preview->counting());
    const int all = preview->pagecount();
    QVERIFY2(all > 40, qPrintable(QString::number(all)));
    QCOMPARE(pages->text(), QStringLiteral("of %1").arg(all));
    QCOMPARE(counted.count(), 1);
    QCOMPARE(counted.at(0).at(0).toInt(), all);
    QCOMPARE(job->pagecount(), all);
    for (const char *name : {"cmdprint", "cmdpdf"})
        QVERIFY(preview->findChild<QToolButton *>(QLatin1String(name))->isEnabled());
    // The pages come out as they would have counted at once, with the count.
    QVERIFY(preview->exportpdf(mfolder->file(QStringLiteral("all.pdf"))));
    const QStringList text = pdftext::pages(mfolder->file(QStringLiteral("all.pdf")));
    QCOMPARE(text.size(), all);
    QVERIFY(pdftext::flat(text.first()).contains(QStringLiteral("Page 1 of %1").arg(all)));
    QVERIFY(pdftext::flat(text.last()).contains(QStringLiteral("Item number 3000")));
    // A range of many pages printed comes out as previewed, in order.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(mfolder->file(QStringLiteral("range.pdf")));
    preview->printto(printer, 10, 45);
    const QStringList range = pdftext::pages(mfolder->file(QStringLiteral("range.pdf")));
    QCOMPARE(range.size(), 36);
    for (int i = 0; i < range.size(); ++i)
        QVERIFY2(pdftext::flat(range.at(i)).contains(QStringLiteral("Page %1 of %2").arg(i + 10).arg(all)),
                 qPrintable(range.at(i).left(200)));
    preview->close();
}

void tst_printjob::a_page_beyond_those_counted_is_shown_once_it_is()
{
    writeitems(3000);
    auto *job = new printjob;
    job->preview(itemsrequest());
    reportpreview *preview = job->window();
    QVERIFY(preview && preview->counting());
    // A page not laid out yet: the last one there is shown meanwhile.
    preview->gotopage(30);
    QCOMPARE(preview->currentpage(), printjob::pagesbeforepreview);
    preview->layoutstep(20);
    QCOMPARE(preview->currentpage(), 30);
    // The last page (End) waits for the count; going elsewhere meanwhile
    // takes the place of the wait.
    QTest::keyClick(preview, Qt::Key_End);
    QVERIFY(preview->counting());
    QCOMPARE(preview->currentpage(), preview->pagecount());
    previews::counted(preview);
    QCOMPARE(preview->currentpage(), preview->pagecount());
    QVERIFY(!preview->findChild<QToolButton *>(QStringLiteral("cmdnext"))->isEnabled());

    auto *again = new printjob;
    again->preview(itemsrequest());
    preview = again->window();
    QVERIFY(preview && preview->counting());
    preview->gotopage(reportpreview::lastpage);
    preview->gotopage(2);
    previews::counted(preview);
    QCOMPARE(preview->currentpage(), 2);
    // A number typed beyond the end goes to the last page once counted.
    auto *third = new printjob;
    third->preview(itemsrequest());
    preview = third->window();
    preview->findChild<QSpinBox *>(QStringLiteral("spnpage"))->setValue(100000);
    QCOMPARE(preview->currentpage(), printjob::pagesbeforepreview);
    previews::counted(preview);
    QCOMPARE(preview->currentpage(), preview->pagecount());
}

void tst_printjob::closing_the_preview_while_counting_stops_the_count()
{
    writeitems(3000);
    auto *job = new printjob;
    QSignalSpy finished(job, &printjob::finished);
    QSignalSpy counted(job, &printjob::counted);
    job->preview(itemsrequest());
    QPointer<reportpreview> preview = job->window();
    QVERIFY(preview && preview->counting());
    preview->layoutstep(3);
    QTest::keyClick(preview, Qt::Key_Escape);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toBool(), false);
    // The window goes, and with it the count: nothing runs on after it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(preview.isNull());
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    QCOMPARE(counted.count(), 0);
    QVERIFY(mmessages->messages().isEmpty());
    // The work table is let go of: the next printout replaces it.
    writeitems(5);
    auto *next = new printjob;
    next->preview(itemsrequest());
    QVERIFY(next->window() && !next->window()->counting());
    QCOMPARE(next->pagecount(), 1);
}

QTEST_MAIN(tst_printjob)
#include "tst_printjob.moc"
