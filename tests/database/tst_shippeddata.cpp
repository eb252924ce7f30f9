// The question bank and settings as shipped: what every user meets first.
#include "database/datasession.h"
#include "support/programfolder.h"

#include <QCryptographicHash>
#include <QDate>
#include <QtTest>

#include <algorithm>
#include <optional>

class tst_shippeddata : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void every_question_is_well_formed();
    void every_year_has_at_least_75_questions();
    void correct_options_are_spread_over_a_to_d();
    void numeric_answers_are_spread_over_the_four_ranks();
    void the_longest_or_shortest_option_gives_nothing_away();
    void finals_are_finals_and_at_most_a_quarter_of_a_year();
    void at_most_three_captains_questions_a_year();
    void questions_that_name_or_repeat_another_are_read_and_allowed();
    void nine_in_ten_of_each_year_have_a_hint_that_does_not_give_the_answer_away();
    void no_two_questions_share_a_text();
    void every_question_names_its_source();
    void pictures_exist_for_at_least_16_questions();
    void great_players_are_found_by_name_data();
    void great_players_are_found_by_name();
    void years_start_at_id_2();
    void settings_and_formats_are_as_shipped();
    void lookup_and_framework_tables_are_filled();
    void restore_copy_is_identical();

private:
    programfolder *mfolder = nullptr;
    datasession *msession = nullptr;
    QList<QVariantMap> mquestions;
};

void tst_shippeddata::initTestCase()
{
    mfolder = new programfolder(programfolder::shippedbank);
    msession = new datasession;
    mquestions = msession->select(
        QStringLiteral("SELECT v.*, a.agegrpdesc, (SELECT group_concat(usageexmpl, ' ') FROM "
                       "vocabusgex u WHERE u.vocabid = v.vocabid) AS hinttext FROM vocabbnk v "
                       "LEFT JOIN agegroup a ON a.agegrpid = v.agegrpid ORDER BY v.vocabid"));
    QVERIFY(mquestions.size() >= 240);
}

void tst_shippeddata::cleanupTestCase()
{
    delete msession;
    delete mfolder;
}

void tst_shippeddata::every_question_is_well_formed()
{
    const QStringList letters = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                                 QStringLiteral("d")};
    for (const QVariantMap &q : mquestions) {
        const QString id = q.value(QStringLiteral("vocabid")).toString();
        QStringList options;
        int flagged = 0;
        QString correct;
        for (const QString &l : letters) {
            const QString text = q.value(QStringLiteral("option") + l).toString();
            QVERIFY2(!text.trimmed().isEmpty(), qPrintable(id));
            options << text.trimmed().toLower();
            const int flag = q.value(l + QStringLiteral("iscorrect")).toInt();
            QVERIFY2(flag == 0 || flag == 1, qPrintable(id));
            if (flag == 1) {
                ++flagged;
                correct = text;
            }
        }
        QVERIFY2(flagged == 1, qPrintable(id));
        QVERIFY2(QSet<QString>(options.begin(), options.end()).size() == 4,
                 qPrintable(id + QStringLiteral(": options are not distinct")));
        QCOMPARE(q.value(QStringLiteral("shortmeaning")).toString(), correct);
        QVERIFY2(
            q.value(QStringLiteral("vocabulary")).toString().trimmed().endsWith(QLatin1Char('?')),
            qPrintable(id));
        // The quiz shows no pictures (they are for the printed cards), so a
        // question must make sense without its picture.
        static const QRegularExpression pointing(
            QStringLiteral(
                "\\b(pictured|pictures?|photo|photos|photograph|shown|shows|diagram|"
                "graphic|image)\\b|\\b(this|the following) (scoreboard|chart|card|map)\\b"),
            QRegularExpression::CaseInsensitiveOption);
        QVERIFY2(!q.value(QStringLiteral("vocabulary")).toString().contains(pointing),
                 qPrintable(id + QStringLiteral(": refers to a picture")));
        QVERIFY2(q.value(QStringLiteral("meaning")).toString().trimmed().size() >= 20,
                 qPrintable(id + QStringLiteral(": meaning")));
        QVERIFY2(QDate::fromString(q.value(QStringLiteral("entrydate")).toString(), Qt::ISODate)
                     .isValid(),
                 qPrintable(id + QStringLiteral(": entrydate")));
        QVERIFY2(!q.value(QStringLiteral("agegrpdesc")).isNull(), qPrintable(id));
        QVERIFY2(
            msession->value(QStringLiteral("SELECT count(*) FROM speechprt WHERE pospeechid = ?"),
                            {q.value(QStringLiteral("pospeechid"))})
                    .toInt() == 1,
            qPrintable(id + QStringLiteral(": category")));
    }
}

void tst_shippeddata::every_year_has_at_least_75_questions()
{
    // A user who takes several quizzes on one World Cup should not meet the
    // same questions again and again.
    for (const QVariantMap &row : msession->select(QStringLiteral(
             "SELECT a.agegrpdesc AS year, count(v.vocabid) AS n FROM agegroup a LEFT JOIN "
             "vocabbnk v ON v.agegrpid = a.agegrpid GROUP BY a.agegrpid"))) {
        QVERIFY2(row.value(QStringLiteral("n")).toInt() >= 75,
                 qPrintable(row.value(QStringLiteral("year")).toString() + QStringLiteral(": ") +
                            row.value(QStringLiteral("n")).toString()));
    }
}

void tst_shippeddata::correct_options_are_spread_over_a_to_d()
{
    for (const char *l : {"a", "b", "c", "d"}) {
        const int n =
            msession
                ->value(QStringLiteral("SELECT count(*) FROM vocabbnk WHERE %1iscorrect = 1")
                            .arg(QLatin1String(l)))
                .toInt();
        // The options are dealt afresh in a quiz, but the printed lists and
        // cards show them as stored.
        QVERIFY2(n * 100 >= int(mquestions.size()) * 18, l);
        QVERIFY2(n * 100 <= int(mquestions.size()) * 32, l);
    }
}

namespace {

QStringList optionsof(const QVariantMap &q)
{
    QStringList options;
    for (const char *l : {"a", "b", "c", "d"})
        options << q.value(QStringLiteral("option") + QLatin1String(l)).toString().trimmed();
    return options;
}

int correctindex(const QVariantMap &q)
{
    for (int i = 0; i < 4; ++i)
        if (q.value(QString(QLatin1Char(char('a' + i))) + QStringLiteral("iscorrect")).toInt() ==
            1)
            return i;
    return -1;
}

// The number an option stands for when it is a count, a score, a date or a sum
// ("17", "334 for 4 by England", "7 June 1975", "US$194 million"); figures such
// as "4/36" and names are not numbers here.
std::optional<double> numberof(const QString &option)
{
    static const QRegularExpression number(QStringLiteral(
        "^(?:US\\$|\\$|\\x{00a3})?\\s*([0-9][0-9,]*(?:\\.[0-9]+)?)(?:\\s*[A-Za-z%].*)?$"));
    const QRegularExpressionMatch m = number.match(option);
    if (!m.hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = m.captured(1).remove(QLatin1Char(',')).toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

} // namespace

void tst_shippeddata::numeric_answers_are_spread_over_the_four_ranks()
{
    // Writers put the right number among plausible neighbours, and by habit
    // they put it in the middle; a player who always picks the second or third
    // smallest must gain nothing from it.
    int ranks[4] = {0, 0, 0, 0};
    int numeric = 0;
    for (const QVariantMap &q : mquestions) {
        QList<double> values;
        for (const QString &o : optionsof(q)) {
            const std::optional<double> v = numberof(o);
            if (!v)
                break;
            values << *v;
        }
        if (values.size() != 4 || QSet<double>(values.begin(), values.end()).size() != 4)
            continue;
        const double answer = values.at(correctindex(q));
        std::sort(values.begin(), values.end());
        ++ranks[values.indexOf(answer)];
        ++numeric;
    }
    QVERIFY2(numeric >= 40, qPrintable(QString::number(numeric)));
    for (int r = 0; r < 4; ++r) {
        const QString what = QStringLiteral("answer is number %1 of 4 in %2 of %3")
                                 .arg(r + 1)
                                 .arg(ranks[r])
                                 .arg(numeric);
        QVERIFY2(ranks[r] * 100 <= numeric * 35, qPrintable(what));
        QVERIFY2(ranks[r] * 100 >= numeric * 15, qPrintable(what));
    }
}

void tst_shippeddata::the_longest_or_shortest_option_gives_nothing_away()
{
    // The right answer tends to be the one the writer took most care over.
    int longest = 0;
    int longestright = 0;
    int shortest = 0;
    int shortestright = 0;
    for (const QVariantMap &q : mquestions) {
        QList<qsizetype> lengths;
        for (const QString &o : optionsof(q))
            lengths << o.size();
        const qsizetype most = *std::max_element(lengths.cbegin(), lengths.cend());
        const qsizetype least = *std::min_element(lengths.cbegin(), lengths.cend());
        const qsizetype right = lengths.at(correctindex(q));
        if (lengths.count(most) == 1) {
            ++longest;
            longestright += right == most;
        }
        if (lengths.count(least) == 1) {
            ++shortest;
            shortestright += right == least;
        }
    }
    QVERIFY(longest >= 100 && shortest >= 100);
    QVERIFY2(longestright * 3 <= longest,
             qPrintable(QStringLiteral("longest right in %1 of %2").arg(longestright).arg(longest)));
    QVERIFY2(shortestright * 3 <= shortest,
             qPrintable(
                 QStringLiteral("shortest right in %1 of %2").arg(shortestright).arg(shortest)));
}

void tst_shippeddata::finals_are_finals_and_at_most_a_quarter_of_a_year()
{
    const int finals =
        msession->value(QStringLiteral("SELECT pospeechid FROM speechprt WHERE pospeechde = ?"),
                        {QStringLiteral("Finals")})
            .toInt();
    QVERIFY(finals > 0);
    static const QRegularExpression final(QStringLiteral("(?<!-)\\bfinals?\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    QHash<QString, int> questions;
    QHash<QString, int> infinals;
    QHash<QString, int> aboutfinals;
    for (const QVariantMap &q : mquestions) {
        const QString year = q.value(QStringLiteral("agegrpdesc")).toString();
        const QString text = q.value(QStringLiteral("vocabulary")).toString();
        ++questions[year];
        if (text.contains(final))
            ++aboutfinals[year];
        if (q.value(QStringLiteral("pospeechid")).toInt() != finals)
            continue;
        ++infinals[year];
        // A semi-final is not a final, however close to it.
        QVERIFY2(text.contains(final) || !text.contains(QStringLiteral("-final")),
                 qPrintable(q.value(QStringLiteral("vocabid")).toString()));
    }
    for (auto it = questions.cbegin(); it != questions.cend(); ++it) {
        QVERIFY2(infinals.value(it.key()) * 4 <= it.value(), qPrintable(it.key()));
        QVERIFY2(aboutfinals.value(it.key()) * 4 <= it.value(), qPrintable(it.key()));
    }
}

void tst_shippeddata::at_most_three_captains_questions_a_year()
{
    // "Who captained ...?" is the easiest question to write for every team.
    static const QRegularExpression captained(QStringLiteral("^(who|which \\w+) (captained|led)\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
    QHash<QString, int> captains;
    for (const QVariantMap &q : mquestions)
        if (q.value(QStringLiteral("vocabulary")).toString().contains(captained))
            ++captains[q.value(QStringLiteral("agegrpdesc")).toString()];
    QVERIFY(!captains.isEmpty());
    for (auto it = captains.cbegin(); it != captains.cend(); ++it)
        QVERIFY2(it.value() <= 3, qPrintable(QStringLiteral("%1: %2").arg(it.key()).arg(it.value())));
}

void tst_shippeddata::nine_in_ten_of_each_year_have_a_hint_that_does_not_give_the_answer_away()
{
    QHash<QString, int> questions;
    QHash<QString, int> withhint;
    for (const QVariantMap &q : mquestions) {
        const QString year = q.value(QStringLiteral("agegrpdesc")).toString();
        ++questions[year];
        const QString hint = q.value(QStringLiteral("hinttext")).toString().trimmed();
        if (hint.isEmpty())
            continue;
        ++withhint[year];
        const QString answer = q.value(QStringLiteral("shortmeaning")).toString().trimmed();
        // Short answers (a number, a letter) may appear in any text by chance.
        if (answer.size() >= 4)
            QVERIFY2(!hint.contains(answer, Qt::CaseInsensitive),
                     qPrintable(q.value(QStringLiteral("vocabid")).toString()));
    }
    QCOMPARE(questions.size(), 8);
    for (auto it = questions.cbegin(); it != questions.cend(); ++it)
        QVERIFY2(withhint.value(it.key()) * 10 >= it.value() * 9,
                 qPrintable(QStringLiteral("%1: %2 of %3 have a hint")
                                .arg(it.key())
                                .arg(withhint.value(it.key()))
                                .arg(it.value())));
}

void tst_shippeddata::no_two_questions_share_a_text()
{
    // The same question twice in one quiz reads as a fault, whatever its year,
    // and so does the same question with only its case, spaces or stops changed.
    static const QRegularExpression nonword(QStringLiteral("[^\\p{L}\\p{N}]+"));
    QHash<QString, QString> seen;
    QStringList twice;
    for (const QVariantMap &q : mquestions) {
        const QString text =
            q.value(QStringLiteral("vocabulary")).toString().toLower().remove(nonword);
        const QString id = q.value(QStringLiteral("vocabid")).toString();
        if (seen.contains(text))
            twice << seen.value(text) + QLatin1Char('/') + id;
        seen.insert(text, id);
    }
    QVERIFY2(twice.isEmpty(), qPrintable(twice.join(QLatin1Char(' '))));
}

void tst_shippeddata::questions_that_name_or_repeat_another_are_read_and_allowed()
{
    // A quiz draws from one World Cup, so a question whose text or hint names
    // the answer of another of its year hands that one over before it is
    // asked; and two questions with one answer and mostly the same words ask
    // one fact twice. Each such pair has been read and is listed, with the
    // reason it may stay, beside the questions; a pair that is not listed, or
    // a listed pair that no longer occurs, fails here.
    QSet<QString> teams;
    for (const QVariantMap &row : msession->select(QStringLiteral(
             "SELECT DISTINCT lower(trim(a.vocabatdes)) AS team FROM vocabattr a JOIN attrtyp t "
             "ON t.attrtypid = a.attrtypid WHERE t.attrtypdes = 'Team'")))
        teams.insert(row.value(QStringLiteral("team")).toString());
    QVERIFY(teams.contains(QStringLiteral("west indies")));

    static const QRegularExpression number(
        QStringLiteral("^(?:US\\$|\\$|\\x{00a3})?[0-9][0-9,./]{2,}"));
    static const QRegularExpression word(QStringLiteral("[a-z0-9']+"));
    static const QSet<QString> common = {
        QStringLiteral("the"),  QStringLiteral("a"),     QStringLiteral("an"),
        QStringLiteral("of"),   QStringLiteral("in"),    QStringLiteral("at"),
        QStringLiteral("to"),   QStringLiteral("for"),   QStringLiteral("by"),
        QStringLiteral("on"),   QStringLiteral("and"),   QStringLiteral("or"),
        QStringLiteral("was"),  QStringLiteral("were"),  QStringLiteral("is"),
        QStringLiteral("did"),  QStringLiteral("do"),    QStringLiteral("does"),
        QStringLiteral("which"), QStringLiteral("who"),  QStringLiteral("what"),
        QStringLiteral("how"),  QStringLiteral("many"),  QStringLiteral("much"),
        QStringLiteral("with"), QStringLiteral("from"),  QStringLiteral("his"),
        QStringLiteral("their"), QStringLiteral("its"),  QStringLiteral("it"),
        QStringLiteral("as"),   QStringLiteral("that"),  QStringLiteral("this"),
        QStringLiteral("world"), QStringLiteral("cup")};
    auto wordsof = [](const QString &text) {
        QSet<QString> words;
        for (const QRegularExpressionMatch &m : word.globalMatch(text.toLower()))
            if (!common.contains(m.captured()))
                words.insert(m.captured());
        return words;
    };

    QSet<QString> found;
    QHash<QString, QList<int>> byanswer;
    for (int i = 0; i < mquestions.size(); ++i) {
        const QVariantMap &q = mquestions.at(i);
        const QString answer = q.value(QStringLiteral("shortmeaning")).toString().trimmed();
        byanswer[answer.toLower()] << i;
        const bool distinctive =
            answer.contains(number) ||
            (answer.split(QLatin1Char(' '), Qt::SkipEmptyParts).size() >= 2 &&
             answer.at(0).isUpper() && !teams.contains(answer.toLower()));
        if (!distinctive)
            continue;
        const QRegularExpression named(QStringLiteral("(?<!\\w)%1(?!\\w)")
                                           .arg(QRegularExpression::escape(answer)),
                                       QRegularExpression::CaseInsensitiveOption |
                                           QRegularExpression::UseUnicodePropertiesOption);
        for (const QVariantMap &o : mquestions) {
            if (o.value(QStringLiteral("vocabid")) == q.value(QStringLiteral("vocabid")) ||
                o.value(QStringLiteral("agegrpid")) != q.value(QStringLiteral("agegrpid")))
                continue;
            if (o.value(QStringLiteral("vocabulary")).toString().contains(named) ||
                o.value(QStringLiteral("hinttext")).toString().contains(named))
                found.insert(QStringLiteral("names\t%1\t%2")
                                 .arg(q.value(QStringLiteral("vocabid")).toString(),
                                      o.value(QStringLiteral("vocabid")).toString()));
        }
    }
    for (const QList<int> &same : std::as_const(byanswer))
        for (int a = 0; a < same.size(); ++a)
            for (int b = a + 1; b < same.size(); ++b) {
                const QVariantMap &qa = mquestions.at(same.at(a));
                const QVariantMap &qb = mquestions.at(same.at(b));
                const QSet<QString> wa = wordsof(qa.value(QStringLiteral("vocabulary")).toString());
                const QSet<QString> wb = wordsof(qb.value(QStringLiteral("vocabulary")).toString());
                if (QSet<QString>(wa).intersect(wb).size() * 10 >=
                    QSet<QString>(wa).unite(wb).size() * 4)
                    found.insert(QStringLiteral("alike\t%1\t%2")
                                     .arg(qa.value(QStringLiteral("vocabid")).toString(),
                                          qb.value(QStringLiteral("vocabid")).toString()));
            }

    QFile f(programfolder::sourcedir() + QStringLiteral("/data/questions/overlaps.txt"));
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
    QSet<QString> allowed;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList cells = line.split(QLatin1Char('\t'));
        QVERIFY2(cells.size() == 4 && cells.at(3).trimmed().size() >= 20,
                 qPrintable(QStringLiteral("overlaps.txt: ") + line));
        allowed.insert(cells.mid(0, 3).join(QLatin1Char('\t')));
    }
    QStringList unread = QSet<QString>(found).subtract(allowed).values();
    QStringList stale = QSet<QString>(allowed).subtract(found).values();
    unread.sort();
    stale.sort();
    QVERIFY2(unread.isEmpty(), qPrintable(QStringLiteral("not read: ") +
                                          unread.join(QStringLiteral("; ")).replace(
                                              QLatin1Char('\t'), QLatin1Char(' '))));
    QVERIFY2(stale.isEmpty(), qPrintable(QStringLiteral("no longer found: ") +
                                         stale.join(QStringLiteral("; ")).replace(
                                             QLatin1Char('\t'), QLatin1Char(' '))));
}

void tst_shippeddata::every_question_names_its_source()
{
    // The database has no field for the source, so the question files in the
    // source tree are read as the build reads them.
    const QDir dir(programfolder::sourcedir() + QStringLiteral("/data/questions"));
    const QStringList files = dir.entryList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name);
    QVERIFY(!files.isEmpty());
    int rows = 0;
    for (const QString &name : files) {
        QFile f(dir.filePath(name));
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(name));
        QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
            lines.removeLast();
        QVERIFY2(!lines.isEmpty(), qPrintable(name));
        const int column =
            lines.first().trimmed().split(QLatin1Char('\t')).indexOf(QStringLiteral("source"));
        QVERIFY2(column >= 0, qPrintable(name + QStringLiteral(": no source column")));
        for (int i = 1; i < lines.size(); ++i) {
            const QStringList cells = lines.at(i).split(QLatin1Char('\t'));
            const QString where = QStringLiteral("%1:%2").arg(name).arg(i + 1);
            QVERIFY2(cells.size() > column, qPrintable(where));
            QVERIFY2(cells.at(column).trimmed().size() >= 10,
                     qPrintable(where + QStringLiteral(": source")));
            ++rows;
        }
    }
    // Every question in the database came from one of these lines.
    QCOMPARE(rows, int(mquestions.size()));
}

void tst_shippeddata::pictures_exist_for_at_least_16_questions()
{
    int pictures = 0;
    for (const QVariantMap &q : mquestions) {
        const QString file = q.value(QStringLiteral("filepath")).toString().trimmed();
        if (file.isEmpty())
            continue;
        ++pictures;
        const QString path = programfolder::sourcedir() + QStringLiteral("/attachment/") + file;
        QVERIFY2(QFileInfo(path).isFile(), qPrintable(path));
        QVERIFY2(!QImage(path).isNull(), qPrintable(path));
    }
    QVERIFY(pictures >= 16);
}

void tst_shippeddata::great_players_are_found_by_name_data()
{
    QTest::addColumn<QString>("name");
    for (const char *n : {"Lloyd", "Richards", "Kapil Dev", "Imran", "Border", "Miandad",
                          "Tendulkar", "Ranatunga", "Jayasuriya", "Warne", "Ponting", "Akram"})
        QTest::newRow(n) << QString::fromLatin1(n);
}

void tst_shippeddata::great_players_are_found_by_name()
{
    QFETCH(QString, name);
    const QString like = QLatin1Char('%') + name.toUpper() + QLatin1Char('%');
    const int n =
        msession
            ->value(QStringLiteral("WITH k(p) AS (SELECT ?) SELECT count(*) FROM vocabbnk, k "
                                   "WHERE upper(vocabulary) LIKE p OR upper(optiona) LIKE p OR "
                                   "upper(optionb) LIKE p OR upper(optionc) LIKE p OR "
                                   "upper(optiond) LIKE p OR upper(meaning) LIKE p"),
                    {like})
            .toInt();
    QVERIFY2(n >= 3, qPrintable(QString::number(n)));
}

void tst_shippeddata::years_start_at_id_2()
{
    const QList<QVariantMap> rows = msession->select(
        QStringLiteral("SELECT agegrpid, agegrpdesc FROM agegroup ORDER BY agegrpid"));
    const QStringList years = {QStringLiteral("1975"), QStringLiteral("1979"),
                               QStringLiteral("1983"), QStringLiteral("1987"),
                               QStringLiteral("1992"), QStringLiteral("1996"),
                               QStringLiteral("1999"), QStringLiteral("2003")};
    QCOMPARE(rows.size(), years.size());
    for (int i = 0; i < rows.size(); ++i) {
        QCOMPARE(rows.at(i).value(QStringLiteral("agegrpid")).toInt(), i + 2);
        QCOMPARE(rows.at(i).value(QStringLiteral("agegrpdesc")).toString(), years.at(i));
    }
}

void tst_shippeddata::settings_and_formats_are_as_shipped()
{
    QCOMPARE(msession->value(QStringLiteral("SELECT count(*) FROM config")).toInt(), 1);
    const QVariantMap c = msession->first(QStringLiteral("SELECT * FROM config"));
    QCOMPARE(c.value(QStringLiteral("markperque")).toInt(), 10);
    QCOMPARE(c.value(QStringLiteral("markhint")).toInt(), 5);
    QCOMPARE(c.value(QStringLiteral("minque")).toInt(), 3);
    QCOMPARE(c.value(QStringLiteral("maxque")).toInt(), 10);
    QCOMPARE(c.value(QStringLiteral("skin")).toString(), QString());
    QCOMPARE(c.value(QStringLiteral("testopt")).toInt(), 0);
    QVERIFY(c.value(QStringLiteral("rephead1")).toString().size() <= 75);
    QVERIFY(c.value(QStringLiteral("repfooter1")).toString().size() <= 30);
    QCOMPARE(c.value(QStringLiteral("defheader")), c.value(QStringLiteral("rephead1")));
    QCOMPARE(c.value(QStringLiteral("deffooter")), c.value(QStringLiteral("repfooter1")));
    // The flash-card facts are the bank's own kinds of attribute, so that a
    // card reads as cricket; the World Cup one holds every question's year.
    QStringList chosen;
    for (const char *f : {"flashfld1", "flashfld2", "flashfld3"}) {
        chosen << c.value(QLatin1String(f)).toString();
        QCOMPARE(msession->value(QStringLiteral("SELECT count(*) FROM attrtyp WHERE attrtypdes = ?"),
                                 {chosen.last()})
                     .toInt(),
                 1);
    }
    QCOMPARE(chosen, (QStringList{"Team", "Player", "World Cup"}));
    const QVariantMap years = msession->first(QStringLiteral(
        "SELECT count(*) AS questions, (SELECT count(*) FROM vocabattr t JOIN attrtyp y ON "
        "y.attrtypid = t.attrtypid WHERE y.attrtypdes = 'World Cup') AS values_, "
        "sum((SELECT count(*) FROM vocabattr t JOIN attrtyp y ON y.attrtypid = t.attrtypid "
        "WHERE y.attrtypdes = 'World Cup' AND t.vocabid = v.vocabid AND "
        "t.vocabatdes = a.agegrpdesc)) AS right_ "
        "FROM vocabbnk v JOIN agegroup a ON a.agegrpid = v.agegrpid"));
    QVERIFY(years.value(QStringLiteral("questions")).toInt() >= 800);
    QCOMPARE(years.value(QStringLiteral("values_")), years.value(QStringLiteral("questions")));
    QCOMPARE(years.value(QStringLiteral("right_")), years.value(QStringLiteral("questions")));
    for (const char *f : {"apppath", "regpath", "bacpath"}) {
        QString p = c.value(QLatin1String(f)).toString();
        QVERIFY2(p.startsWith(QLatin1String("Sounds\\")), f);
        p.replace(QLatin1Char('\\'), QLatin1Char('/'));
        QVERIFY2(QFileInfo::exists(programfolder::sourcedir() + QLatin1Char('/') + p.toLower()), f);
    }
    const QVariantMap f =
        msession->first(QStringLiteral("SELECT * FROM testformat WHERE tformatid = 1"));
    QCOMPARE(f.value(QStringLiteral("testtype")).toString(), QStringLiteral("Multiple Choice"));
    QCOMPARE(f.value(QStringLiteral("testmodule")).toString(), QStringLiteral("frmoptions"));
    QCOMPARE(f.value(QStringLiteral("singleque")).toInt(), 1);
    QCOMPARE(f.value(QStringLiteral("timeperque")).toInt(), 30);
    QCOMPARE(f.value(QStringLiteral("istest")).toInt(), 1);
}

void tst_shippeddata::lookup_and_framework_tables_are_filled()
{
    QCOMPARE(msession->value(QStringLiteral("SELECT count(*) FROM userinfo")).toInt(), 1);
    QCOMPARE(msession->value(QStringLiteral("SELECT cloginid FROM userinfo")).toString(),
             QString());
    QCOMPARE(msession->value(QStringLiteral("SELECT count(*) FROM snapcrd")).toInt(), 1);
    QVERIFY(msession->value(QStringLiteral("SELECT count(*) FROM dataversion")).toInt() >= 1);
    QVERIFY(msession->value(QStringLiteral("SELECT count(*) FROM vocabattr")).toInt() >= 100);
    for (const char *t : {"difflvl", "infosrc", "langtyp", "speechprt", "subject", "vocabtyp",
                          "attrtyp", "pronounce"})
        QVERIFY2(msession->value(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(t)))
                         .toInt() > 0,
                 t);
    for (const char *t : {"testfilter", "testque", "testdetails"})
        QVERIFY2(msession->value(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(t)))
                         .toInt() == 0,
                 t);
    QCOMPARE(msession->value(QStringLiteral("SELECT max(curval) FROM nxtval")).toInt(), 0);
}

void tst_shippeddata::restore_copy_is_identical()
{
    const QString dir = programfolder::builtprogramdir();
    auto digest = [](const QString &path) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return QByteArray();
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    };
    const QByteArray data = digest(dir + QStringLiteral("/Data/ZentrelData.db"));
    QVERIFY(!data.isEmpty());
    QCOMPARE(digest(dir + QStringLiteral("/RESTOREDATA/ZentrelData.db")), data);
}

QTEST_GUILESS_MAIN(tst_shippeddata)
#include "tst_shippeddata.moc"
