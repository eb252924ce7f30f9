// A quiz panel that fills a projector: it grows with the main window, draws
// its design larger with it, and fills the screen on F11, while at its
// design size of 760 by 440 every control stands where it always stood.
#include "controls/graphicalbutton.h"
#include "controls/myimage.h"
#include "controls/mylabel.h"
#include "quiz/frmoptions.h"
#include "quiz/myquiztimer.h"
#include "quiz/registerforms.h"
#include "quizfixture.h"
#include "shell/frmstart.h"
#include "shell/mainwindow.h"

#include <QImage>
#include <QPointer>
#include <QScreen>
#include <QtTest>

class tst_quizview : public quizformtest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void at_its_design_size_the_panel_is_drawn_as_designed();
    void a_larger_panel_draws_the_design_larger_data();
    void a_larger_panel_draws_the_design_larger();
    void the_panel_grows_with_the_main_window_data();
    void the_panel_grows_with_the_main_window();
    void f11_fills_the_screen_and_leaves_it_again_data();
    void f11_fills_the_screen_and_leaves_it_again();

private:
    frmoptions *open();
    template <typename T> T *child(const char *name)
    {
        T *w = mform->findChild<T *>(QLatin1String(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    int px(const char *name) { return QFontInfo(child<QWidget>(name)->font()).pixelSize(); }
    int counterpx()
    {
        return QFontInfo(child<myquiztimer>("score")->counterlabel()->font()).pixelSize();
    }

    QPointer<frmoptions> mform;
    std::unique_ptr<mainwindow> mwindow;
};

void tst_quizview::init()
{
    startquiz(42, 10);
    quiz::registerforms();
}

void tst_quizview::cleanup()
{
    delete mform.data();
    mwindow.reset();
    endquiz();
}

frmoptions *tst_quizview::open()
{
    QWidget *w =
        formlauncher::open(QStringLiteral("frmoptions"), {3, 10, false, false, false}, nullptr);
    mform = qobject_cast<frmoptions *>(w);
    if (mform) {
        QApplication::setActiveWindow(mform);
        if (!QTest::qWaitForWindowExposed(mform))
            qWarning("quiz form not exposed");
    }
    return mform;
}

void tst_quizview::at_its_design_size_the_panel_is_drawn_as_designed()
{
    QVERIFY(open());
    QCOMPARE(mform->size(), QSize(760, 440));
    QCOMPARE(mform->scale(), 1.0);
    QCOMPARE(child<QWidget>("lblword")->geometry(), QRect(40, 58, 690, 52));
    QCOMPARE(child<QWidget>("btnAOption")->geometry(), QRect(127, 124, 560, 46));
    QCOMPARE(child<QWidget>("btnD")->geometry(), QRect(73, 274, 46, 46));
    QCOMPARE(child<QWidget>("btnNext")->geometry(), QRect(648, 338, 96, 34));
    QCOMPARE(counterpx(), 14);
    QCOMPARE(px("Mylabel1"), 12);
    // The window manager may make it larger: no maximum is set.
    QVERIFY(mform->maximumWidth() > 760);
}

void tst_quizview::a_larger_panel_draws_the_design_larger_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<double>("factor");
    QTest::addColumn<QPoint>("offset"); // where the design stands in the panel
    QTest::newRow("twice the design") << QSize(1520, 880) << 2.0 << QPoint(0, 0);
    QTest::newRow("wider: centred across") << QSize(1600, 880) << 2.0 << QPoint(40, 0);
    QTest::newRow("taller: centred down") << QSize(1140, 700) << 1.5 << QPoint(0, 20);
}

void tst_quizview::a_larger_panel_draws_the_design_larger()
{
    QFETCH(QSize, size);
    QFETCH(double, factor);
    QFETCH(QPoint, offset);
    QVERIFY(open());
    const int optionpx =
        QFontInfo(child<graphicalbutton>("btnAOption")->label()->font()).pixelSize();
    const int questionpx = px("lblword");
    mform->resize(size);
    QCOMPARE(mform->size(), size);
    QCOMPARE(mform->scale(), factor);
    auto at = [&](const QRect &design) {
        return QRect(QPoint(qRound(design.left() * factor), qRound(design.top() * factor)),
                     QPoint(qRound((design.left() + design.width()) * factor) - 1,
                            qRound((design.top() + design.height()) * factor) - 1))
            .translated(offset);
    };
    QCOMPARE(child<QWidget>("btnAOption")->geometry(), at(QRect(127, 124, 560, 46)));
    QCOMPARE(child<QWidget>("btnDOption")->geometry(), at(QRect(127, 274, 560, 46)));
    QCOMPARE(child<QWidget>("lblword")->geometry(), at(QRect(40, 58, 690, 52)));
    QCOMPARE(child<QWidget>("btnNext")->geometry(), at(QRect(648, 338, 96, 34)));
    // The ground is drawn with the design; what is left round it is navy.
    QCOMPARE(child<QWidget>("Myimage1")->geometry(), at(QRect(0, 0, 760, 440)));
    if (offset != QPoint(0, 0)) {
        const QImage shot = mform->grab().toImage();
        const QColor margin =
            shot.pixelColor(QPoint(offset.x() / 2, offset.y() / 2) * shot.devicePixelRatio());
        QCOMPARE(margin, QColor(0x1b, 0x2a, 0x4a));
    }
    // The pictures of a button fill it at every size.
    auto *box = child<graphicalbutton>("btnAOption");
    QCOMPARE(box->picture(graphicalbutton::stateregular)->geometry(), box->rect());
    // The texts grow with it.
    QCOMPARE(counterpx(), qRound(14 * factor));
    QCOMPARE(px("Mylabel1"), qRound(12 * factor));
    QVERIFY(QFontInfo(box->label()->font()).pixelSize() > optionpx);
    QVERIFY(px("lblword") > questionpx);

    // Back at the design size nothing has drifted.
    mform->resize(760, 440);
    QCOMPARE(mform->scale(), 1.0);
    QCOMPARE(child<QWidget>("btnAOption")->geometry(), QRect(127, 124, 560, 46));
    QCOMPARE(counterpx(), 14);
    QCOMPARE(QFontInfo(box->label()->font()).pixelSize(), optionpx);
    QCOMPARE(px("lblword"), questionpx);
}

void tst_quizview::the_panel_grows_with_the_main_window_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<bool>("grown");
    QTest::newRow("the smallest main window") << QSize(795, 520) << false;
    QTest::newRow("a large main window") << QSize(1280, 860) << true;
}

void tst_quizview::the_panel_grows_with_the_main_window()
{
    QFETCH(QSize, window);
    QFETCH(bool, grown);
    globals().reset();
    mwindow = std::make_unique<mainwindow>();
    mwindow->setCentralWidget(new frmstart);
    mwindow->resize(window);
    mwindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(mwindow.get()));
    QVERIFY(open());
    QCOMPARE(mform->parentWidget(), static_cast<QWidget *>(mwindow.get()));
    const QSize room = mwindow->centralWidget()->size();
    if (!grown) {
        QCOMPARE(mform->size(), QSize(760, 440));
    } else {
        QVERIFY(mform->width() > 760);
        QVERIFY(mform->width() <= room.width() && mform->height() <= room.height());
        // The proportions stay, within a pixel.
        QVERIFY(std::abs(mform->width() * 440 - mform->height() * 760) <= 760);
        QVERIFY(mform->scale() > 1.0);
    }
    // And back down with the window.
    mwindow->resize(795, 520);
    QTRY_COMPARE(mform->size(), QSize(760, 440));
    QCOMPARE(mform->scale(), 1.0);
}

void tst_quizview::f11_fills_the_screen_and_leaves_it_again_data()
{
    QTest::addColumn<int>("leave");
    QTest::newRow("F11, then F11") << int(Qt::Key_F11);
    QTest::newRow("F11, then Esc") << int(Qt::Key_Escape);
}

void tst_quizview::f11_fills_the_screen_and_leaves_it_again()
{
    QFETCH(int, leave);
    QVERIFY(open());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F11);
    QVERIFY(mform->fullscreen());
    QTRY_COMPARE(mform->size(), mform->screen()->geometry().size());
    QCOMPARE(mform->scale(), quizscale::factor(mform->size()));
    QVERIFY(mform->rect().contains(child<QWidget>("Myimage1")->geometry()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(leave));
    QVERIFY(!mform->fullscreen());
    QTRY_COMPARE(mform->size(), QSize(760, 440));
    // Esc there only left the full screen: nothing asked to quit.
    QVERIFY(mrec->messages().isEmpty());
    QVERIFY(mform->isVisible());
    QVERIFY(!mform->blnendtest());
}

QTEST_MAIN(tst_quizview)
#include "tst_quizview.moc"
