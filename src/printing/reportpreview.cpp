#include "printing/reportpreview.h"

#include "printing/pageview.h"

#include "platform/apperror.h"
#include "platform/lastfolder.h"
#include "shell/mainwindow.h"
#include "shell/messagebox.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace printing {

namespace {
constexpr int pagegap = pageview::pagegap;
const QColor desk = pageview::desk;

// One turn of a long piece of work between events: `pages` of it when
// asked for (tests), else as many pieces of `each` as fit in `ms`
// milliseconds. Whether more remains.
bool slice(int pages, int ms, int each, const std::function<bool(int)> &step)
{
    if (pages > 0)
        return step(pages);
    QElapsedTimer t;
    t.start();
    bool more = true;
    while (more && t.elapsed() < ms)
        more = step(each);
    return more;
}

QString zoomname(int percent)
{
    return QString::number(percent) + QLatin1Char('%');
}
} // namespace


reportpreview::reportpreview(report &&r, const QString &caption, const QString &settings,
                             QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), mreport(std::move(r)),
      mcaption(caption), msettings(settings)
{
    setObjectName(QStringLiteral("reportpreview"));
    setWindowTitle(caption);
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_DeleteOnClose);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("previewbar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(
        QStringLiteral("#previewbar { background: #16324f; }"
                       "#previewbar QLabel { color: white; }"
                       "#previewbar QToolButton { color: white; border: none; border-radius: 3px;"
                       " padding: 4px 6px; }"
                       "#previewbar QToolButton:hover { background: #2a5580; }"
                       "#previewbar QToolButton:pressed { background: #0d2136; }"
                       "#previewbar QToolButton:disabled { color: #6f8499; }"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(10, 4, 6, 4);
    row->setSpacing(4);

    mcaptionlabel = new QLabel(caption, bar);
    mcaptionlabel->setObjectName(QStringLiteral("lblcaption"));
    QFont big = mcaptionlabel->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.15);
    mcaptionlabel->setFont(big);
    // A long caption must not widen the window past the main window: the
    // label takes the room the buttons leave and shortens its text to fit.
    mcaptionlabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    mcaptionlabel->setToolTip(caption);
    mcaptionlabel->installEventFilter(this);
    row->addWidget(mcaptionlabel, 1);

    QToolButton *first = button(QStringLiteral("cmdfirst"), QStringLiteral("\u00ab"),
                                QStringLiteral("First page (Home)"));
    QToolButton *prev = button(QStringLiteral("cmdprevious"), QStringLiteral("\u2039"),
                               QStringLiteral("Previous page (Page Up)"));
    row->addWidget(first);
    row->addWidget(prev);
    auto *pagelabel = new QLabel(QStringLiteral("Page"), bar);
    row->addWidget(pagelabel);
    mpage = new QSpinBox(bar);
    mpage->setObjectName(QStringLiteral("spnpage"));
    mpage->setKeyboardTracking(false);
    row->addWidget(mpage);
    mpages = new QLabel(bar);
    mpages->setObjectName(QStringLiteral("lblpages"));
    row->addWidget(mpages);
    QToolButton *next = button(QStringLiteral("cmdnext"), QStringLiteral("\u203a"),
                               QStringLiteral("Next page (Page Down)"));
    QToolButton *last = button(QStringLiteral("cmdlast"), QStringLiteral("\u00bb"),
                               QStringLiteral("Last page (End)"));
    row->addWidget(next);
    row->addWidget(last);
    row->addSpacing(8);

    QToolButton *zoomout = button(QStringLiteral("cmdzoomout"), QStringLiteral("\u2212"),
                                  QStringLiteral("Zoom out (-)"));
    row->addWidget(zoomout);
    mzoombox = new QComboBox(bar);
    mzoombox->setObjectName(QStringLiteral("cbozoom"));
    mzoombox->addItem(QStringLiteral("Fit Width"));
    mzoombox->addItem(QStringLiteral("Whole Page"));
    for (int percent : {50, 75, 100, 125, 150, 200})
        mzoombox->addItem(zoomname(percent), percent);
    row->addWidget(mzoombox);
    QToolButton *zoomin =
        button(QStringLiteral("cmdzoomin"), QStringLiteral("+"), QStringLiteral("Zoom in (+)"));
    row->addWidget(zoomin);
    row->addSpacing(8);

    QToolButton *printbutton =
        button(QStringLiteral("cmdprint"), QStringLiteral("&Print..."),
               settings == QLatin1String("NoPrint")
                   ? QStringLiteral("No printer is installed: print to a PDF file")
                   : QStringLiteral("Print (Ctrl+P)"));
    QToolButton *pdf = button(QStringLiteral("cmdpdf"), QStringLiteral("E&xport to PDF..."),
                              QStringLiteral("Save these pages as a PDF file"));
    QToolButton *close =
        button(QStringLiteral("cmdclose"), QStringLiteral("&Close"), QStringLiteral("Close (Esc)"));
    row->addWidget(printbutton);
    row->addWidget(pdf);
    row->addWidget(close);
    layout->addWidget(bar);

    mscroll = new QScrollArea(this);
    mscroll->setObjectName(QStringLiteral("previewarea"));
    mscroll->setFrameShape(QFrame::NoFrame);
    QPalette back = mscroll->palette();
    back.setColor(QPalette::Window, desk);
    mscroll->setPalette(back);
    mscroll->setBackgroundRole(QPalette::Window);
    mscroll->viewport()->setPalette(back);
    mscroll->viewport()->setAutoFillBackground(true);
    mscroll->setWidgetResizable(false);
    mscroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    mview = new pageview(this);
    mscroll->setWidget(mview);
    // The fits follow the view's size, which the window knows only once its
    // layout has run.
    mscroll->viewport()->installEventFilter(this);
    mscroll->installEventFilter(this);
    layout->addWidget(mscroll, 1);

    connect(first, &QToolButton::clicked, this, [this] { gotopage(1); });
    connect(prev, &QToolButton::clicked, this, [this] { gotopage(mcurrent - 1); });
    connect(next, &QToolButton::clicked, this, [this] { gotopage(mcurrent + 1); });
    connect(last, &QToolButton::clicked, this, [this] { gotopage(lastpage); });
    connect(mpage, &QSpinBox::valueChanged, this, [this](int v) {
        if (v != mcurrent)
            gotopage(v);
    });
    connect(zoomin, &QToolButton::clicked, this, [this] { setzoom(factor, zoomfactor() * 1.25); });
    connect(zoomout, &QToolButton::clicked, this, [this] { setzoom(factor, zoomfactor() / 1.25); });
    connect(mzoombox, &QComboBox::activated, this, [this](int index) {
        if (index == 0)
            setzoom(fitwidth);
        else if (index == 1)
            setzoom(wholepage);
        else if (mzoombox->itemData(index).toInt() > 0)
            setzoom(factor, mzoombox->itemData(index).toInt() / 100.0);
        // Once a zoom is chosen the keys turn the pages again; left in the
        // box, End or Page Down would change the zoom instead.
        mscroll->setFocus();
    });
    connect(printbutton, &QToolButton::clicked, this, &reportpreview::print);
    connect(pdf, &QToolButton::clicked, this, &reportpreview::askpdf);
    connect(close, &QToolButton::clicked, this, &QWidget::close);
    connect(mscroll->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &reportpreview::pagescrolled);

    mlayouttimer = new QTimer(this);
    mlayouttimer->setObjectName(QStringLiteral("tmrlayout"));
    mlayouttimer->setSingleShot(true);
    mlayouttimer->setInterval(0);
    connect(mlayouttimer, &QTimer::timeout, this, [this] { layoutstep(); });

    place();
    showcount();
    setzoom(fitwidth);
    updatecontrols();
    if (counting())
        mlayouttimer->start();
    // The keys of the preview (pages, zoom, Esc) work from the start.
    mscroll->setFocus();
}

reportpreview::~reportpreview()
{
    if (!mclosed) {
        mclosed = true;
        emit closed();
    }
}

QToolButton *reportpreview::button(const QString &name, const QString &text, const QString &tip)
{
    auto *b = new QToolButton(this);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(tip);
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

void reportpreview::place()
{
    if (mainwindow *window = mainwindow::instance()) {
        const QRect area = window->geometry();
        setGeometry(area.left(), area.top(), area.width(), qMax(200, area.height() - 50));
        return;
    }
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect avail = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    setGeometry(avail.left(), avail.top(), qMin(avail.width(), 1000),
                qMin(avail.height(), 760) - 50);
}

double reportpreview::zoomfactor() const
{
    return mview->scale() * report::dpi / qMax(1, logicalDpiX());
}

void reportpreview::setzoom(zoommode mode, double value)
{
    mzoommode = mode;
    const QSizeF paper = mreport.pagesize();
    const double viewportw = qMax(100, mscroll->viewport()->width() - 2 * pagegap);
    const double viewporth = qMax(100, mscroll->viewport()->height() - 2 * pagegap);
    double scale = 0;
    switch (mode) {
    case fitwidth:
        scale = viewportw / paper.width();
        break;
    case wholepage:
        scale = qMin(viewportw / paper.width(), viewporth / paper.height());
        break;
    case factor:
        mzoom = qBound(0.1, value, 6.0);
        scale = mzoom * logicalDpiX() / report::dpi;
        break;
    }
    const int keep = mcurrent;
    mview->setscale(scale);
    gotopage(keep);
    if (mode == fitwidth)
        mzoombox->setCurrentIndex(0);
    else if (mode == wholepage)
        mzoombox->setCurrentIndex(1);
    else {
        const int percent = qRound(mzoom * 100);
        int index = mzoombox->findData(percent);
        // A zoom between the listed ones shows in an entry of its own at
        // the end, so the listed ones stay as they are.
        const int custom = mzoombox->findData(-1);
        if (index < 0) {
            if (custom < 0)
                mzoombox->addItem(zoomname(percent), -1);
            else
                mzoombox->setItemText(custom, zoomname(percent));
            index = mzoombox->findData(-1);
        } else if (custom >= 0) {
            mzoombox->removeItem(custom);
        }
        mzoombox->setCurrentIndex(index);
    }
}

void reportpreview::gotopage(int number)
{
    mwanted = counting() && number > pagecount() ? number : 0;
    mcurrent = qBound(1, number, qMax(1, pagecount()));
    {
        // The scroll area moves the pages on the scroll bar's signal, so
        // the signal must go through; only our own reading of the position
        // is held back, or the last page (whose top cannot reach the top
        // of the view) would be taken for the one before it.
        const QScopedValueRollback<bool> jumping(mjumping, true);
        mscroll->verticalScrollBar()->setValue(mview->pagetop(mcurrent - 1) - pagegap / 2);
    }
    mview->update();
    updatecontrols();
}

void reportpreview::pagescrolled()
{
    if (mjumping)
        return;
    // The page that fills the top of the view is the current one.
    const int y = mscroll->verticalScrollBar()->value() + pagegap;
    const int page = mview->pageat(y) + 1;
    if (page != mcurrent) {
        mcurrent = page;
        updatecontrols();
    }
}

void reportpreview::updatecontrols()
{
    const QSignalBlocker block(mpage);
    mpage->setValue(mcurrent);
    for (const char *name : {"cmdfirst", "cmdprevious"})
        if (auto *b = findChild<QToolButton *>(QLatin1String(name)))
            b->setEnabled(mcurrent > 1);
    for (const char *name : {"cmdnext", "cmdlast"})
        if (auto *b = findChild<QToolButton *>(QLatin1String(name)))
            b->setEnabled(mcurrent < pagecount() || counting());
    // One PDF at a time, and no printing beside it; both wait for the count.
    for (const char *name : {"cmdprint", "cmdpdf"})
        if (auto *b = findChild<QToolButton *>(QLatin1String(name)))
            b->setEnabled(!mpdf && !counting());
}

void reportpreview::showcount()
{
    if (counting()) {
        // A page number typed beyond the pages laid out waits for its page:
        // one of a figure more than the pages so far, which keeps the box
        // about as wide as it will be.
        int most = 9;
        while (most <= pagecount() && most < lastpage / 10)
            most = most * 10 + 9;
        mpage->setRange(1, most * 10 + 9);
        mpages->setText(QStringLiteral("of \u2026"));
        mpages->setToolTip(QStringLiteral("Counting the pages: %1 so far").arg(pagecount()));
    } else {
        mpage->setRange(1, qMax(1, pagecount()));
        mpages->setText(QStringLiteral("of %1").arg(pagecount()));
        mpages->setToolTip(QString());
    }
}

bool reportpreview::layoutstep(int pages)
{
    if (!counting())
        return false;
    // A few hundredths of a second at a time: the window answers between.
    bool more = true;
    try {
        more = slice(pages, 30, 4, [this](int n) { return mreport.layoutmore(n); });
    } catch (const std::exception &e) {
        // The pages laid out stay to be seen; the printout tells it failed.
        mlayoutfailed = true;
        more = false;
        fail(QString::fromUtf8(e.what()));
    }
    mview->setpages();
    if (!more) {
        // The pages drawn so far said "of ..." where the count goes.
        mview->forget();
        showcount();
        if (mreport.laidout())
            emit counted(pagecount());
    } else {
        showcount();
    }
    if (mwanted > 0 && (mwanted <= pagecount() || !counting()))
        gotopage(mwanted);
    updatecontrols();
    if (more)
        mlayouttimer->start();
    return more;
}

void reportpreview::fail(const QString &why)
{
    mfailed = true;
    emit failed(why);
}

void reportpreview::print()
{
    if (counting())
        return;
    if (msettings == QLatin1String("NoPrint")) {
        // Without a word the file dialog would look like the wrong window.
        messagebox::information(noprintertext(), this);
        askpdf();
        return;
    }
    mprinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    mprinter->setPageLayout(mreport.pagelayout());
    mprinter->setFullPage(true);
    mprinter->setDocName(mcaption);
    mprinter->setFromTo(1, pagecount());
    auto *dialog = new QPrintDialog(mprinter.get(), this);
    dialog->setObjectName(QStringLiteral("printdialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setMinMax(1, pagecount());
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        int from = 1, to = 0;
        if (dialog->printRange() == QAbstractPrintDialog::PageRange) {
            from = mprinter->fromPage();
            to = mprinter->toPage();
        } else if (dialog->printRange() == QAbstractPrintDialog::CurrentPage) {
            from = to = mcurrent;
        }
        printto(*mprinter, from, to);
    });
    dialog->open();
}

void reportpreview::countall()
{
    while (layoutstep(1000))
        ;
}

void reportpreview::printto(QPrinter &printer, int first, int last)
{
    countall();
    try {
        printer.setFullPage(true);
        mreport.render(printer, first, last);
    } catch (const std::exception &e) {
        fail(QString::fromUtf8(e.what()));
    }
}

void reportpreview::askpdf()
{
    if (counting())
        return;
    auto *dialog = new QFileDialog(this, QStringLiteral("Export to PDF"));
    dialog->setObjectName(QStringLiteral("pdfdialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setNameFilter(QStringLiteral("PDF files (*.pdf)"));
    dialog->setDefaultSuffix(QStringLiteral("pdf"));
    dialog->setDirectory(lastfolder::folder());
    dialog->selectFile(mcaption + QStringLiteral(".pdf"));
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString &file) {
        lastfolder::remember(file);
        startpdf(file);
    });
    dialog->open();
}

bool reportpreview::exportpdf(const QString &file)
{
    // The user chose the file just now, so a failure to write it is told
    // at once, naming it; the printout itself did not fail.
    const bool existed = QFileInfo::exists(file);
    countall();
    try {
        mreport.writepdf(file);
        return true;
    } catch (const apperror &e) {
        QString text = e.message();
        if (existed)
            text += QStringLiteral("\nThe file that was there is kept as it was.");
        messagebox::stop(text, this);
        return false;
    } catch (const std::exception &e) {
        fail(QString::fromUtf8(e.what()));
        return false;
    }
}

void reportpreview::startpdf(const QString &file)
{
    if (mpdf || counting())
        return;
    if (pagecount() <= pdfatonce) {
        exportpdf(file);
        return;
    }
    mpdfexisted = QFileInfo::exists(file);
    mpdffile = file;
    try {
        mpdf = std::make_unique<report::pdfjob>(mreport, file);
    } catch (const apperror &e) {
        messagebox::stop(e.message(), this);
        return;
    }
    mpdfprogress = new QProgressDialog(
        QStringLiteral("Writing %1...").arg(QFileInfo(file).fileName()), QStringLiteral("Cancel"),
        0, pagecount(), this);
    mpdfprogress->setObjectName(QStringLiteral("pdfprogress"));
    mpdfprogress->setWindowTitle(QStringLiteral("Export to PDF"));
    // Not modal: a modal one would run the events itself at each step.
    mpdfprogress->setWindowModality(Qt::NonModal);
    mpdfprogress->setAutoClose(false);
    mpdfprogress->setAutoReset(false);
    mpdfprogress->setMinimumDuration(0);
    mpdfprogress->setValue(0);
    connect(mpdfprogress, &QProgressDialog::canceled, this, &reportpreview::cancelpdf);
    mpdfprogress->show();
    if (!mpdftimer) {
        mpdftimer = new QTimer(this);
        mpdftimer->setSingleShot(true);
        mpdftimer->setInterval(0);
        connect(mpdftimer, &QTimer::timeout, this, [this] { pdfstep(); });
    }
    mpdftimer->start();
    updatecontrols();
}

bool reportpreview::pdfstep(int pages)
{
    if (!mpdf)
        return false;
    // A tenth of a second of pages at a time: the window answers between.
    bool more = true;
    try {
        more = slice(pages, 100, 1, [this](int n) { return mpdf->step(n); });
        if (mpdfprogress)
            mpdfprogress->setValue(mpdf->written());
        if (more) {
            mpdftimer->start();
            return true;
        }
        mpdf->finish();
    } catch (const apperror &e) {
        QString text = e.message();
        if (mpdfexisted)
            text += QStringLiteral("\nThe file that was there is kept as it was.");
        endpdf();
        messagebox::stop(text, this);
        return false;
    } catch (const std::exception &e) {
        endpdf();
        fail(QString::fromUtf8(e.what()));
        return false;
    }
    endpdf();
    return false;
}

void reportpreview::cancelpdf()
{
    if (mpdf)
        mpdf->cancel();
    endpdf();
}

void reportpreview::endpdf()
{
    if (mpdftimer)
        mpdftimer->stop();
    mpdf.reset();
    if (mpdfprogress) {
        mpdfprogress->disconnect(this);
        mpdfprogress->hide();
        mpdfprogress->deleteLater();
        mpdfprogress = nullptr;
    }
    updatecontrols();
}

void reportpreview::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        close();
        return;
    case Qt::Key_PageDown:
        gotopage(mcurrent + 1);
        return;
    case Qt::Key_PageUp:
        gotopage(mcurrent - 1);
        return;
    case Qt::Key_Home:
        gotopage(1);
        return;
    case Qt::Key_End:
        gotopage(lastpage);
        return;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        setzoom(factor, zoomfactor() * 1.25);
        return;
    case Qt::Key_Minus:
        setzoom(factor, zoomfactor() / 1.25);
        return;
    default:
        break;
    }
    if (event->matches(QKeySequence::Print)) {
        print();
        return;
    }
    QWidget::keyPressEvent(event);
}

void reportpreview::closeEvent(QCloseEvent *event)
{
    // A PDF still being written when the preview goes is dropped whole, and
    // the pages still being counted are not counted on.
    cancelpdf();
    mlayouttimer->stop();
    QWidget::closeEvent(event);
    if (!mclosed) {
        mclosed = true;
        emit closed();
    }
}

bool reportpreview::eventFilter(QObject *watched, QEvent *event)
{
    // The scroll area has the focus and would take Page Up and Page Down for
    // a screenful of its own; here they turn a page, as the buttons say.
    if (event->type() == QEvent::KeyPress && mscroll && watched == mscroll) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() == Qt::NoModifier &&
            (key->key() == Qt::Key_PageDown || key->key() == Qt::Key_PageUp)) {
            gotopage(mcurrent + (key->key() == Qt::Key_PageDown ? 1 : -1));
            return true;
        }
    }
    if (event->type() == QEvent::Resize && watched == mcaptionlabel) {
        mcaptionlabel->setText(mcaptionlabel->fontMetrics().elidedText(
            mcaption, Qt::ElideRight, mcaptionlabel->contentsRect().width()));
    }
    if (event->type() == QEvent::Resize && mscroll && watched == mscroll->viewport()) {
        if (mzoommode != factor)
            setzoom(mzoommode);
        else
            mview->setscale(mview->scale());
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace printing
