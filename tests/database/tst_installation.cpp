// Where an installed program keeps what, and how an update of its bank comes
// into a user's data without touching what the user made.
#include "database/database.h"
#include "database/installation.h"
#include "database/shippeddata.h"
#include "support/filebytes.h"
#include "support/programfolder.h"

#include <QSqlQuery>
#include <QtTest>

namespace {

constexpr qint64 firstown = 1000000;

void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
}

// The shipped data of the source tree, copied so that a test can change it.
QString copydata(const QString &to)
{
    const QDir from(programfolder::sourcedir() + QStringLiteral("/data"));
    QDir().mkpath(to + QStringLiteral("/questions"));
    for (const QString &f : from.entryList(QDir::Files))
        QFile::copy(from.filePath(f), QDir(to).filePath(f));
    for (const QString &f : QDir(from.filePath(QStringLiteral("questions"))).entryList(QDir::Files))
        QFile::copy(from.filePath(QStringLiteral("questions/") + f),
                    QDir(to).filePath(QStringLiteral("questions/") + f));
    return to;
}

// A shipped question file without its last question: an earlier bank.
void droplastquestion(const QString &file)
{
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QByteArray text = f.readAll();
    f.close();
    text.chop(1);
    text.truncate(text.lastIndexOf('\n') + 1);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

// The keyword index's query for a text: every trigram of it (the index
// keeps no positions, so it answers for trigrams, not phrases).
QString trigrams(const QString &text)
{
    QStringList parts;
    for (qsizetype i = 0; i + 3 <= text.size(); ++i)
        parts << QLatin1Char('"') + text.mid(i, 3).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                     QLatin1Char('"');
    return parts.join(QStringLiteral(" AND ")).replace(QLatin1Char('\''), QStringLiteral("''"));
}

class database_at
{
public:
    explicit database_at(const QString &path)
        : mname(database::uniqueconnection(QStringLiteral("installation")))
    {
        mdb = database::open(mname, path);
    }
    ~database_at()
    {
        mdb = QSqlDatabase();
        database::close(mname);
    }
    QVariant value(const QString &sql)
    {
        QSqlQuery q(mdb);
        return q.exec(sql) && q.next() ? q.value(0) : QVariant();
    }
    bool exec(const QString &sql) { return QSqlQuery(mdb).exec(sql); }

private:
    QString mname;
    QSqlDatabase mdb;
};

} // namespace

class tst_installation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void folders_of_a_build_and_of_an_install_data();
    void folders_of_a_build_and_of_an_install();
    void a_newer_bank_comes_in_and_the_users_own_stay();
    void a_failed_take_in_leaves_the_data_as_it_was();
    void the_same_bank_changes_nothing();

private:
    QTemporaryDir mwork;
    QString mold;     // the user's data, made from the earlier bank
    QString mshipped; // the bank of the update
    QString mlastquestion;
};

void tst_installation::initTestCase()
{
    const QString olddata = copydata(mwork.filePath(QStringLiteral("olddata")));
    const QString file = olddata + QStringLiteral("/questions/wc1992_2003.tsv");
    droplastquestion(file);
    mold = mwork.filePath(QStringLiteral("old.db"));
    mshipped = mwork.filePath(QStringLiteral("shipped.db"));
    shippeddata::build(olddata, mold);
    shippeddata::build(programfolder::sourcedir() + QStringLiteral("/data"), mshipped);
    QVERIFY(installation::bankversion(mold) != 0);
    QVERIFY(installation::bankversion(mshipped) != 0);
    QVERIFY(installation::bankversion(mold) != installation::bankversion(mshipped));
    database_at shipped(mshipped);
    mlastquestion = shipped.value(QStringLiteral("SELECT vocabulary FROM vocabbnk WHERE vocabid "
                                                 "= (SELECT max(vocabid) FROM vocabbnk)"))
                        .toString();
    QVERIFY(!mlastquestion.isEmpty());
}

void tst_installation::folders_of_a_build_and_of_an_install_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("programdir");
    QTest::addColumn<QString>("xdgdatahome");
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QString>("shared");
    QTest::addColumn<QString>("user");
    QTest::newRow("build folder: one folder for all")
        << QStringList{QStringLiteral("build/program/RESTOREDATA/ZentrelData.db")}
        << "build/program" << "" << false << "build/program" << "build/program";
    QTest::newRow("installed: the user's folder below HOME")
        << QStringList{QStringLiteral("usr/share/corvantis/RESTOREDATA/ZentrelData.db")}
        << "usr/lib/corvantis" << "" << true << "usr/share/corvantis"
        << "home/.local/share/corvantis";
    QTest::newRow("installed: XDG_DATA_HOME when absolute")
        << QStringList{QStringLiteral("usr/share/corvantis/RESTOREDATA/ZentrelData.db")}
        << "usr/lib/corvantis" << "/xdg" << true << "usr/share/corvantis" << "/xdg/corvantis";
    QTest::newRow("installed: a relative XDG_DATA_HOME is passed over")
        << QStringList{QStringLiteral("usr/share/corvantis/RESTOREDATA/ZentrelData.db")}
        << "usr/lib/corvantis" << "xdg" << true << "usr/share/corvantis"
        << "home/.local/share/corvantis";
    QTest::newRow("a clean copy beside the executable wins")
        << QStringList{QStringLiteral("usr/share/corvantis/RESTOREDATA/ZentrelData.db"),
                       QStringLiteral("usr/lib/corvantis/RESTOREDATA/ZentrelData.db")}
        << "usr/lib/corvantis" << "" << false << "usr/lib/corvantis" << "usr/lib/corvantis";
    QTest::newRow("neither: the executable's folder")
        << QStringList{} << "opt/somewhere" << "" << false << "opt/somewhere" << "opt/somewhere";
}

void tst_installation::folders_of_a_build_and_of_an_install()
{
    QFETCH(QStringList, files);
    QFETCH(QString, programdir);
    QFETCH(QString, xdgdatahome);
    QFETCH(bool, installed);
    QFETCH(QString, shared);
    QFETCH(QString, user);
    QTemporaryDir top;
    const QDir d(top.path());
    for (const QString &f : files)
        touch(d.filePath(f));
    QDir().mkpath(d.filePath(programdir));
    const installation::folders f =
        installation::find(d.filePath(programdir), xdgdatahome, d.filePath(QStringLiteral("home")));
    QCOMPARE(f.installed, installed);
    QCOMPARE(f.program, QDir::cleanPath(d.filePath(programdir)));
    QCOMPARE(f.shared, QDir::cleanPath(d.filePath(shared)));
    QCOMPARE(f.user, QDir::cleanPath(user.startsWith(QLatin1Char('/')) ? user : d.filePath(user)));
}

void tst_installation::a_newer_bank_comes_in_and_the_users_own_stay()
{
    const QString data = mwork.filePath(QStringLiteral("newer.db"));
    QFile::remove(data);
    QVERIFY(QFile::copy(mold, data));
    QFile::setPermissions(data, QFile::ReadOwner | QFile::WriteOwner);
    {
        database_at user(data);
        // The user's own question with its hint, their printout header, a
        // past quiz, and a shipped question that the newer bank dropped.
        QVERIFY(user.exec(QStringLiteral(
            "INSERT INTO vocabbnk (vocabid, vocabulary, optiona, optionb, optionc, optiond, "
            "aiscorrect) VALUES (1000001, 'Who kept wicket in my club final?', 'Ann', 'Bo', "
            "'Cy', 'Di', 1)")));
        QVERIFY(user.exec(QStringLiteral(
            "INSERT INTO vocabusgex (vocabid, usageexmpl) VALUES (1000001, 'My own hint')")));
        QVERIFY(user.exec(QStringLiteral("UPDATE config SET rephead1 = 'Our club quiz'")));
        QVERIFY(user.exec(QStringLiteral(
            "INSERT INTO pastresult (resultid, username, qid) VALUES (1, 'Ann', 7)")));
        QVERIFY(user.exec(QStringLiteral(
            "INSERT INTO vocabbnk (vocabid, vocabulary) VALUES (999999, 'A dropped question')")));
        QVERIFY(user.exec(QStringLiteral(
            "INSERT INTO vocabusgex (vocabid, usageexmpl) VALUES (999999, 'Its hint')")));
    }
    const installation::outcome o = installation::takeinbank(data, mshipped, firstown);
    QVERIFY2(o.ok, qPrintable(o.problem));
    QVERIFY(o.takenin);
    QCOMPARE(installation::bankversion(data), installation::bankversion(mshipped));

    database_at user(data);
    database_at shipped(mshipped);
    const QString count = QStringLiteral("SELECT count(*) FROM vocabbnk WHERE vocabid < 1000000");
    QCOMPARE(user.value(count).toInt(), shipped.value(count).toInt());
    const QString hints = QStringLiteral("SELECT count(*) FROM vocabusgex WHERE vocabid < 1000000");
    QCOMPARE(user.value(hints).toInt(), shipped.value(hints).toInt());
    QCOMPARE(user.value(QStringLiteral("SELECT count(*) FROM vocabbnk WHERE vocabid = 999999"))
                 .toInt(),
             0);
    // The new question is there, and the keyword index finds it.
    QCOMPARE(user.value(QStringLiteral("SELECT count(*) FROM vocabbnk WHERE vocabulary = '%1'")
                            .arg(QString(mlastquestion).replace(QLatin1Char('\''),
                                                                QStringLiteral("''"))))
                 .toInt(),
             1);
    const QString word = mlastquestion.section(QLatin1Char(' '), 1, 3);
    QVERIFY(user.value(QStringLiteral("SELECT count(*) FROM vocabsearch WHERE vocabsearch MATCH "
                                      "'%1'")
                           .arg(trigrams(word)))
                .toInt() >= 1);
    // What the user made is as it was.
    QCOMPARE(user.value(QStringLiteral("SELECT vocabulary FROM vocabbnk WHERE vocabid = 1000001"))
                 .toString(),
             QStringLiteral("Who kept wicket in my club final?"));
    QCOMPARE(user.value(QStringLiteral("SELECT usageexmpl FROM vocabusgex WHERE vocabid = 1000001"))
                 .toString(),
             QStringLiteral("My own hint"));
    QCOMPARE(user.value(QStringLiteral("SELECT count(*) FROM vocabsearch WHERE vocabsearch "
                                       "MATCH '%1'")
                            .arg(trigrams(QStringLiteral("kept wicket in my club"))))
                 .toInt(),
             1);
    QCOMPARE(user.value(QStringLiteral("SELECT rephead1 FROM config")).toString(),
             QStringLiteral("Our club quiz"));
    QCOMPARE(user.value(QStringLiteral("SELECT username FROM pastresult WHERE resultid = 1"))
                 .toString(),
             QStringLiteral("Ann"));
    QCOMPARE(user.value(QStringLiteral("PRAGMA integrity_check")).toString(),
             QStringLiteral("ok"));
    QVERIFY(user.exec(
        QStringLiteral("INSERT INTO vocabsearch (vocabsearch) VALUES ('integrity-check')")));
}

void tst_installation::a_failed_take_in_leaves_the_data_as_it_was()
{
    const QString data = mwork.filePath(QStringLiteral("failing.db"));
    QFile::remove(data);
    QVERIFY(QFile::copy(mold, data));
    QFile::setPermissions(data, QFile::ReadOwner | QFile::WriteOwner);
    {
        // The last shipped question cannot be written: everything before it
        // (the old questions deleted, the others written) must go back.
        database_at user(data);
        QVERIFY(user.exec(QStringLiteral(
            "CREATE TRIGGER refuse BEFORE INSERT ON vocabbnk WHEN new.vocabulary = '%1' BEGIN "
            "SELECT RAISE(ABORT, 'refused'); END")
                              .arg(QString(mlastquestion)
                                       .replace(QLatin1Char('\''), QStringLiteral("''")))));
    }
    const QByteArray before = filebytes(data);
    const installation::outcome o = installation::takeinbank(data, mshipped, firstown);
    QVERIFY(!o.ok);
    QVERIFY(!o.takenin);
    QVERIFY2(o.problem.contains(QStringLiteral("refused")), qPrintable(o.problem));
    QCOMPARE(filebytes(data), before);
    // Still the earlier bank: the next start tries again.
    QCOMPARE(installation::bankversion(data), installation::bankversion(mold));
}

void tst_installation::the_same_bank_changes_nothing()
{
    const QString data = mwork.filePath(QStringLiteral("same.db"));
    QFile::remove(data);
    QVERIFY(QFile::copy(mshipped, data));
    QFile::setPermissions(data, QFile::ReadOwner | QFile::WriteOwner);
    const QByteArray before = filebytes(data);
    const installation::outcome o = installation::takeinbank(data, mshipped, firstown);
    QVERIFY(o.ok);
    QVERIFY(!o.takenin);
    QCOMPARE(filebytes(data), before);
    // A shipped file without a bank version (or none at all) brings nothing.
    QVERIFY(!installation::takeinbank(data, mwork.filePath(QStringLiteral("none.db")), firstown)
                 .takenin);
    QCOMPARE(filebytes(data), before);
}

QTEST_GUILESS_MAIN(tst_installation)
#include "tst_installation.moc"
