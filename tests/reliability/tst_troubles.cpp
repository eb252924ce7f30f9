// Data held by another program, a full disk and a read-only folder: the
// command line ends with a message and an exit code of its own, never an
// abort; the open program tells the user and runs on; a write waits for a
// lock held a moment; files are replaced only by whole ones.
#include "database/database.h"
#include "database/datasession.h"
#include "database/questionfile.h"
#include "platform/apperror.h"
#include "platform/folderlock.h"
#include "printing/printjob.h"
#include "printing/worktable.h"
#include "questionbank/commandline.h"
#include "userdata/ownquestions.h"
#include "selection/bank.h"
#include "selection/criteriafile.h"
#include "selection/questionsetbuilder.h"
#include "selection/registerforms.h"
#include "shell/errlog.h"
#include "shell/datacheck.h"
#include "shell/errorreport.h"
#include "shell/formlauncher.h"
#include "shell/frmerrlog.h"
#include "shell/globals.h"
#include "shell/myform.h"
#include "support/childprogram.h"
#include "support/filebytes.h"
#include "support/fixedfacts.h"
#include "support/messagerecorder.h"
#include "support/programfolder.h"

#include <QApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTest>

#include <csignal>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

QString header()
{
    return questionfile::columns().join(QLatin1Char('\t')) + QLatin1Char('\n');
}

QString line(const QString &question)
{
    return QStringList{QString(),
                       QStringLiteral("1983"),
                       QStringLiteral("General"),
                       QStringLiteral("Easy"),
                       question,
                       QStringLiteral("One"),
                       QStringLiteral("Two"),
                       QStringLiteral("Three"),
                       QStringLiteral("Four"),
                       QStringLiteral("A"),
                       QStringLiteral("Because."),
                       QStringLiteral("A hint."),
                       QString(),
                       QString(),
                       QString(),
                       QStringLiteral("2026-12-24"),
                       QStringLiteral("A reference")}
               .join(QLatin1Char('\t')) +
           QLatin1Char('\n');
}

QString writequestions(const programfolder &folder, int count)
{
    QString text = header();
    for (int i = 1; i <= count; ++i)
        text += line(QStringLiteral("Own question %1?").arg(i));
    const QString path = folder.file(QStringLiteral("in.tsv"));
    writebytes(path, text.toUtf8());
    return path;
}

int owncount(const programfolder &folder)
{
    return peek(folder, QStringLiteral("SELECT count(*) FROM vocabbnk WHERE vocabid >= 1000000"))
        .toInt();
}

// Another connection to the data, as another program would hold it: a
// write transaction it has begun (readers go on, writers wait), or the whole
// file (nobody reads).
class holder
{
public:
    enum kind { writing, exclusive };
    holder(const QString &path, kind k) : mname(database::uniqueconnection(QStringLiteral("hold")))
    {
        QSqlDatabase db = database::open(mname, path);
        QSqlQuery q(db);
        mheld = q.exec(k == writing ? QStringLiteral("BEGIN IMMEDIATE")
                                    : QStringLiteral("BEGIN EXCLUSIVE")) &&
                q.exec(QStringLiteral("UPDATE config SET skin = skin"));
    }
    ~holder()
    {
        release();
        database::close(mname);
    }
    bool held() const { return mheld; }
    void release()
    {
        if (!mheld)
            return;
        QSqlQuery(QSqlDatabase::database(mname, false)).exec(QStringLiteral("ROLLBACK"));
        mheld = false;
    }
    int released = 0;

private:
    QString mname;
    bool mheld = false;
};

// The disk full for every file of this process: none may grow past `bytes`;
// a write past that fails (EFBIG) instead of ending the process.
class fulldisk
{
public:
    explicit fulldisk(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &msaved);
        rlimit limit = msaved;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~fulldisk()
    {
        ::setrlimit(RLIMIT_FSIZE, &msaved);
        std::signal(SIGXFSZ, SIG_DFL);
    }

private:
    rlimit msaved{};
};

struct ran
{
    int code = -1;
    QString out;
    QString err;
};

ran command(const programfolder &folder, const QStringList &args)
{
    ran r;
    QTextStream out(&r.out);
    QTextStream err(&r.err);
    r.code = questionbank::runcommand(args, folder.path(), folder.path(), out, err).value_or(-1);
    out.flush();
    err.flush();
    return r;
}

QStringList hiddenandall(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

using namespace selection;

class tst_troubles : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void troubles_are_told_apart_data();
    void troubles_are_told_apart();
    void an_import_waits_for_a_write_lock_held_a_moment();
    void the_command_line_ends_with_a_message_and_its_own_code_data();
    void the_command_line_ends_with_a_message_and_its_own_code();
    void the_command_line_refuses_while_the_program_runs();
    void a_read_only_folder_is_named_so_and_export_still_works();
    void a_form_that_meets_a_trouble_stays_closed_and_the_program_runs_on_data();
    void a_form_that_meets_a_trouble_stays_closed_and_the_program_runs_on();
    void a_quiz_start_that_meets_a_trouble_says_so_and_stores_nothing_data();
    void a_quiz_start_that_meets_a_trouble_says_so_and_stores_nothing();
    void troubles_are_told_and_faults_of_the_program_end_it_data();
    void troubles_are_told_and_faults_of_the_program_end_it();
    void the_program_waits_its_turn_while_a_command_works_on_its_folder();
    void a_printout_on_a_full_disk_names_it();
    void the_criteria_file_is_replaced_only_by_a_whole_one();
    void an_error_log_that_cannot_be_written_loses_no_report();
    void a_half_written_report_is_taken_back_from_the_log();

private:
    std::unique_ptr<programfolder> mfolder;
    std::unique_ptr<messagerecorder> mmessages;
};

void tst_troubles::init()
{
    globals().reset();
    mfolder = std::make_unique<programfolder>();
    mmessages = std::make_unique<messagerecorder>();
    // Data held past the wait shows at once.
    database::setbusywait(std::chrono::milliseconds(50));
}

void tst_troubles::cleanup()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *f = qobject_cast<myform *>(w))
            f->release();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    errlog::reset();
    database::setbusywait(std::chrono::milliseconds(5000));
    mmessages.reset();
    mfolder.reset();
}

void tst_troubles::troubles_are_told_apart_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("systemerrno");
    QTest::addColumn<int>("kind");
    QTest::newRow("busy") << SQLITE_BUSY << 0 << int(trouble::busy);
    QTest::newRow("locked table") << SQLITE_LOCKED << 0 << int(trouble::busy);
    QTest::newRow("busy, extended") << SQLITE_BUSY_SNAPSHOT << 0 << int(trouble::busy);
    QTest::newRow("full") << SQLITE_FULL << 0 << int(trouble::diskfull);
    QTest::newRow("write refused for room") << SQLITE_IOERR_WRITE << ENOSPC
                                             << int(trouble::diskfull);
    QTest::newRow("write past the size limit") << SQLITE_IOERR_WRITE << EFBIG
                                                << int(trouble::diskfull);
    QTest::newRow("read-only data") << SQLITE_READONLY << 0 << int(trouble::readonly);
    QTest::newRow("journal refused") << SQLITE_CANTOPEN << EACCES << int(trouble::readonly);
    QTest::newRow("permission") << SQLITE_PERM << 0 << int(trouble::readonly);
    QTest::newRow("disk error") << SQLITE_IOERR_READ << EIO << int(trouble::ioerror);
    QTest::newRow("damaged data is the program's") << SQLITE_CORRUPT << 0
                                                    << int(trouble::program);
    QTest::newRow("a wrong statement is the program's") << SQLITE_ERROR << 0
                                                         << int(trouble::program);
    QTest::newRow("a broken rule is the program's") << SQLITE_CONSTRAINT_NOTNULL << 0
                                                     << int(trouble::program);
}

void tst_troubles::troubles_are_told_apart()
{
    QFETCH(int, code);
    QFETCH(int, systemerrno);
    QFETCH(int, kind);
    QCOMPARE(int(sqlitetrouble(code, systemerrno)), kind);
    QCOMPARE(troubletext(trouble(kind)).isEmpty(), trouble(kind) == trouble::program);
}

void tst_troubles::an_import_waits_for_a_write_lock_held_a_moment()
{
    // The import reads the bank before it writes; it must still wait for
    // the lock, as long as its busy wait, rather than fail at once. Here the
    // other program lets go the first time the import waits.
    const QString file = writequestions(*mfolder, 3);
    holder other(mfolder->dbpath(), holder::writing);
    QVERIFY(other.held());
    datasession session;
    sqlite3 *handle = datasession::sqlitehandle(session.db());
    QVERIFY(handle);
    sqlite3_busy_handler(
        handle,
        [](void *arg, int) {
            auto *h = static_cast<holder *>(arg);
            ++h->released;
            h->release();
            return 1;
        },
        &other);
    ownquestions::importreport report;
    try {
        report = ownquestions::importfile(session, file);
    } catch (const apperror &e) {
        QFAIL(qPrintable(QStringLiteral("the import did not wait: ") + e.message()));
    }
    QVERIFY(report.ok());
    QCOMPARE(report.added, 3);
    QVERIFY(other.released >= 1);
    QCOMPARE(owncount(*mfolder), 3);
}

void tst_troubles::the_command_line_ends_with_a_message_and_its_own_code_data()
{
    QTest::addColumn<QString>("verb");
    QTest::addColumn<int>("hold");
    QTest::addColumn<bool>("full");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("told");
    const int none = -1;
    QTest::newRow("import beside a writer, past the wait")
        << "--import" << int(holder::writing) << false << 5
        << "The quiz data is in use by another program.";
    QTest::newRow("import with the data held whole")
        << "--import" << int(holder::exclusive) << false << 3
        << "The quiz data is in use by another program.";
    QTest::newRow("export with the data held whole")
        << "--export" << int(holder::exclusive) << false << 3
        << "The quiz data is in use by another program.";
    QTest::newRow("export beside a writer reads on") << "--export" << int(holder::writing) << false
                                                    << 0 << "";
    QTest::newRow("import on a full disk") << "--import" << none << true << 5
                                           << "The disk is full.";
}

void tst_troubles::the_command_line_ends_with_a_message_and_its_own_code()
{
    QFETCH(QString, verb);
    QFETCH(int, hold);
    QFETCH(bool, full);
    QFETCH(int, code);
    QFETCH(QString, told);
    // Enough questions that the import's journal outgrows the full disk.
    const QString in = writequestions(*mfolder, 200);
    const QString out = mfolder->file(QStringLiteral("out.tsv"));
    const QByteArray before = filebytes(mfolder->dbpath());
    ran r;
    {
        std::unique_ptr<holder> other;
        if (hold >= 0) {
            other = std::make_unique<holder>(mfolder->dbpath(), holder::kind(hold));
            QVERIFY(other->held());
        }
        std::unique_ptr<fulldisk> disk;
        if (full)
            disk = std::make_unique<fulldisk>(QFileInfo(mfolder->dbpath()).size() + 4096);
        r = command(*mfolder, {verb, verb == QLatin1String("--import") ? in : out});
    }
    QVERIFY2(r.code == code, qPrintable(r.err));
    if (code == 0) {
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
        QVERIFY(QFileInfo(out).size() > 0);
        return;
    }
    QVERIFY2(r.err.contains(told), qPrintable(r.err));
    QVERIFY2(!r.err.contains(QStringLiteral("corrupt")), qPrintable(r.err));
    if (verb == QLatin1String("--import"))
        QVERIFY2(r.err.contains(QStringLiteral("Nothing was imported.")) ||
                     r.err.contains(QStringLiteral("start Corvantis again")),
                 qPrintable(r.err));
    QVERIFY2(!r.out.contains(QStringLiteral("Imported")), qPrintable(r.out));
    // Nothing changed, and the data is whole.
    QCOMPARE(peek(*mfolder, QStringLiteral("PRAGMA integrity_check")).toString(),
             QStringLiteral("ok"));
    QCOMPARE(owncount(*mfolder), 0);
    QCOMPARE(filebytes(mfolder->dbpath()), before);
    // The next run, with the trouble gone, does the work.
    const ran again = command(*mfolder, {verb, verb == QLatin1String("--import") ? in : out});
    QCOMPARE(again.code, 0);
}

void tst_troubles::the_command_line_refuses_while_the_program_runs()
{
    const QString in = writequestions(*mfolder, 2);
    const QString control = mfolder->file(QStringLiteral("control"));
    child program(*mfolder);
    program.setenv(QStringLiteral("CORVANTIS_TEST_CONTROL"), control);
    // The program and the command share the session's runtime folder, where
    // the folder's marker is.
    program.mprocess.start();
    QVERIFY(program.mprocess.waitForStarted(10000));
    // The program is up once its sign-in dialog answers.
    remote ui(control);
    QTRY_VERIFY_WITH_TIMEOUT(ui.ask("label nosuchlabel") == "no", 20000);

    const ran r = command(*mfolder, {QStringLiteral("--import"), in});
    QCOMPARE(r.code, 6);
    QCOMPARE(r.err.trimmed(), questionbank::runningmessage());
    QCOMPARE(owncount(*mfolder), 0);
    // The program runs on, untouched.
    QCOMPARE(program.mprocess.state(), QProcess::Running);
    QCOMPARE(ui.ask("label nosuchlabel"), QByteArray("no"));
    program.mprocess.kill();
    program.mprocess.waitForFinished(5000);
    // A marker left by a program that died does not stand in the way.
    const ran after = command(*mfolder, {QStringLiteral("--import"), in});
    QCOMPARE(after.code, 0);
    QCOMPARE(owncount(*mfolder), 2);
}

void tst_troubles::a_read_only_folder_is_named_so_and_export_still_works()
{
    // As root a folder's permissions mean nothing: the program runs as a
    // user that owns neither the folder nor its data.
    if (::geteuid() != 0)
        QSKIP("changing to another user needs root; as that user a read-only folder shows");
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (setpriv.isEmpty())
        QSKIP("setpriv is needed to run the program without root");
    const QString exe = mfolder->installexecutable();
    // That user may not reach the build folder (a clone in root's home).
    const QString libraries = mfolder->installlibraries();
    const QString in = writequestions(*mfolder, 2);
    QTemporaryDir outdir;
    QVERIFY(::chown(QFile::encodeName(outdir.path()).constData(), 65534, 65534) == 0);
    const QString runtime = QDir(outdir.path()).filePath(QStringLiteral("runtime"));
    QVERIFY(QDir().mkpath(runtime));
    QVERIFY(QFile::setPermissions(runtime, QFileDevice::Permissions(0x7000)));
    QVERIFY(::chown(QFile::encodeName(runtime).constData(), 65534, 65534) == 0);
    // The folders above only let that user pass: rewriting their modes
    // through Qt's flags would take the sticky bit off /tmp.
    QFile::setPermissions(mfolder->path(), QFileInfo(mfolder->path()).permissions() |
                                               QFileDevice::ExeOther | QFileDevice::ReadOther);
    mfolder->letothersthrough();
    QFile::setPermissions(in, QFileDevice::Permissions(0x4444));
    QFile::setPermissions(mfolder->dbpath(), QFileDevice::Permissions(0x6644));
    const QByteArray before = filebytes(mfolder->dbpath());

    auto run = [&](const QStringList &args, QString &err) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HOME"), outdir.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        if (!libraries.isEmpty())
            env.insert(QStringLiteral("LD_LIBRARY_PATH"), libraries);
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(outdir.path());
        p.start(setpriv, QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                     QStringLiteral("--clear-groups"), exe} +
                             args);
        if (!p.waitForFinished(20000))
            return -1;
        err = QString::fromLocal8Bit(p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    };
    QString err;
    const QString out = QDir(outdir.path()).filePath(QStringLiteral("bank.tsv"));
    QCOMPARE(run({QStringLiteral("--export"), out}, err), 0);
    QVERIFY2(err.isEmpty(), qPrintable(err));
    QVERIFY(QFileInfo(out).size() > 0);

    QCOMPARE(run({QStringLiteral("--import"), in}, err), 5);
    QVERIFY2(err.contains(QStringLiteral("read-only")), qPrintable(err));
    QVERIFY2(!err.contains(QStringLiteral("corrupt")), qPrintable(err));
    QCOMPARE(filebytes(mfolder->dbpath()), before);
}

void tst_troubles::a_form_that_meets_a_trouble_stays_closed_and_the_program_runs_on_data()
{
    QTest::addColumn<bool>("held");
    QTest::addColumn<QString>("told");
    QTest::newRow("data held by another program") << true
                                                  << "The quiz data is in use by another program.";
    QTest::newRow("full disk") << false << "The disk is full.";
}

void tst_troubles::a_form_that_meets_a_trouble_stays_closed_and_the_program_runs_on()
{
    QFETCH(bool, held);
    QFETCH(QString, told);
    errlog::setfacts(std::make_unique<fixedfacts>());
    errlog::install();
    selection::registerforms();
    const int filters = peek(*mfolder, QStringLiteral("SELECT count(*) FROM testfilter")).toInt();
    QWidget *form = nullptr;
    {
        // The criteria form reads the formats and appends its criteria
        // record as it opens.
        std::unique_ptr<holder> other;
        if (held) {
            other = std::make_unique<holder>(mfolder->dbpath(), holder::exclusive);
            QVERIFY(other->held());
        }
        std::unique_ptr<fulldisk> disk;
        if (!held)
            disk = std::make_unique<fulldisk>(512);
        form = formlauncher::open(QStringLiteral("frmtestselect"),
                                  {false, false, false, false, false, false, false, 1});
    }
    QVERIFY(!form);
    QVERIFY(!formlauncher::findopen(QStringLiteral("frmtestselect")));
    QCOMPARE(globals().gintscreen(), 0);
    // The user is told what stood in the way, once; no error dialog, no
    // report, no shut-down.
    QCOMPARE(mmessages->messages().size(), 1);
    QVERIFY2(mmessages->texts().first().startsWith(told), qPrintable(mmessages->texts().first()));
    QCOMPARE(mmessages->messages().first().icon, QMessageBox::Warning);
    QVERIFY(!formlauncher::findopen(QStringLiteral("frmerrlog")));
    QVERIFY(!errlog::ignoring());
    QVERIFY(!QFileInfo::exists(errlog::logpath()));
    QCOMPARE(peek(*mfolder, QStringLiteral("SELECT count(*) FROM testfilter")).toInt(), filters);
    // Once the trouble is gone, the same request opens the form.
    form = formlauncher::open(QStringLiteral("frmtestselect"),
                              {false, false, false, false, false, false, false, 1});
    QVERIFY(form);
    QCOMPARE(mmessages->messages().size(), 1);
}

void tst_troubles::a_quiz_start_that_meets_a_trouble_says_so_and_stores_nothing_data()
{
    QTest::addColumn<bool>("held");
    QTest::addColumn<QString>("told");
    QTest::newRow("data held by another program") << true
                                                  << "The quiz data is in use by another program.";
    QTest::newRow("full disk") << false << "The disk is full.";
}

void tst_troubles::a_quiz_start_that_meets_a_trouble_says_so_and_stores_nothing()
{
    QFETCH(bool, held);
    QFETCH(QString, told);
    addbankquestions(*mfolder, 1983, 12, 1);
    datasession s;
    startinputs in;
    in.format = loadformat(s, 1);
    in.time = 30;
    in.minque = 1;
    in.maxque = 10;
    in.actualtime = 30;
    in.rangecaption = QStringLiteral("( 15 - 60 Seconds)");
    in.criteriadatetime = QDateTime(QDate(2026, 3, 14), QTime(10, 30));
    in.filterid = appendcriteria(s, true, in.format.testtype, in.criteriadatetime);
    selection::criteriafile older;
    older.keywords = QStringLiteral("an earlier quiz");
    QVERIFY(selection::writecriteriafile(older));
    const QByteArray criteria = filebytes(selection::criteriafilepath());

    startoutcome out;
    {
        std::unique_ptr<holder> other;
        if (held) {
            other = std::make_unique<holder>(mfolder->dbpath(), holder::exclusive);
            QVERIFY(other->held());
        }
        std::unique_ptr<fulldisk> disk;
        if (!held)
            disk = std::make_unique<fulldisk>(512);
        try {
            out = buildquestionset(s, in);
        } catch (const apperror &e) {
            QFAIL(qPrintable(QStringLiteral("the start ended in an error: ") + e.message()));
        }
    }
    QCOMPARE(out.result, startoutcome::failed);
    QVERIFY2(out.message.startsWith(told), qPrintable(out.message));
    QVERIFY(out.message.contains(QStringLiteral("has not started")));
    for (const char *table : {"testque", "testdetails"})
        QCOMPARE(peek(*mfolder, QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table))
                     .toInt(),
                 0);
    QCOMPARE(filebytes(selection::criteriafilepath()), criteria);
    // With the trouble gone, OK again starts the quiz.
    const startoutcome again = buildquestionset(s, in);
    QCOMPARE(again.result, startoutcome::started);
}

void tst_troubles::troubles_are_told_and_faults_of_the_program_end_it_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("told");
    QTest::newRow("in use") << int(trouble::busy) << "The quiz data is in use by another program.";
    QTest::newRow("disk full") << int(trouble::diskfull) << "The disk is full.";
    QTest::newRow("read-only") << int(trouble::readonly) << "The program folder or its data is read-only";
    QTest::newRow("disk error") << int(trouble::ioerror) << "The disk reported an error";
    QTest::newRow("a fault of the program") << int(trouble::program) << "";
}

void tst_troubles::troubles_are_told_and_faults_of_the_program_end_it()
{
    QFETCH(int, kind);
    QFETCH(QString, told);
    errlog::setfacts(std::make_unique<fixedfacts>());
    errlog::install();
    // What reaches the event loop, as from a click whose work failed.
    errorinfo error{5, QStringLiteral("Statement failed"), {}, QStringLiteral("somewhere"), 3};
    error.kind = trouble(kind);
    errlog::report(error);
    auto *dialog = formlauncher::findopen(QStringLiteral("frmerrlog"));
    if (trouble(kind) == trouble::program) {
        QVERIFY(dialog);
        QVERIFY(mmessages->messages().isEmpty());
        QVERIFY(QFileInfo(errlog::logpath()).size() > 0);
        qobject_cast<frmerrlog *>(dialog)->closeclick();
        return;
    }
    QVERIFY(!dialog);
    QVERIFY(!errlog::ignoring());
    QCOMPARE(mmessages->messages().size(), 1);
    QVERIFY2(mmessages->texts().first().startsWith(told), qPrintable(mmessages->texts().first()));
    QVERIFY(!QFileInfo::exists(errlog::logpath()));
}

void tst_troubles::the_program_waits_its_turn_while_a_command_works_on_its_folder()
{
    const QByteArray before = filebytes(mfolder->dbpath());
    // A command on this folder runs (here: holds the folder's marker).
    folderlock command(mfolder->path());
    QCOMPARE(command.take(), folderlock::result::taken);
    child program(*mfolder);
    program.mprocess.start();
    QVERIFY(program.mprocess.waitForFinished(20000));
    QCOMPARE(program.mprocess.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.mprocess.exitCode(), 0);
    QCOMPARE(program.messages(),
             QStringList{QStringLiteral("3|") +
                         QString(datacheck::busymessage()).replace(QLatin1Char('\n'),
                                                                    QStringLiteral("\\n"))});
    QCOMPARE(filebytes(mfolder->dbpath()), before);
}

void tst_troubles::a_printout_on_a_full_disk_names_it()
{
    // The printouts build their work tables in the program folder.
    worktable::table rows;
    rows.fields = {QStringLiteral("vocabulary")};
    for (int i = 0; i < 500; ++i)
        rows.rows << QVariantMap{{QStringLiteral("vocabulary"),
                                  QStringLiteral("A question of some length, number %1").arg(i)}};
    auto *job = new printing::printjob;
    bool stepped = true;
    {
        fulldisk disk(4096);
        stepped = job->step([&] { worktable::write(QStringLiteral("tprint"), rows); });
    }
    QVERIFY(!stepped);
    job->end();
    QCOMPARE(mmessages->texts().size(), 1);
    const QString told = mmessages->texts().first();
    QVERIFY2(told.startsWith(QStringLiteral("Error while printing.\nThe disk is full.")),
             qPrintable(told));
}

void tst_troubles::the_criteria_file_is_replaced_only_by_a_whole_one()
{
    const QString path = mfolder->file(QStringLiteral("testcri.txt"));
    selection::criteriafile older;
    older.keywords = QStringLiteral("Kapil");
    older.year = QStringLiteral("1983");
    older.format = QStringLiteral("Multiple Choice");
    older.time = 30;
    older.range = QStringLiteral("All");
    QVERIFY(selection::writecriteriafile(older, path));
    const QByteArray before = filebytes(path);
    selection::criteriafile newer = older;
    // Longer than the room left on the disk.
    newer.keywords = QString(4096, QLatin1Char('k'));
    bool written = true;
    {
        fulldisk disk(1024);
        written = selection::writecriteriafile(newer, path);
    }
    QVERIFY(!written);
    QCOMPARE(filebytes(path), before);
    QCOMPARE(hiddenandall(mfolder->path()).filter(QStringLiteral("testcri")),
             QStringList{QStringLiteral("testcri.txt")});
}

void tst_troubles::an_error_log_that_cannot_be_written_loses_no_report()
{
    errlog::setfacts(std::make_unique<fixedfacts>());
    errlog::install();
    // A folder where the log should be: the log cannot be opened.
    QVERIFY(QDir().mkpath(errlog::logpath()));
    errlog::report(errorinfo{7, QStringLiteral("Something unexpected"), {}, QStringLiteral("here"),
                             12});
    auto *dialog = qobject_cast<frmerrlog *>(formlauncher::findopen(QStringLiteral("frmerrlog")));
    QVERIFY(dialog);
    const QString shown = dialog->reporttext();
    QVERIFY2(shown.startsWith(QStringLiteral("This report could not be written to Error.Log")),
             qPrintable(shown));
    QVERIFY(shown.contains(QDir::toNativeSeparators(errlog::logpath())));
    QVERIFY(shown.contains(QStringLiteral("Description: Something unexpected")));
    dialog->closeclick();
}

void tst_troubles::a_half_written_report_is_taken_back_from_the_log()
{
    const QString log = mfolder->file(QStringLiteral("Error.Log"));
    const QStringList older = {QString(), QStringLiteral("an older report"), QString()};
    QVERIFY(errorreport::append(log, older));
    const QByteArray before = filebytes(log);
    QStringList big;
    for (int i = 0; i < 200; ++i)
        big << QStringLiteral("a line of a long report, number %1").arg(i);
    QString why;
    bool written = true;
    {
        fulldisk disk(rlim_t(before.size()) + 100);
        written = errorreport::append(log, big, &why);
    }
    QVERIFY(!written);
    QVERIFY(!why.isEmpty());
    QCOMPARE(filebytes(log), before);
}

QTEST_MAIN(tst_troubles)
#include "tst_troubles.moc"
