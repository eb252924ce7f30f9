#include "results/summaryview.h"

#include "controls/mygrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QStandardItemModel>
#include <QStyle>
#include <QTextBrowser>
#include <QVBoxLayout>

summaryview::summaryview(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("summaryview"));
    lblScore = new QLabel(this);
    lblScore->setObjectName(QStringLiteral("lblScore"));
    QFont scorefont = lblScore->font();
    scorefont.setBold(true);
    scorefont.setPointSizeF(scorefont.pointSizeF() * 1.15);
    lblScore->setFont(scorefont);
    lblScore->setWordWrap(true);

    grdResult = new mygrid(this);
    grdResult->setObjectName(QStringLiteral("grdResult"));
    mmodel = new QStandardItemModel(this);
    grdResult->setModel(mmodel);
    connect(grdResult->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { currentrowchanged(current.row()); });
    grdResult->installEventFilter(this);
    grdResult->viewport()->installEventFilter(this);

    // Why the answer of the current row is right: the question in full (the
    // grid cuts it), its answer and the explanation stored with it.
    txtExplain = new QTextBrowser(this);
    txtExplain->setObjectName(QStringLiteral("txtExplain"));
    txtExplain->setReadOnly(true);
    txtExplain->setFocusPolicy(Qt::NoFocus);
    txtExplain->setOpenLinks(false);
    txtExplain->setFixedHeight(6 * txtExplain->fontMetrics().lineSpacing() +
                               2 * txtExplain->frameWidth() + 8);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(lblScore);
    layout->addWidget(grdResult, 1);
    layout->addWidget(txtExplain);
}

void summaryview::setscore(const QString &line)
{
    lblScore->setText(line);
}

void summaryview::setrows(const QList<results::resultrow> &rows,
                          const std::function<QString(int)> &explain)
{
    mrows = rows;
    mexplain = explain;
    const QList<results::gridcolumn> columns = results::gridcolumns();
    mmodel->clear();
    mmodel->setColumnCount(int(columns.size()));
    for (int c = 0; c < columns.size(); ++c) {
        auto *header = new QStandardItem(columns.at(c).header);
        QFont bold = header->font();
        bold.setBold(true);
        header->setFont(bold);
        header->setTextAlignment(Qt::AlignCenter);
        mmodel->setHorizontalHeaderItem(c, header);
    }
    for (const results::resultrow &row : std::as_const(mrows)) {
        QList<QStandardItem *> cells;
        for (const results::gridcolumn &column : columns) {
            auto *cell = new QStandardItem(results::fieldtext(row, column.field));
            cell->setEditable(false);
            cells << cell;
        }
        mmodel->appendRow(cells);
    }

    grdResult->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdResult->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdResult->setSelectionMode(QAbstractItemView::SingleSelection);
    grdResult->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grdResult->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    grdResult->verticalHeader()->hide();
    grdResult->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grdResult->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    for (int c = 0; c < columns.size(); ++c)
        grdResult->setColumnWidth(c, columns.at(c).width);

    fitgrid();

    if (!mrows.isEmpty())
        grdResult->setCurrentIndex(mmodel->index(0, 0));
    else
        currentrowchanged(-1);
}

void summaryview::fitgrid()
{
    // The Status column is only wide enough for "Not Attempted" in a narrow
    // face: the cells take the condensed cut of the form's font when the
    // plain one would cut the status short.
    const QList<results::gridcolumn> columns = results::gridcolumns();
    QFont cells = font();
    const int room = columns.at(1).width - 2 * cellmargin();
    int widest = 0;
    for (const QString &status :
         {results::correcttext(), results::incorrecttext(), results::notattemptedtext()})
        widest = qMax(widest, QFontMetrics(cells).horizontalAdvance(status));
    if (widest > room)
        cells.setStretch(QFont::Condensed);
    grdResult->setFont(cells);
    QFont header = font();
    header.setBold(true);
    grdResult->horizontalHeader()->setFont(header);

    // Room for the five columns and ten questions without scrolling, inside
    // the main window's smallest size. Measured once the grid has its
    // columns (the header has no height without them) and its font.
    int width = 0;
    for (const results::gridcolumn &c : columns)
        width += c.width;
    grdResult->setMinimumSize(width + 2 * grdResult->frameWidth() + 2,
                              grdResult->horizontalHeader()->sizeHint().height() +
                                  10 * grdResult->verticalHeader()->defaultSectionSize() +
                                  2 * grdResult->frameWidth() + 2);
}

int summaryview::cellmargin() const
{
    // The item view's text margin on each side of a cell.
    return style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grdResult) + 1;
}

void summaryview::currentrowchanged(int row)
{
    // The grid paints no highlight of its own: the current row is coloured.
    const QBrush highlight = palette().brush(QPalette::Highlight);
    const QBrush highlighttext = palette().brush(QPalette::HighlightedText);
    for (int r = 0; r < mmodel->rowCount(); ++r)
        for (int c = 0; c < mmodel->columnCount(); ++c) {
            QStandardItem *cell = mmodel->item(r, c);
            cell->setData(r == row ? QVariant(highlight) : QVariant(), Qt::BackgroundRole);
            cell->setData(r == row ? QVariant(highlighttext) : QVariant(), Qt::ForegroundRole);
        }
    const bool inrange = row >= 0 && row < mrows.size();
    grdResult->setToolTip(inrange ? mrows.at(row).vocabulary.trimmed() : QString());
    txtExplain->setHtml(inrange && mexplain ? mexplain(row) : QString());
}

void summaryview::stretchquestioncolumn()
{
    // A larger summary gives its extra width to the questions; the other
    // columns keep theirs.
    // At its smallest the grid is just wide enough for the columns as set.
    const int extra = qMax(0, grdResult->width() - grdResult->minimumWidth());
    grdResult->setColumnWidth(0, results::gridcolumns().at(0).width + extra);
}

bool summaryview::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == grdResult->viewport() && event->type() == QEvent::Wheel)
        return true;
    if (watched == grdResult->viewport() && event->type() == QEvent::Resize)
        stretchquestioncolumn();
    if (watched == grdResult && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // The key goes no further: passed on, it would reach the form's
        // default button as well.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            emit enterpressed();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
