#include "database/installation.h"

#include "platform/pathresolver.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace installation {

namespace {

const QString cleandata = QStringLiteral("RESTOREDATA");
const QString datafolder = QStringLiteral("Data");
const QString container = QStringLiteral("ZentrelData.db");

folders &settled()
{
    static folders f;
    return f;
}

QString executablefolder()
{
    // Before any application object exists, the system names the file.
    const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    if (!exe.isEmpty())
        return QFileInfo(exe).absolutePath();
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                        : QDir::currentPath();
}

// The reference tables that only the shipped bank fills: a newer bank may
// bring a year, a category or a level more, and its own questions name them.
const QStringList referencetables = {
    QStringLiteral("agegroup"), QStringLiteral("attrtyp"),   QStringLiteral("difflvl"),
    QStringLiteral("infosrc"),  QStringLiteral("langtyp"),   QStringLiteral("pronounce"),
    QStringLiteral("speechprt"), QStringLiteral("subject"),  QStringLiteral("vocabtyp"),
    QStringLiteral("dataversion")};
// The question tables, by their question number.
const QStringList questiontables = {QStringLiteral("vocabusgex"), QStringLiteral("vocabattr"),
                                    QStringLiteral("vocabbnk")};

class connection
{
public:
    explicit connection(const QString &file, int flags)
    {
        if (sqlite3_open_v2(QFile::encodeName(file).constData(), &mdb, flags, nullptr) !=
            SQLITE_OK) {
            merror = mdb ? QString::fromUtf8(sqlite3_errmsg(mdb)) : QStringLiteral("out of memory");
            sqlite3_close(mdb);
            mdb = nullptr;
            return;
        }
        // A program that has the data open is waited for, a little.
        sqlite3_busy_timeout(mdb, 5000);
    }
    ~connection() { sqlite3_close(mdb); }
    connection(const connection &) = delete;
    connection &operator=(const connection &) = delete;

    bool ok() const { return mdb != nullptr; }
    QString error() const { return merror; }

    bool exec(const QString &sql)
    {
        char *message = nullptr;
        if (sqlite3_exec(mdb, sql.toUtf8().constData(), nullptr, nullptr, &message) == SQLITE_OK)
            return true;
        merror = QString::fromUtf8(message ? message : sqlite3_errmsg(mdb));
        sqlite3_free(message);
        return false;
    }

    // The first column of every row of `sql`, as text.
    QStringList column(const QString &sql, bool *ok = nullptr)
    {
        QStringList values;
        sqlite3_stmt *statement = nullptr;
        const QByteArray text = sql.toUtf8();
        int rc = sqlite3_prepare_v2(mdb, text.constData(), int(text.size()), &statement, nullptr);
        if (rc == SQLITE_OK)
            while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
                values << QString::fromUtf8(
                    reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
        if (rc != SQLITE_DONE)
            merror = QString::fromUtf8(sqlite3_errmsg(mdb));
        sqlite3_finalize(statement);
        if (ok)
            *ok = rc == SQLITE_DONE;
        return values;
    }

    bool attach(const QString &file, const QString &as)
    {
        sqlite3_stmt *statement = nullptr;
        const QByteArray sql = QStringLiteral("ATTACH DATABASE ?1 AS %1").arg(as).toUtf8();
        const QByteArray name = QFile::encodeName(file);
        bool done = sqlite3_prepare_v2(mdb, sql.constData(), -1, &statement, nullptr) == SQLITE_OK &&
                    sqlite3_bind_text(statement, 1, name.constData(), int(name.size()),
                                      SQLITE_TRANSIENT) == SQLITE_OK &&
                    sqlite3_step(statement) == SQLITE_DONE;
        if (!done)
            merror = QString::fromUtf8(sqlite3_errmsg(mdb));
        sqlite3_finalize(statement);
        return done;
    }

private:
    sqlite3 *mdb = nullptr;
    QString merror;
};

QString quoted(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

// The columns of `table` that both files have, so that a bank made by
// another build of the schema still comes in field by field.
QString commoncolumns(connection &db, const QString &table)
{
    const QStringList here = db.column(QStringLiteral("SELECT name FROM pragma_table_info('%1', 'main')").arg(table));
    const QStringList there =
        db.column(QStringLiteral("SELECT name FROM pragma_table_info('%1', 'shipped')").arg(table));
    QStringList both;
    for (const QString &c : there)
        if (here.contains(c))
            both << quoted(c);
    return both.join(QStringLiteral(", "));
}

outcome failed(const QString &what, const QString &why)
{
    outcome o;
    o.ok = false;
    o.problem = what + QStringLiteral(": ") + why;
    return o;
}

} // namespace

folders find(const QString &programdir, const QString &xdgdatahome, const QString &home)
{
    folders f;
    f.program = QDir::cleanPath(QDir(programdir).absolutePath());
    f.shared = f.user = f.program;
    const QString shared = QDir::cleanPath(f.program + QStringLiteral("/../../share/corvantis"));
    if (QFileInfo(QDir(f.program).filePath(cleandata)).isDir() ||
        !QFileInfo(QDir(shared).filePath(cleandata)).isDir())
        return f;
    f.installed = true;
    f.shared = shared;
    // The XDG base directory rules: a relative XDG_DATA_HOME is invalid
    // and passed over.
    const QString datahome = QDir::isAbsolutePath(xdgdatahome)
                                 ? xdgdatahome
                                 : QDir(home).filePath(QStringLiteral(".local/share"));
    f.user = QDir::cleanPath(QDir(datahome).filePath(QStringLiteral("corvantis")));
    return f;
}

folders current()
{
    if (!settled().program.isEmpty())
        return settled();
    const QString here = executablefolder();
    return {false, here, here, here};
}

qint64 bankversion(const QString &dbfile)
{
    if (!QFileInfo(dbfile).isFile())
        return 0;
    connection db(dbfile, SQLITE_OPEN_READONLY);
    if (!db.ok())
        return 0;
    bool ok = false;
    const QStringList v = db.column(QStringLiteral("PRAGMA user_version"), &ok);
    return ok && !v.isEmpty() ? v.first().toLongLong() : 0;
}

outcome takeinbank(const QString &datafile, const QString &shippedfile, qint64 firstownid)
{
    const qint64 shipped = bankversion(shippedfile);
    if (shipped == 0 || shipped == bankversion(datafile))
        return {};
    connection db(datafile, SQLITE_OPEN_READWRITE);
    if (!db.ok())
        return failed(datafile, db.error());
    if (!db.attach(shippedfile, QStringLiteral("shipped")))
        return failed(shippedfile, db.error());
    QStringList steps{QStringLiteral("BEGIN IMMEDIATE")};
    for (const QString &table : referencetables) {
        const QString columns = commoncolumns(db, table);
        if (columns.isEmpty())
            continue;
        steps << QStringLiteral("DELETE FROM main.%1").arg(quoted(table))
              << QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM shipped.%1")
                     .arg(quoted(table), columns);
    }
    // The hints and attributes go first, the questions last, and back in
    // the other order, so that no own question's rows are ever touched.
    for (const QString &table : questiontables)
        steps << QStringLiteral("DELETE FROM main.%1 WHERE vocabid < %2")
                     .arg(quoted(table))
                     .arg(firstownid);
    for (auto t = questiontables.crbegin(); t != questiontables.crend(); ++t) {
        const QString columns = commoncolumns(db, *t);
        if (!columns.isEmpty())
            steps << QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM shipped.%1 "
                                    "WHERE vocabid < %3")
                         .arg(quoted(*t), columns)
                         .arg(firstownid);
    }
    steps << QStringLiteral("PRAGMA main.user_version = %1").arg(shipped)
          << QStringLiteral("COMMIT");
    for (const QString &step : steps) {
        if (!db.exec(step)) {
            const QString why = db.error();
            db.exec(QStringLiteral("ROLLBACK"));
            return failed(datafile, why);
        }
    }
    outcome o;
    o.takenin = true;
    return o;
}

namespace {

// An earlier package started the program from a private copy of its whole
// folder in the user's folder. What that copy held besides the user's own
// data would now hide the installed files, so it goes: the executable and
// the folders the program only reads, but the pictures of the user's own
// questions in Attachment stay.
void dropearliercopy(const QDir &user)
{
    if (!QFileInfo(user.filePath(QStringLiteral("dormel"))).isFile())
        return;
    QFile::remove(user.filePath(QStringLiteral("dormel")));
    for (const QString &folder : {QStringLiteral("Graphics"), QStringLiteral("Sounds"),
                                  QStringLiteral("Reports"), QStringLiteral("Help"), cleandata})
        QDir(user.filePath(folder)).removeRecursively();
    QDir attachment(user.filePath(QStringLiteral("Attachment")));
    for (const QString &name : attachment.entryList(QDir::Files))
        if (!name.startsWith(QLatin1String("own-")))
            attachment.remove(name);
}

} // namespace

outcome settle(qint64 firstownid)
{
    folders f = find(executablefolder(), qEnvironmentVariable("XDG_DATA_HOME"),
                     QDir::homePath());
    settled() = f;
    if (!f.installed)
        return {};
    // What the program only reads is found where it is installed; its own
    // executable too (the About box reads the version from it).
    pathresolver::setfallbackfolders({f.shared, f.program});

    outcome o;
    if (!QDir().mkpath(f.user))
        return failed(f.user, QStringLiteral("the folder cannot be made"));
    const QDir user(f.user);
    dropearliercopy(user);
    const QDir clean(QDir(f.shared).filePath(cleandata));
    if (!user.exists(datafolder)) {
        // A first start: the user's data begins as the clean copy, as a
        // restore would make it, without a restore's messages.
        if (!user.mkpath(datafolder))
            return failed(user.filePath(datafolder), QStringLiteral("the folder cannot be made"));
        for (const QString &name : clean.entryList(QDir::Files)) {
            const QString to = QDir(user.filePath(datafolder)).filePath(name);
            if (!QFile::copy(clean.filePath(name), to))
                return failed(to, QStringLiteral("cannot be written"));
            QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
        }
        o.seeded = true;
        return o;
    }
    // An update of the package: a bank the user's data does not hold yet.
    // Data that cannot be read is left to the data check and its restore.
    const QString data = QDir(user.filePath(datafolder)).filePath(container);
    if (QFileInfo(data).isFile()) {
        const outcome bank = takeinbank(data, clean.filePath(container), firstownid);
        o.takenin = bank.takenin;
    }
    return o;
}

} // namespace installation
