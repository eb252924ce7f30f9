// How a closed question looks: the last seconds of its countdown stand out,
// and a question closed by its time is told apart from a wrong answer by the
// state the options are left in.
#include "quizfixture.h"

#include "controls/graphicalbutton.h"
#include "controls/mylabel.h"
#include "controls/myoptiongroup.h"
#include "quiz/frmoptions.h"
#include "quiz/myquiztimer.h"
#include "quiz/registerforms.h"

#include <QImage>
#include <QPointer>
#include <QTest>
#include <cstdlib>

class tst_answerlook : public quizformtest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void last_five_seconds_count_down_in_red();
    void time_out_and_wrong_answer_look_different_data();
    void time_out_and_wrong_answer_look_different();
    void each_outcome_shows_in_the_boxes_data();
    void each_outcome_shows_in_the_boxes();
    void hover_is_neutral_and_the_focus_ring_shows();
    void a_miss_tells_the_answer_and_why_data();
    void a_miss_tells_the_answer_and_why();

private:
    frmoptions *open();
    // Closes the first question: "right", "wrong" or "timed out".
    void close(const QString &outcome);
    // The colour inside option box `position`, or its letter badge, as drawn.
    QColor boxcolour(const QImage &shot, int position, bool letter) const;
    QColor countdowncolour() const;

    QPointer<frmoptions> mform;
};

void tst_answerlook::init()
{
    startquiz(42, 10);
    quiz::registerforms();
    formlauncher::add(QStringLiteral("frmrepeatoptions"),
                      [](const QVariantList &, QWidget *) { return nullptr; });
}

void tst_answerlook::cleanup()
{
    delete mform.data();
    closesummarystandin();
    endquiz();
}

frmoptions *tst_answerlook::open()
{
    QWidget *w =
        formlauncher::open(QStringLiteral("frmoptions"), {3, 10, false, false, false}, nullptr);
    mform = qobject_cast<frmoptions *>(w);
    if (mform)
        QApplication::setActiveWindow(mform);
    return mform;
}

QColor tst_answerlook::countdowncolour() const
{
    auto *timer = mform->findChild<myquiztimer *>(QStringLiteral("Myquiztimer1"));
    return timer->counterlabel()->palette().color(QPalette::WindowText);
}

void tst_answerlook::last_five_seconds_count_down_in_red()
{
    QVERIFY(open());
    auto *timer = mform->findChild<myquiztimer *>(QStringLiteral("Myquiztimer1"));
    QVERIFY(timer);
    QCOMPARE(timer->countertext(), QStringLiteral("10"));
    const QColor normal = countdowncolour();
    QVERIFY(!timer->warningshown());
    for (int shown = 9; shown >= 6; --shown) {
        timer->tick();
        QCOMPARE(timer->countertext(), QString::number(shown));
        QVERIFY2(!timer->warningshown(), qPrintable(timer->countertext()));
    }
    timer->tick();
    QCOMPARE(timer->countertext(), QStringLiteral("5"));
    QVERIFY(timer->warningshown());
    const QColor warning = countdowncolour();
    QVERIFY(warning != normal);
    QVERIFY(warning.red() > 200 && warning.green() < 120);
    while (timer->countertext() != QLatin1String("0"))
        timer->tick();
    QCOMPARE(countdowncolour(), warning);
    // The next question starts in the ordinary colour.
    timer->tick();
    mform->greettick();
    mform->nextclick();
    QCOMPARE(mform->currentque(), 2);
    QCOMPARE(timer->countertext(), QStringLiteral("10"));
    QCOMPARE(countdowncolour(), normal);
}

void tst_answerlook::time_out_and_wrong_answer_look_different_data()
{
    QTest::addColumn<bool>("timedout");
    QTest::newRow("time out") << true;
    QTest::newRow("wrong answer") << false;
}

void tst_answerlook::time_out_and_wrong_answer_look_different()
{
    QFETCH(bool, timedout);
    QVERIFY(open());
    const int right = mform->correctoption();
    const int wrong = right % 4 + 1;
    if (timedout) {
        auto *timer = mform->findChild<myquiztimer *>(QStringLiteral("Myquiztimer1"));
        while (timer->isticking() || timer->countertext() != QLatin1String("0"))
            timer->tick();
    } else {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : mform.data(),
                        Qt::Key(Qt::Key_A + wrong - 1));
    }
    auto *group = mform->findChild<myoptiongroup *>(QStringLiteral("Myoptiongroup2"));
    const QColor green(0, 127, 73);
    const QColor red(200, 0, 0);
    const char letters[] = {'A', 'B', 'C', 'D'};
    for (int k = 1; k <= 4; ++k) {
        const QString name = QStringLiteral("btn%1Option").arg(QLatin1Char(letters[k - 1]));
        auto *box = mform->findChild<graphicalbutton *>(name);
        QVERIFY2(box, qPrintable(name));
        // Whatever closed the question, nothing takes an answer any more.
        QVERIFY2(box->disable(), qPrintable(name));
        QColor expected = k == right ? green : QColor(Qt::black);
        if (!timedout && k == wrong)
            expected = red;
        QCOMPARE(box->fontcolor(), expected);
        QCOMPARE(group->option(k)->forecolor(), expected);
    }
}

void tst_answerlook::close(const QString &outcome)
{
    const int right = mform->correctoption();
    if (outcome == QLatin1String("timed out")) {
        auto *timer = mform->findChild<myquiztimer *>(QStringLiteral("Myquiztimer1"));
        while (timer->isticking() || timer->countertext() != QLatin1String("0"))
            timer->tick();
    } else {
        const int chosen = outcome == QLatin1String("right") ? right : right % 4 + 1;
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : mform.data(),
                        Qt::Key(Qt::Key_A + chosen - 1));
    }
}

QColor tst_answerlook::boxcolour(const QImage &shot, int position, bool letter) const
{
    const QString name = QStringLiteral("btn%1%2")
                             .arg(QLatin1Char(char('A' + position - 1)))
                             .arg(letter ? QString() : QStringLiteral("Option"));
    auto *box = mform->findChild<graphicalbutton *>(name);
    // Away from the text: the right end of an option box, the rim of a badge.
    const QRect g = box->geometry();
    const QPoint at =
        letter ? QPoint(g.left() + 6, g.center().y()) : QPoint(g.right() - 20, g.center().y());
    return shot.pixelColor(at * shot.devicePixelRatio());
}

namespace {

enum class hue { cream, palegreen, palered, green, red, neutral };

hue classify(const QColor &c)
{
    const int r = c.red(), g = c.green(), b = c.blue();
    if (r > 200 && g > 200 && b > 200 && b >= r - 8 && std::abs(r - g) < 16)
        return hue::neutral;
    if (r > 230 && g > 230 && b < r - 10)
        return hue::cream;
    if (g > 200 && g > r + 10 && g > b + 10)
        return hue::palegreen;
    if (r > 220 && r > g + 15 && r > b + 15 && g > 150)
        return hue::palered;
    if (g > r + 40 && g > b + 20)
        return hue::green;
    if (r > g + 80 && r > b + 80)
        return hue::red;
    return hue::neutral;
}

} // namespace

void tst_answerlook::each_outcome_shows_in_the_boxes_data()
{
    QTest::addColumn<QString>("outcome");
    QTest::newRow("right answer") << QStringLiteral("right");
    QTest::newRow("wrong answer") << QStringLiteral("wrong");
    QTest::newRow("time out") << QStringLiteral("timed out");
}

void tst_answerlook::each_outcome_shows_in_the_boxes()
{
    QFETCH(QString, outcome);
    QVERIFY(open());
    mform->show();
    const int right = mform->correctoption();
    const int wrong = right % 4 + 1;
    const QImage before = mform->grab().toImage();
    for (int k = 1; k <= 4; ++k)
        QCOMPARE(int(classify(boxcolour(before, k, false))), int(hue::cream));
    close(outcome);
    const QImage after = mform->grab().toImage();
    for (int k = 1; k <= 4; ++k) {
        hue box = hue::cream;
        hue badge = hue::cream;
        if (k == right) {
            box = hue::palegreen;
            badge = hue::green;
        } else if (k == wrong && outcome == QLatin1String("wrong")) {
            box = hue::palered;
            badge = hue::red;
        }
        const QColor b = boxcolour(after, k, false);
        const QColor l = boxcolour(after, k, true);
        QVERIFY2(classify(b) == box, qPrintable(QStringLiteral("box %1: %2").arg(k).arg(b.name())));
        QVERIFY2(classify(l) == badge,
                 qPrintable(QStringLiteral("badge %1: %2").arg(k).arg(l.name())));
    }
}

void tst_answerlook::hover_is_neutral_and_the_focus_ring_shows()
{
    QVERIFY(open());
    mform->show();
    auto *box = mform->findChild<graphicalbutton *>(QStringLiteral("btnBOption"));
    auto *badge = mform->findChild<graphicalbutton *>(QStringLiteral("btnB"));
    box->mouseenter();
    badge->mouseenter();
    const QImage shot = mform->grab().toImage();
    QCOMPARE(int(classify(boxcolour(shot, 2, false))), int(hue::neutral));
    QCOMPARE(int(classify(boxcolour(shot, 2, true))), int(hue::neutral));
    box->mouseleave();
    badge->mouseleave();

    // The ring round the letter with the focus stands out on the navy ground.
    auto *group = mform->findChild<myoptiongroup *>(QStringLiteral("Myoptiongroup1"));
    group->option(3)->setFocus();
    auto *ring = mform->findChild<QWidget *>(QStringLiteral("shpOptions"));
    QVERIFY(ring->isVisibleTo(mform));
    const QImage focused = mform->grab().toImage();
    const QRect g = ring->geometry();
    const QColor edge =
        focused.pixelColor(QPoint(g.left() + 1, g.center().y()) * focused.devicePixelRatio());
    QVERIFY2(edge.red() > 200 && edge.green() > 150 && edge.blue() < 100, qPrintable(edge.name()));
}

void tst_answerlook::a_miss_tells_the_answer_and_why_data()
{
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<bool>("told");
    QTest::newRow("right answer") << QStringLiteral("right") << false;
    QTest::newRow("wrong answer") << QStringLiteral("wrong") << true;
    QTest::newRow("time out") << QStringLiteral("timed out") << true;
}

void tst_answerlook::a_miss_tells_the_answer_and_why()
{
    QFETCH(QString, outcome);
    QFETCH(bool, told);
    QVERIFY(open());
    auto *box = mform->findChild<mylabel *>(QStringLiteral("txtHintMsg"));
    auto *notice = mform->findChild<mylabel *>(QStringLiteral("Mylabel1"));
    close(outcome);
    const QString answer = QStringLiteral("Who won the first World Cup? option B");
    if (!told) {
        QVERIFY(!box->text().contains(answer));
        return;
    }
    QVERIFY(box->isVisibleTo(mform));
    QVERIFY(!notice->isVisibleTo(mform));
    QVERIFY2(box->text().contains(answer), qPrintable(box->text()));
    QVERIFY(box->text().contains(QStringLiteral("About the Who won the first World Cup?")));
    // The callouts stay as they are.
    QVERIFY(mform->findChild<QWidget *>(QStringLiteral("imgGreet"))->isVisibleTo(mform));
    // Waiting for Next the box still says it; the next question clears it.
    mform->greettick();
    QVERIFY(box->isVisibleTo(mform));
    mform->nextclick();
    mform->guardtick();
    QCOMPARE(mform->currentque(), 2);
    QVERIFY(!box->isVisibleTo(mform));
    QVERIFY(notice->isVisibleTo(mform));
}

QTEST_MAIN(tst_answerlook)
#include "tst_answerlook.moc"
