// Tools > Header and Footer...: the texts as typed, pasted, defaulted,
// stored and cancelled.
#include "printing/frmrephead.h"
#include "printing/registerforms.h"
#include "shell/formlauncher.h"
#include "shell/globals.h"
#include "shell/helpkey.h"
#include "support/messagerecorder.h"
#include "support/programfolder.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

class tst_frmrephead : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opens_with_the_stored_texts_and_its_help();
    void boxes_line_up_buttons_stand_apart_and_the_note_names_the_printouts();
    void texts_are_stored_as_the_rules_say_data();
    void texts_are_stored_as_the_rules_say();
    void boxes_take_no_more_than_their_length();
    void line_feeds_in_a_box_go_when_it_is_left();

private:
    frmrephead *open();
    QString stored(const char *field) const;

    std::unique_ptr<programfolder> mfolder;
    std::unique_ptr<messagerecorder> mmessages;
};

void tst_frmrephead::init()
{
    mfolder = std::make_unique<programfolder>();
    mmessages = std::make_unique<messagerecorder>();
    globals().reset();
    printing::registerforms();
    mfolder->exec(QStringLiteral("UPDATE config SET rephead1 = 'Club Quiz', repfooter1 = 'Room 4', "
                                 "defheader = 'Corvantis Quiz', deffooter = 'Kestrune Software'"));
}

void tst_frmrephead::cleanup()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    mmessages.reset();
    mfolder.reset();
}

frmrephead *tst_frmrephead::open()
{
    auto *form = qobject_cast<frmrephead *>(formlauncher::open(QStringLiteral("frmrephead")));
    if (form)
        form->activateWindow();
    return form;
}

QString tst_frmrephead::stored(const char *field) const
{
    return mfolder
        ->value(QStringLiteral("SELECT ") + QLatin1String(field) + QStringLiteral(" FROM config"))
        .toString();
}

void tst_frmrephead::opens_with_the_stored_texts_and_its_help()
{
    frmrephead *form = open();
    QVERIFY(form);
    QCOMPARE(form->windowTitle(), QStringLiteral("Header and Footer"));
    QVERIFY(form->isModal());
    QVERIFY(!form->windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
    QCOMPARE(form->findChild<QLineEdit *>(QStringLiteral("Myeditbox1"))->text(),
             QStringLiteral("Club Quiz"));
    QCOMPARE(form->findChild<QLineEdit *>(QStringLiteral("Myeditbox2"))->text(),
             QStringLiteral("Room 4"));
    QCOMPARE(helpkey::instance().topic(), frmrephead::helptopic);
    QSignalSpy help(&helpkey::instance(), &helpkey::requested);
    QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("cmdHelp")), Qt::LeftButton);
    QCOMPARE(help.size(), 1);
    QCOMPARE(help.first().at(1).toInt(), 7);
    QVERIFY(form->isVisible());
    QTest::keyClick(form, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!formlauncher::findopen(QStringLiteral("frmrephead")));
    QCOMPARE(helpkey::instance().topic(), helpkey::defaulttopic);
    QCOMPARE(globals().gintscreen(), 0);
}

void tst_frmrephead::boxes_line_up_buttons_stand_apart_and_the_note_names_the_printouts()
{
    frmrephead *form = open();
    QVERIFY(form);
    QVERIFY(QTest::qWaitForWindowExposed(form));
    auto *header = form->findChild<QLineEdit *>(QStringLiteral("Myeditbox1"));
    auto *footer = form->findChild<QLineEdit *>(QStringLiteral("Myeditbox2"));
    QCOMPARE(footer->x(), header->x());
    QCOMPARE(footer->width(), header->width());
    // Left to right as they stand, each clear of the one before it.
    QList<QPushButton *> buttons;
    for (const char *name : {"Myokbutton", "Myresetbutton", "Myclosebutton1", "cmdHelp"})
        buttons << form->findChild<QPushButton *>(QLatin1String(name));
    for (qsizetype i = 1; i < buttons.size(); ++i) {
        const int gap = buttons.at(i)->geometry().left() - buttons.at(i - 1)->geometry().right() - 1;
        QVERIFY2(gap >= 6, qPrintable(QStringLiteral("%1 px before %2")
                                          .arg(gap)
                                          .arg(buttons.at(i)->objectName())));
    }
    QCOMPARE(form->findChild<QLabel *>(QStringLiteral("Mylabel3"))->text(),
             QStringLiteral("Any text added in the Header and Footer fields will be printed in the "
                            "Quiz Cards, Evaluation Report and Snap Cards Reference Sheet."));
    form->close();
}

void tst_frmrephead::texts_are_stored_as_the_rules_say_data()
{
    QTest::addColumn<QString>("header");    // typed into the header box; "" keeps it
    QTest::addColumn<QString>("footer");    // put into the footer box by paste
    QTest::addColumn<QStringList>("steps"); // buttons pressed, in order
    QTest::addColumn<QString>("storedheader");
    QTest::addColumn<QString>("storedfooter");
    QTest::newRow("leading blanks typed are dropped") << "   Under-11 Final"
                                                      << "" << QStringList{"ok"} << "Under-11 Final"
                                                      << "Room 4";
    // The text box itself turns pasted line breaks into blanks.
    QTest::newRow("line feeds pasted are dropped")
        << ""
        << "Room\n4\r\n " << QStringList{"ok"} << "Club Quiz"
        << "Room 4";
    QTest::newRow("default then cancel stores nothing")
        << ""
        << "" << QStringList{"default", "cancel"} << "Club Quiz"
        << "Room 4";
    QTest::newRow("default then OK stores the defaults")
        << ""
        << "" << QStringList{"default", "ok"} << "Corvantis Quiz"
        << "Kestrune Software";
    QTest::newRow("empty boxes store empty texts") << "<clear>"
                                                   << "<clear>" << QStringList{"ok"} << ""
                                                   << "";
    QTest::newRow("typed then cancelled") << "Something else"
                                          << "" << QStringList{"cancel"} << "Club Quiz"
                                          << "Room 4";
}

void tst_frmrephead::texts_are_stored_as_the_rules_say()
{
    QFETCH(QString, header);
    QFETCH(QString, footer);
    QFETCH(QStringList, steps);
    QFETCH(QString, storedheader);
    QFETCH(QString, storedfooter);
    frmrephead *form = open();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    auto *headbox = form->findChild<QLineEdit *>(QStringLiteral("Myeditbox1"));
    auto *footbox = form->findChild<QLineEdit *>(QStringLiteral("Myeditbox2"));
    QCOMPARE(QApplication::focusWidget(), headbox);
    if (!header.isEmpty()) {
        headbox->selectAll();
        if (header == QLatin1String("<clear>"))
            QTest::keyClick(headbox, Qt::Key_Delete);
        else
            QTest::keyClicks(headbox, header);
    }
    // Leaving the header box tidies it at once.
    QTest::keyClick(headbox, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), footbox);
    if (!header.isEmpty() && header != QLatin1String("<clear>"))
        QCOMPARE(headbox->text(), header.trimmed());
    if (!footer.isEmpty()) {
        footbox->selectAll();
        if (footer == QLatin1String("<clear>")) {
            QTest::keyClick(footbox, Qt::Key_Delete);
        } else {
            QApplication::clipboard()->setText(footer);
            QTest::keyClick(footbox, Qt::Key_V, Qt::ControlModifier);
        }
    }
    QTest::keyClick(footbox, Qt::Key_Tab);
    for (const QString &step : steps) {
        if (step == QLatin1String("ok")) {
            QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("Myokbutton")),
                              Qt::LeftButton);
        } else if (step == QLatin1String("default")) {
            QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("Myresetbutton")),
                              Qt::LeftButton);
            // Default fills the boxes, keeps the dialog and puts the focus
            // on the header.
            QVERIFY(form->isVisible());
            QCOMPARE(headbox->text(), QStringLiteral("Corvantis Quiz"));
            QCOMPARE(footbox->text(), QStringLiteral("Kestrune Software"));
            QCOMPARE(QApplication::focusWidget(), headbox);
            QCOMPARE(stored("rephead1"), QStringLiteral("Club Quiz"));
        } else {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!formlauncher::findopen(QStringLiteral("frmrephead")));
    QCOMPARE(stored("rephead1"), storedheader);
    QCOMPARE(stored("repfooter1"), storedfooter);
    // The defaults are never written.
    QCOMPARE(stored("defheader"), QStringLiteral("Corvantis Quiz"));
    QCOMPARE(stored("deffooter"), QStringLiteral("Kestrune Software"));
    QVERIFY(mmessages->messages().isEmpty());
}

void tst_frmrephead::boxes_take_no_more_than_their_length()
{
    frmrephead *form = open();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    auto *headbox = form->findChild<QLineEdit *>(QStringLiteral("Myeditbox1"));
    auto *footbox = form->findChild<QLineEdit *>(QStringLiteral("Myeditbox2"));
    headbox->clear();
    QTest::keyClicks(headbox, QStringLiteral("h").repeated(80));
    QCOMPARE(headbox->text(), QStringLiteral("h").repeated(75));
    footbox->clear();
    QTest::keyClicks(footbox, QStringLiteral("f").repeated(31));
    QCOMPARE(footbox->text(), QStringLiteral("f").repeated(30));
    QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("Myokbutton")), Qt::LeftButton);
    QCOMPARE(stored("rephead1"), QStringLiteral("h").repeated(75));
    QCOMPARE(stored("repfooter1"), QStringLiteral("f").repeated(30));
}

void tst_frmrephead::line_feeds_in_a_box_go_when_it_is_left()
{
    // Texts stored with line breaks (an older record) lose them.
    mfolder->exec(QStringLiteral("UPDATE config SET rephead1 = ?, repfooter1 = ?"),
                  {QStringLiteral(" Club\nQuiz "), QStringLiteral("Room\r\n4")});
    frmrephead *form = open();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    auto *headbox = form->findChild<QLineEdit *>(QStringLiteral("Myeditbox1"));
    QTest::keyClick(headbox, Qt::Key_Tab);
    QCOMPARE(headbox->text(), QStringLiteral("ClubQuiz"));
    QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("Myokbutton")), Qt::LeftButton);
    QCOMPARE(stored("rephead1"), QStringLiteral("ClubQuiz"));
    QCOMPARE(stored("repfooter1"), QStringLiteral("Room4"));
}

QTEST_MAIN(tst_frmrephead)
#include "tst_frmrephead.moc"
