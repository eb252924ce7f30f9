// The painter of the report engine: a page description drawn on a picture.
#include "printing/reportpainter.h"
#include "printing/reporttemplate.h"
#include "support/programfolder.h"

#include <QImage>
#include <algorithm>
#include <array>
#include <QPainter>
#include <QtTest>

using namespace printing;

class tst_reportpainter : public QObject
{
    Q_OBJECT

private slots:
    void boxes_and_lines_are_drawn_where_they_are_placed();
    void an_empty_bar_leaves_no_trace();
    void text_is_drawn_on_its_baselines_in_its_colour();
    void a_picture_fills_its_frame_keeping_its_shape();
};

namespace {

// The page drawn at 1 pixel per millimetre on a white picture 100 mm square.
QImage drawn(const pagedescription &page, const reportpainter &painter = reportpainter())
{
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.scale(1 / mmtodots, 1 / mmtodots);
    painter.paint(p, page);
    return image;
}

QRectF mm(double x, double y, double w, double h)
{
    return QRectF(x * mmtodots, y * mmtodots, w * mmtodots, h * mmtodots);
}

// The box round the pixels of the picture inked in `colour` (red, green or
// blue), softened edges too: those whose colour's channel leads.
QRect inked(const QImage &image, const QColor &colour)
{
    auto channels = [](const QColor &c) { return std::array<int, 3>{c.red(), c.green(), c.blue()}; };
    const std::array<int, 3> want = channels(colour);
    const int lead = int(std::max_element(want.begin(), want.end()) - want.begin());
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const std::array<int, 3> c = channels(image.pixelColor(x, y));
            bool leads = true;
            for (int k = 0; k < 3; ++k)
                if (k != lead && c[size_t(lead)] < c[size_t(k)] + 40)
                    leads = false;
            if (leads)
                box |= QRect(x, y, 1, 1);
        }
    return box;
}

} // namespace

void tst_reportpainter::boxes_and_lines_are_drawn_where_they_are_placed()
{
    pagedescription page;
    drawop box;
    box.what = drawop::box;
    box.rect = mm(10, 20, 30, 15);
    box.fill = QColor(Qt::red);
    box.penstyle = Qt::NoPen;
    page.ops.push_back(box);
    drawop line;
    line.what = drawop::line;
    line.rect = mm(5, 60, 80, 0);
    line.color = QColor(Qt::blue);
    line.penwidth = 2 * mmtodots;
    page.ops.push_back(line);
    const QImage image = drawn(page);
    QCOMPARE(inked(image, Qt::red), QRect(10, 20, 30, 15));
    const QRect rule = inked(image, Qt::blue);
    QCOMPARE(rule.left(), 5);
    QCOMPARE(rule.right(), 84);
    QCOMPARE(rule.top(), 59);
    QCOMPARE(rule.bottom(), 60);
    // Nothing else is drawn.
    QCOMPARE(image.pixelColor(50, 90), QColor(Qt::white));
}

void tst_reportpainter::an_empty_bar_leaves_no_trace()
{
    pagedescription page;
    drawop bar;
    bar.what = drawop::box;
    bar.rect = mm(10, 10, 0, 5);
    bar.fill = QColor(Qt::red);
    bar.penstyle = Qt::NoPen;
    page.ops.push_back(bar);
    const QImage image = drawn(page);
    QCOMPARE(inked(image, Qt::red), QRect());
    // The same bar with a frame draws its frame.
    page.ops.front().penstyle = Qt::SolidLine;
    page.ops.front().color = QColor(Qt::red);
    page.ops.front().penwidth = 2 * mmtodots;
    QVERIFY(!inked(drawn(page), Qt::red).isEmpty());
}

void tst_reportpainter::text_is_drawn_on_its_baselines_in_its_colour()
{
    pagedescription page;
    drawop text;
    text.what = drawop::text;
    text.font = textstyle::body().font;
    text.font.setPixelSize(qRound(8 * mmtodots)); // capitals about 5 mm high
    text.color = QColor(0, 128, 0);
    text.lines = {textline{QStringLiteral("HHHH"), QPointF(10 * mmtodots, 30 * mmtodots)},
                  textline{QStringLiteral("HH"), QPointF(10 * mmtodots, 60 * mmtodots)}};
    page.ops.push_back(text);
    const QImage image = drawn(page);
    const QRect ink = inked(image, QColor(0, 128, 0));
    // From the first line's capitals down to the second line's baseline.
    QVERIFY2(ink.left() >= 10 && ink.left() <= 12, qPrintable(QString::number(ink.left())));
    QVERIFY2(ink.top() >= 23 && ink.top() < 30, qPrintable(QString::number(ink.top())));
    QVERIFY2(qAbs(ink.bottom() - 59) <= 1, qPrintable(QString::number(ink.bottom())));
    // The second line is half as long as the first.
    int firstright = 0, secondright = 0;
    for (int x = 0; x < image.width(); ++x) {
        if (qGray(image.pixel(x, 28)) < 200)
            firstright = x;
        if (qGray(image.pixel(x, 58)) < 200)
            secondright = x;
    }
    QVERIFY(firstright > secondright + 8);
}

void tst_reportpainter::a_picture_fills_its_frame_keeping_its_shape()
{
    programfolder folder;
    QImage wide(40, 20, QImage::Format_RGB32);
    wide.fill(Qt::red);
    QVERIFY(wide.save(folder.file(QStringLiteral("wide.png"))));
    pagedescription page;
    drawop picture;
    picture.what = drawop::picture;
    picture.rect = mm(10, 10, 40, 40);
    picture.image = QStringLiteral("WIDE.PNG"); // found without regard to case
    page.ops.push_back(picture);
    drawop missing = picture;
    missing.rect = mm(60, 60, 30, 30);
    missing.image = QStringLiteral("nothere.png");
    page.ops.push_back(missing);
    const reportpainter painter;
    const QImage image = drawn(page, painter);
    // Twice as wide as high, centred in the square frame.
    const QRect red = inked(image, Qt::red);
    QCOMPARE(red.width(), 40);
    QVERIFY2(qAbs(red.height() - 20) <= 1, qPrintable(QString::number(red.height())));
    QVERIFY(qAbs(red.center().y() - 30) <= 1);
    // A picture that is not there draws nothing, and the one that is stays
    // drawn from what was read the first time.
    QVERIFY(QFile::remove(folder.file(QStringLiteral("wide.png"))));
    QCOMPARE(inked(drawn(page, painter), Qt::red), red);
}

QTEST_MAIN(tst_reportpainter)
#include "tst_reportpainter.moc"
