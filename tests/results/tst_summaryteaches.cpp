// What the summary teaches beside its grid: the result at a glance, why each
// answer is right, and the record of progress it feeds.
#include "quizrecords.h"
#include "summarywindow.h"

#include "controls/mygrid.h"
#include "results/frmprogress.h"
#include "results/frmrepeatoptions.h"
#include "shell/formlauncher.h"
#include "shell/globals.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTextBrowser>
#include <QtCharts/QChartView>
#include <QtCharts/QDateTimeAxis>
#include <QtCharts/QLineSeries>

using namespace quizrecords;

namespace {

class finishedquiz : public myform
{
public:
    finishedquiz() { setObjectName(QStringLiteral("frmoptions")); }
};

const QString longquestion =
    QStringLiteral("In the 1983 final at Lord's, which Indian bowler, better known for his "
                   "batting, took three wickets for twelve runs to bowl West Indies out?");

} // namespace

class tst_summaryteaches : public summarytest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void score_line_sits_above_the_grid();
    void explanation_follows_the_current_row_by_key_and_mouse();
    void question_column_takes_the_extra_width();
    void opening_the_summary_records_the_quiz_once();
    void progress_says_so_when_there_is_nothing_yet();
    void progress_lists_the_users_quizzes_newest_first();
    void progress_chart_dates_tell_its_quizzes_apart_data();
    void progress_chart_dates_tell_its_quizzes_apart();

private:
    frmrepeatoptions *opensummary(qint64 qid);
};

void tst_summaryteaches::init()
{
    startwindow();
    myapp->setusername(QStringLiteral("Anil"));
    const QStringList texts = {QStringLiteral("Who won in 1975?"), longquestion,
                               QStringLiteral("Who kept wicket for India in 1983?")};
    const QStringList meanings = {QStringLiteral("Clive Lloyd made 102 in the final."),
                                  QStringLiteral("Mohinder Amarnath was man of the match."),
                                  QString()};
    for (int i = 0; i < texts.size(); ++i) {
        programfolder::question q;
        q.vocabid = i + 1;
        q.text = texts.at(i);
        q.meaning = meanings.at(i);
        q.options = {QStringLiteral("West Indies"), QStringLiteral("Mohinder Amarnath"),
                     QStringLiteral("Syed Kirmani"), QStringLiteral("Kapil Dev")};
        q.correct = i;
        mfolder->addquestion(q);
    }
    addcriteria(*mfolder, 1);
    addquiz(*mfolder, 1, 1, {{QStringLiteral("totalque"), 3}, {QStringLiteral("totalmarks"), 30}});
    adddetail(*mfolder, 1, 1, right, QStringLiteral("West Indies"), 1);
    adddetail(*mfolder, 1, 2, wrongafterhint, QStringLiteral("Kapil Dev"), 4);
    adddetail(*mfolder, 1, 3, neveranswered);
    synccounters(*mfolder);
}

void tst_summaryteaches::cleanup()
{
    endwindow();
}

frmrepeatoptions *tst_summaryteaches::opensummary(qint64 qid)
{
    auto *parent = new finishedquiz;
    parent->show();
    QWidget *form =
        formlauncher::open(QStringLiteral("frmrepeatoptions"),
                           {qid, QStringLiteral("Test"), QVariant::fromValue<QObject *>(parent),
                            QStringLiteral("frmoptions"), 1},
                           parent);
    return qobject_cast<frmrepeatoptions *>(form);
}

void tst_summaryteaches::score_line_sits_above_the_grid()
{
    frmrepeatoptions *form = opensummary(1);
    QVERIFY(form);
    auto *score = form->findChild<QLabel *>(QStringLiteral("lblScore"));
    auto *grid = form->findChild<mygrid *>(QStringLiteral("grdResult"));
    QVERIFY(score && grid);
    QCOMPARE(score->text(), QStringLiteral("10 of 30 marks \u00b7 1 of 3 right \u00b7 1 hint "
                                           "\u00b7 33% \u2014 Caught in the slips"));
    QVERIFY(score->isVisible());
    QVERIFY(score->geometry().bottom() < grid->geometry().top());
}

void tst_summaryteaches::explanation_follows_the_current_row_by_key_and_mouse()
{
    frmrepeatoptions *form = opensummary(1);
    auto *grid = form->findChild<mygrid *>(QStringLiteral("grdResult"));
    auto *box = form->findChild<QTextBrowser *>(QStringLiteral("txtExplain"));
    QVERIFY(box);
    QVERIFY(box->isReadOnly());
    QVERIFY(box->geometry().top() > grid->geometry().bottom());
    QCOMPARE(box->toPlainText(), QStringLiteral("Who won in 1975?\nAnswer: West Indies\nClive "
                                                "Lloyd made 102 in the final."));

    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Down);
    QCOMPARE(grid->currentIndex().row(), 1);
    if (!qEnvironmentVariableIsEmpty("CORVANTIS_SCREENSHOTS"))
        form->window()->grab().save(qEnvironmentVariable("CORVANTIS_SCREENSHOTS") +
                                    QStringLiteral("/summary.png"));
    // The grid cuts the question; the box gives it whole.
    QCOMPARE(box->toPlainText(), longquestion + QStringLiteral("\nAnswer: Mohinder Amarnath\n"
                                                               "Mohinder Amarnath was man of the "
                                                               "match."));

    const QRect third = grid->visualRect(grid->model()->index(2, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, third.center());
    QCOMPARE(grid->currentIndex().row(), 2);
    // No explanation stored: the question and its answer only.
    QCOMPARE(box->toPlainText(),
             QStringLiteral("Who kept wicket for India in 1983?\nAnswer: Syed Kirmani"));
}

void tst_summaryteaches::question_column_takes_the_extra_width()
{
    frmrepeatoptions *form = opensummary(1);
    auto *grid = form->findChild<mygrid *>(QStringLiteral("grdResult"));
    const QList<int> before = {grid->columnWidth(0), grid->columnWidth(1), grid->columnWidth(2),
                               grid->columnWidth(3), grid->columnWidth(4)};
    QCOMPARE(before, (QList<int>{300, 85, 145, 145, 45}));
    form->resize(form->width() + 160, form->height());
    QCoreApplication::processEvents();
    QCOMPARE(grid->columnWidth(0), 300 + 160);
    for (int c = 1; c < 5; ++c)
        QCOMPARE(grid->columnWidth(c), before.at(c));
    form->resize(form->width() - 160, form->height());
    QCoreApplication::processEvents();
    QCOMPARE(grid->columnWidth(0), 300);
}

void tst_summaryteaches::opening_the_summary_records_the_quiz_once()
{
    frmrepeatoptions *first = opensummary(1);
    QVERIFY(first);
    QCOMPARE(mfolder->value(QStringLiteral("SELECT count(*) FROM pastresult")).toInt(), 1);
    QCOMPARE(mfolder->value(QStringLiteral("SELECT username FROM pastresult")).toString(),
             QStringLiteral("Anil"));
    QCOMPARE(mfolder->value(QStringLiteral("SELECT marks FROM pastresult")).toDouble(), 10.0);
    first->release();
    QVERIFY(opensummary(1));
    QCOMPARE(mfolder->value(QStringLiteral("SELECT count(*) FROM pastresult")).toInt(), 1);
}

void tst_summaryteaches::progress_says_so_when_there_is_nothing_yet()
{
    results::registerforms();
    auto *form = qobject_cast<frmprogress *>(formlauncher::open(QStringLiteral("frmprogress")));
    QVERIFY(form);
    QCOMPARE(form->windowTitle(), QStringLiteral("My Progress"));
    auto *empty = form->findChild<QLabel *>(QStringLiteral("lblEmpty"));
    QVERIFY(empty->isVisible());
    QCOMPARE(empty->text(), frmprogress::emptytext());
    QVERIFY(!form->findChild<QTableView *>(QStringLiteral("grdPast"))->isVisible());
    QVERIFY(!form->findChild<QWidget *>(QStringLiteral("chtProgress"))->isVisible());
    // The menu stays locked while it is open, and Esc closes it.
    QVERIFY(globals().mformobj());
    QTest::keyClick(form, Qt::Key_Escape);
    QVERIFY(form->isreleased());
}

void tst_summaryteaches::progress_lists_the_users_quizzes_newest_first()
{
    const QList<std::tuple<QString, QString, QString, double>> rows = {
        {QStringLiteral("Anil"), QStringLiteral("2026-12-20T10:00:00"), QStringLiteral("1983"), 40},
        {QStringLiteral("Bea"), QStringLiteral("2026-12-21T10:00:00"), QStringLiteral("1983"), 100},
        {QStringLiteral("Anil"), QStringLiteral("2026-12-22T18:30:00"), QStringLiteral(""), 80}};
    for (const auto &[user, when, year, marks] : rows)
        insert(*mfolder, QStringLiteral("pastresult"),
               {{QStringLiteral("username"), user},
                {QStringLiteral("finishedat"), when},
                {QStringLiteral("years"), year},
                {QStringLiteral("keywords"), QStringLiteral("Kapil")},
                {QStringLiteral("marks"), marks},
                {QStringLiteral("possible"), 100},
                {QStringLiteral("rightans"), int(marks / 10)},
                {QStringLiteral("asked"), 10}});
    results::registerforms();
    auto *form = qobject_cast<frmprogress *>(formlauncher::open(QStringLiteral("frmprogress")));
    QVERIFY(form);
    QVERIFY(!form->findChild<QLabel *>(QStringLiteral("lblEmpty"))->isVisible());
    auto *past = form->findChild<QTableView *>(QStringLiteral("grdPast"));
    QCOMPARE(past->model()->rowCount(), 2);
    QCOMPARE(past->model()->index(0, 0).data().toString(), QStringLiteral("22 Dec 2026, 18:30"));
    QCOMPARE(past->model()->index(0, 1).data().toString(), QStringLiteral("All years"));
    QCOMPARE(past->model()->index(0, 3).data().toString(), QStringLiteral("80 of 100"));
    QCOMPARE(past->model()->index(0, 4).data().toString(), QStringLiteral("8 of 10"));
    QCOMPARE(past->model()->index(0, 6).data().toString(), QStringLiteral("80%"));
    QCOMPARE(past->model()->index(1, 1).data().toString(), QStringLiteral("1983"));
    auto *years = form->findChild<QTableWidget *>(QStringLiteral("grdYears"));
    QCOMPARE(years->rowCount(), 2);
    QCOMPARE(years->item(0, 0)->text(), QStringLiteral("1983"));
    QCOMPARE(years->item(0, 2)->text(), QStringLiteral("40%"));
    QCOMPARE(years->item(1, 0)->text(), QStringLiteral("All years"));
    QVERIFY(form->findChild<QWidget *>(QStringLiteral("chtProgress"))->isVisible());
    if (!qEnvironmentVariableIsEmpty("CORVANTIS_SCREENSHOTS"))
        form->grab().save(qEnvironmentVariable("CORVANTIS_SCREENSHOTS") +
                          QStringLiteral("/progress.png"));
}

void tst_summaryteaches::progress_chart_dates_tell_its_quizzes_apart_data()
{
    QTest::addColumn<QStringList>("finished");
    QTest::addColumn<QString>("format");
    // Quizzes of one evening would all read "22 Dec" under the chart: the
    // hour tells them apart, beside their date.
    QTest::newRow("one evening") << QStringList{QStringLiteral("2026-12-22T18:30:00"),
                                                QStringLiteral("2026-12-22T19:10:00")}
                                 << QStringLiteral("d MMM hh:mm");
    QTest::newRow("one quiz") << QStringList{QStringLiteral("2026-12-22T18:30:00")}
                              << QStringLiteral("d MMM hh:mm");
    QTest::newRow("over two days") << QStringList{QStringLiteral("2026-12-20T10:00:00"),
                                                  QStringLiteral("2026-12-22T18:30:00")}
                                   << QStringLiteral("d MMM hh:mm");
    QTest::newRow("over a week") << QStringList{QStringLiteral("2026-12-15T10:00:00"),
                                                QStringLiteral("2026-12-22T18:30:00")}
                                 << QStringLiteral("d MMM");
}

void tst_summaryteaches::progress_chart_dates_tell_its_quizzes_apart()
{
    QFETCH(QStringList, finished);
    QFETCH(QString, format);
    for (const QString &when : finished)
        insert(*mfolder, QStringLiteral("pastresult"),
               {{QStringLiteral("username"), QStringLiteral("Anil")},
                {QStringLiteral("finishedat"), when},
                {QStringLiteral("years"), QStringLiteral("1983")},
                {QStringLiteral("marks"), 50},
                {QStringLiteral("possible"), 100},
                {QStringLiteral("rightans"), 5},
                {QStringLiteral("asked"), 10}});
    results::registerforms();
    auto *form = qobject_cast<frmprogress *>(formlauncher::open(QStringLiteral("frmprogress")));
    QVERIFY(form);
    auto *view = form->findChild<QChartView *>(QStringLiteral("chtProgress"));
    QVERIFY(view);
    const QList<QAbstractAxis *> axes = view->chart()->axes(Qt::Horizontal);
    QCOMPARE(axes.size(), 1);
    auto *time = qobject_cast<QDateTimeAxis *>(axes.first());
    QVERIFY(time);
    QCOMPARE(time->format(), format);
    // The first and the last quiz stand inside the axis, not on its ends,
    // where half of their mark would be cut off.
    const auto *line = qobject_cast<QLineSeries *>(view->chart()->series().first());
    QVERIFY(line);
    QCOMPARE(line->count(), finished.size());
    const qint64 earliest = qint64(line->at(0).x());
    const qint64 latest = qint64(line->at(line->count() - 1).x());
    QVERIFY2(time->min().toMSecsSinceEpoch() < earliest, "no room before the first quiz");
    QVERIFY2(time->max().toMSecsSinceEpoch() > latest, "no room after the last quiz");
}

QTEST_MAIN(tst_summaryteaches)
#include "tst_summaryteaches.moc"
