#include "results/resultcursor.h"

#include "database/datasession.h"
#include "platform/wordcut.h"

#include <QVariantMap>

namespace results {

namespace {

QString cut(const QString &text, int width)
{
    return text.left(width);
}

bool ismultiplechoice(int tformatid)
{
    return tformatid == 1 || tformatid == 10;
}

} // namespace

QString correcttext()
{
    return QStringLiteral("Correct");
}

QString incorrecttext()
{
    return QStringLiteral("Incorrect");
}

QString notattemptedtext()
{
    return QStringLiteral("Not Attempted");
}

QList<gridcolumn> gridcolumns()
{
    return {
        {QStringLiteral("Question"), QStringLiteral("vocabulary"), 300},
        {QStringLiteral("Status"), QStringLiteral("ansstatus"), 85},
        {QStringLiteral("Your Answer"), QStringLiteral("yourans"), 145},
        {QStringLiteral("Correct Answer"), QStringLiteral("correctans"), 145},
        {QStringLiteral("Marks"), QStringLiteral("marks"), 45},
    };
}

QString fieldtext(const resultrow &row, const QString &field)
{
    if (field == QLatin1String("vocabulary"))
        return row.vocabulary;
    if (field == QLatin1String("ansstatus"))
        return row.ansstatus;
    if (field == QLatin1String("yourans"))
        return row.yourans;
    if (field == QLatin1String("correctans"))
        return row.correctans;
    if (field == QLatin1String("marks"))
        return row.marks;
    if (field == QLatin1String("hinttaken"))
        return row.hinttaken;
    if (field == QLatin1String("pospeech"))
        return row.pospeech;
    if (field == QLatin1String("meaning"))
        return row.meaning;
    if (field == QLatin1String("status"))
        return row.status;
    if (field == QLatin1String("vocabid"))
        return QString::number(row.vocabid);
    return {};
}

resultrow resultrowof(const answered &a)
{
    resultrow row;
    row.ansstatus = cut(!a.attempted ? notattemptedtext()
                        : a.isright  ? correcttext()
                                     : incorrecttext(),
                        widths::ansstatus);
    row.correctans = cut(a.correctans.trimmed(), widths::correctans);
    if (a.attempted)
        row.yourans = cut(a.yourans.trimmed(), widths::yourans);
    row.marks = cut(QString::number(qRound64(a.marks)), widths::marks);
    row.hinttaken =
        cut(a.hint ? QStringLiteral("Yes") : QStringLiteral("No"), widths::hinttaken);
    // The long texts are printed on the quiz's cards and lists, where a
    // word cut in half reads as a typing slip.
    row.vocabulary = wordcut(a.vocabulary, widths::vocabulary);
    row.meaning = wordcut(a.meaning, widths::meaning);
    row.pospeech = cut(a.pospeech, widths::pospeech);
    row.status = cut(QStringLiteral("Selected"), widths::status);
    row.vocabid = a.vocabid;
    return row;
}

QList<resultrow> pastcursor(const QList<answerhistory::answer> &answers)
{
    QList<resultrow> rows;
    rows.reserve(answers.size());
    for (const answerhistory::answer &h : answers) {
        answered a;
        a.attempted = h.attempted;
        a.isright = h.isright;
        a.hint = h.hint;
        a.marks = h.marks;
        a.yourans = h.optionat(h.givenopt);
        a.vocabulary = h.vocabulary;
        a.correctans = h.shortmeaning;
        a.meaning = h.meaning;
        a.vocabid = h.vocabid;
        rows << resultrowof(a);
    }
    return rows;
}

QList<resultrow> createcursor(datasession &session, qint64 qid)
{
    QList<resultrow> rows;
    const QVariantMap quiz =
        session.first(QStringLiteral("SELECT tformatid FROM testque WHERE qid = ?"), {qid});
    if (quiz.isEmpty() || !ismultiplechoice(quiz.value(QStringLiteral("tformatid")).toInt()))
        return rows;

    // rowid is the order the records were stored in, which is the order the
    // quiz put its questions to the user.
    const QList<QVariantMap> records = session.select(
        QStringLiteral("SELECT d.attempted, d.isright, d.useropt, d.marks, d.hint, "
                       "v.vocabid AS bankid, v.vocabulary, v.shortmeaning, v.meaning, "
                       "s.pospeechde "
                       "FROM testdetails d "
                       "LEFT JOIN vocabbnk v ON v.vocabid = d.vocabid "
                       "LEFT JOIN speechprt s ON s.pospeechid = v.pospeechid "
                       "WHERE d.qid = ? ORDER BY d.rowid"),
        {qid});
    rows.reserve(records.size());
    for (const QVariantMap &r : records) {
        answered a;
        a.attempted = r.value(QStringLiteral("attempted")).toBool();
        a.isright = r.value(QStringLiteral("isright")).toBool();
        a.hint = r.value(QStringLiteral("hint")).toBool();
        a.marks = r.value(QStringLiteral("marks")).toDouble();
        // The quiz stores the option's display position ahead of its text.
        a.yourans = r.value(QStringLiteral("useropt")).toString().mid(1);
        a.vocabulary = r.value(QStringLiteral("vocabulary")).toString();
        a.correctans = r.value(QStringLiteral("shortmeaning")).toString();
        a.meaning = r.value(QStringLiteral("meaning")).toString();
        a.pospeech = r.value(QStringLiteral("pospeechde")).toString();
        a.vocabid = r.value(QStringLiteral("bankid")).toLongLong();
        rows << resultrowof(a);
    }
    return rows;
}

} // namespace results
