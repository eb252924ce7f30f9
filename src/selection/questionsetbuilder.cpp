#include "selection/questionsetbuilder.h"

#include "database/configrecord.h"
#include "database/datasession.h"
#include "database/nxtval.h"
#include "platform/apperror.h"
#include "platform/randomsource.h"
#include "selection/criteriafile.h"
#include "selection/keywordsearch.h"

#include <QFile>
#include <QLocale>
#include <QSet>

#include <algorithm>
#include <limits>
#include <optional>

namespace selection {

const QString nomatchmessage = QStringLiteral(
    "Please make a new selection, as no questions were found for your current selection.");
const QString timerangemessage = QStringLiteral("Time must be between 15 - 60 Seconds!");

namespace {

const QString yearlist = QStringLiteral("combo3");
const QString timebox = QStringLiteral("txttimelimit");
const QString keywordsbox = QStringLiteral("MytextboxKeywords");

startoutcome refuse(const QString &message, const QString &focus)
{
    startoutcome out;
    out.result = startoutcome::refused;
    out.message = message;
    out.focus = focus;
    return out;
}

// The tables take no null: an empty text has to travel as an empty string,
// never as a null one, which the database would receive as NULL.
QVariantMap nonnull(QVariantMap row)
{
    for (auto it = row.begin(); it != row.end(); ++it)
        if (it->typeId() == QMetaType::QString && it->toString().isNull())
            *it = QStringLiteral("");
    return row;
}

void update(datasession &s, const QString &table, const QVariantMap &set, const QString &where,
            const QVariantList &params)
{
    s.bufferupdate(table, nonnull(set), where, params);
}

QString storedtime(const QDateTime &when)
{
    return when.toString(Qt::ISODate);
}

// A quiz needs a handful of questions, however many meet the criteria:
// rather than find every one, numbers are drawn at random from a set known
// to hold them all (the numbers the keyword index lets through, those of
// the year, or else the span that the bank's numbers cover),
// and each is kept when it is a question that meets the criteria, is
// unused and was not kept before. Every question of the pool has the same
// chance at every draw, so every choice of them in every order is as likely
// as with the whole list drawn from.
//
// It answers only when it has found `want` unused questions and at least
// the fallback's count of them, so the pool is the unused one; nothing comes
// back when they are too few or too thinly spread to find in a few tries:
// the caller then finds every candidate after all. `search.onlyunused` is
// set when it answers.
std::optional<QList<qint64>> drawbychance(datasession &s, searchcriteria &search, int want)
{
    const int need = qMax(want, fallbackthreshold);
    // A term too short for the keyword index is checked on each number
    // drawn, as the year is: the set is then the year's or the span.
    std::optional<QList<qint64>> indexed = indexednumbers(s, search);
    const bool listed = indexed || search.ageid > 0;
    QList<qint64> numbers;
    qint64 low = 0;
    qint64 width = 0;
    if (indexed) {
        numbers = std::move(*indexed);
        width = numbers.size();
    } else if (search.ageid > 0) {
        s.eachrow(QStringLiteral("SELECT vocabid FROM vocabbnk WHERE agegrpid = ?"), {search.ageid},
                  [&numbers](const qint64 *row) { numbers << row[0]; });
        width = numbers.size();
    } else {
        // Each of min and max alone is one step down the table's tree; the
        // two in one select would read the whole table.
        const QVariantMap span =
            s.first(QStringLiteral("SELECT (SELECT min(vocabid) FROM vocabbnk) AS low, "
                                   "(SELECT max(vocabid) FROM vocabbnk) AS high"));
        low = span.value(QStringLiteral("low")).toLongLong();
        width = span.value(QStringLiteral("high")).toLongLong() - low + 1;
    }
    // A set small enough to check whole is left to the ordinary search.
    constexpr int most = 2000;
    if (width <= 4 * need || width > std::numeric_limits<int>::max())
        return std::nullopt;
    // The share of the set that turns out to be in the pool, guessed at
    // first and then learnt from each round of draws.
    double share = listed ? 0.5 : 0.05;
    QList<qint64> kept;
    QSet<qint64> taken;
    searchcriteria check = search;
    check.onlyunused = true;
    for (int round = 0; round < 4 && kept.size() < need; ++round) {
        const int batch = int(qBound(16.0, 2.0 * (need - kept.size()) / share + 16, double(most)));
        QList<qint64> drawn;
        for (int i = 0; i < batch; ++i) {
            const int at = randomsource::bounded(int(width));
            drawn << (listed ? numbers.at(at) : low + at);
        }
        check.among = drawn;
        const searchstatement st = candidatestatement(check);
        QSet<qint64> unused;
        s.eachrow(st.sql, st.values, [&unused](const qint64 *row) {
            if (!row[1])
                unused.insert(row[0]);
        });
        int hits = 0;
        for (const qint64 id : std::as_const(drawn)) {
            if (kept.size() == need)
                break;
            if (unused.contains(id) && !taken.contains(id)) {
                taken.insert(id);
                kept << id;
                ++hits;
            }
        }
        share = hits > 0 ? qMax(double(hits) / batch, 0.001) : share / 8;
    }
    if (kept.size() < need)
        return std::nullopt;
    // The first of a fair draw without repeats are a fair draw themselves.
    kept.resize(want);
    search.onlyunused = true;
    return kept;
}

} // namespace

QList<qint64> drawcandidates(datasession &s, searchcriteria &search, int want)
{
    if (std::optional<QList<qint64>> sample = drawbychance(s, search, want))
        return std::move(*sample);
    candidatepools pools = searchcandidates(s, search);
    search.onlyunused = pools.unused.size() >= fallbackthreshold;
    return search.onlyunused ? std::move(pools.unused) : pools.all();
}

formatrecord loadformat(datasession &session, int tformatid)
{
    const QVariantMap row =
        session.first(QStringLiteral("SELECT * FROM testformat WHERE tformatid = ?"), {tformatid});
    formatrecord f;
    if (row.isEmpty())
        return f;
    f.tformatid = row.value(QStringLiteral("tformatid")).toInt();
    f.testtype = row.value(QStringLiteral("testtype")).toString();
    f.testmodule = row.value(QStringLiteral("testmodule")).toString();
    f.timeperque = row.value(QStringLiteral("timeperque")).toInt();
    f.eachans = row.value(QStringLiteral("eachans"));
    f.allans = row.value(QStringLiteral("allans"));
    return f;
}

storedcriteria loadcriteria(datasession &session, qint64 filterid)
{
    const QVariantMap row =
        session.first(QStringLiteral("SELECT * FROM testfilter WHERE filterid = ?"), {filterid});
    storedcriteria c;
    if (row.isEmpty())
        return c;
    c.found = true;
    c.keywords = row.value(QStringLiteral("keywordtxt")).toString().trimmed();
    c.ageid = row.value(QStringLiteral("ageid")).toInt();
    c.time = row.value(QStringLiteral("tmperque")).toInt();
    c.music = row.value(QStringLiteral("chksilent")).toBool();
    c.tformatid = row.value(QStringLiteral("tformatid")).toInt();
    c.datetime =
        QDateTime::fromString(row.value(QStringLiteral("datetime")).toString(), Qt::ISODate);
    return c;
}

qint64 appendcriteria(datasession &session, bool istest, const QString &testtype,
                      const QDateTime &opened)
{
    const qint64 id = session.appendblank(QStringLiteral("testfilter"));
    QVariantMap set{{QStringLiteral("infosrcid"), 1},      {QStringLiteral("typeid"), 1},
                    {QStringLiteral("ageid"), 1},          {QStringLiteral("diffid"), 1},
                    {QStringLiteral("subjid"), 1},         {QStringLiteral("posid"), 1},
                    {QStringLiteral("istest"), istest},    {QStringLiteral("tmperque"), 10},
                    {QStringLiteral("testtype"), testtype}};
    if (opened.isValid())
        set.insert(QStringLiteral("datetime"), storedtime(opened));
    update(session, QStringLiteral("testfilter"), set, QStringLiteral("filterid = ?"), {id});
    return id;
}

namespace {

startoutcome build(datasession &s, const startinputs &in);

} // namespace

startoutcome buildquestionset(datasession &s, const startinputs &in)
{
    // The data in use by another program, or a disk that will not take the
    // quiz, on the way to it (its numbers are handed out at once): the quiz
    // has not started and the user is told why, as for a failed commit.
    try {
        return build(s, in);
    } catch (const apperror &e) {
        if (e.kind() == trouble::program)
            throw;
        s.discard(
            {QStringLiteral("testque"), QStringLiteral("testdetails"), QStringLiteral("vocabbnk")});
        startoutcome failed;
        failed.result = startoutcome::failed;
        failed.message = troublemessage(
            e.kind(), QStringLiteral("The quiz could not be stored, so it has not started."));
        failed.focus = yearlist;
        return failed;
    }
}

namespace {

startoutcome build(datasession &s, const startinputs &in)
{
    const QString testfilter = QStringLiteral("testfilter");
    const QString byfilter = QStringLiteral("filterid = ?");

    if (in.keywords.contains(QStringLiteral("&&")))
        return refuse(nomatchmessage, yearlist);
    if (in.time < 15 || in.time > 60) {
        startoutcome out = refuse(timerangemessage, timebox);
        out.timereset = true;
        out.resettime = in.actualtime;
        return out;
    }

    const int ageid = in.yeartext.trimmed().isEmpty() ? 0 : in.yearvalue.trimmed().toInt();

    QVariantMap criteria{{QStringLiteral("tmperque"), in.time}};
    if (!in.silent) {
        criteria.insert(QStringLiteral("descr"), QStringLiteral(" "));
        criteria.insert(QStringLiteral("eachans"), in.format.eachans);
        criteria.insert(QStringLiteral("allans"), in.format.allans);
        criteria.insert(QStringLiteral("ageid"), ageid);
        criteria.insert(QStringLiteral("diffid"), 0);
        criteria.insert(QStringLiteral("subjid"), 0);
        criteria.insert(QStringLiteral("tformatid"), in.format.tformatid);
        criteria.insert(QStringLiteral("testtype"), in.format.testtype);
        criteria.insert(QStringLiteral("chksilent"), in.music);
        criteria.insert(QStringLiteral("keywordtxt"), in.keywords.trimmed());
    }
    update(s, testfilter, criteria, byfilter, {in.filterid});

    if (in.format.tformatid == 5)
        update(s, testfilter, {{QStringLiteral("typeid"), 3}}, byfilter, {in.filterid});

    // The search: questions not drawn yet in this run first; when too few of
    // them match, every matching question. One search finds both, each
    // question with its used mark.
    searchcriteria search;
    search.ageid = ageid >= 1 ? ageid : 0;
    search.terms = parsekeywords(in.keywords);
    QList<qint64> ids;
    try {
        ids = drawcandidates(s, search, qMax(in.maxque, qMax(in.minque, 1)));
    } catch (const apperror &e) {
        // Data in use by another program or a failing disk is not a search
        // that found nothing.
        if (e.kind() != trouble::program)
            throw;
        return refuse(nomatchmessage, keywordsbox);
    }
    startoutcome out;
    out.command = candidatestatement(search).describe();
    update(s, testfilter, {{QStringLiteral("command"), out.command}}, byfilter, {in.filterid});

    if (ids.isEmpty()) {
        startoutcome r = refuse(nomatchmessage, yearlist);
        r.command = out.command;
        return r;
    }
    const int count = checkcount(ids, in.minque, in.maxque);
    if (count == 0) {
        startoutcome r = refuse(nomatchmessage, yearlist);
        r.command = out.command;
        return r;
    }
    // checkcount keeps a short list in bank order; the quiz always gets its
    // own order.
    temptest drawn = maketemptest(ids, in.istest);
    shuffle(drawn);

    qint64 filterid = in.filterid;
    QDateTime when = in.criteriadatetime;
    if (in.silent) {
        // A new criteria record, a copy of the earlier one as it was stored.
        QVariantMap copy =
            s.first(QStringLiteral("SELECT * FROM testfilter WHERE filterid = ?"), {in.filterid});
        copy.remove(QStringLiteral("filterid"));
        when = QDateTime::currentDateTime();
        copy.insert(QStringLiteral("datetime"), storedtime(when));
        filterid = s.appendblank(testfilter);
        update(s, testfilter, copy, byfilter, {filterid});
    } else {
        QVariantMap set{{QStringLiteral("tformatid"), in.format.tformatid},
                        {QStringLiteral("istest"), in.istest},
                        {QStringLiteral("chksilent"), in.music}};
        // A record begun again with Reset carries no time yet; the quiz needs
        // one for its date and description.
        if (!when.isValid()) {
            when = QDateTime::currentDateTime();
            set.insert(QStringLiteral("datetime"), storedtime(when));
        }
        update(s, testfilter, set, byfilter, {filterid});
    }

    const double markperque = configrecord::markperque(s);
    const qint64 qid = nxtval(s, QStringLiteral("testque"));
    s.bufferinsert(QStringLiteral("testque"),
                   nonnull({{QStringLiteral("qid"), qid},
                            {QStringLiteral("filterid"), filterid},
                            {QStringLiteral("quizdate"), storedtime(when)},
                            {QStringLiteral("descr"), quizdescription(when)},
                            {QStringLiteral("tformatid"), in.format.tformatid},
                            {QStringLiteral("timelimit"), in.time},
                            {QStringLiteral("totalque"), count},
                            {QStringLiteral("totalmarks"), count * markperque},
                            {QStringLiteral("hintsused"), 0}}));

    for (temptestrow &row : drawn) {
        row.qid = qid;
        update(s, QStringLiteral("vocabbnk"), {{QStringLiteral("ltestapr"), true}},
               QStringLiteral("vocabid = ?"), {row.vocabid});
        s.bufferinsert(QStringLiteral("testdetails"), {{QStringLiteral("qid"), row.qid},
                                                       {QStringLiteral("vocabid"), row.vocabid},
                                                       {QStringLiteral("marks"), row.marks},
                                                       {QStringLiteral("isright"), row.isright},
                                                       {QStringLiteral("hint"), row.hint},
                                                       {QStringLiteral("attempted"), row.attempted},
                                                       {QStringLiteral("istest"), row.istest}});
    }

    // The used marks go into the same transaction as the quiz, so a failed
    // commit leaves the bank as it was.
    const commitresult done =
        s.commit({testfilter, QStringLiteral("testque"), QStringLiteral("testdetails"),
                  QStringLiteral("vocabbnk"), QStringLiteral("nxtval")});
    if (!done) {
        // Drop the quiz so that pressing OK again builds it afresh; the
        // criteria stay buffered as after any refusal.
        s.discard(
            {QStringLiteral("testque"), QStringLiteral("testdetails"), QStringLiteral("vocabbnk")});
        startoutcome failed;
        failed.result = startoutcome::failed;
        failed.message = notstoredmessage(done);
        failed.focus = yearlist;
        failed.command = out.command;
        return failed;
    }

    // The file holds the criteria of the last quiz stored: the silent path
    // reads it for "the same criteria", so a start that was refused or not
    // stored must leave it as it was.
    criteriafile file;
    file.keywords = in.keywords;
    file.year = in.yeartext;
    file.format = in.format.testtype;
    file.time = in.time;
    file.range = in.rangecaption;
    file.music = in.music;
    // A file that cannot be written (a full disk) must not leave the
    // criteria of an earlier quiz to pass for this one's.
    if (!writecriteriafile(file))
        QFile::remove(criteriafilepath());

    out.result = startoutcome::started;
    out.qid = qid;
    out.count = count;
    out.filterid = filterid;
    out.drawn = drawn;
    return out;
}

} // namespace

QString notstoredmessage(const QString &databaseerror)
{
    return QStringLiteral("The quiz could not be stored, so it has not started.\n\n") +
           databaseerror;
}

QString notstoredmessage(const commitresult &failed)
{
    if (failed.kind != trouble::program)
        return troublemessage(failed.kind,
                              QStringLiteral("The quiz could not be stored, so it has not started."));
    return notstoredmessage(failed.error);
}

QString greetingtext(const QString &username)
{
    const QString name = username.trimmed();
    if (name.size() > 15)
        return QStringLiteral("Good Luck \n") + name.left(15) + QStringLiteral("...") +
               QStringLiteral(" !");
    return QStringLiteral("\nGood Luck \n") + name + QStringLiteral(" !");
}

QString quizdescription(const QDateTime &when)
{
    const QLocale locale = QLocale::system();
    QString format = locale.dateTimeFormat(QLocale::ShortFormat);
    if (!format.contains(QStringLiteral("yyyy")))
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return QStringLiteral("Test taken at ") + locale.toString(when, format);
}

} // namespace selection
