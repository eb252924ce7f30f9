// The close button on its own, below the forms: it asks its window through
// confirmclose() and releases it through release(), and a window that has
// neither is closed, or, when a question is due, kept.
#include "controls/myclosebutton.h"

#include <QPointer>
#include <QtTest>

// A window with the two methods that the program's forms give the button.
class askingwindow : public QWidget
{
    Q_OBJECT

public:
    bool answer = false;
    QStringList asked;
    int releases = 0;
    int saves = 0;
    Q_INVOKABLE bool confirmclose(const QString &text)
    {
        asked << text;
        return answer;
    }
    Q_INVOKABLE void release() { ++releases; }
    Q_INVOKABLE void savenow() { ++saves; }
};

class tst_myclosebutton : public QObject
{
    Q_OBJECT

private slots:
    void the_window_answers_and_is_released_data();
    void the_window_answers_and_is_released();
    void a_plain_window_closes_unless_a_question_is_due_data();
    void a_plain_window_closes_unless_a_question_is_due();
    void a_click_action_replaces_closing();
};

void tst_myclosebutton::the_window_answers_and_is_released_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<int>("releases");
    QTest::addColumn<int>("saves");
    QTest::newRow("not asked") << false << false << 1 << 0;
    QTest::newRow("Yes saves and releases") << true << true << 1 << 1;
    QTest::newRow("No keeps the window") << true << false << 0 << 0;
}

void tst_myclosebutton::the_window_answers_and_is_released()
{
    QFETCH(bool, confirm);
    QFETCH(bool, answer);
    QFETCH(int, releases);
    QFETCH(int, saves);
    askingwindow window;
    window.answer = answer;
    auto *button = new myclosebutton(&window);
    button->setconfirmbeforeclose(confirm);
    button->setconfirmmessage(QStringLiteral("Keep the new name?"));
    button->setsavemethod(QStringLiteral("savenow"));
    window.show();
    button->click();
    QCOMPARE(window.asked,
             confirm ? QStringList{QStringLiteral("Keep the new name?")} : QStringList{});
    QCOMPARE(window.releases, releases);
    QCOMPARE(window.saves, saves);
    // Releasing is the window's business: the button does not close it too.
    QVERIFY(window.isVisible());
}

void tst_myclosebutton::a_plain_window_closes_unless_a_question_is_due_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<bool>("closed");
    QTest::newRow("no question: closed") << false << true;
    QTest::newRow("a question nobody can ask: kept") << true << false;
}

void tst_myclosebutton::a_plain_window_closes_unless_a_question_is_due()
{
    QFETCH(bool, confirm);
    QFETCH(bool, closed);
    QWidget window;
    auto *button = new myclosebutton(&window);
    button->setconfirmbeforeclose(confirm);
    window.show();
    button->click();
    QCOMPARE(window.isVisible(), !closed);
}

void tst_myclosebutton::a_click_action_replaces_closing()
{
    askingwindow window;
    auto *button = new myclosebutton(&window);
    int clicks = 0;
    button->setclickaction([&clicks] { ++clicks; });
    window.show();
    button->click();
    QCOMPARE(clicks, 1);
    QCOMPARE(window.releases, 0);
    button->setclickaction({});
    button->click();
    QCOMPARE(window.releases, 1);
}

QTEST_MAIN(tst_myclosebutton)
#include "tst_myclosebutton.moc"
