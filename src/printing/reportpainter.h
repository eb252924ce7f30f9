#pragma once

#include "printing/reportpage.h"

#include <QHash>
#include <QImage>
#include <QString>

class QPainter;

// Draws a page description with a painter whose coordinates are already in
// the engine's unit with (0,0) at the paper's corner: the same calls on the
// preview's pictures, a printer and a PDF file. Pictures are read once and
// kept.
namespace printing {

class reportpainter
{
public:
    void paint(QPainter &p, const pagedescription &page) const;

private:
    QImage picture(const QString &file) const;
    mutable QHash<QString, QImage> mimages;
};

} // namespace printing
