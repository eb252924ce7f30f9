#include "printing/report.h"

#include "platform/apperror.h"
#include "platform/pathresolver.h"
#include "platform/wholefile.h"
#include "printing/reportahead.h"
#include "printing/reportdata.h"
#include "printing/reportlayout.h"
#include "printing/reportpainter.h"
#include "printing/reportreader.h"

#include <QDir>
#include <QFile>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <cerrno>
#include <limits>

namespace printing {

// The template as read, the rows and values it is printed over, the layout
// of the two and the painter, in the order a page goes through them.
struct report::impl
{
    reporttemplate model;
    reportdata data;
    reportlayout layout{model, data};
    reportpainter painter;

    // The rows or the values changed: references are bound again and the
    // layout starts over.
    void rebind()
    {
        data.bind(model);
        layout.reset();
    }

    void paint(QPainter &p, int index) const { painter.paint(p, layout.page(index)); }
};

report::report() : d(std::make_unique<impl>()) {}
report::~report() = default;
report::report(report &&) noexcept = default;
report &report::operator=(report &&) noexcept = default;

QString report::templatepath(const QString &templatename)
{
    const QString trimmed = templatename.trimmed();
    if (trimmed.isEmpty() || trimmed.contains(QLatin1Char('/')) ||
        trimmed.contains(QLatin1Char('\\')) || trimmed.contains(QLatin1String("..")))
        return QString();
    return pathresolver::resolve(QStringLiteral("Reports/") + trimmed + QStringLiteral(".xml"));
}

report report::load(const QString &templatename)
{
    const QString file = templatepath(templatename);
    if (file.isEmpty())
        throw apperror(QStringLiteral("The report template %1 is missing").arg(templatename));
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw apperror(QStringLiteral("Cannot read the report template %1").arg(file));
    return parse(QString::fromUtf8(f.readAll()), templatename.trimmed());
}

report report::parse(const QString &xml, const QString &templatename)
{
    report r;
    r.d->model = readtemplate(xml, templatename);
    r.d->rebind();
    return r;
}

QString report::name() const
{
    return d->model.name;
}

QString report::table() const
{
    return d->model.table;
}

void report::setrows(const worktable::rows &rows)
{
    d->data.setrows(rows);
    d->rebind();
}

void report::readrows(const QString &table)
{
    d->data.readrows(table);
    d->rebind();
}

void report::setvariable(const QString &name, const QString &value)
{
    d->data.setvariable(name, value);
    d->layout.reset();
}

int report::paginate()
{
    d->layout.begin();
    while (d->layout.advance(std::numeric_limits<int>::max() / 2))
        ;
    return d->layout.pagecount();
}

int report::pagecount() const
{
    return d->layout.pagecount();
}

void report::startlayout()
{
    d->layout.begin();
}

bool report::layoutmore(int pages)
{
    return d->layout.advance(pages);
}

bool report::laidout() const
{
    return d->layout.finished();
}

QPageLayout report::pagelayout() const
{
    return QPageLayout(QPageSize(d->model.paper), d->model.orientation, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

QSizeF report::pagesize() const
{
    return d->model.papersize();
}

void report::paintpage(QPainter &painter, int index) const
{
    d->paint(painter, index);
}

void report::render(QPagedPaintDevice &device, int first, int last) const
{
    if (!d->layout.finished())
        throw apperror(
            QStringLiteral("Report %1 was drawn before it was laid out").arg(d->model.name));
    const int count = d->layout.pagecount();
    if (last <= 0 || last > count)
        last = count;
    first = qBound(1, first, count);
    device.setPageLayout(pagelayout());
    QPainter painter;
    if (!painter.begin(&device))
        throw apperror(QStringLiteral("Cannot start printing the report %1").arg(d->model.name));
    const double scale = device.logicalDpiX() / dpi;
    // Many pages are laid out ahead by worker threads, as for a PDF.
    std::unique_ptr<reportahead> ahead;
    if (last - first + 1 >= 2 * reportahead::runpages)
        ahead = std::make_unique<reportahead>(
            d->model, d->data, d->layout, first - 1, last,
            reportahead::threadsfor(int(std::thread::hardware_concurrency())));
    for (int i = first; i <= last; ++i) {
        if (i > first)
            device.newPage();
        painter.save();
        painter.scale(scale, device.logicalDpiY() / dpi);
        if (ahead)
            d->painter.paint(painter, ahead->take(i - 1));
        else
            d->paint(painter, i - 1);
        painter.restore();
    }
    if (!painter.end())
        throw apperror(QStringLiteral("Cannot finish printing the report %1").arg(d->model.name));
}

void report::writepdf(const QString &file) const
{
    pdfjob job(*this, file);
    while (job.step(std::numeric_limits<int>::max()))
        ;
    job.finish();
}

struct report::pdfjob::state
{
    const report &r;
    // The PDF is written beside the file it replaces and takes its place
    // only once it is whole: a full disk or a failed page leaves the file
    // that was there as it was.
    wholefile out;
    std::unique_ptr<QPdfWriter> writer;
    QPainter painter;
    // A long report's pages are laid out ahead by worker threads.
    std::unique_ptr<reportahead> ahead;
    int next = 1;
    bool open = true;

    state(const report &report, const QString &file) : r(report), out(file) {}

    apperror refused()
    {
        return apperror(out.kind(),
                        QStringLiteral("The PDF file %1 could not be written: %2")
                            .arg(QDir::toNativeSeparators(out.target()), out.troublewords()),
                        1);
    }
};

report::pdfjob::pdfjob(const report &r, const QString &file)
    : m(std::make_unique<state>(r, file))
{
    if (!r.d->layout.finished())
        throw apperror(
            QStringLiteral("Report %1 was drawn before it was laid out").arg(r.d->model.name));
    if (!m->out.open())
        throw m->refused();
    m->writer = std::make_unique<QPdfWriter>(&m->out);
    m->writer->setResolution(int(dpi));
    m->writer->setCreator(QStringLiteral("Corvantis"));
    m->writer->setTitle(r.d->data.variable(QStringLiteral("caption"), r.d->model.name));
    m->writer->setPageLayout(r.pagelayout());
    if (!m->painter.begin(m->writer.get())) {
        cancel();
        throw apperror(QStringLiteral("Cannot start printing the report %1").arg(r.d->model.name));
    }
    const int count = r.d->layout.pagecount();
    if (count >= 2 * reportahead::runpages)
        m->ahead = std::make_unique<reportahead>(
            r.d->model, r.d->data, r.d->layout, 0, count,
            reportahead::threadsfor(int(std::thread::hardware_concurrency())));
}

report::pdfjob::~pdfjob()
{
    if (m->open)
        cancel();
}

int report::pdfjob::pages() const
{
    return m->r.d->layout.pagecount();
}

int report::pdfjob::written() const
{
    return m->next - 1;
}

bool report::pdfjob::step(int pages)
{
    const double scale = m->writer->logicalDpiX() / dpi;
    const double yscale = m->writer->logicalDpiY() / dpi;
    for (int k = 0; k < pages && m->next <= this->pages(); ++k, ++m->next) {
        if (m->next > 1)
            m->writer->newPage();
        m->painter.save();
        m->painter.scale(scale, yscale);
        if (m->ahead)
            m->r.d->painter.paint(m->painter, m->ahead->take(m->next - 1));
        else
            m->r.d->paint(m->painter, m->next - 1);
        m->painter.restore();
    }
    return m->next <= this->pages();
}

void report::pdfjob::finish()
{
    m->ahead.reset();
    m->painter.end();
    m->writer.reset();
    m->open = false;
    // A writer that could not start writes nothing at all; an empty file
    // is no PDF.
    if (m->out.kind() == trouble::program && m->out.written() == 0)
        m->out.fail(ENODATA);
    if (!m->out.commit())
        throw m->refused();
}

void report::pdfjob::cancel()
{
    m->ahead.reset();
    if (m->painter.isActive())
        m->painter.end();
    m->writer.reset();
    m->out.cancel();
    m->open = false;
}

} // namespace printing
