#include "results/quizscore.h"

#include "database/datasession.h"

#include <QVariantMap>
#include <cmath>

namespace results {

QString markstext(double marks)
{
    // Two decimals at most, and none that say nothing.
    QString text = QString::number(marks, 'f', 2);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

QString kindtext(progress::quizkind kind)
{
    switch (kind) {
    case progress::quizkind::retake:
        return QStringLiteral("Retake");
    case progress::quizkind::practice:
        return QStringLiteral("Practice");
    default:
        return QStringLiteral("Quiz");
    }
}

QString besttext(const progress::yearstat &s)
{
    return s.quizzes > 0 ? QStringLiteral("%1%").arg(s.best) : QStringLiteral("\u2014");
}

QString averagetext(const progress::yearstat &s)
{
    return s.quizzes > 0 && s.possible > 0 ? QStringLiteral("%1%").arg(std::lround(s.average))
                                           : QStringLiteral("\u2014");
}

QString verdict(const progress::quizscore &score)
{
    if (score.attempted == 0)
        return QStringLiteral("Padded up, but never faced a ball");
    const int p = score.percent();
    if (p >= 100)
        return QStringLiteral("Player of the tournament");
    if (p >= 80)
        return QStringLiteral("A match-winning innings");
    if (p >= 60)
        return QStringLiteral("A solid half-century");
    if (p >= 40)
        return QStringLiteral("Scratchy, but still at the crease");
    if (p >= 20)
        return QStringLiteral("Caught in the slips");
    return QStringLiteral("Back to the nets");
}

QString finishedtext(const QDateTime &when)
{
    return when.toString(QStringLiteral("d MMM yyyy, HH:mm"));
}

QString scoreline(const progress::quizscore &score)
{
    const QString dot = QStringLiteral(" \u00b7 ");
    QString hints = score.hints == 0   ? QStringLiteral("no hints")
                    : score.hints == 1 ? QStringLiteral("1 hint")
                                       : QStringLiteral("%1 hints").arg(score.hints);
    return QStringLiteral("%1 of %2 marks")
               .arg(markstext(score.obtained), markstext(score.possible)) +
           dot + QStringLiteral("%1 of %2 right").arg(score.right).arg(score.asked) + dot + hints +
           dot + QStringLiteral("%1%").arg(score.percent()) + QStringLiteral(" \u2014 ") +
           verdict(score);
}

explanation explanationof(datasession &session, qint64 vocabid)
{
    const QVariantMap q = session.first(
        QStringLiteral("SELECT vocabulary, shortmeaning, meaning FROM vocabbnk WHERE vocabid = ?"),
        {vocabid});
    return {q.value(QStringLiteral("vocabulary")).toString().trimmed(),
            q.value(QStringLiteral("shortmeaning")).toString().trimmed(),
            q.value(QStringLiteral("meaning")).toString().trimmed(),
            {},
            {},
            {}};
}

QString explanationhtml(const explanation &e)
{
    if (e.question.isEmpty() && e.answer.isEmpty())
        return {};
    QString html =
        QStringLiteral("<p style=\"margin:0\"><b>%1</b></p>").arg(e.question.toHtmlEscaped());
    html += QStringLiteral("<p style=\"margin:4px 0 0 0\">Answer: <b>%1</b></p>")
                .arg(e.answer.toHtmlEscaped());
    if (!e.options.isEmpty()) {
        // The options as they were shown: the right one in bold, the one
        // chosen named as the user's.
        QStringList shown;
        const QString letters = QStringLiteral("ABCD");
        for (int i = 0; i < e.options.size() && i < letters.size(); ++i) {
            const QString letter(letters.at(i));
            QString text = letter + QStringLiteral(". ") + e.options.at(i).toHtmlEscaped();
            if (letter == e.rightopt)
                text = QStringLiteral("<b>%1</b>").arg(text);
            if (letter == e.givenopt)
                text += letter == e.rightopt ? QStringLiteral(" (your answer)")
                                             : QStringLiteral(" (your answer, wrong)");
            shown << text;
        }
        html += QStringLiteral("<p style=\"margin:4px 0 0 0\">%1</p>")
                    .arg(shown.join(QStringLiteral(" &nbsp;&middot;&nbsp; ")));
    }
    if (!e.meaning.isEmpty())
        html +=
            QStringLiteral("<p style=\"margin:4px 0 0 0\">%1</p>").arg(e.meaning.toHtmlEscaped());
    return html;
}

explanation explanationof(const answerhistory::answer &a)
{
    return {a.vocabulary, a.shortmeaning, a.meaning, a.options, a.rightopt, a.givenopt};
}

} // namespace results
