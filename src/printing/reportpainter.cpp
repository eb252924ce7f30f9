/*
 * Turns a page description into painter calls, working through its ops in order so that a later
 * one covers an earlier one. Font, pen and brush carry over from op to op, so each case sets what
 * it draws with. Picture ops go through a cache that outlives the call, keyed by the file name as
 * the data gives it.
 */
#include "printing/reportpainter.h"

#include "platform/pathresolver.h"

#include <QImageReader>
#include <QPainter>

namespace printing {

QImage reportpainter::picture(const QString &file) const
{
    const auto it = mimages.constFind(file);
    if (it != mimages.cend())
        return it.value();
    QImage img;
    const QString path = pathresolver::resolve(file);
    if (!path.isEmpty()) {
        QImageReader r(path);
        // Turns the picture as its metadata asks, so the size paint() fits is that of the upright
        // picture.
        r.setAutoTransform(true);
        img = r.read();
    }
    // A null image is kept too: a file that is missing or unreadable is tried once, not on every
    // repaint.
    mimages.insert(file, img);
    return img;
}

void reportpainter::paint(QPainter &p, const pagedescription &page) const
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // A font is set only when it changes: setting one costs a PDF writer as
    // much as a line of text, and most texts of a page share a few styles.
    const QFont *font = nullptr;
    for (const drawop &op : page.ops) {
        switch (op.what) {
        case drawop::text:
            if (!font || !(*font == op.font)) {
                p.setFont(op.font);
                font = &op.font;
            }
            p.setPen(op.color);
            for (const textline &l : op.lines)
                p.drawText(l.pos, l.text);
            break;
        case drawop::line:
            p.setPen(QPen(op.color, op.penwidth, op.penstyle, Qt::FlatCap));
            // The rect's size is the line's run: height 0 gives a level line, width 0 an upright
            // one, both nonzero a diagonal.
            p.drawLine(op.rect.topLeft(), QPointF(op.rect.right(), op.rect.top() + op.rect.height()));
            break;
        case drawop::box:
            // An empty bar leaves no trace (a viewer draws a hairline).
            if (op.penstyle == Qt::NoPen && op.rect.isEmpty())
                break;
            p.setPen(op.penstyle == Qt::NoPen ? QPen(Qt::NoPen)
                                              : QPen(op.color, op.penwidth, op.penstyle));
            p.setBrush(op.fill.isValid() ? QBrush(op.fill) : QBrush(Qt::NoBrush));
            if (op.radius > 0)
                p.drawRoundedRect(op.rect, op.radius, op.radius);
            else
                p.drawRect(op.rect);
            break;
        case drawop::picture: {
            if (op.image.isEmpty())
                break;
            const QImage img = picture(op.image);
            if (img.isNull())
                break;
            // Fitted whole and centred: a 400 x 200 picture in a 100 x 100 rect becomes 100 x 50,
            // with 25 left above and below.
            QSizeF size = img.size();
            size.scale(op.rect.size(), Qt::KeepAspectRatio);
            const QRectF target(op.rect.center().x() - size.width() / 2,
                                op.rect.center().y() - size.height() / 2, size.width(),
                                size.height());
            p.drawImage(target, img);
            break;
        }
        }
    }
    p.restore();
}

} // namespace printing
