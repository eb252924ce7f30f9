#include "results/progresschart.h"

#include <QMap>

#include <algorithm>

namespace results {

namespace {

// The first moment of the group that `when` falls in.
QDateTime groupstart(const QDateTime &when, progressseries::grouping by)
{
    QDate d = when.date();
    if (by == progressseries::week)
        d = d.addDays(1 - d.dayOfWeek());
    else if (by == progressseries::month)
        d = QDate(d.year(), d.month(), 1);
    return QDateTime(d, QTime(0, 0), when.timeSpec());
}

QDateTime groupend(const QDateTime &start, progressseries::grouping by)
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

progressseries progresspoints(const QList<pastresult> &results, int most)
{
    most = qMax(most, 2);
    progressseries out;
    QList<const pastresult *> ordered;
    for (const pastresult &r : results)
        if (r.finishedat.isValid())
            ordered << &r;
    std::stable_sort(ordered.begin(), ordered.end(), [](const pastresult *a, const pastresult *b) {
        return a->finishedat < b->finishedat;
    });
    if (ordered.isEmpty())
        return out;
    if (ordered.size() <= most) {
        for (const pastresult *r : std::as_const(ordered))
            out.points << progresspoint{r->finishedat, double(r->score.percent()), 1};
        const qint64 span = ordered.first()->finishedat.secsTo(ordered.last()->finishedat);
        out.margin = span == 0 ? 1800 : qMax<qint64>(span / 20, 60);
        return out;
    }
    for (const progressseries::grouping by :
         {progressseries::day, progressseries::week, progressseries::month}) {
        QMap<QDateTime, std::pair<double, int>> groups; // start: sum, count
        for (const pastresult *r : std::as_const(ordered)) {
            auto &g = groups[groupstart(r->finishedat, by)];
            g.first += r->score.percent();
            ++g.second;
        }
        if (groups.size() > most && by != progressseries::month)
            continue;
        out.by = by;
        out.left = int(qMax<qsizetype>(0, groups.size() - most));
        int skip = out.left;
        for (auto it = groups.cbegin(); it != groups.cend(); ++it) {
            if (skip-- > 0)
                continue;
            const QDateTime start = it.key();
            const QDateTime middle =
                start.addSecs(start.secsTo(groupend(start, by)) / 2);
            out.points << progresspoint{middle, it->first / it->second, it->second};
        }
        // Half a group on each side: every point's group lies within.
        out.margin = out.points.first().at.secsTo(groupend(groupstart(out.points.first().at, by), by));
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

} // namespace results
