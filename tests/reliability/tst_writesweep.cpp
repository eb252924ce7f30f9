// Every write of the operations that keep the user's data, made to fail in
// turn. A library preloaded into the child (support/writefault.cpp) makes the
// Nth write, sync, rename or open for writing of the program folder fail with
// "disk full" or an I/O error, or kills the child at that call, for N from 1
// until the operation runs untouched. After each fault point:
//   - the next start of the program finds a database that passes
//     integrity_check;
//   - every question, past result and answer of a past quiz held before,
//     and every one the operation reported stored, is there after the next
//     start, and a reported save is in its mirror files too;
//   - a fault the operation saw was reported (a non-zero exit or a failure
//     returned to the form), never a crash;
//   - every file that was whole before (mirrors, the export or PDF it
//     replaces, the clean copy) is as it was or is the whole new file.
//
// The command line is run as the built program: an import, an export, and
// a start on a damaged database that restores it (from its backup, or from
// the clean copy when there is none) and brings the rest back from the
// mirror files. The editor's save and the backup after it, the quiz's end
// and its backup, a backup alone and the PDF export are run in a child of
// this test that calls what the form calls, so that nothing but the writes
// under test is faulted.
#include "database/datasession.h"
#include "platform/apperror.h"
#include "printing/report.h"
#include "printing/worktable.h"
#include "results/quizrecords.h"
#include "userdata/ownquestions.h"
#include "userdata/progress.h"
#include "userdata/snapshot.h"
#include "support/childprogram.h"
#include "support/filebytes.h"
#include "support/programfolder.h"

#include <QApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTest>

#include <unistd.h>

#include <deque>
#include <memory>

using namespace quizrecords;

namespace {

// The files the sweep compares: whole before, whole after; besides them,
// every backup there was before.
const QStringList userfiles = {
    QStringLiteral("MyQuestions.tsv"), QStringLiteral("MyProgress.tsv"),
    QStringLiteral("MyAnswers.tsv"), QStringLiteral("RESTOREDATA/ZentrelData.db"), QStringLiteral("Exports/questions.tsv"),
    QStringLiteral("Exports/count.pdf")};

const QString importtext = QStringLiteral("Imported question %1 on the 1992 final?");
constexpr int imported = 4;
const QString savedtext = QStringLiteral("A question saved in the editor?");
// Each answer of a past quiz by its quiz, question and the answer given.
const QString answerkeys = QStringLiteral(
    "SELECT qid || ' ' || quizdate || ' ' || seq || ' ' || vocabid || ' ' || isright "
    "FROM pastanswer ORDER BY 1");
constexpr qint64 endedquiz = 3;
// When the child's operations take their backup, and when the one before was.
const QDateTime backupat(QDate(2026, 12, 24), QTime(11, 0));
const QDateTime olderbackupat(QDate(2026, 12, 21), QTime(9, 0));

// Where an operation may write: what the injector counts. The PDF export is
// counted in its target folder only, so that the work table it is drawn
// from, filled first, is not.
struct operation
{
    QString name;
    QStringList args; // for the built program; empty: an operation of this test's child
    QStringList roots;
    // Whether the operation starts on a damaged database, and without the
    // backups, so that the clean copy and the mirror files bring it back.
    bool damaged = false;
    bool withoutbackups = false;
};

QList<operation> operations()
{
    return {
        {QStringLiteral("export"),
         {QStringLiteral("--export"), QStringLiteral("Exports/questions.tsv")},
         {QStringLiteral(".")}},
        {QStringLiteral("save"), {}, {QStringLiteral(".")}},
        {QStringLiteral("import"), {QStringLiteral("--import"), QStringLiteral("input.tsv")},
         {QStringLiteral(".")}},
        {QStringLiteral("quizend"), {}, {QStringLiteral(".")}},
        {QStringLiteral("snapshot"), {}, {QStringLiteral(".")}},
        {QStringLiteral("pdf"), {}, {QStringLiteral("Exports")}},
        {QStringLiteral("restore"),
         {QStringLiteral("--export"), QStringLiteral("Exports/restored.tsv")},
         {QStringLiteral(".")},
         true},
        {QStringLiteral("restore without backups"),
         {QStringLiteral("--export"), QStringLiteral("Exports/restored.tsv")},
         {QStringLiteral(".")},
         true,
         true},
    };
}

void copytree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        const QString target = to + QLatin1Char('/') + info.fileName();
        if (info.isSymLink())
            QFile::link(info.symLinkTarget(), target);
        else if (info.fileName() == u".runtime") {
            QDir().mkpath(target);
            QFile::setPermissions(target,
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        } else if (info.isDir())
            copytree(info.filePath(), target);
        else if (info.fileName() == u"dormel")
            // The program takes the folder it was started from as its own.
            ::link(QFile::encodeName(info.filePath()).constData(),
                   QFile::encodeName(target).constData());
        else
            QFile::copy(info.filePath(), target);
    }
}

QString integrity(const QString &folder)
{
    return peek(folder + QStringLiteral("/Data/ZentrelData.db"),
                QStringLiteral("PRAGMA integrity_check"))
        .toString();
}

QStringList column(const QString &dbpath, const QString &sql)
{
    QStringList values;
    const QString c = database::uniqueconnection(QStringLiteral("sweep"));
    {
        QSqlDatabase db = database::open(c, dbpath);
        QSqlQuery q(db);
        if (db.isOpen() && q.exec(sql))
            while (q.next())
                values << q.value(0).toString();
    }
    database::close(c);
    return values;
}

bool wholepdf(const QByteArray &bytes)
{
    return bytes.startsWith("%PDF-") && bytes.trimmed().endsWith("%%EOF") &&
           bytes.contains("trailer");
}

// The preloaded library's runtime needs the sanitizer's runtime ahead of it.
QString preload(const QString &library)
{
#if defined(__SANITIZE_ADDRESS__)
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (maps.open(QIODevice::ReadOnly))
        for (const QByteArray &line : maps.readAll().split('\n'))
            if (line.contains("/libasan.so")) {
                const QString runtime = QString::fromLocal8Bit(line.mid(line.indexOf('/')));
                return runtime + QLatin1Char(':') + library;
            }
#endif
    return library;
}

struct faultpoint
{
    QString kind; // "" for the counting run
    long at = 0;
    QString action; // ENOSPC, EIO or kill
    QString label() const
    {
        return kind.isEmpty() ? QStringLiteral("untouched")
                              : QStringLiteral("%1 #%2 %3").arg(kind).arg(at).arg(action);
    }
};

// What one run of an operation left.
struct outcome
{
    QProcess::ExitStatus status = QProcess::NormalExit;
    int code = 0;
    QByteArray out;
    QByteArray err;
    QStringList fired; // "fired KIND N PATH" lines of the injector
    QMap<QString, long> counts;
    QStringList messages;
};

class runner
{
public:
    runner(const operation &op, const QString &base, const QString &library)
        : mop(op), mbase(base), mlibrary(library)
    {
    }

    // Starts the operation in a fresh copy of the base folder.
    void start(const faultpoint &point, const QString &folder)
    {
        mfolder = folder;
        copytree(mbase, folder);
        if (mop.withoutbackups)
            QDir(folder + QStringLiteral("/Backups")).removeRecursively();
        if (mop.damaged) {
            QFile db(folder + QStringLiteral("/Data/ZentrelData.db"));
            db.resize(db.size() / 2);
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder + QStringLiteral("/.runtime"));
        env.insert(QStringLiteral("CORVANTIS_MESSAGE_LOG"), folder + QStringLiteral("/messages.log"));
        QStringList roots;
        for (const QString &r : mop.roots)
            roots << QDir::cleanPath(QDir(folder).absoluteFilePath(r));
        env.insert(QStringLiteral("CORVANTIS_FAULT_ROOTS"), roots.join(u':'));
        env.insert(QStringLiteral("CORVANTIS_FAULT_SKIP"), folder + QStringLiteral("/.runtime"));
        env.insert(QStringLiteral("CORVANTIS_FAULT_REPORT"), folder + QStringLiteral("/faults.log"));
        if (!point.kind.isEmpty()) {
            env.insert(QStringLiteral("CORVANTIS_FAULT_KIND"), point.kind);
            env.insert(QStringLiteral("CORVANTIS_FAULT_AT"), QString::number(point.at));
            env.insert(QStringLiteral("CORVANTIS_FAULT_DO"), point.action);
        }
        env.insert(QStringLiteral("LD_PRELOAD"), preload(mlibrary));
        mprocess = std::make_unique<QProcess>();
        mprocess->setProcessEnvironment(env);
        mprocess->setWorkingDirectory(folder);
        if (mop.args.isEmpty())
            mprocess->start(QCoreApplication::applicationFilePath(),
                            {QStringLiteral("--op"), mop.name, folder});
        else
            mprocess->start(folder + QStringLiteral("/dormel"), mop.args);
    }

    bool finished() { return mprocess->waitForFinished(0) || mprocess->state() == QProcess::NotRunning; }
    void wait(int ms) { mprocess->waitForFinished(ms); }

    outcome result()
    {
        mprocess->waitForFinished(-1);
        outcome o;
        o.status = mprocess->exitStatus();
        o.code = mprocess->exitCode();
        o.out = mprocess->readAllStandardOutput();
        o.err = mprocess->readAllStandardError();
        for (const QByteArray &line : filebytes(mfolder + QStringLiteral("/faults.log")).split('\n')) {
            if (line.startsWith("fired "))
                o.fired << QString::fromUtf8(line);
            if (line.startsWith("counts "))
                for (const QByteArray &pair : line.mid(7).split(' ')) {
                    const QList<QByteArray> kv = pair.split('=');
                    if (kv.size() == 2)
                        o.counts.insert(QString::fromUtf8(kv.at(0)), kv.at(1).toLong());
                }
        }
        const QString log = QString::fromUtf8(filebytes(mfolder + QStringLiteral("/messages.log")));
        o.messages = log.split(u'\n', Qt::SkipEmptyParts);
        mprocess.reset();
        return o;
    }

    QString folder() const { return mfolder; }

private:
    operation mop;
    QString mbase;
    QString mlibrary;
    QString mfolder;
    std::unique_ptr<QProcess> mprocess;
};

// The fault points tried for one kind of call made `count` times. Up to 120
// every call is tried. An operation that makes more (a large file, a copy of
// the whole database) is sampled: its first and last 40 calls, where files
// are opened and where they are committed and renamed, and 40 spread evenly
// between them. Under the address sanitizer, where every run takes three
// times as long, the edges and the spread are 5 calls each.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif

QList<long> sampled(long count)
{
    QList<long> at;
    const long edge = sanitized ? 5 : 40;
    const long step = std::max(1L, (count - 2 * edge) / edge);
    for (long n = 1; n <= count; ++n)
        if (count <= 3 * edge || n <= edge || n > count - edge || (n - edge) % step == 0)
            at << n;
    return at;
}

} // namespace

class tst_writesweep : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void no_fault_loses_or_breaks_anything_data();
    void no_fault_loses_or_breaks_anything();

private:
    // The checks of one fault point against the untouched run; each broken
    // invariant in words.
    QStringList check(const operation &op, const faultpoint &point, const outcome &o,
                      const QString &folder, const QString &verify);

    std::unique_ptr<programfolder> mbase;
    QStringList keptfiles;
    QMap<QString, QByteArray> mbefore; // keptfiles as they are before every operation
    QMap<QString, QMap<QString, QByteArray>> mafter; // and after each untouched run
    QStringList mownbefore;
    QStringList mresultsbefore;
    QStringList manswersbefore;
    int minvariants = 0;
};

void tst_writesweep::initTestCase()
{
    mbase = std::make_unique<programfolder>();
    addplainquestions(*mbase, 6);
    mbase->makerestorecopy();
    mbase->installexecutable();
    QDir(mbase->path()).mkpath(QStringLiteral("Exports"));
    datasession session;
    // An export from before the own questions: the export under test
    // replaces it with a different file.
    QVERIFY(ownquestions::exportfile(session, mbase->file(QStringLiteral("Exports/questions.tsv"))));

    const QString head = questionfile::columns().join(u'\t') + u'\n';
    QString own = head;
    for (int i = 1; i <= 3; ++i)
        own += QStringLiteral("\t1983\tGeneral\tEasy\tOwn question %1 kept from before?\tw\tx\ty\tz\tA\t\t\t\t\t\t\t\n")
                   .arg(i);
    QVERIFY(writebytes(mbase->file(QStringLiteral("own.tsv")), own.toUtf8()));
    QVERIFY(ownquestions::importfile(session, mbase->file(QStringLiteral("own.tsv"))).ok());
    QFile::remove(mbase->file(QStringLiteral("own.tsv")));

    QString input = head;
    for (int i = 1; i <= imported; ++i)
        input += QStringLiteral("\t1992\tGeneral\tEasy\t") + importtext.arg(i) +
                 QStringLiteral("\tw\tx\ty\tz\tB\t\t\t\t\t\t\t\n");
    QVERIFY(writebytes(mbase->file(QStringLiteral("input.tsv")), input.toUtf8()));

    // A backup from before the quizzes: the next one holds more.
    QVERIFY(snapshot::take(olderbackupat).ok);

    // Two finished quizzes in the record, and a third played to its last
    // question, whose end is the operation under test.
    for (qint64 qid = 1; qid <= endedquiz; ++qid) {
        addcriteria(*mbase, qid,
                    {{QStringLiteral("keywordtxt"), QStringLiteral("Kapil %1").arg(qid)}});
        addquiz(*mbase, qid, qid,
                {{QStringLiteral("totalque"), 2},
                 {QStringLiteral("totalmarks"), 20},
                 {QStringLiteral("quizdate"), QStringLiteral("2026-12-2%1T10:00:00").arg(qid)}});
        adddetail(*mbase, qid, 1, right);
        adddetail(*mbase, qid, 2, qid == 2 ? wrong : right);
        if (qid < endedquiz)
            QVERIFY(progress::recordresult(session, qid, QStringLiteral("Anil"),
                                          QDateTime(QDate(2026, 12, 20 + int(qid)), QTime(11, 0)))
                        .added);
    }
    synccounters(*mbase);

    // A PDF exported before, which the export under test replaces.
    {
        QPdfWriter pdf(mbase->file(QStringLiteral("Exports/count.pdf")));
        QPainter painter(&pdf);
        painter.drawText(QPointF(100, 100), QStringLiteral("An older printout"));
    }
    keptfiles = userfiles;
    for (const QString &f : QDir(mbase->file(QStringLiteral("Backups"))).entryList(QDir::Files | QDir::Hidden))
        keptfiles << QStringLiteral("Backups/") + f;
    QCOMPARE(keptfiles.size(), userfiles.size() + 1);
    for (const QString &f : keptfiles) {
        mbefore.insert(f, filebytes(mbase->file(f)));
        QVERIFY2(!mbefore.value(f).isEmpty(), qPrintable(f));
    }
    mownbefore = column(mbase->dbpath(), QStringLiteral("SELECT vocabulary FROM vocabbnk WHERE vocabid >= 1000000"));
    QCOMPARE(mownbefore.size(), 3);
    mresultsbefore = column(mbase->dbpath(), QStringLiteral("SELECT qid FROM pastresult ORDER BY qid"));
    QCOMPARE(mresultsbefore, QStringList({QStringLiteral("1"), QStringLiteral("2")}));
    manswersbefore = column(mbase->dbpath(), answerkeys);
    QCOMPARE(manswersbefore.size(), 4);
}

void tst_writesweep::no_fault_loses_or_breaks_anything_data()
{
    QTest::addColumn<int>("index");
    const QList<operation> ops = operations();
    for (int i = 0; i < ops.size(); ++i)
        QTest::newRow(qPrintable(ops.at(i).name)) << i;
}

QStringList tst_writesweep::check(const operation &op, const faultpoint &point, const outcome &o,
                                  const QString &folder, const QString &verify)
{
    QStringList broken;
    auto expect = [&](bool holds, const QString &what) {
        ++minvariants;
        if (!holds)
            broken << point.label() + QStringLiteral(": ") + what;
    };
    const bool killed = point.action == u"kill" && !o.fired.isEmpty();
    const bool faulted = !killed && !o.fired.isEmpty();
    const bool crashed = o.status == QProcess::CrashExit && !killed;
    expect(!crashed, QStringLiteral("the operation crashed: ") + QString::fromUtf8(o.err.right(300)));
    // What the operation said it stored.
    const bool success = !killed && !crashed && o.code == 0;
    // A failed open or rename may be got round (another way to the same
    // file), and a failed sync of a file synced whole before it costs
    // nothing, when the outcome is the untouched run's; a failed write or
    // any other sync always loses something, so it is always reported.
    bool absorbed = point.kind == u"open" || point.kind == u"rename" ||
                    (point.kind == u"fsync" && o.fired.value(0).endsWith(u" clean"));
    for (const QString &f : keptfiles)
        absorbed = absorbed && filebytes(folder + u'/' + f) == mafter.value(op.name).value(f);
    if (faulted && !crashed && !absorbed) {
        // The command line tells on its error output what it could not do
        // while the rest was done (a backup after an import, a file after a
        // restore); its progress ("Importing... 40%") tells nothing.
        bool reported = o.code != 0 || !o.messages.isEmpty() || o.out.contains("told");
        for (const QByteArray &line : QByteArray(o.err).replace('\r', '\n').split('\n'))
            reported = reported ||
                       !(line.trimmed().isEmpty() || QRegularExpression(QStringLiteral(R"(^\S+\.\.\. \d+%$)"))
                                                          .match(QString::fromUtf8(line.trimmed()))
                                                          .hasMatch());
        expect(reported, QStringLiteral("%1 was not reported (exit %2, said %3)")
                             .arg(o.fired.join(u' ').trimmed())
                             .arg(o.code)
                             .arg(QString::fromUtf8(o.out.trimmed() + ' ' + o.err.trimmed())));
    }

    // Files whole before are as they were or whole and new, before anything
    // else starts.
    for (const QString &f : keptfiles) {
        if (op.withoutbackups && f.startsWith(u"Backups/"))
            continue;
        const QByteArray now = filebytes(folder + u'/' + f);
        const QByteArray before = mbefore.value(f);
        const QByteArray after = mafter.value(op.name).value(f);
        bool whole = now == before || now == after;
        if (f.endsWith(u".pdf"))
            whole = now == before || wholepdf(now);
        expect(whole, QStringLiteral("%1 is broken (%2 bytes, was %3)")
                          .arg(f)
                          .arg(now.size())
                          .arg(before.size()));
    }
    // A reported save is in its mirrors at once: a later restore brings it back.
    if (success && !o.out.contains("told") &&
        (op.name == u"import" || op.name == u"quizend" || op.name == u"save")) {
        const QStringList mirrors =
            op.name == u"quizend"
                ? QStringList{QStringLiteral("MyProgress.tsv"), QStringLiteral("MyAnswers.tsv")}
                : QStringList{QStringLiteral("MyQuestions.tsv")};
        for (const QString &mirror : mirrors)
            expect(filebytes(folder + u'/' + mirror) == mafter.value(op.name).value(mirror),
                   QStringLiteral("reported stored, but %1 does not hold it").arg(mirror));
    }
    if (success && op.name == u"export")
        expect(filebytes(folder + QStringLiteral("/Exports/questions.tsv")) ==
                   mafter.value(op.name).value(QStringLiteral("Exports/questions.tsv")),
               QStringLiteral("reported exported, but the file is not the export"));
    // A backup reported made is a whole copy of the data.
    if (success && op.name == u"snapshot") {
        const QString copy = folder + QStringLiteral("/Backups/") + snapshot::nameof(backupat);
        const QString check = peek(copy, QStringLiteral("PRAGMA integrity_check")).toString();
        expect(check == u"ok" &&
                   column(copy, QStringLiteral("SELECT count(*) FROM pastresult")) == QStringList{QStringLiteral("2")} &&
                   column(copy, answerkeys) == manswersbefore &&
                   column(copy, QStringLiteral("SELECT count(*) FROM vocabbnk WHERE vocabid >= 1000000")) == QStringList{QStringLiteral("3")},
               QStringLiteral("reported made, but the backup is not whole: ") + check);
    }
    if (success && op.name == u"pdf")
        expect(wholepdf(filebytes(folder + QStringLiteral("/Exports/count.pdf"))) &&
                   filebytes(folder + QStringLiteral("/Exports/count.pdf")) != mbefore.value(QStringLiteral("Exports/count.pdf")),
               QStringLiteral("reported written, but the PDF is not the new one"));

    // The next start: a sound database holding what was there and what was
    // reported stored.
    QProcess next;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder + QStringLiteral("/.runtime"));
    next.setProcessEnvironment(env);
    next.setWorkingDirectory(folder);
    next.start(folder + QStringLiteral("/dormel"), {QStringLiteral("--export"), verify});
    next.waitForFinished(60000);
    expect(next.exitStatus() == QProcess::NormalExit && next.exitCode() == 0,
           QStringLiteral("the next start failed: ") + QString::fromUtf8(next.readAllStandardError()));
    const QString db = folder + QStringLiteral("/Data/ZentrelData.db");
    expect(integrity(folder) == u"ok", QStringLiteral("integrity_check: ") + integrity(folder));
    const QStringList own =
        column(db, QStringLiteral("SELECT vocabulary FROM vocabbnk WHERE vocabid >= 1000000"));
    for (const QString &q : mownbefore)
        expect(own.contains(q), QStringLiteral("own question lost: ") + q);
    const QStringList results = column(db, QStringLiteral("SELECT qid FROM pastresult"));
    for (const QString &r : mresultsbefore)
        expect(results.contains(r), QStringLiteral("past result lost: quiz ") + r);
    const QStringList answers = column(db, answerkeys);
    for (const QString &a : manswersbefore)
        expect(answers.contains(a), QStringLiteral("answer of a past quiz lost: ") + a);
    if (success && op.name == u"import")
        for (int i = 1; i <= imported; ++i)
            expect(own.contains(importtext.arg(i)),
                   QStringLiteral("reported imported, but lost: ") + importtext.arg(i));
    if (success && op.name == u"save")
        expect(own.contains(savedtext), QStringLiteral("reported saved, but lost"));
    if (success && op.name == u"quizend") {
        expect(results.contains(QString::number(endedquiz)),
               QStringLiteral("reported recorded, but the result is lost"));
        expect(answers.filter(QRegularExpression(QStringLiteral("^%1 ").arg(endedquiz))).size() ==
                   2,
               QStringLiteral("reported recorded, but its answers are lost"));
    }
    return broken;
}

void tst_writesweep::no_fault_loses_or_breaks_anything()
{
    QFETCH(int, index);
    const operation op = operations().at(index);
    QElapsedTimer clock;
    clock.start();
    QTemporaryDir work;
    QVERIFY(work.isValid());
    const QString library = QStringLiteral(CORVANTIS_WRITEFAULT);

    // The untouched run: what the operation leaves and how many calls of
    // each kind it makes.
    runner first(op, mbase->path(), library);
    first.start({}, work.filePath(QStringLiteral("untouched")));
    const outcome clean = first.result();
    QVERIFY2(clean.status == QProcess::NormalExit && clean.code == 0,
             qPrintable(QString::fromUtf8(clean.out + clean.err)));
    QVERIFY2(clean.fired.isEmpty(), qPrintable(clean.fired.join(u'\n')));
    QVERIFY2(!clean.counts.isEmpty(), "the injector was not loaded");
    QMap<QString, QByteArray> after;
    for (const QString &f : keptfiles)
        after.insert(f, filebytes(first.folder() + u'/' + f));
    mafter.insert(op.name, after);

    QList<faultpoint> points;
    int calls = 0;
    for (const QString &kind : {QStringLiteral("write"), QStringLiteral("fsync"),
                                QStringLiteral("rename"), QStringLiteral("open")}) {
        const long count = clean.counts.value(kind);
        calls += int(count);
        // A full disk and a kill at every call tried; an I/O error, which
        // takes the same way out but for its words, at the first and last
        // eight (three under the sanitizer), where files are opened,
        // committed and renamed.
        const long ioedge = sanitized ? 3 : 8;
        for (long n : sampled(count)) {
            points << faultpoint{kind, n, QStringLiteral("ENOSPC")}
                   << faultpoint{kind, n, QStringLiteral("kill")};
            if (n <= ioedge || n > count - ioedge)
                points << faultpoint{kind, n, QStringLiteral("EIO")};
        }
        // One past the last: the operation runs untouched.
        points << faultpoint{kind, count + 1, QStringLiteral("ENOSPC")};
    }

    QStringList broken;
    int tried = 0;
    const int parallel = 3;
    std::deque<std::pair<faultpoint, std::unique_ptr<runner>>> running;
    qsizetype nextpoint = 0;
    while (nextpoint < points.size() || !running.empty()) {
        while (nextpoint < points.size() && running.size() < size_t(parallel)) {
            auto r = std::make_unique<runner>(op, mbase->path(), library);
            r->start(points.at(nextpoint), work.filePath(QString::number(nextpoint)));
            running.emplace_back(points.at(nextpoint), std::move(r));
            ++nextpoint;
        }
        bool ended = false;
        for (auto it = running.begin(); it != running.end(); ++it) {
            if (!it->second->finished())
                continue;
            ended = true;
            const faultpoint point = it->first;
            const outcome o = it->second->result();
            const QString folder = it->second->folder();
            ++tried;
            // The injector made the fault asked for, and none past the last call.
            if (point.at > clean.counts.value(point.kind))
                QVERIFY2(o.fired.isEmpty() && o.code == 0,
                         qPrintable(point.label() + QStringLiteral(": not untouched")));
            else
                QVERIFY2(o.fired.size() == 1 &&
                             o.fired.first().startsWith(QStringLiteral("fired %1 %2 ")
                                                            .arg(point.kind)
                                                            .arg(point.at)),
                         qPrintable(point.label() + QStringLiteral(": no fault made")));
            broken << check(op, point, o, folder, QStringLiteral("Exports/next.tsv"));
            QDir(folder).removeRecursively();
            running.erase(it);
            break;
        }
        // Nothing ended: waits a little on the oldest run instead of spinning.
        if (!ended && !running.empty())
            running.front().second->wait(20);
    }
    qInfo("%s: %d calls (write %ld, fsync %ld, rename %ld, open %ld), %d fault points, %d "
          "invariants checked in all so far, %lld ms",
          qPrintable(op.name), calls, clean.counts.value(QStringLiteral("write")),
          clean.counts.value(QStringLiteral("fsync")), clean.counts.value(QStringLiteral("rename")),
          clean.counts.value(QStringLiteral("open")), tried, minvariants, clock.elapsed());
    for (const QString &b : broken)
        qWarning("%s", qPrintable(b));
    QVERIFY2(broken.isEmpty(),
             qPrintable(QStringLiteral("%1 checks broken, the first: %2").arg(broken.size()).arg(broken.value(0))));
}

namespace {

// The operations run as this test's child, in the folder named, as the form
// that asks for them would: 0 when it was done and reported done, 5 when a
// failure was reported.
int childoperation(const QString &name, const QString &folder)
{
    QDir::setCurrent(folder);
    try {
        datasession session;
        if (name == u"save") {
            questionfile::record q;
            q.year = QStringLiteral("1983");
            q.category = QStringLiteral("General");
            q.difficulty = QStringLiteral("Easy");
            q.question = savedtext;
            q.options = {QStringLiteral("w"), QStringLiteral("x"), QStringLiteral("y"),
                         QStringLiteral("z")};
            q.correct = 2;
            const ownquestions::outcome done = ownquestions::save(session, q);
            if (!done.ok) {
                std::printf("refused: %s\n", qPrintable(done.message));
                return 5;
            }
            // Saved, and the user told what went wrong with the file or the
            // backup that follows.
            if (!done.message.isEmpty())
                std::printf("saved, told: %s\n", qPrintable(done.message));
            if (const snapshot::result copy = snapshot::take(backupat); !copy.ok)
                std::printf("saved, told: %s\n", qPrintable(snapshot::failedmessage(copy)));
            return 0;
        }
        if (name == u"quizend") {
            const progress::recorded kept =
                progress::recordresult(session, endedquiz, QStringLiteral("Anil"), backupat);
            if (!kept.added) {
                std::printf("not recorded: %s\n", qPrintable(kept.failure));
                return 5;
            }
            // Recorded, and the user told what went wrong with the file or
            // the backup that follows.
            if (!kept.failure.isEmpty())
                std::printf("recorded, told: %s\n", qPrintable(kept.failure));
            if (const snapshot::result copy = snapshot::take(backupat); !copy.ok)
                std::printf("recorded, told: %s\n", qPrintable(snapshot::failedmessage(copy)));
            return 0;
        }
        if (name == u"snapshot") {
            const snapshot::result copy = snapshot::take(backupat);
            if (!copy.ok) {
                std::printf("failed: %s\n", qPrintable(snapshot::failedmessage(copy)));
                return 5;
            }
            return 0;
        }
        if (name == u"pdf") {
            {
                worktable::writer w(QStringLiteral("items"), {{QStringLiteral("name")}});
                for (int i = 0; i < 300; ++i)
                    w.append({QStringLiteral("Item number %1").arg(i + 1)});
                w.commit();
            }
            printing::report r = printing::report::parse(QStringLiteral(
                R"(<report name="Items" table="items"><detail><text>{name}</text></detail>
                   <pagefooter><text>Page {page} of {pages}</text></pagefooter></report>)"));
            r.setrows(worktable::read(QStringLiteral("items")));
            r.paginate();
            r.writepdf(QDir(folder).absoluteFilePath(QStringLiteral("Exports/count.pdf")));
            return 0;
        }
    } catch (const std::exception &e) {
        std::printf("failed: %s\n", e.what());
        return 5;
    }
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 4 && qstrcmp(argv[1], "--op") == 0) {
        QApplication app(argc, argv);
        return childoperation(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    QApplication app(argc, argv);
    tst_writesweep t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_writesweep.moc"
