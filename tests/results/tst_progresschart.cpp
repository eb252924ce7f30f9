// The chart of My Progress as the quizzes grow: each quiz while they are
// few, then the average of each day, week or month, and the form with
// thousands of them.
#include "database/datasession.h"
#include "results/frmprogress.h"
#include "results/progresschart.h"
#include "shell/globals.h"
#include "support/programfolder.h"

#include <QTableView>
#include <QTest>
#include <QtCharts/QChartView>
#include <QtCharts/QDateTimeAxis>
#include <QtCharts/QLineSeries>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>

using progress::pastresult;
using results::progressseries;

class tst_progresschart : public QObject
{
    Q_OBJECT

private slots:
    void points_group_as_the_quizzes_grow_data();
    void points_group_as_the_quizzes_grow();
    void averages_are_of_each_group();
    void weeks_run_from_monday();
    void form_with_five_thousand_quizzes_draws_a_readable_chart();
    void retakes_and_practice_are_not_plotted_and_groups_average_on_marks();
    void every_point_stands_whole_inside_the_chart_data();
    void every_point_stands_whole_inside_the_chart();
};

namespace {

const QDateTime start(QDate(2026, 1, 5), QTime(9, 0)); // a Monday

pastresult quiz(const QDateTime &when, int percent,
               progress::quizkind kind = progress::quizkind::ordinary)
{
    pastresult r;
    r.kind = kind;
    r.finishedat = when;
    r.score.obtained = percent;
    r.score.possible = 100;
    r.score.asked = 10;
    r.score.attempted = 10;
    r.score.right = percent / 10;
    return r;
}

// `count` quizzes spread evenly over `days` days, newest first as the
// record gives them.
QList<pastresult> spread(int count, int days)
{
    QList<pastresult> out;
    const qint64 span = qint64(days) * 86400;
    for (int i = 0; i < count; ++i)
        out.prepend(quiz(start.addSecs(span * i / count), 40 + i % 50));
    return out;
}

} // namespace

void tst_progresschart::points_group_as_the_quizzes_grow_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("grouping");
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("left");
    QTest::newRow("a few: each quiz") << 3 << 2 << int(progressseries::eachquiz) << 3 << 0;
    QTest::newRow("forty: still each quiz") << 40 << 100 << int(progressseries::eachquiz) << 40 << 0;
    // From 9 o'clock on the first day the last quiz falls on an eleventh.
    QTest::newRow("41 in ten days: per day") << 41 << 10 << int(progressseries::day) << 11 << 0;
    QTest::newRow("500 in 200 days: per week") << 500 << 200 << int(progressseries::week) << 29 << 0;
    // January 2026 to January 2028, and to January 2036.
    QTest::newRow("5000 in two years: per month")
        << 5000 << 730 << int(progressseries::month) << 25 << 0;
    QTest::newRow("5000 in ten years: the last 40 months")
        << 5000 << 3650 << int(progressseries::month) << 40 << 81;
}

void tst_progresschart::points_group_as_the_quizzes_grow()
{
    QFETCH(int, count);
    QFETCH(int, days);
    QFETCH(int, grouping);
    QFETCH(int, points);
    QFETCH(int, left);
    const QList<pastresult> record = spread(count, days);
    const progressseries s = results::progresspoints(record);
    QCOMPARE(int(s.by), grouping);
    QCOMPARE(s.points.size(), points);
    QCOMPARE(s.left, left);
    int quizzes = 0;
    for (int i = 0; i < s.points.size(); ++i) {
        quizzes += s.points.at(i).quizzes;
        if (i > 0)
            QVERIFY(s.points.at(i - 1).at < s.points.at(i).at);
    }
    if (left == 0)
        QCOMPARE(quizzes, count);
    else
        QVERIFY(quizzes < count);
    // Room before the first and after the last point.
    QVERIFY(s.margin > 0);
    // The newest quiz is in the chart, never left out.
    const QDateTime newest = record.first().finishedat;
    QVERIFY(s.points.last().at.addSecs(s.margin) >= newest);
    QVERIFY(!results::progresstitle(s).isEmpty());
}

void tst_progresschart::averages_are_of_each_group()
{
    QList<pastresult> record;
    // Day one: 20 quizzes at 50%, 20 at 100%; day two: one at 10%.
    for (int i = 0; i < 40; ++i)
        record << quiz(start.addSecs(60 * i), i % 2 ? 100 : 50);
    record << quiz(start.addDays(1), 10);
    const progressseries s = results::progresspoints(record);
    QCOMPARE(s.by, progressseries::day);
    QCOMPARE(s.points.size(), 2);
    QCOMPARE(s.points.at(0).quizzes, 40);
    QCOMPARE(s.points.at(0).percent, 75.0);
    QCOMPARE(s.points.at(1).quizzes, 1);
    QCOMPARE(s.points.at(1).percent, 10.0);
    // Each point stands at the middle of its day.
    QCOMPARE(s.points.at(0).at, QDateTime(start.date(), QTime(12, 0)));
}

void tst_progresschart::weeks_run_from_monday()
{
    QList<pastresult> record;
    // Forty-one days, one quiz each: too many days, so weeks. The Sunday
    // (day 6) closes the first week; the Monday after (day 7) opens the next.
    for (int d = 0; d < 41; ++d)
        record << quiz(start.addDays(d), d < 7 ? 20 : 80);
    const progressseries s = results::progresspoints(record);
    QCOMPARE(s.by, progressseries::week);
    QCOMPARE(s.points.first().quizzes, 7);
    QCOMPARE(s.points.first().percent, 20.0);
    QCOMPARE(s.points.at(1).percent, 80.0);
    QCOMPARE(s.points.size(), 6);
}

void tst_progresschart::form_with_five_thousand_quizzes_draws_a_readable_chart()
{
    programfolder folder;
    globals().reset();
    {
        datasession s(folder.dbpath());
        s.exec(QStringLiteral("BEGIN"));
        for (int i = 0; i < 5000; ++i)
            s.exec(QStringLiteral("INSERT INTO pastresult (username, finishedat, qid, marks, "
                                  "possible, rightans, asked) VALUES ('Anil', ?, ?, ?, 100, 5, 10)"),
                   {start.addSecs(qint64(i) * 12000).toString(Qt::ISODate), i + 1, i % 101});
        s.exec(QStringLiteral("COMMIT"));
    }
    auto *form = new frmprogress(QStringLiteral("Anil"));
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    auto *past = form->findChild<QTableView *>(QStringLiteral("grdPast"));
    QCOMPARE(past->model()->rowCount(), 5000);
    QCOMPARE(past->model()->index(0, 6).data().toString(), QStringLiteral("50%"));
    auto *view = form->findChild<QChartView *>(QStringLiteral("chtProgress"));
    const auto *line = qobject_cast<QLineSeries *>(view->chart()->series().first());
    // 5,000 quizzes over 694 days: 100 weeks are too many, 23 months are not.
    QCOMPARE(line->count(), 23);
    QCOMPARE(view->chart()->title(), QStringLiteral("Average result per month"));
    auto *time = qobject_cast<QDateTimeAxis *>(view->chart()->axes(Qt::Horizontal).first());
    QCOMPARE(time->format(), QStringLiteral("MMM yyyy"));
    QVERIFY(time->min().toMSecsSinceEpoch() < qint64(line->at(0).x()));
    QVERIFY(time->max().toMSecsSinceEpoch() > qint64(line->at(line->count() - 1).x()));
    if (!qEnvironmentVariableIsEmpty("CORVANTIS_SCREENSHOTS"))
        form->grab().save(qEnvironmentVariable("CORVANTIS_SCREENSHOTS") +
                          QStringLiteral("/progress-5000.png"));
    form->release();
}

void tst_progresschart::retakes_and_practice_are_not_plotted_and_groups_average_on_marks()
{
    using progress::quizkind;
    QList<pastresult> few = {quiz(start, 40), quiz(start.addSecs(300), 100, quizkind::retake),
                             quiz(start.addSecs(600), 100, quizkind::practice),
                             quiz(start.addSecs(900), 60)};
    const progressseries each = results::progresspoints(few);
    QCOMPARE(each.by, progressseries::eachquiz);
    QCOMPARE(each.points.size(), 2);
    QCOMPARE(each.points.at(0).percent, 40.0);
    QCOMPARE(each.points.at(1).percent, 60.0);
    // Nothing but retakes: nothing to plot.
    QVERIFY(results::progresspoints({few.at(1), few.at(2)}).points.isEmpty());

    // Forty-one quizzes in two days: per day. Day one holds a quiz of 20
    // marks at 90% and 39 of 100 marks at 30%, with retakes at 100% between
    // them: 1188 of 3920 marks.
    QList<pastresult> many;
    pastresult shortone = quiz(start, 90);
    shortone.score.obtained = 18;
    shortone.score.possible = 20;
    many << shortone;
    for (int i = 1; i < 40; ++i) {
        many << quiz(start.addSecs(60 * i), 30);
        many << quiz(start.addSecs(60 * i + 30), 100, quizkind::retake);
    }
    many << quiz(start.addDays(1), 70);
    const progressseries days = results::progresspoints(many);
    QCOMPARE(days.by, progressseries::day);
    QCOMPARE(days.points.size(), 2);
    QCOMPARE(days.points.at(0).quizzes, 40);
    QCOMPARE(days.points.at(0).percent, 100.0 * (18 + 39 * 30) / (20 + 39 * 100));
    QCOMPARE(days.points.at(1).percent, 70.0);
}

void tst_progresschart::every_point_stands_whole_inside_the_chart_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("title");
    QTest::newRow("3 in an afternoon")
        << 3 << 0 << "d MMM hh:mm" << "Result of each quiz";
    QTest::newRow("40 in a hundred days") << 40 << 100 << "d MMM" << "Result of each quiz";
    QTest::newRow("5000 in two years")
        << 5000 << 694 << "MMM yyyy" << "Average result per month";
}

void tst_progresschart::every_point_stands_whole_inside_the_chart()
{
    QFETCH(int, count);
    QFETCH(int, days);
    QFETCH(QString, format);
    QFETCH(QString, title);
    programfolder folder;
    globals().reset();
    {
        datasession s(folder.dbpath());
        s.exec(QStringLiteral("BEGIN"));
        // The newest quiz at 100%, the oldest at 0%: the edges of the chart.
        const qint64 span = days > 0 ? qint64(days) * 86400 : 3 * 3600;
        for (int i = 0; i < count; ++i) {
            const int marks = i == 0 ? 0 : i == count - 1 ? 100 : 20 + (i * 37) % 81;
            s.exec(QStringLiteral("INSERT INTO pastresult (username, finishedat, qid, marks, "
                                  "possible, rightans, asked) VALUES ('Anil', ?, ?, ?, 100, 5, "
                                  "10)"),
                   {start.addSecs(span * i / qMax(1, count - 1)).toString(Qt::ISODate), i + 1,
                    marks});
        }
        // A retake at 100% that is not plotted.
        s.exec(QStringLiteral("INSERT INTO pastresult (username, finishedat, qid, marks, "
                              "possible, rightans, asked, kind) VALUES ('Anil', ?, 0, 40, 40, 4, "
                              "4, 1)"),
               {start.addSecs(60).toString(Qt::ISODate)});
        s.exec(QStringLiteral("COMMIT"));
    }
    auto *form = new frmprogress(QStringLiteral("Anil"));
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    auto *view = form->findChild<QChartView *>(QStringLiteral("chtProgress"));
    QVERIFY(view->isVisible());
    QCOMPARE(view->chart()->title(), title);
    const auto *line = qobject_cast<QLineSeries *>(view->chart()->series().first());
    QCOMPARE(line->count(), qMin(count, title.startsWith(QLatin1String("Result")) ? count : 23));
    auto *time = qobject_cast<QDateTimeAxis *>(view->chart()->axes(Qt::Horizontal).first());
    auto *percent = qobject_cast<QValueAxis *>(view->chart()->axes(Qt::Vertical).first());
    QCOMPARE(time->format(), format);
    // Every point, with its whole mark, lies inside the plot: in pixels, at
    // least the marker's radius from each edge.
    const QRectF plot = view->chart()->plotArea();
    auto *points = qobject_cast<QScatterSeries *>(view->chart()->series().at(1));
    const qreal radius = points->markerSize() / 2;
    qreal highest = plot.bottom();
    for (int i = 0; i < points->count(); ++i) {
        const QPointF at = view->chart()->mapToPosition(points->at(i), points);
        QVERIFY2(at.x() - radius >= plot.left() && at.x() + radius <= plot.right(),
                 qPrintable(QStringLiteral("point %1 at x %2 of %3..%4")
                                .arg(i)
                                .arg(at.x())
                                .arg(plot.left())
                                .arg(plot.right())));
        QVERIFY2(at.y() - radius >= plot.top() && at.y() + radius <= plot.bottom(),
                 qPrintable(QStringLiteral("point %1 at y %2 of %3..%4")
                                .arg(i)
                                .arg(at.y())
                                .arg(plot.top())
                                .arg(plot.bottom())));
        highest = qMin(highest, at.y());
    }
    QVERIFY(percent->max() > 100);
    QVERIFY(percent->min() < 0);
    // The ticks stay on the quarters however the range grows.
    QCOMPARE(percent->tickType(), QValueAxis::TicksDynamic);
    QCOMPARE(percent->tickAnchor(), 0.0);
    QCOMPARE(percent->tickInterval(), 25.0);
    if (count <= 40) {
        // Each quiz a point: the newest one at 100% is the highest.
        QCOMPARE(points->at(points->count() - 1).y(), 100.0);
        QCOMPARE(view->chart()->mapToPosition(points->at(points->count() - 1), points).y(),
                 highest);
    }
    if (!qEnvironmentVariableIsEmpty("CORVANTIS_SCREENSHOTS"))
        form->grab().save(qEnvironmentVariable("CORVANTIS_SCREENSHOTS") +
                          QStringLiteral("/progress-chart-%1.png").arg(count));
    form->release();
}

QTEST_MAIN(tst_progresschart)
#include "tst_progresschart.moc"
