#include "results/frmprogress.h"

#include "controls/mycommandbutton.h"
#include "results/progresschart.h"
#include "results/quizscore.h"
#include "shell/formlauncher.h"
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
#include <QAbstractTableModel>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#include <functional>

#include <algorithm>

namespace {

template <typename View> void looklikeagrid(View *t)
{
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->verticalHeader()->hide();
    t->verticalHeader()->setDefaultSectionSize(t->fontMetrics().height() + 6);
    t->horizontalHeader()->setHighlightSections(false);
    QFont bold = t->horizontalHeader()->font();
    bold.setBold(true);
    t->horizontalHeader()->setFont(bold);
}

QTableWidget *table(QWidget *parent, const QString &name, const QStringList &headers)
{
    auto *t = new QTableWidget(0, int(headers.size()), parent);
    t->setObjectName(name);
    t->setHorizontalHeaderLabels(headers);
    looklikeagrid(t);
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

// The past quizzes as rows: each row's texts are made when it is drawn.
class pastmodel : public QAbstractTableModel
{
public:
    pastmodel(const QList<progress::pastresult> &rows, QObject *parent)
        : QAbstractTableModel(parent), mrows(rows)
    {
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(mrows.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(headers().size());
    }
    static const QStringList &headers()
    {
        static const QStringList h = {QStringLiteral("Finished"), QStringLiteral("World Cup"),
                                      QStringLiteral("Keywords"), QStringLiteral("Marks"),
                                      QStringLiteral("Right"),    QStringLiteral("Hints"),
                                      QStringLiteral("Result"),   QStringLiteral("Kind")};
        return h;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return headers().value(section);
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= mrows.size())
            return {};
        const progress::pastresult &p = mrows.at(index.row());
        if (role == Qt::TextAlignmentRole)
            return index.column() >= 3 && index.column() <= 6
                       ? int(Qt::AlignRight | Qt::AlignVCenter)
                       : int(Qt::AlignLeft | Qt::AlignVCenter);
        // A retake or practice quiz stands apart from the quizzes that
        // count towards best and average.
        if (role == Qt::FontRole && p.kind != progress::quizkind::ordinary) {
            QFont italic;
            italic.setItalic(true);
            return italic;
        }
        if (role != Qt::DisplayRole)
            return {};
        switch (index.column()) {
        case 0:
            return results::finishedtext(p.finishedat);
        case 1:
            return yeartext(p.years);
        case 2:
            return p.keywords;
        case 3:
            return QStringLiteral("%1 of %2").arg(results::markstext(p.score.obtained),
                                                  results::markstext(p.score.possible));
        case 4:
            return QStringLiteral("%1 of %2").arg(p.score.right).arg(p.score.asked);
        case 5:
            return QString::number(p.score.hints);
        case 6:
            return QStringLiteral("%1%").arg(p.score.percent());
        default:
            return results::kindtext(p.kind);
        }
    }

private:
    const QList<progress::pastresult> &mrows;
};

// A past quiz of the list reopened in a form of its own; read only when the
// record is another user's.
void openpast(QWidget *list, const progress::pastresult &p, bool own)
{
    formlauncher::open(QStringLiteral("frmpastquiz"), {p.qid, p.quizdate, p.username, own},
                       list);
}

// Enter on the list runs `open` on its current row and goes no further: passed
// on, it would reach the form's default Close.
class enteropens : public QObject
{
public:
    enteropens(QObject *parent, std::function<void(int)> open)
        : QObject(parent), mopen(std::move(open))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            auto *view = qobject_cast<QAbstractItemView *>(watched);
            if (view && (key == Qt::Key_Return || key == Qt::Key_Enter) &&
                view->currentIndex().isValid()) {
                mopen(view->currentIndex().row());
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(int)> mopen;
};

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

    grdPast = new QTableView(this);
    grdPast->setObjectName(QStringLiteral("grdPast"));
    looklikeagrid(grdPast);
    grdPast->setModel(new pastmodel(mresults, grdPast));
    // Rows of one height: the list places a row without asking for it.
    grdPast->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grdYears = table(this, QStringLiteral("grdYears"),
                     {QStringLiteral("World Cup"), QStringLiteral("Quizzes"),
                      QStringLiteral("Best"), QStringLiteral("Average"),
                      QStringLiteral("Retakes")});
    grdYears->horizontalHeaderItem(4)->setToolTip(
        QStringLiteral("Retakes and practice quizzes, which count towards neither best nor "
                       "average"));

    auto *cmdClose = new mycommandbutton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setDefault(true);
    connect(cmdClose, &QPushButton::clicked, this, &myform::release);
    const auto openrow = [this](int row) {
        if (row >= 0 && row < mresults.size())
            openpast(this, mresults.at(row), mownrecord);
    };
    connect(grdPast, &QTableView::doubleClicked, this,
            [openrow](const QModelIndex &at) { openrow(at.row()); });
    grdPast->installEventFilter(new enteropens(grdPast, openrow));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(lblEmpty);
    auto *middle = new QHBoxLayout;
    middle->addWidget(grdYears, 5);
    chtProgress = makechart();
    middle->addWidget(chtProgress, 6);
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
    // Retakes and practice alone draw no line.
    chtProgress->setVisible(std::any_of(mresults.cbegin(), mresults.cend(), [](const auto &r) {
        return r.kind == progress::quizkind::ordinary;
    }));
    filllist();
    fillyears();
    resize(any ? QSize(740, 430) : QSize(420, 120));
    // Closing the form binds the program's default topic again.
    helpkey::instance().bind(helptopic);
}

void frmprogress::filllist()
{
    // The columns are as wide as their widest text could be, measured on
    // texts of that shape rather than on every row.
    const QFontMetrics fm(grdPast->font());
    const QStringList widest = {QStringLiteral("30 Sep 2026, 23:59"), QStringLiteral("All years"),
                                QString(), QStringLiteral("100.5 of 100.5"),
                                QStringLiteral("40 of 40"), QStringLiteral("Hints"),
                                QStringLiteral("Result"), QStringLiteral("Practice")};
    const QFontMetrics header(grdPast->horizontalHeader()->font());
    for (int c = 0; c < widest.size(); ++c)
        if (c != 2)
            grdPast->setColumnWidth(c, qMax(fm.horizontalAdvance(widest.at(c)),
                                            header.horizontalAdvance(
                                                pastmodel::headers().at(c))) +
                                           16);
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
        setcell(grdYears, r, 2, results::besttext(s), right);
        setcell(grdYears, r, 3, results::averagetext(s), right);
        setcell(grdYears, r, 4, QString::number(s.others), right);
    }
    grdYears->resizeColumnsToContents();
    grdYears->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
}

QWidget *frmprogress::makechart()
{
    const results::progressseries series = results::progresspoints(mresults);
    const bool each = series.by == results::progressseries::eachquiz;
    auto *line = new QLineSeries;
    line->setName(QStringLiteral("Result"));
    line->setPen(QPen(navy, 2));
    auto *points = new QScatterSeries;
    points->setMarkerSize(each ? 8 : 6);
    points->setColor(ball);
    points->setBorderColor(ball);
    for (const results::progresspoint &p : series.points) {
        const qreal x = qreal(p.at.toMSecsSinceEpoch());
        line->append(x, p.percent);
        points->append(x, p.percent);
    }
    auto *chart = new QChart;
    chart->addSeries(line);
    chart->addSeries(points);
    chart->legend()->hide();
    chart->setTitle(results::progresstitle(series));
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->setBackgroundRoundness(0);

    auto *time = new QDateTimeAxis;
    const QDateTime first = series.points.isEmpty() ? QDateTime() : series.points.first().at;
    const QDateTime last = series.points.isEmpty() ? QDateTime() : series.points.last().at;
    time->setFormat(results::progressaxisformat(series));
    time->setTickCount(qBound(2, int(series.points.size()), 5));
    // Room on both sides, so that the first and the last point stand inside
    // the chart with their whole mark.
    if (first.isValid())
        time->setRange(first.addSecs(-series.margin), last.addSecs(series.margin));
    // Room above 100% and below 0% for the same reason; the ticks still
    // fall on the quarters.
    auto *percent = new QValueAxis;
    percent->setRange(results::progressseries::bottom, results::progressseries::top);
    percent->setTickType(QValueAxis::TicksDynamic);
    percent->setTickAnchor(0);
    percent->setTickInterval(25);
    percent->setLabelFormat(QStringLiteral("%d%%"));
    chart->addAxis(time, Qt::AlignBottom);
    chart->addAxis(percent, Qt::AlignLeft);
    for (QAbstractSeries *s :
         {static_cast<QAbstractSeries *>(line), static_cast<QAbstractSeries *>(points)}) {
        s->attachAxis(time);
        s->attachAxis(percent);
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
    // Class Results names the user whose record to show; the menu shows the
    // signed-in user's own.
    const QString signedin = myapp ? myapp->username() : QString();
    const QString user = args.value(0).toString();
    auto *form = new frmprogress(user.trimmed().isEmpty() ? signedin : user, caller);
    form->setownrecord(user.trimmed().isEmpty() || progress::samename(user, signedin));
    form->show();
    return form;
}
