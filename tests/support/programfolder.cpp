#include "support/programfolder.h"

#include "database/database.h"
#include "database/shippeddata.h"
#include "platform/apperror.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// One template database per test process: building it from the text files
// once and copying it for every fixture keeps fixtures cheap.
QString templatedb(programfolder::bank b)
{
    static QTemporaryDir cache;
    const QString name =
        b == programfolder::shippedbank ? QStringLiteral("shipped.db") : QStringLiteral("empty.db");
    const QString path = cache.filePath(name);
    if (!QFile::exists(path))
        shippeddata::build(programfolder::sourcedir() + QStringLiteral("/data"), path,
                           b == programfolder::shippedbank);
    return path;
}

} // namespace

QString programfolder::sourcedir()
{
    return QStringLiteral(CORVANTIS_SOURCE_DIR);
}

QString programfolder::installexecutable() const
{
    const QString exe = file(QStringLiteral("dormel"));
    if (!QFile::exists(exe)) {
        if (!QFile::copy(builtprogramdir() + QStringLiteral("/dormel"), exe))
            qFatal("cannot copy the program");
        QFile::setPermissions(exe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                       QFile::ReadOther | QFile::ExeOther);
    }
    return exe;
}

QString programfolder::installlibraries() const
{
    const QDir built(QStringLiteral(CORVANTIS_LIBRARY_DIR));
    const QStringList libraries =
        built.entryList({QStringLiteral("libcorvantis_*.so*")}, QDir::Files);
    for (const QString &library : libraries) {
        const QString copy = file(library);
        if (!QFile::exists(copy) && !QFile::copy(built.filePath(library), copy))
            qFatal("cannot copy the program's libraries");
        QFile::setPermissions(copy, QFileDevice::Permissions(0x7555));
    }
    return libraries.isEmpty() ? QString() : path();
}

QString programfolder::builtprogramdir()
{
    return QStringLiteral(CORVANTIS_PROGRAM_DIR);
}

programfolder::programfolder(bank b)
{
    if (!mdir.isValid())
        qFatal("cannot create a temporary program folder");
    QDir root(mdir.path());
    root.mkpath(QStringLiteral("Data"));
    if (!QFile::copy(templatedb(b), dbpath()))
        qFatal("cannot copy the template database");
    QFile::setPermissions(dbpath(), QFile::ReadOwner | QFile::WriteOwner);
    for (const QString &folder :
         {QStringLiteral("Graphics"), QStringLiteral("Sounds"), QStringLiteral("Attachment"),
          QStringLiteral("Help"), QStringLiteral("Reports")}) {
        const QString built = builtprogramdir() + QLatin1Char('/') + folder;
        if (QFileInfo(built).isDir())
            QFile::link(built, root.filePath(folder));
    }
    // Private runtime folder, so Qt has nowhere shared to complain about.
    root.mkpath(QStringLiteral(".runtime"));
    QFile::setPermissions(root.filePath(QStringLiteral(".runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", root.filePath(QStringLiteral(".runtime")).toLocal8Bit());
    mprevious = QDir::currentPath();
    QDir::setCurrent(mdir.path());
}

programfolder::~programfolder()
{
    QDir::setCurrent(mprevious);
}

QString programfolder::path() const
{
    return mdir.path();
}

QString programfolder::file(const QString &relative) const
{
    return QDir(mdir.path()).filePath(relative);
}

QString programfolder::dbpath() const
{
    return file(QStringLiteral("Data/ZentrelData.db"));
}

void programfolder::makerestorecopy()
{
    QDir(mdir.path()).mkpath(QStringLiteral("RESTOREDATA"));
    const QString target = file(QStringLiteral("RESTOREDATA/ZentrelData.db"));
    QFile::remove(target);
    if (!QFile::copy(dbpath(), target))
        qFatal("cannot make the restore copy");
}

void programfolder::exec(const QString &sql, const QVariantList &params) const
{
    value(sql, params);
}

QVariant programfolder::value(const QString &sql, const QVariantList &params) const
{
    const QString c = database::uniqueconnection(QStringLiteral("fixture"));
    QVariant result;
    {
        QSqlDatabase db = database::open(c, dbpath());
        QSqlQuery q(db);
        bool ok = q.prepare(sql);
        for (const QVariant &p : params)
            q.addBindValue(p);
        ok = ok && q.exec();
        if (!ok)
            qFatal("fixture statement failed: %s", qPrintable(q.lastError().text()));
        if (q.isSelect() && q.next())
            result = q.value(0);
    }
    database::close(c);
    return result;
}

void programfolder::addquestion(const question &q)
{
    // A null QString binds as SQL NULL, which the bank's fields refuse; an
    // unset text is stored as an empty one, as a real record would be.
    auto text = [](const QString &s) { return s.isNull() ? QStringLiteral("") : s; };
    QVariantList params = {q.vocabid, text(q.text), text(q.options.value(q.correct)),
                           text(q.meaning)};
    for (int i = 0; i < 4; ++i)
        params << text(q.options.value(i));
    for (int i = 0; i < 4; ++i)
        params << (i == q.correct ? 1 : 0);
    params << QString::number(q.year) << q.category << text(q.filepath);
    exec(QStringLiteral(
             "INSERT INTO vocabbnk (vocabid, vocabulary, shortmeaning, meaning, optiona, optionb, "
             "optionc, optiond, aiscorrect, biscorrect, ciscorrect, discorrect, agegrpid, "
             "pospeechid, filepath, diffilvid, infosrcid, subjectid, vocabtypid, langtypid, "
             "entrydate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
             "(SELECT agegrpid FROM agegroup WHERE agegrpdesc = ?), "
             "(SELECT pospeechid FROM speechprt WHERE pospeechde = ?), ?, 1, 1, 1, 1, 1, "
             "'2026-01-01')"),
         params);
    if (!q.hint.isEmpty())
        exec(QStringLiteral("INSERT INTO vocabusgex (vocabid, usageexmpl) VALUES (?, ?)"),
             {q.vocabid, q.hint});
}

void programfolder::addquestions(int year, int count, qint64 firstid)
{
    for (int i = 0; i < count; ++i) {
        question q;
        q.vocabid = firstid + i;
        q.year = year;
        q.text = QStringLiteral("Question %1 of %2?").arg(i + 1).arg(year);
        const QString stem = QStringLiteral("Q%1").arg(firstid + i);
        q.options = {stem + QStringLiteral(" option A"), stem + QStringLiteral(" option B"),
                     stem + QStringLiteral(" option C"), stem + QStringLiteral(" option D")};
        q.correct = i % 4;
        q.hint = QStringLiteral("Hint for question %1").arg(firstid + i);
        q.meaning = QStringLiteral("Meaning of question %1").arg(firstid + i);
        addquestion(q);
    }
}

void programfolder::letothersthrough() const
{
    for (QString at = QFileInfo(path()).path(); at != QDir::rootPath(); at = QFileInfo(at).path()) {
        struct stat s {};
        const QByteArray name = QFile::encodeName(at);
        if (::stat(name.constData(), &s) == 0 && s.st_uid == ::geteuid())
            ::chmod(name.constData(), (s.st_mode & 07777) | 0111);
    }
}
