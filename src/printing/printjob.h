#pragma once

#include "shell/errlog.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace printing {

class report;
class reportpreview;

// The frame every printout runs in, from its first step to its end:
//
//     auto *job = new printing::printjob;          // "Please Wait...", failures caught
//     job->step([&] { buildwordlist(...); });       // a failure is remembered
//     if (job->failed() || rows == 0) { job->end(); return; }   // early way out
//     job->preview({QStringLiteral("Ratributes"), QStringLiteral("wordlist"),
//                   QStringLiteral("Question List"), {{"reptitle", "List of Questions"}}});
//     connect(job, &printing::printjob::finished, ...);   // after the preview closed
//
// While the job lives, every failure is caught instead of reaching the
// global error handler: failures thrown inside step(), while the pages are
// counted, and any error that reaches the event loop while the preview is
// open. end() (which a preview's closing calls unless the caller chained
// another step) removes the wait message, shows the status-bar message,
// restores the working folder, shows "Error while printing." when a failure
// was caught, and hands errors to the global handler again. The job deletes
// itself after end(); destroying it earlier does the same without a message.
//
// The preview settings are "Rpt" when a printer is installed and "NoPrint"
// when none is; the preview opens either way.
class printjob : public QObject
{
    Q_OBJECT

public:
    struct request
    {
        QString templatename;
        QString table;
        QString caption;
        // {name} values for the template, besides rephead1 and repfooter1
        // (read from config), caption and product, which every report gets.
        QHash<QString, QString> variables;
        // Open the preview even when a failure came before it.
        bool previewafterfailure = false;
    };

    explicit printjob(QObject *parent = nullptr);
    ~printjob() override;

    static QString printersettings();
    QString settings() const { return msettings; }

    // Runs one step of the printout; a failure is caught and remembered.
    // False when the step failed or an earlier failure skipped it.
    bool step(const std::function<void()> &work);
    void fail(const QString &why);
    bool failed() const { return mfailed; }
    QString failure() const { return mfailure; }

    // The wait message is up (until the pages are counted, or end()).
    bool waiting() const;
    void removewait();

    // The counting run: loads the template over the work table and lays it
    // out without output; 0 after a failure.
    int count(const request &r);
    // Lays out the first pages (up to pagesbeforepreview; the preview counts
    // the rest), removes the wait message and opens the preview (unless a
    // failure came first). When the preview closes, `then` runs if given
    // (it may call preview() again), else end().
    void preview(const request &r, std::function<void()> then = {});
    static constexpr int pagesbeforepreview = 20;
    // The page count: of the pages laid out before the preview opened, and
    // of all of them once counted() said so.
    int pagecount() const { return mpages; }
    reportpreview *window() const;

    void end();
    bool ended() const { return mended; }

signals:
    // After end(): whether a failure was caught.
    void finished(bool failed);
    // The preview has counted every page of a report too long to count
    // before it opened.
    void counted(int pages);

private:
    void finish(bool quiet);
    // Loads the report and lays out all of it, or with `first` only its
    // first pages; 0 after a failure.
    int prepare(const request &r, bool first);
    // step(), or with `afterfailure` a step that runs even when an earlier
    // one failed (a preview that is shown even then).
    bool attempt(const std::function<void()> &work, bool afterfailure);

    QString msettings;
    QString mfolder;
    QPointer<QWidget> mwait;
    QPointer<reportpreview> mwindow;
    std::optional<errlog::localhandler> mcatch;
    bool mfailed = false;
    QString mfailure;
    // What stood in the way of the first failure, when the machine's.
    trouble mtrouble = trouble::program;
    bool mended = false;
    int mpages = 0;
    std::unique_ptr<report> mreport;
};

} // namespace printing
