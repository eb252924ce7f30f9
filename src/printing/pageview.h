#pragma once

#include "printing/reportpreview.h"

#include <QHash>
#include <QList>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QWidget>
#include <QtMath>

namespace printing {

// The preview's pages one under the other, each drawn when it first comes
// into view and kept for a while, so that scrolling stays smooth and a
// report of a thousand pages costs no more to open than one of ten. Only the
// preview uses it (and reaches into it as its friend).
class pageview : public QWidget
{
public:
    static constexpr int pagegap = 18;
    static inline const QColor desk = QColor(0x5b, 0x64, 0x70);

    explicit pageview(reportpreview *owner) : QWidget(owner), mowner(owner)
    {
        setObjectName(QStringLiteral("pageview"));
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    // Pixels per engine unit at the current zoom.
    double scale() const { return mscale; }
    void setscale(double s)
    {
        mscale = s;
        forget();
        const QSizeF paper = mowner->mreport.pagesize() * s;
        mpagesize = QSize(qCeil(paper.width()), qCeil(paper.height()));
        setpages();
    }
    // As tall as the pages laid out so far.
    void setpages()
    {
        const int pages = qMax(1, mowner->pagecount());
        resize(qMax(mpagesize.width() + 2 * pagegap, parentWidget() ? parentWidget()->width() : 0),
               pages * (mpagesize.height() + pagegap) + pagegap);
        update();
    }
    // Lets go of every page drawn (they named a page count not known then).
    void forget()
    {
        mcache.clear();
        morder.clear();
        update();
    }
    int pagetop(int index) const { return pagegap + index * (mpagesize.height() + pagegap); }
    int pageat(int y) const
    {
        const int step = mpagesize.height() + pagegap;
        return step > 0 ? qBound(0, (y - pagegap / 2) / step, mowner->pagecount() - 1) : 0;
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter p(this);
        p.fillRect(event->rect(), desk);
        const int pages = mowner->pagecount();
        if (pages <= 0 || mpagesize.isEmpty())
            return;
        const int x = qMax(pagegap, (width() - mpagesize.width()) / 2);
        const int first = pageat(event->rect().top());
        int last = first;
        for (int i = first; i < pages; ++i) {
            const int y = pagetop(i);
            if (y > event->rect().bottom())
                break;
            const QRect frame(QPoint(x, y), mpagesize);
            p.fillRect(frame.translated(3, 3), QColor(0, 0, 0, 70));
            p.drawPixmap(frame.topLeft(), pixmap(i));
            last = i;
        }
        trim(first, last);
    }

private:
    // Pictures of pages kept drawn: those in view always, the others drawn
    // last while all of them together take no more than this. Each is the
    // whole page at the zoom: about 5 MB at Fit Width on a small screen,
    // four times that on a large one, a few hundred KB at 25%, so that a
    // count of pages would be too many at one zoom and too few at another.
    // The engine lays a page out again in a few milliseconds, so the budget
    // holds the page or two either side of the view at Fit Width, not more:
    // the program as a whole stays within 90 MB through a list of the whole
    // bank.
    static constexpr qint64 cachebytes = 8 * 1024 * 1024;

    QPixmap pixmap(int index)
    {
        const auto it = mcache.constFind(index);
        if (it != mcache.cend())
            return it.value();
        const qreal ratio = devicePixelRatioF();
        QPixmap pm(mpagesize * ratio);
        pm.setDevicePixelRatio(ratio);
        pm.fill(Qt::white);
        try {
            QPainter p(&pm);
            p.scale(mscale, mscale);
            mowner->mreport.paintpage(p, index);
        } catch (const std::exception &e) {
            mowner->fail(QString::fromUtf8(e.what()));
        }
        mcache.insert(index, pm);
        morder.append(index);
        return pm;
    }

    // Lets go of the pictures drawn longest ago, except those of the pages
    // `first` to `last` in view, until the rest fit in the budget.
    void trim(int first, int last)
    {
        auto bytes = [](const QPixmap &pm) {
            return qint64(pm.width()) * pm.height() * qMax(1, pm.depth() / 8);
        };
        qint64 total = 0;
        for (const QPixmap &pm : std::as_const(mcache))
            total += bytes(pm);
        for (qsizetype k = 0; k < morder.size() && total > cachebytes;) {
            const int index = morder.at(k);
            if (index >= first && index <= last) {
                ++k;
                continue;
            }
            total -= bytes(mcache.value(index));
            mcache.remove(index);
            morder.removeAt(k);
        }
    }

    reportpreview *mowner;
    double mscale = 0.1;
    QSize mpagesize;
    QHash<int, QPixmap> mcache;
    QList<int> morder;
};

} // namespace printing
