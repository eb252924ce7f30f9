#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

// The benchmarks' common measure: the median of several timed runs, in
// milliseconds, and one printed line per figure. A figure with a goal is
// checked against it: a miss is marked on its line and named again at the
// end by verdict(), whose value is the benchmark's exit code.
namespace measure {

inline double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2;
}

// Runs `prepare` (untimed) and then `work` (timed) `runs` times; returns the
// median time of `work` in milliseconds.
template <typename Prepare, typename Work> double medianms(int runs, Prepare &&prepare, Work &&work)
{
    QList<double> times;
    for (int i = 0; i < runs; ++i) {
        prepare();
        QElapsedTimer t;
        t.start();
        work();
        times << double(t.nsecsElapsed()) / 1e6;
    }
    return median(times);
}

template <typename Work> double medianms(int runs, Work &&work)
{
    return medianms(
        runs, [] {}, work);
}

inline void header(const char *title)
{
    std::printf("\n== %s\n", title);
    std::printf("%-44s %9s %11s %11s %8s  %s\n", "what", "questions", "median ms", "naive ms",
                "ratio", "goal");
    std::fflush(stdout);
}

inline void row(const QString &what, int questions, double ms, const QString &goal = {})
{
    std::printf("%-44s %9d %11.2f %11s %8s  %s\n", qPrintable(what), questions, ms, "", "",
                qPrintable(goal));
    std::fflush(stdout);
}

// A figure beside the naive baseline measured in the same run.
inline void row(const QString &what, int questions, double ms, double naivems, const QString &goal)
{
    std::printf("%-44s %9d %11.2f %11.2f %7.1fx  %s\n", qPrintable(what), questions, ms, naivems,
                ms > 0 ? naivems / ms : 0.0, qPrintable(goal));
    std::fflush(stdout);
}

inline void note(const QString &text)
{
    std::printf("%s\n", qPrintable(text));
    std::fflush(stdout);
}

// The figures that missed their goals so far, in words.
inline QStringList &missed()
{
    static QStringList m;
    return m;
}

// Counts a figure as missed unless `met`; returns `met`.
inline bool check(bool met, const QString &what)
{
    if (!met)
        missed() << what;
    return met;
}

inline QString mark(bool met)
{
    return met ? QString() : QStringLiteral("  << MISSED");
}

// A time with a ceiling: at most `limit` ms.
inline bool atmost(const QString &what, int questions, double ms, double limit, const QString &goal)
{
    const bool met = ms <= limit;
    row(what, questions, ms, goal + mark(met));
    return check(met, QStringLiteral("%1, %2 questions: %3 ms, goal %4")
                          .arg(what)
                          .arg(questions)
                          .arg(ms, 0, 'f', 2)
                          .arg(goal));
}

// A time beside its naive baseline, at least `ratio` times as fast as it.
inline bool fasterthan(const QString &what, int questions, double ms, double naivems, double ratio,
                       const QString &goal)
{
    const bool met = ms > 0 && naivems / ms >= ratio;
    row(what, questions, ms, naivems, goal + mark(met));
    return check(met, QStringLiteral("%1, %2 questions: %3x the naive, goal %4")
                          .arg(what)
                          .arg(questions)
                          .arg(ms > 0 ? naivems / ms : 0.0, 0, 'f', 2)
                          .arg(goal));
}

// A peak of memory with a ceiling, in MB.
inline bool memoryatmost(const QString &what, int questions, double mb, double limit)
{
    const bool met = mb <= limit;
    std::printf("%-44s %9d %8.1f MB   goal at most %.0f MB%s\n", qPrintable(what), questions, mb,
                limit, qPrintable(mark(met)));
    std::fflush(stdout);
    return check(met, QStringLiteral("%1, %2 questions: %3 MB, goal at most %4 MB")
                          .arg(what)
                          .arg(questions)
                          .arg(mb, 0, 'f', 1)
                          .arg(limit, 0, 'f', 0));
}

// The end of a benchmark: names every figure that missed its goal; the
// value is the exit code, 1 when any did.
inline int verdict()
{
    if (missed().isEmpty()) {
        note(QStringLiteral("\nevery goal met"));
        return 0;
    }
    note(QStringLiteral("\n%1 figure(s) missed their goals:").arg(missed().size()));
    for (const QString &m : missed())
        note(QStringLiteral("  MISSED: ") + m);
    return 1;
}

} // namespace measure
