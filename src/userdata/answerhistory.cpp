#include "userdata/answerhistory.h"

#include "database/configrecord.h"
#include "database/datasession.h"

#include <QDir>
#include <QHash>
#include <QSqlQuery>

namespace answerhistory {

namespace {

const QString letters = QStringLiteral("ABCD");

QString stored(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text.trimmed();
}

// The order a question was dealt in, as the quiz keeps it in `opts`; the
// bank's order for a question the quiz never showed.
QString dealtorder(const QString &opts)
{
    const QString d = opts.trimmed().toUpper();
    if (d.size() != 4)
        return {};
    for (const QChar c : letters)
        if (d.count(c) != 1)
            return {};
    return d;
}

QString letterof(int index)
{
    return index >= 0 && index < 4 ? QString(letters.at(index)) : QString();
}

// A letter of the options as shown, or none.
QString readletter(const QString &name, const QString &text, QVariant &value)
{
    const QString t = text.trimmed().toUpper();
    value = t;
    if (t.isEmpty() || (t.size() == 1 && letters.contains(t.at(0))))
        return {};
    return name + QStringLiteral(" must be A, B, C, D or nothing");
}

// The history as its mirror file keeps it.
tablemirror::table mirrored()
{
    using tablemirror::form;
    QList<tablemirror::column> cols;
    const QHash<QString, form> kinds{
        {QStringLiteral("qid"), form::whole},       {QStringLiteral("seq"), form::positive},
        {QStringLiteral("vocabid"), form::whole},   {QStringLiteral("isright"), form::flag},
        {QStringLiteral("attempted"), form::flag},  {QStringLiteral("hint"), form::flag},
        {QStringLiteral("marks"), form::number},    {QStringLiteral("possible"), form::number},
        {QStringLiteral("timedout"), form::flag},   {QStringLiteral("dealt"), form::custom},
        {QStringLiteral("rightopt"), form::custom}, {QStringLiteral("givenopt"), form::custom}};
    for (const QString &name : columns()) {
        tablemirror::column c;
        c.name = name;
        c.kind = kinds.value(name, form::text);
        if (name == QLatin1String("dealt"))
            c.read = [](const QString &text, QVariant &value) {
                value = dealtorder(text);
                return value.toString().isEmpty()
                           ? QStringLiteral("dealt must hold A, B, C and D once each")
                           : QString();
            };
        else if (c.kind == form::custom)
            c.read = [name](const QString &text, QVariant &value) {
                return readletter(name, text, value);
            };
        cols << c;
    }
    tablemirror::table t;
    t.name = QStringLiteral("pastanswer");
    t.file = mirrorfile();
    t.columns = cols;
    // A quiz is its number and date; its questions are numbered from 1.
    t.identity = {0, 1, 3};
    t.order = QStringLiteral("quizdate, qid, seq");
    t.rows = QStringLiteral("answers of past quizzes");
    t.holder = QStringLiteral("the answer history");
    t.ensure = ensurepastanswers;
    t.describe = [](const QVariantList &values) {
        return QStringLiteral("question %1 of quiz %2 of %3")
            .arg(values.at(3).toString(), values.at(0).toString(), values.at(1).toString());
    };
    return t;
}

} // namespace

QString pastanswerddl()
{
    return QStringLiteral("CREATE TABLE IF NOT EXISTS \"pastanswer\" ("
                          "\"qid\" INTEGER NOT NULL DEFAULT 0, "
                          "\"quizdate\" TEXT NOT NULL DEFAULT '', "
                          "\"username\" TEXT NOT NULL DEFAULT '', "
                          "\"seq\" INTEGER NOT NULL DEFAULT 0, "
                          "\"vocabid\" INTEGER NOT NULL DEFAULT 0, "
                          "\"vocabulary\" TEXT NOT NULL DEFAULT '', "
                          "\"optiona\" TEXT NOT NULL DEFAULT '', "
                          "\"optionb\" TEXT NOT NULL DEFAULT '', "
                          "\"optionc\" TEXT NOT NULL DEFAULT '', "
                          "\"optiond\" TEXT NOT NULL DEFAULT '', "
                          "\"dealt\" TEXT NOT NULL DEFAULT 'ABCD', "
                          "\"rightopt\" TEXT NOT NULL DEFAULT '', "
                          "\"givenopt\" TEXT NOT NULL DEFAULT '', "
                          "\"isright\" INTEGER NOT NULL DEFAULT 0, "
                          "\"attempted\" INTEGER NOT NULL DEFAULT 0, "
                          "\"hint\" INTEGER NOT NULL DEFAULT 0, "
                          "\"marks\" REAL NOT NULL DEFAULT 0, "
                          "\"possible\" REAL NOT NULL DEFAULT 0, "
                          "\"timedout\" INTEGER NOT NULL DEFAULT 0, "
                          "\"year\" TEXT NOT NULL DEFAULT '', "
                          "\"shortmeaning\" TEXT NOT NULL DEFAULT '', "
                          "\"meaning\" TEXT NOT NULL DEFAULT '', "
                          "PRIMARY KEY (\"qid\", \"quizdate\", \"seq\"))");
}

void ensurepastanswers(datasession &session)
{
    session.exec(pastanswerddl());
    // Read by question for the schedules of wrong answers.
    session.exec(QStringLiteral(
        "CREATE INDEX IF NOT EXISTS \"pastanswer_vocabid\" ON \"pastanswer\" (\"vocabid\")"));
}

QStringList columns()
{
    return {QStringLiteral("qid"),      QStringLiteral("quizdate"), QStringLiteral("username"),
            QStringLiteral("seq"),      QStringLiteral("vocabid"),  QStringLiteral("vocabulary"),
            QStringLiteral("optiona"),  QStringLiteral("optionb"),  QStringLiteral("optionc"),
            QStringLiteral("optiond"),  QStringLiteral("dealt"),    QStringLiteral("rightopt"),
            QStringLiteral("givenopt"), QStringLiteral("isright"),  QStringLiteral("attempted"),
            QStringLiteral("hint"),     QStringLiteral("marks"),    QStringLiteral("possible"),
            QStringLiteral("timedout"), QStringLiteral("year"),     QStringLiteral("shortmeaning"),
            QStringLiteral("meaning")};
}

QString dealtext(const std::array<int, 4> &position)
{
    QString text(4, QChar());
    for (int i = 0; i < 4; ++i) {
        const int at = position.at(i) - 1;
        if (at < 0 || at > 3 || !text.at(at).isNull())
            return {};
        text[at] = letters.at(i);
    }
    return text;
}

int record(datasession &session, qint64 qid, const QString &quizdate, const QString &username)
{
    const double possible = configrecord::markperque(session);
    // A question whose bank row is gone is kept all the same, with what the
    // quiz tables still tell of it.
    const QList<QVariantMap> rows = session.select(
        QStringLiteral("SELECT d.vocabid, d.isright, d.attempted, d.hint, d.marks, d.useropt, "
                       "d.opts, coalesce(v.vocabulary, '') AS vocabulary, "
                       "coalesce(v.optiona, '') AS optiona, coalesce(v.optionb, '') AS optionb, "
                       "coalesce(v.optionc, '') AS optionc, coalesce(v.optiond, '') AS optiond, "
                       "coalesce(v.aiscorrect, 0) AS aiscorrect, "
                       "coalesce(v.biscorrect, 0) AS biscorrect, "
                       "coalesce(v.ciscorrect, 0) AS ciscorrect, "
                       "coalesce(v.discorrect, 0) AS discorrect, "
                       "coalesce(v.shortmeaning, '') AS shortmeaning, "
                       "coalesce(v.meaning, '') AS meaning, coalesce(a.agegrpdesc, '') AS year "
                       "FROM testdetails d LEFT JOIN vocabbnk v ON v.vocabid = d.vocabid "
                       "LEFT JOIN agegroup a ON a.agegrpid = v.agegrpid "
                       "WHERE d.qid = ? ORDER BY d.rowid"),
        {qid});
    const QString insert =
        QStringLiteral("INSERT INTO pastanswer (%1) VALUES (%2)")
            .arg(columns().join(QStringLiteral(", ")),
                 QStringList(columns().size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    int seq = 0;
    for (const QVariantMap &r : rows) {
        ++seq;
        const QString shown = dealtorder(r.value(QStringLiteral("opts")).toString());
        const QString dealt = shown.isEmpty() ? letters : shown;
        QStringList bank;
        for (const char *f : {"optiona", "optionb", "optionc", "optiond"})
            bank << stored(r.value(QLatin1String(f)).toString());
        // As the quiz deals: the right option is the last one the bank
        // flags.
        int rightbank = -1;
        const char *flags[] = {"aiscorrect", "biscorrect", "ciscorrect", "discorrect"};
        for (int i = 0; i < 4; ++i)
            if (r.value(QLatin1String(flags[i])).toInt() == 1)
                rightbank = i;
        const QString right =
            rightbank < 0 ? QString() : letterof(int(dealt.indexOf(letters.at(rightbank))));
        // The quiz stores the position of the chosen option as its first
        // digit; a time-out stores none.
        const bool attempted = r.value(QStringLiteral("attempted")).toInt() != 0;
        const QString useropt = r.value(QStringLiteral("useropt")).toString();
        QString given;
        if (attempted && !useropt.isEmpty() && useropt.at(0).isDigit())
            given = letterof(useropt.at(0).digitValue() - 1);
        QVariantList values{qid,
                            stored(quizdate),
                            stored(username),
                            seq,
                            r.value(QStringLiteral("vocabid")).toLongLong(),
                            stored(r.value(QStringLiteral("vocabulary")).toString())};
        for (const QChar c : dealt)
            values << bank.at(int(letters.indexOf(c)));
        values << dealt << stored(right) << stored(given)
               << (r.value(QStringLiteral("isright")).toInt() != 0 ? 1 : 0) << (attempted ? 1 : 0)
               << (r.value(QStringLiteral("hint")).toInt() != 0 ? 1 : 0)
               << r.value(QStringLiteral("marks")).toDouble() << possible
               << (!shown.isEmpty() && given.isEmpty() ? 1 : 0)
               << stored(r.value(QStringLiteral("year")).toString())
               << stored(r.value(QStringLiteral("shortmeaning")).toString())
               << stored(r.value(QStringLiteral("meaning")).toString());
        session.exec(insert, values);
    }
    return seq;
}

QString answer::optionat(const QString &letter) const
{
    const qsizetype at = letter.size() == 1 ? letters.indexOf(letter.at(0)) : -1;
    return at >= 0 && at < options.size() ? options.at(at) : QString();
}

QString answer::bankoption(const QString &bankletter) const
{
    const qsizetype at = bankletter.size() == 1 ? dealt.indexOf(bankletter.at(0)) : -1;
    return at >= 0 && at < options.size() ? options.at(at) : QString();
}

QString answer::bankright() const
{
    const qsizetype at = rightopt.size() == 1 ? letters.indexOf(rightopt.at(0)) : -1;
    return at >= 0 && at < dealt.size() ? QString(dealt.at(at)) : QString();
}

QList<answer> answersof(datasession &session, qint64 qid, const QString &quizdate)
{
    QList<answer> out;
    session.eachrecord(
        QStringLiteral("SELECT %1 FROM pastanswer WHERE qid = ? AND quizdate = ? ORDER BY seq")
            .arg(columns().join(QStringLiteral(", "))),
        {qid, quizdate.trimmed()}, [&](const QSqlQuery &row) {
            answer a;
            a.qid = row.value(0).toLongLong();
            a.quizdate = row.value(1).toString();
            a.username = row.value(2).toString();
            a.seq = row.value(3).toInt();
            a.vocabid = row.value(4).toLongLong();
            a.vocabulary = row.value(5).toString();
            for (int i = 6; i < 10; ++i)
                a.options << row.value(i).toString();
            a.dealt = row.value(10).toString();
            a.rightopt = row.value(11).toString();
            a.givenopt = row.value(12).toString();
            a.isright = row.value(13).toInt() != 0;
            a.attempted = row.value(14).toInt() != 0;
            a.hint = row.value(15).toInt() != 0;
            a.marks = row.value(16).toDouble();
            a.possible = row.value(17).toDouble();
            a.timedout = row.value(18).toInt() != 0;
            a.year = row.value(19).toString();
            a.shortmeaning = row.value(20).toString();
            a.meaning = row.value(21).toString();
            out << a;
        });
    return out;
}

QString mirrorfile()
{
    return QDir::current().filePath(QStringLiteral("MyAnswers.tsv"));
}

QString writemirror(datasession &session)
{
    return tablemirror::write(session, mirrored());
}

tablemirror::report readmirror(datasession &session)
{
    return tablemirror::read(session, mirrored());
}

QString mirrorproblemmessage(const tablemirror::report &report)
{
    return tablemirror::problemmessage(mirrored(), report);
}

} // namespace answerhistory
