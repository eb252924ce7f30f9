// The user's own questions: the checks before saving, the shipped bank left
// alone, files in and out, and nothing lost when the database is restored.
#include "database/datasession.h"
#include "selection/keywordsearch.h"
#include "selection/questionsetbuilder.h"
#include "shell/datacheck.h"
#include "shell/quitcleanup.h"
#include "support/filebytes.h"
#include "support/programfolder.h"
#include "userdata/ownquestions.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QtTest>

using questionfile::record;
using namespace selection;

namespace {

record sample(const QString &text = QStringLiteral("Which Zimbabwean captain made 69 not out "
                                                   "against Australia at Trent Bridge in 1983?"))
{
    record q;
    q.year = QStringLiteral("1983");
    q.category = QStringLiteral("Batting");
    q.difficulty = QStringLiteral("Hard");
    q.question = text;
    q.options = {QStringLiteral("Duncan Fletcher"), QStringLiteral("Dave Houghton"),
                 QStringLiteral("Andy Pycroft"), QStringLiteral("Kevin Curran")};
    q.correct = 0;
    q.meaning = QStringLiteral("He also took four wickets in the same match.");
    q.hint = QStringLiteral("He later coached England.");
    q.team = QStringLiteral("Zimbabwe");
    q.player = QStringLiteral("Duncan Fletcher");
    return q;
}

QString header()
{
    return questionfile::columns().join(QLatin1Char('\t')) + QLatin1Char('\n');
}

QString line(const QString &vocabid, const QString &question, const QString &correct = "A",
             const QString &year = "1983", const QString &filepath = {})
{
    return QStringList{vocabid,
                       year,
                       QStringLiteral("General"),
                       QStringLiteral("Easy"),
                       question,
                       QStringLiteral("One"),
                       QStringLiteral("Two"),
                       QStringLiteral("Three"),
                       QStringLiteral("Four"),
                       correct,
                       QStringLiteral("Because."),
                       QStringLiteral("A hint."),
                       QString(),
                       QString(),
                       filepath,
                       QStringLiteral("2026-12-24"),
                       QStringLiteral("A reference")}
               .join(QLatin1Char('\t')) +
           QLatin1Char('\n');
}

} // namespace

class tst_ownquestions : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void checks_before_saving_data();
    void checks_before_saving();
    void saved_question_is_searched_and_drawn();
    void changing_an_own_question_keeps_its_number_and_the_search_follows();
    void shipped_question_is_never_changed_or_deleted();
    void copy_of_a_shipped_question_is_a_new_own_one();
    void a_question_already_in_the_bank_is_not_saved_twice_data();
    void a_question_already_in_the_bank_is_not_saved_twice();

    void import_reads_the_file_as_written_data();
    void import_reads_the_file_as_written();
    void headers_in_plain_words_and_the_old_names_both_read_data();
    void headers_in_plain_words_and_the_old_names_both_read();
    void a_wrong_category_or_difficulty_names_the_allowed_ones();
    void a_blank_file_holds_the_header_and_an_example_that_imports();
    void one_bad_line_imports_nothing_and_is_named();
    void import_again_adds_nothing();
    void picture_name_may_not_leave_attachment_data();
    void picture_name_may_not_leave_attachment();
    void large_file_imports_whole();
    void export_then_import_elsewhere_gives_the_same_questions();

    void every_change_is_mirrored_at_once();
    void restored_database_gets_own_questions_back();
    void quit_cleanup_keeps_own_questions();
    void picture_is_copied_under_a_name_of_ours();

private:
    QString writefile(const QString &name, const QByteArray &content);
    int own() const;

    std::unique_ptr<programfolder> mfolder;
};

void tst_ownquestions::init()
{
    mfolder = std::make_unique<programfolder>();
    mfolder->addquestions(1983, 3, 1);
}

void tst_ownquestions::cleanup()
{
    mfolder.reset();
}

QString tst_ownquestions::writefile(const QString &name, const QByteArray &content)
{
    const QString path = mfolder->file(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    f.write(content);
    return path;
}

int tst_ownquestions::own() const
{
    return mfolder
        ->value(QStringLiteral("SELECT count(*) FROM vocabbnk WHERE vocabid >= ?"),
                {ownquestions::firstownid})
        .toInt();
}

void tst_ownquestions::checks_before_saving_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    QTest::newRow("question empty") << "question"
                                    << "  "
                                    << "The question is empty.";
    QTest::newRow("question too long") << "question" << QString(255, QLatin1Char('x'))
                                       << "The question is longer than 254 characters.";
    QTest::newRow("option empty") << "optionc"
                                  << ""
                                  << "Option C is empty.";
    QTest::newRow("option too long")
        << "optiona" << QString(101, QLatin1Char('x')) << "Option A is longer than 100 characters.";
    QTest::newRow("two options the same") << "optiond"
                                          << " duncan FLETCHER "
                                          << "Options A and D are the same.";
    QTest::newRow("no correct option") << "correct"
                                       << "-1"
                                       << "Choose which option is correct.";
    QTest::newRow("explanation too long") << "meaning" << QString(255, QLatin1Char('x'))
                                          << "The explanation is longer than 254 characters.";
    QTest::newRow("hint too long")
        << "hint" << QString(151, QLatin1Char('x')) << "The hint is longer than 150 characters.";
    QTest::newRow("team too long")
        << "team" << QString(51, QLatin1Char('x')) << "The team is longer than 50 characters.";
    QTest::newRow("unknown year") << "year"
                                  << "1980"
                                  << "1980 is not a World Cup of the bank.";
    QTest::newRow("unknown category") << "category"
                                      << "Gossip"
                                      << "Choose a category: General, Teams, Batting, Bowling, "
                                         "Captains, Venues, Finals, Records, Matches or Players.";
    QTest::newRow("unknown difficulty") << "difficulty"
                                        << ""
                                        << "Choose a difficulty: Easy, Medium or Hard.";
    QTest::newRow("picture outside attachment") << "filepath"
                                                << "../Data/ZentrelData.db"
                                                << "The picture must be a file name in the "
                                                   "Attachment folder.";
    QTest::newRow("all well") << "question"
                              << "Who made the first hundred of 1983?"
                              << "";
}

void tst_ownquestions::checks_before_saving()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, message);
    record q = sample();
    if (field == QLatin1String("question"))
        q.question = value;
    else if (field.startsWith(QLatin1String("option")))
        q.options[field.back().unicode() - 'a'] = value;
    else if (field == QLatin1String("correct"))
        q.correct = value.toInt();
    else if (field == QLatin1String("meaning"))
        q.meaning = value;
    else if (field == QLatin1String("hint"))
        q.hint = value;
    else if (field == QLatin1String("team"))
        q.team = value;
    else if (field == QLatin1String("year"))
        q.year = value;
    else if (field == QLatin1String("category"))
        q.category = value;
    else if (field == QLatin1String("difficulty"))
        q.difficulty = value;
    else if (field == QLatin1String("filepath"))
        q.filepath = value;
    datasession s;
    const QStringList found = ownquestions::problems(q, s);
    QCOMPARE(found, message.isEmpty() ? QStringList() : QStringList{message});
    // A question with a fault is refused, saying the same; nothing is stored.
    const ownquestions::outcome done = ownquestions::save(s, q);
    QCOMPARE(done.ok, message.isEmpty());
    QCOMPARE(own(), message.isEmpty() ? 1 : 0);
    if (!message.isEmpty())
        QCOMPARE(done.message, message);
}

void tst_ownquestions::saved_question_is_searched_and_drawn()
{
    datasession s;
    const ownquestions::outcome done = ownquestions::save(s, sample());
    QVERIFY(done.ok);
    QVERIFY(ownquestions::isown(done.vocabid));
    QCOMPARE(done.vocabid, ownquestions::firstownid + 1);
    selection::searchcriteria byname;
    byname.terms = selection::parsekeywords(QStringLiteral("Fletcher"));
    QCOMPARE(selection::findcandidates(s, byname), QList<qint64>{done.vocabid});

    // With the three fixture questions of 1983 the draw takes all four.
    startinputs in;
    in.format = loadformat(s, 1);
    in.time = 30;
    in.minque = 3;
    in.maxque = 10;
    in.actualtime = 30;
    in.rangecaption = QStringLiteral("( 15 - 60 Seconds)");
    in.yeartext = QStringLiteral("1983");
    in.yearvalue = mfolder
                       ->value(QStringLiteral("SELECT agegrpid FROM agegroup WHERE agegrpdesc = "
                                              "'1983'"))
                       .toString();
    in.criteriadatetime = QDateTime::currentDateTime();
    in.filterid = appendcriteria(s, true, in.format.testtype, in.criteriadatetime);
    const startoutcome out = buildquestionset(s, in);
    QCOMPARE(out.result, startoutcome::started);
    QCOMPARE(out.count, 4);
    QCOMPARE(mfolder
                 ->value(QStringLiteral("SELECT count(*) FROM testdetails WHERE qid = ? AND "
                                        "vocabid = ?"),
                         {out.qid, done.vocabid})
                 .toInt(),
             1);
}

void tst_ownquestions::changing_an_own_question_keeps_its_number_and_the_search_follows()
{
    datasession s;
    const qint64 id = ownquestions::save(s, sample()).vocabid;
    record changed = ownquestions::question(s, id);
    QCOMPARE(changed.player, QStringLiteral("Duncan Fletcher"));
    changed.hint = QString();
    changed.correct = 2;
    changed.team = QString();
    const ownquestions::outcome done = ownquestions::save(s, changed);
    QVERIFY2(done.ok, qPrintable(done.message));
    QCOMPARE(done.vocabid, id);
    const record back = ownquestions::question(s, id);
    QCOMPARE(back.correct, 2);
    QCOMPARE(back.hint, QString());
    QCOMPARE(back.team, QString());
    QCOMPARE(own(), 1);
    QCOMPARE(
        mfolder->value(QStringLiteral("SELECT count(*) FROM vocabusgex WHERE vocabid = ?"), {id})
            .toInt(),
        0);
    QCOMPARE(
        mfolder->value(QStringLiteral("SELECT shortmeaning FROM vocabbnk WHERE vocabid = ?"), {id})
            .toString(),
        QStringLiteral("Andy Pycroft"));
    // The keyword search follows every change at once.
    auto found = [&s](const QString &keywords) {
        searchcriteria c;
        c.terms = parsekeywords(keywords);
        c.onlyunused = false;
        return findcandidates(s, c);
    };
    changed = ownquestions::question(s, id);
    changed.question = QStringLiteral("Which Zimbabwean batted at Trent Bridge in 1983?");
    changed.options[3] = QStringLiteral("Peter Rawson");
    QVERIFY(ownquestions::save(s, changed).ok);
    QCOMPARE(found(QStringLiteral("Rawson")), QList<qint64>{id});
    QVERIFY(found(QStringLiteral("Kevin Curran")).isEmpty());
    QVERIFY(ownquestions::remove(s, id).ok);
    QVERIFY(found(QStringLiteral("Rawson")).isEmpty());
    QVERIFY(found(QStringLiteral("Zimbabwean")).isEmpty());
}

void tst_ownquestions::shipped_question_is_never_changed_or_deleted()
{
    datasession s;
    record shipped = ownquestions::question(s, 2);
    QCOMPARE(shipped.vocabid, 2);
    const QString before = shipped.question;
    shipped.question = QStringLiteral("Changed");
    QVERIFY(!ownquestions::save(s, shipped).ok);
    QVERIFY(!ownquestions::remove(s, 2).ok);
    QCOMPARE(ownquestions::question(s, 2).question, before);
    QVERIFY(!QFileInfo::exists(ownquestions::mirrorfile()));
}

void tst_ownquestions::copy_of_a_shipped_question_is_a_new_own_one()
{
    datasession s;
    record copy = ownquestions::copyof(ownquestions::question(s, 1));
    QCOMPARE(copy.vocabid, 0);
    copy.question += QStringLiteral(" (my version)");
    const ownquestions::outcome done = ownquestions::save(s, copy);
    QVERIFY2(done.ok, qPrintable(done.message));
    QVERIFY(ownquestions::isown(done.vocabid));
    QCOMPARE(mfolder->value(QStringLiteral("SELECT count(*) FROM vocabbnk")).toInt(), 4);
}

void tst_ownquestions::a_question_already_in_the_bank_is_not_saved_twice_data()
{
    QTest::addColumn<QString>("change"); // what is done to the copy before saving
    QTest::addColumn<bool>("saved");
    QTest::newRow("copy saved unchanged") << "nothing" << false;
    QTest::newRow("options in another order, other case") << "reorder" << false;
    QTest::newRow("question changed") << "question" << true;
    QTest::newRow("an option changed") << "option" << true;
}

void tst_ownquestions::a_question_already_in_the_bank_is_not_saved_twice()
{
    QFETCH(QString, change);
    QFETCH(bool, saved);
    datasession s;
    record copy = ownquestions::copyof(ownquestions::question(s, 1));
    if (change == QLatin1String("reorder")) {
        std::swap(copy.options[0], copy.options[3]);
        copy.options[1] = copy.options[1].toUpper() + QStringLiteral("  ");
        if (copy.correct == 0 || copy.correct == 3)
            copy.correct = 3 - copy.correct;
    } else if (change == QLatin1String("question")) {
        copy.question += QStringLiteral(" (my version)");
    } else if (change == QLatin1String("option")) {
        copy.options[2] += QStringLiteral(" and more");
    }
    const ownquestions::outcome done = ownquestions::save(s, copy);
    QCOMPARE(done.ok, saved);
    QCOMPARE(mfolder->value(QStringLiteral("SELECT count(*) FROM vocabbnk")).toInt(),
             saved ? 4 : 3);
    if (!saved)
        QVERIFY2(done.message.contains(QStringLiteral("already in the bank")),
                 qPrintable(done.message));
    // An own question saved again unchanged is no copy of itself.
    if (saved) {
        record again = ownquestions::question(s, done.vocabid);
        QVERIFY(ownquestions::save(s, again).ok);
        QCOMPARE(mfolder->value(QStringLiteral("SELECT count(*) FROM vocabbnk")).toInt(), 4);
    }
}

void tst_ownquestions::headers_in_plain_words_and_the_old_names_both_read_data()
{
    QTest::addColumn<QString>("head");
    QTest::addColumn<bool>("reads");
    QTest::newRow("plain words") << questionfile::columns().join(QLatin1Char('\t')) << true;
    QTest::newRow("plain words, capitalised")
        << QStringLiteral("Number\tWorld Cup\tCategory\tDifficulty\tQuestion\tOption A\tOption "
                          "B\tOption C\tOption D\tAnswer\tExplanation\tHint\tTeam\tPlayer\t"
                          "Picture\tEntry date\tSource")
        << true;
    QTest::newRow("the old names") << questionfile::oldcolumns().join(QLatin1Char('\t')) << true;
    QTest::newRow("a name of neither")
        << questionfile::oldcolumns()
               .join(QLatin1Char('\t'))
               .replace(QStringLiteral("meaning"), QStringLiteral("reason"))
        << false;
}

void tst_ownquestions::headers_in_plain_words_and_the_old_names_both_read()
{
    QFETCH(QString, head);
    QFETCH(bool, reads);
    QCOMPARE(questionfile::columns().first(), QStringLiteral("number"));
    const QString path =
        writefile(QStringLiteral("head.tsv"),
                  (head + QLatin1Char('\n') + line("", "Header question?")).toUtf8());
    datasession s;
    const ownquestions::importreport report = ownquestions::importfile(s, path);
    QCOMPARE(report.ok(), reads);
    QCOMPARE(report.added, reads ? 1 : 0);
    if (!reads)
        QVERIFY2(report.errors.join(QLatin1Char('\n')).contains(QStringLiteral("reason")),
                 qPrintable(report.errors.join(QLatin1Char('\n'))));
}

void tst_ownquestions::a_wrong_category_or_difficulty_names_the_allowed_ones()
{
    QString body = header() + line("", "Category question?");
    body.replace(QStringLiteral("\tGeneral\tEasy\t"), QStringLiteral("\tGossip\tTricky\t"));
    const QString path = writefile(QStringLiteral("words.tsv"), body.toUtf8());
    datasession s;
    const ownquestions::importreport report = ownquestions::importfile(s, path);
    QCOMPARE(report.added, 0);
    QCOMPARE(report.errors,
             (QStringList{QStringLiteral("line 2: Choose a category: General, Teams, Batting, "
                                         "Bowling, Captains, Venues, Finals, Records, Matches or "
                                         "Players."),
                          QStringLiteral("line 2: Choose a difficulty: Easy, Medium or Hard.")}));
}

void tst_ownquestions::a_blank_file_holds_the_header_and_an_example_that_imports()
{
    const QString path = mfolder->file(QStringLiteral("blank.tsv"));
    QVERIFY(ownquestions::blankfile(path));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QStringList lines =
        QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.first(), questionfile::columns().join(QLatin1Char('\t')));
    QVERIFY(lines.at(1).contains(ownquestions::workedexample().question));
    datasession s;
    const ownquestions::importreport report = ownquestions::importfile(s, path);
    QVERIFY2(report.ok(), qPrintable(report.errors.join(QLatin1Char('\n'))));
    QCOMPARE(report.added, 1);
    // A folder that cannot be written to says so.
    QString cause;
    QVERIFY(!ownquestions::blankfile(mfolder->file(QStringLiteral("no/such/folder/blank.tsv")),
                                     &cause));
    QVERIFY(!cause.isEmpty());
}

void tst_ownquestions::import_reads_the_file_as_written_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("question");
    QTest::newRow("plain") << (header() + line("", "Plain question?")).toUtf8()
                           << "Plain question?";
    QTest::newRow("windows line ends")
        << QString(header() + line("", "Windows question?")).replace("\n", "\r\n").toUtf8()
        << "Windows question?";
    QTest::newRow("byte order mark")
        << QByteArray("\xef\xbb\xbf") + (header() + line("", "Marked question?")).toUtf8()
        << "Marked question?";
    QTest::newRow("quoted tab and quote")
        << (header() + line("", "\"Who said \"\"play\"\"\tat Lord's?\"")).toUtf8()
        << "Who said \"play\" at Lord's?";
    QTest::newRow("non-Latin letters")
        << (header() + line("", "Qui a gagné? 谁赢了? Кто выиграл?")).toUtf8()
        << "Qui a gagné? 谁赢了? Кто выиграл?";
    QString reordered =
        questionfile::columns().mid(1).join(QLatin1Char('\t')) + QStringLiteral("\tvocabid\n");
    QString moved = line("", "Columns in another order?");
    moved.chop(1);
    QStringList cells = moved.split(QLatin1Char('\t'));
    cells.append(cells.takeFirst());
    QTest::newRow("columns named in another order")
        << (reordered + cells.join(QLatin1Char('\t')) + QLatin1Char('\n')).toUtf8()
        << "Columns in another order?";
}

void tst_ownquestions::import_reads_the_file_as_written()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, question);
    datasession s;
    const ownquestions::importreport report =
        ownquestions::importfile(s, writefile(QStringLiteral("in.tsv"), content));
    QVERIFY2(report.ok(), qPrintable(report.errors.join(u'|')));
    QCOMPARE(report.added, 1);
    const QList<record> mine = ownquestions::mine(s);
    QCOMPARE(mine.size(), 1);
    QCOMPARE(mine.first().question, question);
    QCOMPARE(mine.first().options.value(3), QStringLiteral("Four"));
    QCOMPARE(mine.first().hint, QStringLiteral("A hint."));
}

void tst_ownquestions::one_bad_line_imports_nothing_and_is_named()
{
    const QString content = header() + line("", "Good one?") + line("", "Bad letter?", "E") +
                            line("", "Good two?") + line("", "", "A") +
                            line("", "Wrong year?", "B", "1982") + line("", "Good three?");
    datasession s;
    const ownquestions::importreport report =
        ownquestions::importfile(s, writefile(QStringLiteral("bad.tsv"), content.toUtf8()));
    QCOMPARE(report.errors, (QStringList{QStringLiteral("line 3: answer must be A, B, C or D"),
                                         QStringLiteral("line 5: The question is empty."),
                                         QStringLiteral("line 6: 1982 is not a World Cup of the "
                                                        "bank.")}));
    QCOMPARE(report.added, 0);
    QCOMPARE(own(), 0);
    QVERIFY(!QFileInfo::exists(ownquestions::mirrorfile()));
}

void tst_ownquestions::import_again_adds_nothing()
{
    const QString path = writefile(QStringLiteral("in.tsv"),
                                   (header() + line("", "First?") + line("", "Second?")).toUtf8());
    datasession s;
    QCOMPARE(ownquestions::importfile(s, path).added, 2);
    const ownquestions::importreport again = ownquestions::importfile(s, path);
    QVERIFY(again.ok());
    QCOMPARE(again.added, 0);
    QCOMPARE(again.unchanged, 2);
    QCOMPARE(own(), 2);
    // A shipped question in a file is recognised too.
    QVERIFY(ownquestions::exportfile(s, mfolder->file(QStringLiteral("all.tsv"))));
    QCOMPARE(ownquestions::importfile(s, mfolder->file(QStringLiteral("all.tsv"))).unchanged, 5);
    QCOMPARE(mfolder->value(QStringLiteral("SELECT count(*) FROM vocabbnk")).toInt(), 5);
}

void tst_ownquestions::picture_name_may_not_leave_attachment_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("parent folder") << "../Data/ZentrelData.db";
    QTest::newRow("absolute") << "/etc/passwd";
    QTest::newRow("backslashes") << "..\\..\\secret.png";
    QTest::newRow("hidden") << ".hidden.png";
}

void tst_ownquestions::picture_name_may_not_leave_attachment()
{
    QFETCH(QString, name);
    datasession s;
    const ownquestions::importreport report = ownquestions::importfile(
        s, writefile(QStringLiteral("pic.tsv"),
                     (header() + line("", "With a picture?", "A", "1983", name)).toUtf8()));
    QCOMPARE(report.errors, QStringList{QStringLiteral("line 2: The picture must be a file name "
                                                       "in the Attachment folder.")});
    QCOMPARE(own(), 0);
}

void tst_ownquestions::large_file_imports_whole()
{
    QString content = header();
    for (int i = 0; i < 10000; ++i)
        content += line("", QStringLiteral("Generated question number %1?").arg(i));
    datasession s;
    const ownquestions::importreport report =
        ownquestions::importfile(s, writefile(QStringLiteral("big.tsv"), content.toUtf8()));
    QVERIFY(report.ok());
    QCOMPARE(report.added, 10000);
    QCOMPARE(own(), 10000);
    QCOMPARE(questionfile::read(ownquestions::mirrorfile()).records.size(), 10000);
    // The keyword index holds every one of them, as if each had come in by
    // itself, and takes the next question as ever.
    selection::searchcriteria bytext;
    bytext.terms = selection::parsekeywords(QStringLiteral("9876"));
    QCOMPARE(selection::findcandidates(s, bytext).size(), 1);
    QCOMPARE(s.value(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'trigger' "
                                    "AND name = 'vocabsearch_insert'"))
                 .toInt(),
             1);
    s.exec(QStringLiteral("INSERT INTO vocabsearch (vocabsearch) VALUES ('integrity-check')"));
    const ownquestions::outcome next = ownquestions::save(s, sample());
    QVERIFY(next.ok);
    bytext.terms = selection::parsekeywords(QStringLiteral("Fletcher"));
    QCOMPARE(selection::findcandidates(s, bytext), QList<qint64>{next.vocabid});
    // A second file goes on after the first, in the mirror as in the bank.
    QString more = header();
    for (int i = 0; i < 3; ++i)
        more += line("", QStringLiteral("Another question number %1?").arg(i));
    const QByteArray before = filebytes(ownquestions::mirrorfile());
    QCOMPARE(ownquestions::importfile(s, writefile(QStringLiteral("more.tsv"), more.toUtf8()))
                 .added,
             3);
    QVERIFY(filebytes(ownquestions::mirrorfile()).startsWith(before));
    QCOMPARE(questionfile::read(ownquestions::mirrorfile()).records.size(), 10004);
}

void tst_ownquestions::export_then_import_elsewhere_gives_the_same_questions()
{
    QString exported;
    {
        datasession s;
        QVERIFY(ownquestions::save(s, sample()).ok);
        exported = QDir::temp().filePath(
            QStringLiteral("corvantis-export-%1.tsv").arg(QCoreApplication::applicationPid()));
        int count = 0;
        QVERIFY(ownquestions::exportfile(s, exported, &count));
        QCOMPARE(count, 4);
    }
    // Another program folder, with a bank of its own.
    mfolder.reset();
    mfolder = std::make_unique<programfolder>();
    mfolder->addquestions(1975, 2, 1);
    datasession s;
    const ownquestions::importreport report = ownquestions::importfile(s, exported);
    QFile::remove(exported);
    QVERIFY2(report.ok(), qPrintable(report.errors.join(u'|')));
    QCOMPARE(report.added, 4);
    const QList<record> mine = ownquestions::mine(s);
    record expected = sample();
    const auto match = std::find_if(mine.cbegin(), mine.cend(), [&](const record &r) {
        return r.question == expected.question;
    });
    QVERIFY(match != mine.cend());
    QCOMPARE(match->options, expected.options);
    QCOMPARE(match->meaning, expected.meaning);
    QCOMPARE(match->team, expected.team);
    QCOMPARE(match->year, expected.year);
}

void tst_ownquestions::every_change_is_mirrored_at_once()
{
    datasession s;
    const qint64 first = ownquestions::save(s, sample()).vocabid;
    const qint64 second = ownquestions::save(s, sample(QStringLiteral("Another?"))).vocabid;
    QList<record> kept = questionfile::read(ownquestions::mirrorfile()).records;
    QCOMPARE(kept.size(), 2);
    QCOMPARE(kept.at(0).vocabid, first);
    QCOMPARE(kept.at(1).question, QStringLiteral("Another?"));
    QVERIFY(ownquestions::remove(s, first).ok);
    kept = questionfile::read(ownquestions::mirrorfile()).records;
    QCOMPARE(kept.size(), 1);
    QCOMPARE(kept.first().vocabid, second);
}

void tst_ownquestions::restored_database_gets_own_questions_back()
{
    mfolder->makerestorecopy();
    qint64 first = 0;
    {
        datasession s;
        first = ownquestions::save(s, sample()).vocabid;
        ownquestions::save(s, sample(QStringLiteral("Another?")));
    }
    // The data is damaged: start-up restores the clean copy, which has the
    // shipped bank only, and brings the own questions back.
    writefile(QStringLiteral("Data/ZentrelData.db"), QByteArray("not a database at all"));
    QCOMPARE(datacheck::checkandrestore().result, datacheck::outcome::restored);
    QCOMPARE(own(), 0);
    datasession s;
    const ownquestions::importreport back = ownquestions::readmirror(s);
    QVERIFY2(back.ok(), qPrintable(back.errors.join(u'|')));
    QCOMPARE(back.added, 2);
    QCOMPARE(own(), 2);
    QCOMPARE(ownquestions::question(s, first).player, QStringLiteral("Duncan Fletcher"));
    // Numbers handed out afterwards do not collide with those brought back.
    const qint64 next = ownquestions::save(s, sample(QStringLiteral("Third?"))).vocabid;
    QVERIFY(next > first + 1);
    QCOMPARE(own(), 3);
}

void tst_ownquestions::quit_cleanup_keeps_own_questions()
{
    datasession s;
    QVERIFY(ownquestions::save(s, sample()).ok);
    quitcleanup::emptyquiztables(s);
    quitcleanup::deleteworkfiles(mfolder->path());
    QCOMPARE(own(), 1);
    QVERIFY(QFileInfo::exists(ownquestions::mirrorfile()));
}

void tst_ownquestions::picture_is_copied_under_a_name_of_ours()
{
    // The fixture's Attachment is the build's own; this test gets a folder.
    QFile::remove(mfolder->file(QStringLiteral("Attachment")));
    QVERIFY(QDir(mfolder->path()).mkdir(QStringLiteral("Attachment")));
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    const QString source = mfolder->file(QStringLiteral("../my scorecard.PNG"));
    QVERIFY(picture.save(source, "PNG"));
    const QString name = ownquestions::storepicture(source);
    QFile::remove(source);
    QVERIFY(name.startsWith(QLatin1String("own-")));
    QVERIFY(name.endsWith(QLatin1String(".png")));
    QVERIFY(ownquestions::safepicturename(name));
    QVERIFY(QFileInfo::exists(mfolder->file(QStringLiteral("Attachment/") + name)));
    QVERIFY(ownquestions::storepicture(mfolder->dbpath()).isEmpty());
}

QTEST_MAIN(tst_ownquestions)
#include "tst_ownquestions.moc"
