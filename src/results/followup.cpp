#include "results/followup.h"

#include "database/configrecord.h"
#include "database/datasession.h"
#include "platform/wallclock.h"
#include "selection/checkcount.h"
#include "selection/questionsetbuilder.h"

#include <QDateTime>
#include <QVariantMap>

namespace results {

namespace {

// The criteria fields that a copy of a criteria record carries over; the key
// and the time of creation are the copy's own.
const QStringList &copiedcriteriafields()
{
    static const QStringList fields = {
        QStringLiteral("descr"),        QStringLiteral("command"),
        QStringLiteral("username"),     QStringLiteral("tformatid"),
        QStringLiteral("infosrcid"),    QStringLiteral("typeid"),
        QStringLiteral("ageid"),        QStringLiteral("diffid"),
        QStringLiteral("subjid"),       QStringLiteral("posid"),
        QStringLiteral("fromdt"),       QStringLiteral("todt"),
        QStringLiteral("tmperque"),     QStringLiteral("eachans"),
        QStringLiteral("allans"),       QStringLiteral("bookmark"),
        QStringLiteral("practice"),     QStringLiteral("bookmarktext"),
        QStringLiteral("attachment"),   QStringLiteral("attachtext"),
        QStringLiteral("istest"),       QStringLiteral("keywordtxt"),
        QStringLiteral("testtype"),     QStringLiteral("chksilent"),
        QStringLiteral("charactertxt"), QStringLiteral("include"),
        QStringLiteral("exclude"),      QStringLiteral("wordlen"),
    };
    return fields;
}

// An empty text that is stored as such: the quiz fields are never NULL.
QString emptytext()
{
    return QStringLiteral("");
}

QString now()
{
    return wallclock::now().toString(Qt::ISODate);
}

QString stoptext(const QString &what)
{
    return QStringLiteral("Quiz entries not found. The entries may have been removed.\n"
                          "Please try repeating the test filter rather than repeating the ") +
           what + QLatin1Char('!');
}

// The question records of a quiz in the order they were stored, reset to
// unanswered for a new quiz: only the question and the quiz flag survive.
QList<QVariantMap> resetcopies(datasession &session, qint64 qid, bool onlynotright)
{
    QString sql = QStringLiteral("SELECT * FROM testdetails WHERE qid = ?");
    if (onlynotright)
        sql += QStringLiteral(" AND isright = 0");
    sql += QStringLiteral(" ORDER BY rowid");
    QList<QVariantMap> copies = session.select(sql, {qid});
    for (QVariantMap &c : copies) {
        c.insert(QStringLiteral("isright"), 0);
        c.insert(QStringLiteral("marks"), 0);
        c.insert(QStringLiteral("hint"), 0);
        c.insert(QStringLiteral("attempted"), 0);
        c.insert(QStringLiteral("useropt"), emptytext());
        c.insert(QStringLiteral("opts"), emptytext());
    }
    return copies;
}

// The first quiz made under a set of criteria: follow-up quizzes keep its
// description, format and time per question, whatever came after it.
QVariantMap earliestquiz(datasession &session, qint64 filterid)
{
    return session.first(
        QStringLiteral("SELECT * FROM testque WHERE filterid = ? ORDER BY qid LIMIT 1"),
        {filterid});
}

// Appends the quiz record and its question records, commits everything in
// the follow-up actions' order and tells what to launch.
newquiz storequiz(datasession &session, const QVariantMap &earliest, qint64 filterid,
                  QList<QVariantMap> copies, bool chksilent)
{
    newquiz result;
    result.qid = session.appendblank(QStringLiteral("testque"));
    result.filterid = filterid;
    result.totalque = int(copies.size());
    result.chksilent = chksilent;

    QVariantMap quiz;
    for (const char *f : {"descr", "tformatid", "timelimit"}) {
        const QString name = QLatin1String(f);
        if (earliest.contains(name))
            quiz.insert(name, earliest.value(name));
    }
    quiz.insert(QStringLiteral("filterid"), filterid);
    quiz.insert(QStringLiteral("totalque"), result.totalque);
    quiz.insert(QStringLiteral("totalmarks"), result.totalque * configrecord::markperque(session));
    quiz.insert(QStringLiteral("hintsused"), 0);
    // A follow-up quiz is taken now: the evaluation report dates and groups
    // the quizzes of a set of criteria by this, repeats included.
    quiz.insert(QStringLiteral("quizdate"), now());
    session.bufferupdate(QStringLiteral("testque"), quiz, QStringLiteral("qid = ?"), {result.qid});
    result.timelimit = qRound(quiz.value(QStringLiteral("timelimit")).toDouble());

    for (QVariantMap &c : copies) {
        c.insert(QStringLiteral("qid"), result.qid);
        session.bufferinsert(QStringLiteral("testdetails"), c);
    }

    // A quiz is stored whole or not at all: launching a quiz whose records
    // did not reach the database would run on nothing. The user is told, as
    // when the criteria form cannot store a quiz, and nothing is launched.
    const commitresult done =
        session.commit({QStringLiteral("nxtval"), QStringLiteral("testfilter"),
                        QStringLiteral("testque"), QStringLiteral("testdetails")});
    if (!done) {
        session.discard();
        newquiz failed;
        failed.stopmessage = selection::notstoredmessage(done);
        return failed;
    }
    return result;
}

} // namespace

QString retakewrongtext()
{
    return QStringLiteral("Take Quiz on Incorrectly Answered Questions");
}

QString repeattext()
{
    return QStringLiteral("Repeat this Quiz");
}

QString samecriteriatext()
{
    return QStringLiteral("Take a New Quiz with the Same Criteria");
}

QString newcriteriatext()
{
    return QStringLiteral("Take a New Quiz with New Criteria");
}

QStringList filloptions(datasession &session, qint64 qid)
{
    QStringList list;
    const int notright =
        session
            .value(QStringLiteral("SELECT count(*) FROM testdetails WHERE qid = ? AND isright = 0"),
                   {qid})
            .toInt();
    if (notright != 0)
        list << retakewrongtext();
    list << repeattext() << samecriteriatext() << newcriteriatext();
    return list;
}

int formatidof(datasession &session, const QString &format)
{
    return session
        .value(QStringLiteral("SELECT tformatid FROM testformat WHERE trim(testmodule) = ? "
                              "ORDER BY tformatid LIMIT 1"),
               {format.trimmed()})
        .toInt();
}

QVariantList newquiz::quizargs() const
{
    return {qid, timelimit, true, false, chksilent};
}

newquiz repeatquiz(datasession &session, qint64 qid)
{
    const qint64 oldfilter =
        session.value(QStringLiteral("SELECT filterid FROM testque WHERE qid = ?"), {qid})
            .toLongLong();
    const QVariantMap criteria =
        session.first(QStringLiteral("SELECT * FROM testfilter WHERE filterid = ?"), {oldfilter});
    const bool chksilent = criteria.value(QStringLiteral("chksilent")).toBool();

    QList<QVariantMap> copies = resetcopies(session, qid, false);
    if (copies.isEmpty()) {
        newquiz stopped;
        stopped.stopmessage = stoptext(QStringLiteral("test"));
        return stopped;
    }

    const qint64 newfilter = session.appendblank(QStringLiteral("testfilter"));
    QVariantMap copy;
    for (const QString &f : copiedcriteriafields())
        if (criteria.contains(f))
            copy.insert(f, criteria.value(f));
    copy.insert(QStringLiteral("datetime"), now());
    session.bufferupdate(QStringLiteral("testfilter"), copy, QStringLiteral("filterid = ?"),
                         {newfilter});

    return storequiz(session, earliestquiz(session, oldfilter), newfilter, std::move(copies),
                     chksilent);
}

newquiz retakewrong(datasession &session, qint64 filterid)
{
    const qint64 latest =
        session.value(QStringLiteral("SELECT max(qid) FROM testque WHERE filterid = ?"), {filterid})
            .toLongLong();
    const bool chksilent =
        session
            .value(QStringLiteral("SELECT chksilent FROM testfilter WHERE filterid = ?"),
                   {filterid})
            .toBool();

    QList<QVariantMap> copies = resetcopies(session, latest, true);
    if (latest == 0 || copies.isEmpty()) {
        newquiz stopped;
        stopped.stopmessage = stoptext(QStringLiteral("quiz"));
        return stopped;
    }

    const QVariantMap earliest = earliestquiz(session, filterid);
    return storequiz(session, earliest, filterid, std::move(copies), chksilent);
}

namespace {

// A criteria record of a quiz the criteria form never saw (a practice quiz,
// a past quiz taken again): the format's own fields, as the form would
// store them, and `fields` beside them.
qint64 ownfilter(datasession &session, const selection::formatrecord &format,
                 const QDateTime &when, QVariantMap fields)
{
    const qint64 filterid = session.appendblank(QStringLiteral("testfilter"));
    fields.insert({{QStringLiteral("datetime"), when.toString(Qt::ISODate)},
                   {QStringLiteral("descr"), QStringLiteral(" ")},
                   {QStringLiteral("eachans"), format.eachans},
                   {QStringLiteral("allans"), format.allans},
                   {QStringLiteral("tformatid"), format.tformatid},
                   {QStringLiteral("testtype"), format.testtype},
                   {QStringLiteral("istest"), true}});
    session.bufferupdate(QStringLiteral("testfilter"), fields, QStringLiteral("filterid = ?"),
                         {filterid});
    return filterid;
}

// The quiz record of such a quiz.
QVariantMap ownquiz(const selection::formatrecord &format, const QDateTime &when, int timelimit)
{
    return {{QStringLiteral("descr"), selection::quizdescription(when)},
            {QStringLiteral("tformatid"), format.tformatid},
            {QStringLiteral("timelimit"), timelimit}};
}

} // namespace

newquiz practicequiz(datasession &session, const QList<qint64> &vocabids, int tformatid)
{
    if (vocabids.isEmpty()) {
        newquiz stopped;
        stopped.stopmessage = stoptext(QStringLiteral("quiz"));
        return stopped;
    }
    const selection::formatrecord format = selection::loadformat(session, tformatid);
    const QDateTime when = wallclock::now();
    // Criteria of its own, as the criteria form would store them for a quiz
    // on every year without keywords: the summary's follow-ups and the
    // printouts read the quiz's criteria like any other.
    const qint64 filterid = ownfilter(session, format, when,
                                      {{QStringLiteral("ageid"), 0},
                                       {QStringLiteral("tmperque"), format.timeperque},
                                       {QStringLiteral("chksilent"), true},
                                       {QStringLiteral("keywordtxt"), emptytext()}});

    selection::temptest drawn = selection::maketemptest(vocabids, true);
    selection::shuffle(drawn);
    QList<QVariantMap> copies;
    for (const selection::temptestrow &row : std::as_const(drawn))
        copies.append({{QStringLiteral("vocabid"), row.vocabid},
                       {QStringLiteral("marks"), row.marks},
                       {QStringLiteral("isright"), row.isright},
                       {QStringLiteral("hint"), row.hint},
                       {QStringLiteral("attempted"), row.attempted},
                       {QStringLiteral("istest"), row.istest},
                       {QStringLiteral("useropt"), emptytext()},
                       {QStringLiteral("opts"), emptytext()}});
    return storequiz(session, ownquiz(format, when, format.timeperque), filterid,
                     std::move(copies), true);
}

QString pastgonetext()
{
    return QStringLiteral("The questions of this quiz are no longer in the question bank.");
}

newquiz repeatpast(datasession &session, const progress::pastresult &past,
                   const QList<qint64> &vocabids)
{
    // A question deleted since (an own question) cannot be asked again.
    QList<QVariantMap> copies;
    for (const qint64 id : vocabids)
        if (session.value(QStringLiteral("SELECT count(*) FROM vocabbnk WHERE vocabid = ?"), {id})
                .toInt() > 0)
            copies << QVariantMap{{QStringLiteral("vocabid"), id}, {QStringLiteral("istest"), 1}};
    if (copies.isEmpty()) {
        newquiz stopped;
        stopped.stopmessage = pastgonetext();
        return stopped;
    }
    // The quiz tables went at the quit, its criteria with them: the new
    // criteria are what the record kept of them, in the multiple-choice
    // format with its own time per question.
    const selection::formatrecord format = selection::loadformat(session, 1);
    const int timelimit = qBound(15, format.timeperque, 60);
    const qint64 ageid =
        past.years.isEmpty()
            ? 1
            : session
                  .value(QStringLiteral("SELECT agegrpid FROM agegroup WHERE agegrpdesc = ?"),
                         {past.years})
                  .toLongLong();
    const QDateTime when = wallclock::now();
    const qint64 newfilter = ownfilter(session, format, when,
                                       {{QStringLiteral("ageid"), ageid > 0 ? ageid : 1},
                                        {QStringLiteral("keywordtxt"), past.keywords},
                                        {QStringLiteral("tmperque"), timelimit},
                                        {QStringLiteral("username"), past.username}});
    return storequiz(session, ownquiz(format, when, timelimit), newfilter, std::move(copies),
                     false);
}

QVariantList silentcriteriaargs(qint64 filterid)
{
    return {filterid, true, false, false, false, QStringLiteral("NO")};
}

QVariantList newcriteriaargs(int tformatid, QObject *caller)
{
    return {
        false, false, false, false, false, false, false, tformatid, QVariant::fromValue(caller)};
}

} // namespace results
