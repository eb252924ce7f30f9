#include "results/progresschart.h"

#include <QMap>

#include <algorithm>

namespace results {

namespace {

// The first day of the group that `day` falls in. Groups are keyed by their
// dates: a time of day for each of thousands of quizzes would cost a look at
// the time zone each.
QDate groupstart(const QDate &day, progressseries::grouping by)
{
    if (by == progressseries::week)
        return day.addDays(1 - day.dayOfWeek());
    if (by == progressseries::month)
        return QDate(day.year(), day.month(), 1);
    return day;
}

QDate groupend(const QDate &start, progressseries::grouping by)
{
    switch (by) {
    case progressseries::week:
        return start.addDays(7);
    case progressseries::month:
        return start.addMonths(1);
    default:
        return start.addDays(1);
    }
}

} // namespace

progressseries progresspoints(const QList<progress::pastresult> &results, int most)
{
    most = qMax(most, 2);
    progressseries out;
    QList<const progress::pastresult *> ordered;
    for (const progress::pastresult &r : results)
        if (r.finishedat.isValid() && r.kind == progress::quizkind::ordinary)
            ordered << &r;
    std::stable_sort(ordered.begin(), ordered.end(), [](const progress::pastresult *a, const progress::pastresult *b) {
        return a->finishedat < b->finishedat;
    });
    if (ordered.isEmpty())
        return out;
    if (ordered.size() <= most) {
        for (const progress::pastresult *r : std::as_const(ordered))
            out.points << progresspoint{r->finishedat, double(r->score.percent()), 1};
        const qint64 span = ordered.first()->finishedat.secsTo(ordered.last()->finishedat);
        out.margin = span == 0 ? 1800 : qMax<qint64>(span / 20, 60);
        return out;
    }
    for (const progressseries::grouping by :
         {progressseries::day, progressseries::week, progressseries::month}) {
        struct group
        {
            double obtained = 0;
            double possible = 0;
            int count = 0;
        };
        QMap<QDate, group> groups; // by first day
        for (const progress::pastresult *r : std::as_const(ordered)) {
            group &g = groups[groupstart(r->finishedat.date(), by)];
            g.obtained += r->score.obtained;
            g.possible += r->score.possible;
            ++g.count;
        }
        if (groups.size() > most && by != progressseries::month)
            continue;
        out.by = by;
        out.left = int(qMax<qsizetype>(0, groups.size() - most));
        int skip = out.left;
        for (auto it = groups.cbegin(); it != groups.cend(); ++it) {
            if (skip-- > 0)
                continue;
            const QDateTime start(it.key(), QTime(0, 0));
            const QDateTime end(groupend(it.key(), by), QTime(0, 0));
            const QDateTime middle = start.addSecs(start.secsTo(end) / 2);
            out.points << progresspoint{
                middle, it->possible > 0 ? 100.0 * it->obtained / it->possible : 0, it->count};
            // Half a group on each side: every point's group lies within.
            out.margin = qMax(out.margin, middle.secsTo(end));
        }
        break;
    }
    return out;
}

QString progresstitle(const progressseries &series)
{
    switch (series.by) {
    case progressseries::day:
        return QStringLiteral("Average result per day");
    case progressseries::week:
        return QStringLiteral("Average result per week");
    case progressseries::month:
        return series.left > 0 ? QStringLiteral("Average result per month, the last %1 months")
                                     .arg(series.points.size())
                               : QStringLiteral("Average result per month");
    default:
        return QStringLiteral("Result of each quiz");
    }
}

QString progressaxisformat(const progressseries &series)
{
    if (series.points.isEmpty())
        return QStringLiteral("d MMM");
    const qint64 days = series.points.first().at.daysTo(series.points.last().at);
    if (series.by == progressseries::month || days > 300)
        return QStringLiteral("MMM yyyy");
    if (series.by == progressseries::eachquiz && days < 4)
        return QStringLiteral("d MMM hh:mm");
    return QStringLiteral("d MMM");
}

} // namespace results
