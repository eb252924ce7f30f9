#include "results/frmprogress.h"

#include "controls/mycommandbutton.h"
#include "results/quizscore.h"
#include "shell/globals.h"
#include "shell/helpkey.h"

#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineSeries>
#include <QScatterSeries>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>

namespace {

QTableWidget *table(QWidget *parent, const QString &name, const QStringList &headers)
{
    auto *t = new QTableWidget(0, int(headers.size()), parent);
    t->setObjectName(name);
    t->setHorizontalHeaderLabels(headers);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->verticalHeader()->hide();
    t->verticalHeader()->setDefaultSectionSize(t->fontMetrics().height() + 6);
    t->horizontalHeader()->setHighlightSections(false);
    QFont bold = t->horizontalHeader()->font();
    bold.setBold(true);
    t->horizontalHeader()->setFont(bold);
    return t;
}

void setcell(QTableWidget *t, int row, int column, const QString &text,
             Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(align);
    t->setItem(row, column, item);
}

QString yeartext(const QString &year)
{
    return year.isEmpty() ? QStringLiteral("All years") : year;
}

// The ground's palette: navy for the line, the red of the ball for points.
const QColor navy(0x1b, 0x2a, 0x4a);
const QColor ball(0xb2, 0x22, 0x22);

} // namespace

QString frmprogress::emptytext()
{
    return QStringLiteral("You have not finished a quiz yet: take one from \"Quiz\" > \"Start...\" "
                          "and your results will appear here.");
}

frmprogress::frmprogress(const QString &username, QWidget *parent) : myform(parent)
{
    setObjectName(QStringLiteral("frmprogress"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("My Progress"));

    mresults = progress::pastresultsof(session(), username);

    auto *title =
        new QLabel(username.trimmed().isEmpty()
                       ? QStringLiteral("Your quizzes")
                       : QStringLiteral("Quizzes of %1").arg(username.trimmed().toHtmlEscaped()),
                   this);
    title->setObjectName(QStringLiteral("lblTitle"));
    QFont big = title->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.2);
    title->setFont(big);

    lblEmpty = new QLabel(emptytext(), this);
    lblEmpty->setObjectName(QStringLiteral("lblEmpty"));
    lblEmpty->setWordWrap(true);

    grdPast = table(this, QStringLiteral("grdPast"),
                    {QStringLiteral("Finished"), QStringLiteral("World Cup"),
                     QStringLiteral("Keywords"), QStringLiteral("Marks"), QStringLiteral("Right"),
                     QStringLiteral("Hints"), QStringLiteral("Result")});
    grdYears = table(this, QStringLiteral("grdYears"),
                     {QStringLiteral("World Cup"), QStringLiteral("Quizzes"),
                      QStringLiteral("Best"), QStringLiteral("Average")});

    auto *cmdClose = new mycommandbutton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setDefault(true);
    connect(cmdClose, &QPushButton::clicked, this, &myform::release);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(lblEmpty);
    auto *middle = new QHBoxLayout;
    middle->addWidget(grdYears, 2);
    chtProgress = makechart();
    middle->addWidget(chtProgress, 3);
    layout->addWidget(grdPast, 1);
    layout->addLayout(middle);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdClose);
    layout->addLayout(buttons);

    const bool any = !mresults.isEmpty();
    lblEmpty->setVisible(!any);
    grdPast->setVisible(any);
    grdYears->setVisible(any);
    chtProgress->setVisible(any);
    filllist();
    fillyears();
    resize(any ? QSize(740, 430) : QSize(420, 120));
    // Closing the form binds the program's default topic again.
    helpkey::instance().bind(helptopic);
}

void frmprogress::filllist()
{
    grdPast->setRowCount(int(mresults.size()));
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    for (int r = 0; r < mresults.size(); ++r) {
        const progress::pastresult &p = mresults.at(r);
        setcell(grdPast, r, 0, p.finishedat.toString(QStringLiteral("d MMM yyyy, HH:mm")));
        setcell(grdPast, r, 1, yeartext(p.years));
        setcell(grdPast, r, 2, p.keywords);
        setcell(
            grdPast, r, 3,
            QStringLiteral("%1 of %2")
                .arg(results::markstext(p.score.obtained), results::markstext(p.score.possible)),
            right);
        setcell(grdPast, r, 4, QStringLiteral("%1 of %2").arg(p.score.right).arg(p.score.asked),
                right);
        setcell(grdPast, r, 5, QString::number(p.score.hints), right);
        setcell(grdPast, r, 6, QStringLiteral("%1%").arg(p.score.percent()), right);
    }
    grdPast->resizeColumnsToContents();
    grdPast->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
}

void frmprogress::fillyears()
{
    const QList<progress::yearstat> stats = progress::yearstats(mresults);
    grdYears->setRowCount(int(stats.size()));
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    for (int r = 0; r < stats.size(); ++r) {
        const progress::yearstat &s = stats.at(r);
        setcell(grdYears, r, 0, yeartext(s.year));
        setcell(grdYears, r, 1, QString::number(s.quizzes), right);
        setcell(grdYears, r, 2, QStringLiteral("%1%").arg(s.best), right);
        setcell(grdYears, r, 3, QStringLiteral("%1%").arg(s.average, 0, 'f', 0), right);
    }
    grdYears->resizeColumnsToContents();
    grdYears->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
}

QWidget *frmprogress::makechart()
{
    auto *line = new QLineSeries;
    line->setName(QStringLiteral("Result"));
    line->setPen(QPen(navy, 2));
    auto *points = new QScatterSeries;
    points->setMarkerSize(8);
    points->setColor(ball);
    points->setBorderColor(ball);
    // Oldest first, as time runs along the axis.
    QDateTime first;
    QDateTime last;
    for (auto it = mresults.crbegin(); it != mresults.crend(); ++it) {
        const qreal x = qreal(it->finishedat.toMSecsSinceEpoch());
        line->append(x, it->score.percent());
        points->append(x, it->score.percent());
        if (!first.isValid())
            first = it->finishedat;
        last = it->finishedat;
    }
    auto *chart = new QChart;
    chart->addSeries(line);
    chart->addSeries(points);
    chart->legend()->hide();
    chart->setTitle(QStringLiteral("Result over time"));
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->setBackgroundRoundness(0);

    auto *time = new QDateTimeAxis;
    // Quizzes of a single day would all carry the same date under the chart:
    // the hour tells them apart.
    time->setFormat(first.isValid() && first.date() == last.date() ? QStringLiteral("hh:mm")
                                                                   : QStringLiteral("d MMM"));
    time->setTickCount(qBound(2, int(mresults.size()), 5));
    // Room on both sides, so that the first and the last quiz stand inside
    // the chart with their whole mark; a single quiz still gets an axis with
    // some width.
    if (first.isValid()) {
        const qint64 span = first.secsTo(last);
        const qint64 room = span == 0 ? 1800 : qMax<qint64>(span / 20, 60);
        time->setRange(first.addSecs(-room), last.addSecs(room));
    }
    auto *percent = new QValueAxis;
    percent->setRange(0, 100);
    percent->setLabelFormat(QStringLiteral("%d%%"));
    percent->setTickCount(5);
    chart->addAxis(time, Qt::AlignBottom);
    chart->addAxis(percent, Qt::AlignLeft);
    for (QAbstractSeries *series :
         {static_cast<QAbstractSeries *>(line), static_cast<QAbstractSeries *>(points)}) {
        series->attachAxis(time);
        series->attachAxis(percent);
    }

    auto *view = new QChartView(chart, this);
    view->setObjectName(QStringLiteral("chtProgress"));
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumHeight(170);
    return view;
}

void frmprogress::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        release();
        return;
    }
    myform::keyPressEvent(event);
}

QWidget *openfrmprogress(const QVariantList &args, QWidget *caller)
{
    Q_UNUSED(args)
    auto *form = new frmprogress(myapp ? myapp->username() : QString(), caller);
    form->show();
    return form;
}
