#pragma once

#include "userdata/progress.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace results {

// The points of the chart of results over time. While the quizzes are few,
// each is a point; as they grow, the points are the average result of each
// day, week (Monday to Sunday) or month, the first of these that gives at
// most `most` points, so that thousands of quizzes still draw a line a
// person can follow. Beyond `most` months only the latest `most` are shown.
// Only ordinary quizzes are plotted: a retake or a practice quiz says
// nothing of how the user's knowledge grows, as it is left out of best and
// average. A group's average is on marks, like the average of the lists.
struct progresspoint
{
    QDateTime at;       // the quiz's end, or the middle of its day, week or month
    double percent = 0; // the result, or the average of the group's
    int quizzes = 0;
};

struct progressseries
{
    enum grouping { eachquiz, day, week, month };
    grouping by = eachquiz;
    QList<progresspoint> points; // oldest first
    int left = 0;                // months left out at the start (beyond `most`)
    // The room on each side of the points, in seconds, so that the first
    // and the last stand inside the chart with their whole mark.
    qint64 margin = 0;
    // The range of the percent axis: beyond 0 and 100 on either side, so
    // that a point at 0% or 100% shows whole.
    static constexpr double bottom = -8;
    static constexpr double top = 108;
};

progressseries progresspoints(const QList<progress::pastresult> &results, int most = 40);

// "Result of each quiz", "Average result per week", ...
QString progresstitle(const progressseries &series);

// How the time axis writes its dates: with the hour while the points lie
// within a few days, with the year once they cover most of one.
QString progressaxisformat(const progressseries &series);

} // namespace results
