// What start-up and the quiz do with data that is damaged, held, unwritable
// or out of room: each case ends as start-up is meant to end, the clean copy
// in RESTOREDATA is never touched, and nothing stored before is lost.
#include "database/database.h"
#include "database/datasession.h"
#include "platform/apperror.h"
#include "quiz/quizdata.h"
#include "shell/datacheck.h"
#include "support/childprogram.h"
#include "support/filebytes.h"
#include "support/programfolder.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray noise(qsizetype size, quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray b(size, Qt::Uninitialized);
    for (char &c : b)
        c = char(random.bounded(256));
    return b;
}

QString integrity(const QString &path)
{
    return peek(path, QStringLiteral("PRAGMA integrity_check")).toString();
}

// A program folder whose clean copy was taken before a user was added, so
// the working data holds something the clean copy does not.
struct damagedfolder
{
    programfolder folder;
    QString restorecopy;
    QByteArray clean;
    damagedfolder()
    {
        folder.makerestorecopy();
        folder.exec(QStringLiteral("INSERT INTO userinfo (cloginid) VALUES ('KeepMe')"));
        restorecopy = folder.file(QStringLiteral("RESTOREDATA/ZentrelData.db"));
        clean = filebytes(restorecopy);
    }
    int keptusers(const QString &path) const
    {
        return peek(path, QStringLiteral("SELECT count(*) FROM userinfo WHERE cloginid = 'KeepMe'"))
            .toInt();
    }
};

// The database held in an exclusive transaction by a process of its own:
// this test program started again with --hold, until its input closes.
int hold(const QString &path)
{
    const QString c = database::uniqueconnection(QStringLiteral("holder"));
    QSqlDatabase db = database::open(c, path);
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("BEGIN EXCLUSIVE")))
        return 1;
    std::fputs("held\n", stdout);
    std::fflush(stdout);
    char buffer[16];
    while (std::fgets(buffer, sizeof buffer, stdin)) {
    }
    return 0;
}

} // namespace

class tst_damageddata : public QObject
{
    Q_OBJECT

private slots:
    void damaged_container_is_restored_and_kept_aside_data();
    void damaged_container_is_restored_and_kept_aside();
    void no_overwritten_page_gets_past_the_check();
    void container_held_by_another_process_is_refused_and_kept();
    void unwritable_data_folder_ends_the_program_and_keeps_what_it_holds();
    void full_disk_while_an_answer_is_stored_keeps_the_answers_before();
};

void tst_damageddata::damaged_container_is_restored_and_kept_aside_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("truncated") << QStringLiteral("truncated");
    QTest::newRow("zero bytes") << QStringLiteral("zero");
    QTest::newRow("random bytes") << QStringLiteral("random");
    QTest::newRow("first table page overwritten") << QStringLiteral("page");
}

// Start-up's whole check: each table's first record before the first
// window, every page while the splash screen shows, the same restore after
// either.
datacheck::report startupcheck()
{
    const auto wait = std::chrono::milliseconds(200);
    const datacheck::report first = datacheck::checkandrestore(wait);
    if (first.result != datacheck::outcome::sound)
        return first;
    return datacheck::checkpagesandrestore(wait);
}

void tst_damageddata::damaged_container_is_restored_and_kept_aside()
{
    QFETCH(QString, damage);
    damagedfolder d;
    const QString db = d.folder.dbpath();
    QByteArray bytes = filebytes(db);
    QVERIFY(bytes.size() > 4 * 4096);
    if (damage == u"truncated")
        bytes.truncate(bytes.size() / 2);
    else if (damage == u"zero")
        bytes.clear();
    else if (damage == u"random")
        bytes = noise(bytes.size(), 17);
    else
        bytes.replace(4096, 4096, noise(4096, 18));
    QVERIFY(writebytes(db, bytes));

    const datacheck::report r = startupcheck();
    QCOMPARE(int(r.result), int(datacheck::outcome::restored));
    QCOMPARE(integrity(db), QStringLiteral("ok"));
    QCOMPARE(filebytes(db), d.clean);
    QCOMPARE(filebytes(d.restorecopy), d.clean);
    // The damaged file is kept beside the restored one, whatever it still
    // holds, for whoever can recover it.
    QVERIFY(QFile::exists(db + QStringLiteral(".damaged")));
    QCOMPARE(filebytes(db + QStringLiteral(".damaged")), bytes);
}

void tst_damageddata::no_overwritten_page_gets_past_the_check()
{
    damagedfolder d;
    const QString db = d.folder.dbpath();
    const QByteArray sound = filebytes(db);
    const qsizetype pages = sound.size() / 4096;
    QVERIFY(pages > 4);
    for (qsizetype page = 1; page < pages; ++page) {
        QByteArray bytes = sound;
        bytes.replace(page * 4096, 4096, noise(4096, quint32(page)));
        QVERIFY(writebytes(db, bytes));
        const datacheck::report r = startupcheck();
        // Either the check found the damage and restored the clean copy, or
        // the page held nothing and the data is as sound as it was.
        const QString check = integrity(db);
        QVERIFY2(check == u"ok",
                 qPrintable(QStringLiteral("page %1: %2").arg(page + 1).arg(check)));
        if (r.result == datacheck::outcome::sound) {
            QCOMPARE(d.keptusers(db), 1);
        } else {
            QCOMPARE(int(r.result), int(datacheck::outcome::restored));
            QCOMPARE(filebytes(db), d.clean);
        }
        QCOMPARE(filebytes(d.restorecopy), d.clean);
    }
}

void tst_damageddata::container_held_by_another_process_is_refused_and_kept()
{
    damagedfolder d;
    const QByteArray before = filebytes(d.folder.dbpath());
    QProcess holder;
    holder.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--hold"), d.folder.dbpath()});
    QVERIFY(holder.waitForStarted(5000));
    QVERIFY(holder.waitForReadyRead(10000));
    QCOMPARE(holder.readLine().trimmed(), QByteArray("held"));

    const datacheck::report r = datacheck::checkandrestore(std::chrono::milliseconds(200));
    QCOMPARE(int(r.result), int(datacheck::outcome::busy));
    holder.closeWriteChannel();
    QVERIFY(holder.waitForFinished(10000));
    QCOMPARE(holder.exitCode(), 0);

    QCOMPARE(filebytes(d.folder.dbpath()), before);
    QCOMPARE(d.keptusers(d.folder.dbpath()), 1);
    QCOMPARE(filebytes(d.restorecopy), d.clean);
}

void tst_damageddata::unwritable_data_folder_ends_the_program_and_keeps_what_it_holds()
{
    damagedfolder d;
    const QString data = d.folder.file(QStringLiteral("Data"));
    const QByteArray before = filebytes(d.folder.dbpath());
    // The program runs as a user that owns neither the folder nor the data;
    // as root the folder's permissions would mean nothing.
    QStringList command;
    if (::geteuid() == 0) {
        const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        if (setpriv.isEmpty())
            QSKIP("setpriv is needed to run the program without root");
        command = {setpriv, QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                   QStringLiteral("--clear-groups")};
    }
    // Everything else of the folder is open to that user.
    // The folders above it only let that user pass: their other bits (the
    // sticky bit of /tmp among them) stay as they are.
    QVERIFY(QFile::setPermissions(d.folder.path(), QFileDevice::Permissions(0x7777)));
    d.folder.letothersthrough();
    QVERIFY(QFile::setPermissions(d.folder.dbpath(), QFileDevice::Permissions(0x6666)));
    QVERIFY(QFile::setPermissions(data, QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                            QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                            QFileDevice::ReadOther | QFileDevice::ExeOther));
    QDir().mkpath(d.folder.file(QStringLiteral("runtime")));
    // The runtime folder must belong to the user the program runs as.
    QVERIFY(::geteuid() != 0 ||
            ::chown(QFile::encodeName(d.folder.file(QStringLiteral("runtime"))).constData(), 65534,
                    65534) == 0);

    child program(d.folder);
    program.setenv(QStringLiteral("XDG_RUNTIME_DIR"), d.folder.file(QStringLiteral("runtime")));
    program.setenv(QStringLiteral("HOME"), d.folder.path());
    if (!command.isEmpty()) {
        // That user may not reach the build folder (a clone in root's home).
        if (const QString libraries = d.folder.installlibraries(); !libraries.isEmpty())
            program.setenv(QStringLiteral("LD_LIBRARY_PATH"), libraries);
        program.mprocess.setArguments(command.mid(1) + QStringList{program.mprocess.program()});
        program.mprocess.setProgram(command.first());
    }
    program.mprocess.start();
    QVERIFY(program.mprocess.waitForFinished(20000));
    QFile::setPermissions(data, QFileDevice::Permissions(0x7700));
    QCOMPARE(program.mprocess.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.mprocess.exitCode(), 0);
    // Denied data ends the program at once, without a word.
    QCOMPARE(program.messages(), QStringList());
    QCOMPARE(filebytes(d.folder.dbpath()), before);
    QCOMPARE(filebytes(d.restorecopy), d.clean);
}

void tst_damageddata::full_disk_while_an_answer_is_stored_keeps_the_answers_before()
{
    programfolder folder;
    for (qint64 id = 101; id <= 104; ++id) {
        programfolder::question q;
        q.vocabid = id;
        q.text = QStringLiteral("Question %1").arg(id);
        q.options = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                     QStringLiteral("d")};
        folder.addquestion(q);
    }
    folder.exec(
        QStringLiteral("INSERT INTO testque (qid, totalque, totalmarks) VALUES (3, 4, 40)"));
    for (qint64 id = 101; id <= 104; ++id)
        folder.exec(
            QStringLiteral("INSERT INTO testdetails (qid, vocabid, istest) VALUES (3, ?, 1)"),
            {id});

    datasession session;
    QCOMPARE(quizdata::updateanswer(session, 3, 101, true, false, 10, 5), 10.0);
    // The disk fills: no file may grow past a few bytes, the journal that
    // the next answer needs included. A write past the limit fails instead
    // of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit full = saved;
    full.rlim_cur = 512;
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &full), 0);
    bool failed = false;
    try {
        quizdata::updateanswer(session, 3, 102, true, false, 10, 5);
    } catch (const apperror &e) {
        failed = true;
        QVERIFY2(!e.message().isEmpty(), "the failure says what failed");
    }
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &saved), 0);
    std::signal(SIGXFSZ, SIG_DFL);
    QVERIFY(failed);

    // Neither half of the failed answer is stored, the first answer is.
    QCOMPARE(integrity(folder.dbpath()), QStringLiteral("ok"));
    QCOMPARE(folder.value(QStringLiteral("SELECT attempted FROM testdetails WHERE vocabid = 102"))
                 .toInt(),
             0);
    QCOMPARE(
        folder.value(QStringLiteral("SELECT marks FROM testdetails WHERE vocabid = 101")).toInt(),
        10);
    QCOMPARE(folder.value(QStringLiteral("SELECT actright FROM testque WHERE qid = 3")).toInt(), 1);
    QCOMPARE(folder.value(QStringLiteral("SELECT actmarks FROM testque WHERE qid = 3")).toInt(),
             10);
    // With room again, the same session stores the next answer.
    QCOMPARE(quizdata::updateanswer(session, 3, 102, false, false, 10, 5), 0.0);
    QCOMPARE(folder.value(QStringLiteral("SELECT attempted FROM testdetails WHERE vocabid = 102"))
                 .toInt(),
             1);
}

int main(int argc, char *argv[])
{
    if (argc == 3 && qstrcmp(argv[1], "--hold") == 0) {
        QCoreApplication app(argc, argv);
        return hold(QString::fromLocal8Bit(argv[2]));
    }
    QApplication app(argc, argv);
    tst_damageddata t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_damageddata.moc"
