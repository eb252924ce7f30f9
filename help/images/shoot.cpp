// Takes the screen pictures of the help pages from the built program, driven
// from outside as a user would drive it: a fresh copy of the program folder
// with three questions of the user's own, each kept in a backup of its own
// day, then the program started offscreen and walked through its test
// control from the sign-in to the results summary, a printout and the
// backups. Each window's picture comes back over the control; the caption
// strip a desktop would draw is added here. Run through make.sh, which
// builds it and writes the pictures beside this file; HELPSHOTS_TRACE=1
// prints every request with the start of its answer.
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLocalSocket>
#include <QPainter>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <cstdio>
#include <stdexcept>

namespace {

[[noreturn]] void fail(const QString &what)
{
    throw std::runtime_error(what.toStdString());
}

bool copyfolder(const QString &folder, const QString &to)
{
    const QString from = QFileInfo(folder).absoluteFilePath();
    QDir().mkpath(to);
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(path);
        if (it.fileInfo().isDir() ? !QDir().mkpath(target) : !QFile::copy(path, target)) {
            std::fprintf(stderr, "helpshots: %s cannot be copied to %s\n", qPrintable(path),
                         qPrintable(target));
            return false;
        }
    }
    return true;
}

// A window of the program as its test control sends it.
struct window
{
    QPoint at;
    bool frameless = false;
    QImage picture;
    QString title;
};

// The program, started offscreen on its own copy of the folder, and the
// line-by-line conversation with its test control.
class program
{
public:
    program(const QString &folder, const QString &control, const QString &log)
        : mfolder(folder), mlog(log)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("CORVANTIS_TEST_CONTROL"), control);
        mprocess.setProcessEnvironment(env);
        mprocess.setWorkingDirectory(folder);
        // What the program says goes to a log, shown when a step fails.
        mprocess.setProcessChannelMode(QProcess::MergedChannels);
        mprocess.setStandardOutputFile(log);
        mprocess.start(folder + QStringLiteral("/dormel"), {});
        if (!mprocess.waitForStarted(10000))
            fail(QStringLiteral("the program does not start"));
        until(QStringLiteral("the test control"), [&] {
            msocket.connectToServer(control);
            return msocket.waitForConnected(200);
        });
    }

    ~program()
    {
        mprocess.terminate();
        if (!mprocess.waitForFinished(10000))
            mprocess.kill();
        mprocess.waitForFinished(5000);
    }

    QByteArray ask(const QString &request)
    {
        msocket.write(request.toUtf8() + '\n');
        QByteArray line;
        QElapsedTimer clock;
        clock.start();
        while (!line.endsWith('\n')) {
            if (msocket.state() != QLocalSocket::ConnectedState)
                fail(QStringLiteral("the program ended at \"%1\"").arg(request));
            if (clock.elapsed() > 30000)
                fail(QStringLiteral("no answer to \"%1\"").arg(request));
            if (msocket.bytesAvailable() || msocket.waitForReadyRead(100))
                line += msocket.readAll();
        }
        if (qEnvironmentVariableIsSet("HELPSHOTS_TRACE"))
            std::fprintf(stderr, "> %s\n< %s\n", qPrintable(request), line.left(80).constData());
        return line.chopped(1);
    }

    // Asks and expects "ok"; returns what follows it.
    QByteArray must(const QString &request)
    {
        const QByteArray answer = ask(request);
        if (answer != "ok" && !answer.startsWith("ok "))
            fail(QStringLiteral("\"%1\" was refused; on the screen: %2").arg(request, windows()));
        return answer.mid(3);
    }

    QString windows() { return QString::fromUtf8(ask(QStringLiteral("windows")).mid(3)); }
    QStringList windowlist() { return windows().split(QLatin1Char(' '), Qt::SkipEmptyParts); }

    void waitfor(const QString &name)
    {
        until(QStringLiteral("the window %1").arg(name),
              [&] { return windowlist().contains(name); });
    }
    void waitgone(const QString &name)
    {
        until(QStringLiteral("the window %1 to go").arg(name),
              [&] { return !windowlist().contains(name); });
    }

    QString label(const QString &name)
    {
        return QString::fromUtf8(must(QStringLiteral("label ") + name))
            .replace(QLatin1String("\\n"), QLatin1String("\n"));
    }

    window picture(const QString &name)
    {
        const QByteArray answer = must(QStringLiteral("picture ") + name);
        const QList<QByteArray> parts = answer.split(' ');
        if (parts.size() < 4)
            fail(QStringLiteral("no picture of %1").arg(name));
        window w;
        w.at = QPoint(parts[0].toInt(), parts[1].toInt());
        w.frameless = parts[2] == "1";
        w.picture.loadFromData(QByteArray::fromBase64(parts[3]), "PNG");
        w.title = QString::fromUtf8(
            answer.mid(parts[0].size() + parts[1].size() + parts[2].size() + parts[3].size() + 4));
        if (w.picture.isNull())
            fail(QStringLiteral("the picture of %1 cannot be read").arg(name));
        return w;
    }

    QString folder() const { return mfolder; }
    QString log() const { return mlog; }

    template <typename F> void until(const QString &what, F done)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done()) {
            // The wait between two looks is a wait for the program to end.
            if (mprocess.waitForFinished(50))
                fail(QStringLiteral("the program ended while waiting for %1").arg(what));
            if (clock.elapsed() > 30000)
                fail(QStringLiteral("timed out waiting for %1; on the screen: %2")
                         .arg(what, msocket.state() == QLocalSocket::ConnectedState ? windows()
                                                                                    : QString()));
        }
    }

private:
    QString mfolder;
    QString mlog;
    QProcess mprocess;
    QLocalSocket msocket;
};

QString outdir;

void save(const QImage &picture, const QString &name, int width = 0)
{
    const QImage out = width > 0 && picture.width() > width
                           ? picture.scaledToWidth(width, Qt::SmoothTransformation)
                           : picture;
    if (!out.save(QDir(outdir).filePath(name), "PNG"))
        fail(QStringLiteral("%1 cannot be written").arg(name));
    std::printf("%s\n", qPrintable(QDir(outdir).filePath(name)));
}

// A form as the user sees it: its caption in a strip above it, as a plain
// desktop draws it (the offscreen platform draws no window frames).
QImage framed(const window &w)
{
    const int strip = w.frameless ? 0 : 24;
    QImage out(w.picture.width() + 2, w.picture.height() + strip + 2, QImage::Format_RGB32);
    out.fill(QColor(0x1b, 0x2a, 0x4a));
    QPainter p(&out);
    p.drawImage(1, strip + 1, w.picture);
    if (strip) {
        p.setPen(Qt::white);
        QFont f = p.font();
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRect(8, 0, out.width() - 16, strip), Qt::AlignVCenter | Qt::AlignLeft, w.title);
    }
    return out;
}

QImage framed(program &run, const QString &name)
{
    return framed(run.picture(name));
}

// The main window with every window that stands over it.
QImage screen(program &run)
{
    const window main = run.picture(QStringLiteral("mainwindow"));
    QImage out = main.picture.convertToFormat(QImage::Format_RGB32);
    QPainter p(&out);
    for (const QString &name : run.windowlist()) {
        if (name == QLatin1String("mainwindow") || name == QLatin1String("-"))
            continue;
        const window w = run.picture(name);
        const QImage f = framed(w);
        const int strip = f.height() - w.picture.height() - 2;
        p.drawImage(w.at - main.at - QPoint(1, strip + 1), f);
    }
    return out;
}

// One value that the program has stored, read from its database as it
// stands; an empty value when the query finds nothing.
QVariant stored(program &run, const QString &sql, const QVariantList &values = {})
{
    QVariant out;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bank"));
        db.setDatabaseName(run.folder() + QStringLiteral("/Data/ZentrelData.db"));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open())
            fail(QStringLiteral("the bank cannot be read"));
        QSqlQuery q(db);
        q.prepare(sql);
        for (const QVariant &v : values)
            q.addBindValue(v);
        if (q.exec() && q.next())
            out = q.value(0);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bank"));
    return out;
}

// The letter (0 to 3) under which the quiz shows the right answer of the
// question on show, read from the bank.
int rightletter(program &run)
{
    const QString question = run.label(QStringLiteral("lblword")).trimmed();
    QStringList shown;
    for (const char *letter : {"A", "B", "C", "D"})
        shown << run.label(QStringLiteral("btn%1Option").arg(QLatin1String(letter))).trimmed();
    const QString right =
        stored(run,
               QStringLiteral("SELECT CASE WHEN aiscorrect THEN optiona WHEN biscorrect THEN "
                              "optionb WHEN ciscorrect THEN optionc ELSE optiond END FROM "
                              "vocabbnk WHERE trim(vocabulary) = ?"),
               {question})
            .toString()
            .trimmed();
    const int at = int(shown.indexOf(right));
    if (right.isEmpty() || at < 0)
        fail(QStringLiteral("the right answer of \"%1\" is not among %2")
                 .arg(question, shown.join(QStringLiteral(", "))));
    return at;
}

// Answers the question on show under `letter` (0 to 3). A click that meets
// the short guard after a question was dealt is not taken, as the user's
// would not be, so it is given again until the answer is stored.
void answer(program &run, int letter)
{
    const QString answered = QStringLiteral("SELECT count(*) FROM testdetails WHERE attempted = 1");
    const int before = stored(run, answered).toInt();
    const QString button = QStringLiteral("btn") + QChar(QLatin1Char('A').unicode() + letter);
    run.until(QStringLiteral("the answer %1 to be stored").arg(button), [&] {
        run.must(QStringLiteral("click ") + button);
        return stored(run, answered).toInt() > before;
    });
}

// Three questions of the user's own, each imported from the command line and
// kept in a backup made on an evening of its own.
void ownquestions(const QString &folder, const QString &work)
{
    const QStringList finals = {QStringLiteral("1983"), QStringLiteral("1987"),
                                QStringLiteral("1992")};
    for (int day = 0; day < 3; ++day) {
        const QString file = work + QStringLiteral("/final%1.tsv").arg(finals.at(day));
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly))
            fail(QStringLiteral("%1 cannot be written").arg(file));
        const QStringList fields = {
            QString(),
            finals.at(day),
            QStringLiteral("General"),
            QStringLiteral("Easy"),
            QStringLiteral("Which ground held the final of the %1 World Cup?").arg(finals.at(day)),
            QStringLiteral("Lord's"),
            QStringLiteral("Eden Gardens"),
            QStringLiteral("Melbourne Cricket Ground"),
            QStringLiteral("The Oval"),
            QString(QChar(QLatin1Char('A').unicode() + day)),
            QString(),
            QString(),
            QString(),
            QString(),
            QString(),
            QString(),
            QString()};
        out.write("number\tworld cup\tcategory\tdifficulty\tquestion\toption a\toption b\toption "
                  "c\toption d\tanswer\texplanation\thint\tteam\tplayer\tpicture\tentry "
                  "date\tsource\n");
        out.write(fields.join(QLatin1Char('\t')).toUtf8() + '\n');
        out.close();

        QProcess import;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        import.setProcessEnvironment(env);
        import.setWorkingDirectory(folder);
        import.start(folder + QStringLiteral("/dormel"), {QStringLiteral("--import"), file});
        if (!import.waitForFinished(60000) || import.exitCode() != 0)
            fail(QStringLiteral("the import of %1 failed: %2")
                     .arg(file, QString::fromLocal8Bit(import.readAllStandardError())));
        // A backup carries the moment it was made in its name; the one the
        // import just made is moved back to its evening.
        QDir backups(folder + QStringLiteral("/Backups"));
        const QStringList copies = backups.entryList({QStringLiteral("ZentrelData-*.db")},
                                                     QDir::Files, QDir::Name | QDir::Reversed);
        if (copies.isEmpty())
            fail(QStringLiteral("the import made no backup"));
        const QDateTime evening(QDate(2026, 12, 29 + day), QTime(18 + day, 10 * day + 5));
        const QString name = QStringLiteral("ZentrelData-") +
                             evening.toUTC().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")) +
                             QStringLiteral(".db");
        if (!backups.rename(copies.first(), name))
            fail(QStringLiteral("the backup %1 cannot be renamed").arg(copies.first()));
    }
}

void walk(program &run)
{
    run.waitfor(QStringLiteral("frmuser"));
    // The same quiz, dealt the same way, at every run.
    run.must(QStringLiteral("seed 1983"));

    // Signing in.
    run.must(QStringLiteral("text TxtName Imran"));
    save(framed(run, QStringLiteral("frmuser")), QStringLiteral("signin.png"));
    run.must(QStringLiteral("click cmdOK"));
    run.waitgone(QStringLiteral("frmuser"));
    save(screen(run), QStringLiteral("start.png"), 560);

    // The header and footer dialog.
    run.must(QStringLiteral("click mnuheaderfooter"));
    run.waitfor(QStringLiteral("frmrephead"));
    save(framed(run, QStringLiteral("frmrephead")), QStringLiteral("headerfooter.png"));
    run.must(QStringLiteral("click Myclosebutton1"));
    run.waitgone(QStringLiteral("frmrephead"));

    // The question bank, on the keyword "Kapil", once the list has followed.
    run.must(QStringLiteral("click mnuquestionbank"));
    run.waitfor(QStringLiteral("frmquestionbank"));
    const QString all = run.label(QStringLiteral("lblCount"));
    run.must(QStringLiteral("text txtFilter Kapil"));
    run.until(QStringLiteral("the question bank to show the questions on Kapil"),
              [&] { return run.label(QStringLiteral("lblCount")) != all; });
    save(framed(run, QStringLiteral("frmquestionbank")), QStringLiteral("questionbank.png"), 560);
    run.must(QStringLiteral("click cmdClose"));
    run.waitgone(QStringLiteral("frmquestionbank"));

    // The criteria form; after its greeting the quiz comes.
    run.must(QStringLiteral("click mnustart"));
    run.waitfor(QStringLiteral("frmtestselect"));
    run.must(QStringLiteral("text MytextboxKeywords final"));
    save(framed(run, QStringLiteral("frmtestselect")), QStringLiteral("criteria.png"));
    run.must(QStringLiteral("click cmdstart"));
    run.waitfor(QStringLiteral("frmoptions"));
    run.waitgone(QStringLiteral("frmtestselect"));

    // The quiz: a question, a wrong answer, the options panel.
    const QString quiz = QStringLiteral("frmoptions");
    save(run.picture(quiz).picture, QStringLiteral("quiz.png"), 520);
    answer(run, (rightletter(run) + 1) % 4);
    save(run.picture(quiz).picture, QStringLiteral("quizwrong.png"), 520);
    const QString first = run.label(QStringLiteral("lblword"));
    run.must(QStringLiteral("click btnNext"));
    run.until(QStringLiteral("the second question"),
              [&] { return run.label(QStringLiteral("lblword")) != first; });
    const QString second = run.label(QStringLiteral("lblword"));
    answer(run, rightletter(run));
    // After a right answer the quiz goes on by itself.
    run.until(QStringLiteral("the third question"),
              [&] { return run.label(QStringLiteral("lblword")) != second; });
    // The options panel opens from the dialog's own button, or from the
    // picture button over it, once the guard after the new question is over.
    run.until(QStringLiteral("the options panel"), [&] {
        if (run.ask(QStringLiteral("click Myclosebutton1")) != "ok")
            run.must(QStringLiteral("click btnOptions"));
        return run.ask(QStringLiteral("label cmdoptionSummary")).startsWith("ok");
    });
    save(run.picture(quiz).picture, QStringLiteral("quizoptions.png"), 520);

    // The results summary, its help and a printout in its preview.
    const QString summary = QStringLiteral("frmrepeatoptions");
    run.must(QStringLiteral("click cmdoptionSummary"));
    run.waitfor(summary);
    save(framed(run, summary), QStringLiteral("summary.png"), 560);
    run.must(QStringLiteral("key frmrepeatoptions F1"));
    run.waitfor(QStringLiteral("frmhelp"));
    save(framed(run, QStringLiteral("frmhelp")), QStringLiteral("helpwindow.png"), 560);
    run.must(QStringLiteral("close frmhelp"));
    run.waitgone(QStringLiteral("frmhelp"));
    run.must(QStringLiteral("click cmdPrint"));
    run.must(QStringLiteral("choose mnuPrint Quiz Cards with Answers"));
    run.waitfor(QStringLiteral("reportpreview"));
    save(run.picture(QStringLiteral("reportpreview")).picture, QStringLiteral("preview.png"), 560);
    run.must(QStringLiteral("close reportpreview"));
    run.waitgone(QStringLiteral("reportpreview"));

    // Restore from a Backup, once the quiz is on the record.
    run.until(QStringLiteral("the summary to take the keys again"),
              [&] { return run.ask(QStringLiteral("click cmdClose")) == "ok"; });
    run.waitgone(summary);
    run.must(QStringLiteral("click mnurestore"));
    run.waitfor(QStringLiteral("frmrestore"));
    save(framed(run, QStringLiteral("frmrestore")), QStringLiteral("restore.png"));
    run.must(QStringLiteral("click cmdClose"));
    run.waitgone(QStringLiteral("frmrestore"));
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: helpshots PROGRAMFOLDER [OUTFOLDER]\n");
        return 2;
    }
    const QString built = QString::fromLocal8Bit(argv[1]);
    outdir = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QDir::currentPath();
    // The program folder is a folder of its own, whose path a picture shows.
    QTemporaryDir folder;
    QTemporaryDir work;
    const QString log = work.filePath(QStringLiteral("program.log"));
    try {
        if (!folder.isValid() || !work.isValid() || !copyfolder(built, folder.path()))
            fail(QStringLiteral("%1 cannot be copied").arg(built));
        ownquestions(folder.path(), work.path());
        program run(folder.path(), work.filePath(QStringLiteral("control")), log);
        walk(run);
    } catch (const std::exception &e) {
        QFile said(log);
        if (said.open(QIODevice::ReadOnly))
            std::fprintf(stderr, "The program said:\n%s", said.readAll().constData());
        std::fprintf(stderr, "helpshots: %s\n", e.what());
        return 1;
    }
    return 0;
}
