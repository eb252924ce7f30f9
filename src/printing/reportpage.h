#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <vector>

// A page as the layout leaves it and the painter draws it: what goes where,
// in the engine's unit (report::dpi) from the paper's top left corner, every
// text already broken into lines at their baselines. Nothing in it refers
// back to the template or the rows.
namespace printing {

struct textline
{
    QString text;
    QPointF pos; // baseline start
};

struct drawop
{
    // In the order of the template's elements.
    enum kind { text, picture, line, box };
    kind what = text;
    QRectF rect;
    QFont font;
    QColor color;
    QColor fill;
    double penwidth = 0;
    double radius = 0;
    Qt::PenStyle penstyle = Qt::SolidLine;
    QList<textline> lines;
    QString image; // the picture's file as the data names it
};

struct pagedescription
{
    std::vector<drawop> ops;
};

} // namespace printing
