// Class Results: everyone who signed in on this computer, with their
// quizzes on marks and their weakest World Cup; the form, its printout and
// its export.
#include "summarywindow.h"

#include "database/datasession.h"
#include "database/tsvfile.h"
#include "platform/lastfolder.h"
#include "printing/pdftext.h"
#include "printing/previews.h"
#include "results/classresults.h"
#include "results/frmclassresults.h"
#include "results/frmprogress.h"
#include "shell/baseapp.h"
#include "shell/formlauncher.h"
#include "shell/helpkey.h"
#include "shell/signin.h"
#include "support/filebytes.h"
#include "support/messagerecorder.h"
#include "userdata/signins.h"
#include "userdata/snapshot.h"
#include "database/database.h"

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using progress::quizkind;

class tst_classresults : public summarytest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void lists_everyone_who_signed_in_with_their_figures();
    void names_are_told_apart_as_texts_are_compared();
    void the_names_come_back_with_a_backup();
    void weakest_world_cup_is_the_lowest_share_of_marks_data();
    void weakest_world_cup_is_the_lowest_share_of_marks();
    void weakest_world_cup_comes_from_each_answers_year();
    void form_lists_the_users_and_opens_their_progress();
    void nobody_with_a_quiz_says_so();
    void export_writes_the_table_as_tab_separated_text();
    void export_that_cannot_be_written_leaves_the_file_and_says_why();
    void printout_shows_every_user();

private:
    void signin(const QString &name, const QDateTime &when);
    void addrow(const QString &user, const QString &when, const QString &year, double marks,
                double possible, quizkind kind = quizkind::ordinary);
    // Anil with three quizzes and a retake, Bea signed in without a quiz.
    void twousers();
    static QStringList row(const QTableWidget *grid, int r);

    std::unique_ptr<messagerecorder> mmessages;
};

void tst_classresults::init()
{
    startwindow();
    mmessages = std::make_unique<messagerecorder>();
    myapp->setusername(QStringLiteral("Anil"));
}

void tst_classresults::cleanup()
{
    for (printing::reportpreview *p : previews::open())
        p->close();
    mmessages.reset();
    endwindow();
}

void tst_classresults::signin(const QString &name, const QDateTime &when)
{
    datasession s;
    signin::store(s, signin::nameof(name));
    // The moment of signing in, for the tests that look at it.
    s.exec(QStringLiteral("UPDATE signins SET firstat = ?, lastat = ? WHERE cloginid = ?"),
           {when.toString(Qt::ISODate), when.toString(Qt::ISODate), signin::nameof(name)});
}

void tst_classresults::addrow(const QString &user, const QString &when, const QString &year,
                              double marks, double possible, quizkind kind)
{
    mfolder->exec(QStringLiteral("INSERT INTO pastresult (username, finishedat, years, marks, "
                                 "possible, asked, kind) VALUES (?, ?, ?, ?, ?, 10, ?)"),
                  {user, when, year.isNull() ? QStringLiteral("") : year, marks, possible,
                   int(kind)});
}

void tst_classresults::twousers()
{
    signin(QStringLiteral("Anil"), QDateTime(QDate(2026, 12, 1), QTime(9, 0)));
    signin(QStringLiteral("  Bea "), QDateTime(QDate(2026, 12, 2), QTime(9, 0)));
    addrow(QStringLiteral("Anil"), QStringLiteral("2026-12-01T10:00:00"), QStringLiteral("1983"),
           45, 100);
    // The retake of the four wrong answers at 100% neither lifts the best
    // nor counts as a quiz.
    addrow(QStringLiteral("Anil"), QStringLiteral("2026-12-01T10:10:00"), QStringLiteral("1983"),
           40, 40, quizkind::retake);
    addrow(QStringLiteral("Anil"), QStringLiteral("2026-12-03T10:00:00"), QStringLiteral("1987"),
           18, 20);
    addrow(QStringLiteral("Anil"), QStringLiteral("2026-12-04T10:00:00"), QStringLiteral(""), 30,
           100);
}

QStringList tst_classresults::row(const QTableWidget *grid, int r)
{
    QStringList cells;
    for (int c = 0; c < grid->columnCount(); ++c)
        cells << grid->item(r, c)->text();
    return cells;
}

void tst_classresults::lists_everyone_who_signed_in_with_their_figures()
{
    twousers();
    // A name that signs in again keeps its one row and its first time.
    {
        datasession s;
        signins::note(s, QStringLiteral("Anil"), QDateTime(QDate(2026, 12, 5), QTime(9, 0)));
    }
    QCOMPARE(mfolder->value(QStringLiteral("SELECT count(*) FROM signins")).toInt(), 2);
    QCOMPARE(mfolder->value(QStringLiteral("SELECT firstat || ' ' || lastat FROM signins WHERE "
                                           "cloginid = 'Anil'"))
                 .toString(),
             QStringLiteral("2026-12-01T09:00:00 2026-12-05T09:00:00"));
    // A user known only from the record of progress (signed in before the
    // list was kept) is listed too.
    addrow(QStringLiteral("Carl"), QStringLiteral("2026-11-20T10:00:00"), QStringLiteral("1996"),
           7, 10, quizkind::practice);
    datasession s;
    const QList<results::classrow> rows = results::classrows(s);
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(0).name, QStringLiteral("Anil"));
    // 93 of 220 marks in three quizzes; the best is the 90% of the short one.
    QCOMPARE(rows.at(0).overall.quizzes, 3);
    QCOMPARE(rows.at(0).overall.others, 1);
    QCOMPARE(rows.at(0).overall.best, 90);
    QCOMPARE(results::classcells(rows.at(0)),
             (QStringList{QStringLiteral("Anil"), QStringLiteral("3"), QStringLiteral("1"),
                          QStringLiteral("42%"), QStringLiteral("90%"),
                          QStringLiteral("4 Dec 2026"), QStringLiteral("1983 (45%)")}));
    const QString none = QStringLiteral("\u2014");
    QCOMPARE(results::classcells(rows.at(1)),
             (QStringList{QStringLiteral("Bea"), QStringLiteral("0"), QStringLiteral("0"), none,
                          none, none, none}));
    // Practice only: a last quiz, but no figures.
    QCOMPARE(results::classcells(rows.at(2)),
             (QStringList{QStringLiteral("Carl"), QStringLiteral("0"), QStringLiteral("1"), none,
                          none, QStringLiteral("20 Nov 2026"), none}));
}

void tst_classresults::names_are_told_apart_as_texts_are_compared()
{
    signin(QStringLiteral("anil"), QDateTime(QDate(2026, 12, 1), QTime(9, 0)));
    signin(QStringLiteral("Anil"), QDateTime(QDate(2026, 12, 1), QTime(9, 5)));
    signin(QStringLiteral(" Anil "), QDateTime(QDate(2026, 12, 1), QTime(9, 6)));
    signin(QStringLiteral(""), QDateTime(QDate(2026, 12, 1), QTime(9, 7)));
    addrow(QStringLiteral("Anil"), QStringLiteral("2026-12-01T10:00:00"), QStringLiteral("1983"),
           50, 100);
    datasession s;
    QStringList names;
    for (const results::classrow &r : results::classrows(s))
        names << r.name + QLatin1Char(':') + QString::number(r.overall.quizzes);
    // Capitals make another user; the blanks around a name do not; an empty
    // box signed in "Guest".
    QCOMPARE(names, (QStringList{QStringLiteral("Anil:1"), QStringLiteral("anil:0"),
                                 QStringLiteral("Guest:0")}));
}

void tst_classresults::the_names_come_back_with_a_backup()
{
    twousers();
    const snapshot::result taken = snapshot::take(QDateTime(QDate(2026, 12, 5), QTime(9, 0)));
    QVERIFY2(taken.ok, qPrintable(taken.error));
    mfolder->exec(QStringLiteral("DELETE FROM signins"));
    datasession s;
    QCOMPARE(results::classrows(s).size(), 1);
    QVERIFY(snapshot::restoreinto(taken.path, database::containerpath()).ok);
    QStringList names;
    for (const results::classrow &r : results::classrows(s))
        names << r.name;
    QCOMPARE(names, (QStringList{QStringLiteral("Anil"), QStringLiteral("Bea")}));
}

void tst_classresults::weakest_world_cup_is_the_lowest_share_of_marks_data()
{
    QTest::addColumn<QStringList>("quizzes"); // year:marks:possible[:kind]
    QTest::addColumn<QString>("weakest");
    QTest::newRow("one year") << QStringList{QStringLiteral("1983:30:100")}
                              << QStringLiteral("1983 (30%)");
    // By share of marks, not by the marks themselves or by quiz.
    QTest::newRow("share, not marks")
        << QStringList{QStringLiteral("1983:30:40"), QStringLiteral("1987:50:100"),
                       QStringLiteral("1987:10:20")}
        << QStringLiteral("1987 (50%)");
    QTest::newRow("marks over the year's quizzes, not the mean of their percents")
        << QStringList{QStringLiteral("1983:9:10"), QStringLiteral("1983:20:100"),
                       QStringLiteral("1987:40:100")}
        << QStringLiteral("1983 (26%)");
    QTest::newRow("a retake does not mend a weak year")
        << QStringList{QStringLiteral("1983:20:100"), QStringLiteral("1983:80:80:1"),
                       QStringLiteral("1987:40:100")}
        << QStringLiteral("1983 (20%)");
    QTest::newRow("practice does not make one")
        << QStringList{QStringLiteral("1983:60:100"), QStringLiteral("1992:0:30:2")}
        << QStringLiteral("1983 (60%)");
    QTest::newRow("a tie goes to the earlier")
        << QStringList{QStringLiteral("1996:5:10"), QStringLiteral("1979:50:100")}
        << QStringLiteral("1979 (50%)");
    QTest::newRow("quizzes on every year tell none")
        << QStringList{QStringLiteral(":0:100")} << QStringLiteral("\u2014");
}

void tst_classresults::weakest_world_cup_is_the_lowest_share_of_marks()
{
    QFETCH(QStringList, quizzes);
    QFETCH(QString, weakest);
    int day = 1;
    for (const QString &q : quizzes) {
        const QStringList f = q.split(QLatin1Char(':'));
        addrow(QStringLiteral("Anil"),
               QStringLiteral("2026-12-%1T10:00:00").arg(day++, 2, 10, QLatin1Char('0')), f.at(0),
               f.at(1).toDouble(), f.at(2).toDouble(), quizkind(f.value(3).toInt()));
    }
    datasession s;
    const QList<results::classrow> rows = results::classrows(s);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(results::classcells(rows.first()).last(), weakest);
}

void tst_classresults::weakest_world_cup_comes_from_each_answers_year()
{
    // A quiz on every year: its answers tell the World Cups apart. Quiz 1
    // has 1983 right twice and 1987 wrong twice; the retake of quiz 2 gets
    // 1987 right but does not count; quiz 3 was recorded before answers were
    // kept and counts under its criteria's year, 1996, at 40%.
    auto quiz = [&](qint64 qid, const QString &years, double marks, double possible,
                    quizkind kind) {
        mfolder->exec(QStringLiteral("INSERT INTO pastresult (username, finishedat, qid, "
                                     "quizdate, years, marks, possible, asked, kind) VALUES "
                                     "('Anil', ?, ?, ?, ?, ?, ?, 4, ?)"),
                      {QStringLiteral("2026-12-0%1T10:00:00").arg(qid), qid,
                       QStringLiteral("2026-12-0%1T09:50:00").arg(qid), years, marks, possible,
                       int(kind)});
    };
    auto answer = [&](qint64 qid, int seq, const QString &year, double marks) {
        mfolder->exec(QStringLiteral("INSERT INTO pastanswer (qid, quizdate, username, seq, "
                                     "vocabid, year, marks, possible, attempted) VALUES (?, ?, "
                                     "'Anil', ?, ?, ?, ?, 10, 1)"),
                      {qid, QStringLiteral("2026-12-0%1T09:50:00").arg(qid), seq, 100 + seq, year,
                       marks});
    };
    quiz(1, QStringLiteral(""), 20, 40, quizkind::ordinary);
    answer(1, 1, QStringLiteral("1983"), 10);
    answer(1, 2, QStringLiteral("1987"), 0);
    answer(1, 3, QStringLiteral("1983"), 10);
    answer(1, 4, QStringLiteral("1987"), 0);
    quiz(2, QStringLiteral(""), 20, 20, quizkind::retake);
    answer(2, 1, QStringLiteral("1987"), 10);
    answer(2, 2, QStringLiteral("1987"), 10);
    quiz(3, QStringLiteral("1996"), 4, 10, quizkind::ordinary);
    datasession s;
    QList<results::classrow> rows = results::classrows(s);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().weakest, QStringLiteral("1987"));
    QCOMPARE(rows.first().weakestshare, 0.0);
    // Quiz 1's 1987 answers right after all: 1996 of quiz 3 is the weakest.
    mfolder->exec(QStringLiteral("UPDATE pastanswer SET marks = 10 WHERE qid = 1"));
    rows = results::classrows(s);
    QCOMPARE(results::classcells(rows.first()).last(), QStringLiteral("1996 (40%)"));
}

void tst_classresults::form_lists_the_users_and_opens_their_progress()
{
    twousers();
    auto *form =
        qobject_cast<frmclassresults *>(formlauncher::open(QStringLiteral("frmclassresults")));
    QVERIFY(form);
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QCOMPARE(helpkey::instance().topic(), frmclassresults::helptopic);
    QVERIFY(!form->findChild<QLabel *>(QStringLiteral("lblEmpty"))->isVisible());
    auto *grid = form->findChild<QTableWidget *>(QStringLiteral("grdClass"));
    QVERIFY(grid->isVisible());
    QCOMPARE(grid->rowCount(), 2);
    QCOMPARE(row(grid, 0).mid(0, 5),
             (QStringList{QStringLiteral("Anil"), QStringLiteral("3"), QStringLiteral("1"),
                          QStringLiteral("42%"), QStringLiteral("90%")}));
    QCOMPARE(row(grid, 1).first(), QStringLiteral("Bea"));
    if (!qEnvironmentVariableIsEmpty("CORVANTIS_SCREENSHOTS"))
        form->grab().save(qEnvironmentVariable("CORVANTIS_SCREENSHOTS") +
                          QStringLiteral("/classresults.png"));

    // Enter on Bea's row: her record, for reading only; it is empty.
    grid->setFocus();
    grid->setCurrentCell(1, 0);
    QTest::keyClick(grid, Qt::Key_Return);
    auto *bea = qobject_cast<frmprogress *>(formlauncher::findopen(QStringLiteral("frmprogress")));
    QVERIFY(bea);
    QVERIFY(!bea->ownrecord());
    QVERIFY(bea->pastresults().isEmpty());
    QVERIFY(bea->findChild<QLabel *>(QStringLiteral("lblEmpty"))->isVisible());
    QCOMPARE(bea->findChild<QLabel *>(QStringLiteral("lblTitle"))->text(),
             QStringLiteral("Quizzes of Bea"));
    bea->release();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!formlauncher::findopen(QStringLiteral("frmprogress")));

    // A double click on Anil's: the signed-in user's own record, with the
    // retake among the quizzes.
    const QRect cell = grid->visualItemRect(grid->item(0, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    auto *anil =
        qobject_cast<frmprogress *>(formlauncher::findopen(QStringLiteral("frmprogress")));
    QVERIFY(anil);
    QVERIFY(anil->ownrecord());
    QCOMPARE(anil->pastresults().size(), 4);
    anil->release();
    form->release();
}

void tst_classresults::nobody_with_a_quiz_says_so()
{
    // Nobody at all: the line, and nothing to print or export.
    auto *form =
        qobject_cast<frmclassresults *>(formlauncher::open(QStringLiteral("frmclassresults")));
    QVERIFY(form);
    QVERIFY(QTest::qWaitForWindowExposed(form));
    auto *empty = form->findChild<QLabel *>(QStringLiteral("lblEmpty"));
    QVERIFY(empty->isVisible());
    QCOMPARE(empty->text(), results::classemptytext());
    QVERIFY(!form->findChild<QTableWidget *>(QStringLiteral("grdClass"))->isVisible());
    QVERIFY(!form->findChild<QWidget *>(QStringLiteral("cmdPrint"))->isEnabled());
    QVERIFY(!form->findChild<QWidget *>(QStringLiteral("cmdExport"))->isEnabled());
    if (!qEnvironmentVariableIsEmpty("CORVANTIS_SCREENSHOTS"))
        form->grab().save(qEnvironmentVariable("CORVANTIS_SCREENSHOTS") +
                          QStringLiteral("/classresults-empty.png"));
    form->release();
    // Users who signed in but finished nothing: listed, and the line says
    // that nobody has finished a quiz.
    signin(QStringLiteral("Bea"), QDateTime(QDate(2026, 12, 2), QTime(9, 0)));
    form = qobject_cast<frmclassresults *>(formlauncher::open(QStringLiteral("frmclassresults")));
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QVERIFY(form->findChild<QLabel *>(QStringLiteral("lblEmpty"))->isVisible());
    QCOMPARE(form->findChild<QTableWidget *>(QStringLiteral("grdClass"))->rowCount(), 1);
    form->release();
}

void tst_classresults::export_writes_the_table_as_tab_separated_text()
{
    twousers();
    // A name from a mirror file edited by hand, with a tab and a quote.
    addrow(QStringLiteral("Zed\t\"Z\""), QStringLiteral("2026-12-06T10:00:00"),
           QStringLiteral("2003"), 5, 10);
    QTemporaryDir elsewhere;
    auto *form =
        qobject_cast<frmclassresults *>(formlauncher::open(QStringLiteral("frmclassresults")));
    QVERIFY(form);
    // The dialog opens where the user last chose a file.
    lastfolder::remember(QDir(elsewhere.path()).filePath(QStringLiteral("before.pdf")));
    form->findChild<QPushButton *>(QStringLiteral("cmdExport"))->click();
    auto *dialog = form->findChild<QFileDialog *>(QStringLiteral("exportdialog"));
    QVERIFY(dialog && dialog->isVisible());
    QCOMPARE(QFileInfo(dialog->directory().path()), QFileInfo(elsewhere.path()));
    const QString file = QDir(elsewhere.path()).filePath(QStringLiteral("class.tsv"));
    dialog->selectFile(file);
    QMetaObject::invokeMethod(dialog, "accept");
    QTRY_VERIFY(QFileInfo::exists(file));
    QCOMPARE(QString::fromUtf8(filebytes(file)),
             QStringLiteral("name\tquizzes\tretakes and practice\taverage %\tbest %\tlast quiz\t"
                            "weakest world cup\tweakest world cup %\n"
                            "Anil\t3\t1\t42\t90\t2026-12-04\t1983\t45\n"
                            "Bea\t0\t0\t\t\t\t\t\n"
                            "\"Zed\\t\"\"Z\"\"\"\t1\t0\t50\t50\t2026-12-06\t2003\t50\n"));
    // It reads back as written.
    QString text;
    QVERIFY(tsvfile::load(file, text));
    QCOMPARE(tsvfile::cut(text).at(3).fields.first(), QStringLiteral("Zed\t\"Z\""));
    QCOMPARE(mmessages->messages().size(), 1);
    QCOMPARE(mmessages->messages().first().icon, QMessageBox::Information);
    QVERIFY2(mmessages->messages().first().text.contains(QStringLiteral("3 users")),
             qPrintable(mmessages->messages().first().text));
    form->release();
}

void tst_classresults::export_that_cannot_be_written_leaves_the_file_and_says_why()
{
    twousers();
    QTemporaryDir out;
    // A folder stands where the file would go, holding an earlier export:
    // the write is refused however the program runs, as root too.
    const QString file = QDir(out.path()).filePath(QStringLiteral("class.tsv"));
    QVERIFY(QDir().mkpath(file));
    QVERIFY(writebytes(QDir(file).filePath(QStringLiteral("kept.tsv")), "last week\n"));
    const QString nowhere = QDir(out.path()).filePath(QStringLiteral("gone/class.tsv"));
    auto *form =
        qobject_cast<frmclassresults *>(formlauncher::open(QStringLiteral("frmclassresults")));
    QVERIFY(form);
    for (const QString &target : {file, nowhere}) {
        mmessages->clear();
        QVERIFY(!form->exportto(target));
        QCOMPARE(mmessages->messages().size(), 1);
        const messagebox::message &said = mmessages->messages().first();
        QCOMPARE(said.icon, QMessageBox::Critical);
        const QString head = QDir::toNativeSeparators(target) + QStringLiteral(" cannot be written.");
        QVERIFY2(said.text.startsWith(head), qPrintable(said.text));
        // And why, in the system's words.
        QVERIFY2(said.text.size() > head.size() + 2, qPrintable(said.text));
    }
    QVERIFY(QFileInfo(file).isDir());
    QCOMPARE(filebytes(QDir(file).filePath(QStringLiteral("kept.tsv"))), QByteArray("last week\n"));
    QCOMPARE(QDir(file).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("kept.tsv")});
    QVERIFY(!QFileInfo::exists(QFileInfo(nowhere).path()));
    form->release();
}

void tst_classresults::printout_shows_every_user()
{
    twousers();
    auto *form =
        qobject_cast<frmclassresults *>(formlauncher::open(QStringLiteral("frmclassresults")));
    QVERIFY(form);
    form->findChild<QPushButton *>(QStringLiteral("cmdPrint"))->click();
    const QList<printing::reportpreview *> shown = previews::open();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(mmessages->messages().isEmpty(), qPrintable(mmessages->texts().join(u'|')));
    QTemporaryDir out;
    const QString pdf = QDir(out.path()).filePath(QStringLiteral("class.pdf"));
    QVERIFY(shown.first()->exportpdf(pdf));
    const QStringList pages = pdftext::pages(pdf);
    QCOMPARE(pages.size(), 1);
    const QString text = pdftext::flat(pages.first());
    for (const QString &expected :
         {QStringLiteral("Class Results"), QStringLiteral("NAME QUIZZES RETAKES AVERAGE BEST"),
          QStringLiteral("Anil 3 1 42% 90% 4 Dec 2026 1983 (45%)"),
          QStringLiteral("Bea 0 0 \u2014 \u2014 \u2014 \u2014"), QStringLiteral("2 users."),
          QStringLiteral("Page 1 of 1")})
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" not in: ") + text));
    if (!qEnvironmentVariableIsEmpty("CORVANTIS_SCREENSHOTS"))
        QFile::copy(pdf, qEnvironmentVariable("CORVANTIS_SCREENSHOTS") +
                             QStringLiteral("/classresults.pdf"));
    shown.first()->close();
    // The work table goes at quit like the others.
    QVERIFY(QFileInfo::exists(mfolder->file(QStringLiteral("classresults.db"))));
    form->release();
}

QTEST_MAIN(tst_classresults)
#include "tst_classresults.moc"
