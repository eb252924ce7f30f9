#include "controls/myclosebutton.h"
#include "shell/frmchangeuser.h"
#include "shell/frmstart.h"
#include "shell/frmuser.h"
#include "shell/globals.h"
#include "shell/helpkey.h"
#include "shell/mainwindow.h"
#include "shell/programend.h"
#include "support/messagerecorder.h"
#include "support/programfolder.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

class tst_signin : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        mfolder = std::make_unique<programfolder>();
        mfolder->exec(QStringLiteral("DELETE FROM userinfo"));
        mfolder->exec(QStringLiteral("INSERT INTO userinfo (cloginid) VALUES ('Previous')"));
        globals().reset();
        mended.clear();
        programend::setender([this](int code) { mended << code; });
        mwindow = std::make_unique<mainwindow>();
        mscreen = new frmstart;
        mwindow->setCentralWidget(mscreen);
        mwindow->show();
    }

    void cleanup()
    {
        programend::setender({});
        mwindow.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        mfolder.reset();
    }

    void ok_signs_in_data()
    {
        QTest::addColumn<bool>("changeuser");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("name");
        for (bool change : {false, true}) {
            const char *form = change ? "change of user" : "sign-in";
            QTest::addRow("%s: empty box", form) << change << QString() << QStringLiteral("Guest");
            QTest::addRow("%s: blanks only", form)
                << change << QStringLiteral("   ") << QStringLiteral("Guest");
            QTest::addRow("%s: trimmed", form)
                << change << QStringLiteral("  Ana Ray  ") << QStringLiteral("Ana Ray");
            QTest::addRow("%s: 41 typed, 40 kept", form)
                << change << QString(41, QLatin1Char('k')) << QString(40, QLatin1Char('k'));
        }
    }

    void ok_signs_in()
    {
        QFETCH(bool, changeuser);
        QFETCH(QString, typed);
        QFETCH(QString, name);
        myform *dialog = changeuser ? static_cast<myform *>(new frmchangeuser)
                                    : static_cast<myform *>(new frmuser);
        dialog->show();
        QCOMPARE(dialog->windowTitle(), QStringLiteral("User Login"));
        QCOMPARE(helpkey::instance().topic(), changeuser ? 54 : 24);
        QVERIFY(mscreen->isplain());
        auto *box = dialog->findChild<QLineEdit *>(QStringLiteral("TxtName"));
        QCOMPARE(box->text(), QStringLiteral("Previous"));
        box->clear();
        QTest::keyClicks(box, typed);
        // A 41st character cannot be typed.
        QCOMPARE(box->text(), typed.left(40));
        QTest::mouseClick(dialog->findChild<QPushButton *>(changeuser ? QStringLiteral("Myokbutton")
                                                                      : QStringLiteral("cmdOK")),
                          Qt::LeftButton);
        QCOMPARE(myapp->username(), name);
        QCOMPARE(mfolder->value(QStringLiteral("SELECT cloginid FROM userinfo")).toString(), name);
        QVERIFY(mended.isEmpty());
        QCOMPARE(globals().gintscreen(), 0);
        QVERIFY(!mscreen->isplain());
        QVERIFY(!globals().mformobj());
        QCOMPARE(helpkey::instance().topic(), helpkey::defaulttopic);

        // The next dialog offers the name just confirmed.
        auto *next = new frmchangeuser;
        QCOMPARE(next->findChild<QLineEdit *>(QStringLiteral("TxtName"))->text(), name);
        next->release();
    }

    void leaving_the_sign_in_without_ok_ends_the_program_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << "cancel";
        QTest::newRow("Esc in the name box") << "esc";
        QTest::newRow("Esc on the dialog itself") << "escdialog";
        QTest::newRow("close box") << "close";
    }

    void leaving_the_sign_in_without_ok_ends_the_program()
    {
        QFETCH(QString, how);
        auto *dialog = new frmuser;
        dialog->show();
        auto *box = dialog->findChild<QLineEdit *>(QStringLiteral("TxtName"));
        QTest::keyClicks(box, QStringLiteral("x"));
        if (how == QLatin1String("cancel"))
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cmdCancel")),
                              Qt::LeftButton);
        else if (how == QLatin1String("esc"))
            QTest::keyClick(box, Qt::Key_Escape);
        else if (how == QLatin1String("escdialog"))
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            dialog->close();
        QCOMPARE(mended, QList<int>({0}));
        QVERIFY(!dialog->mclosedfrom());
        QCOMPARE(mfolder->value(QStringLiteral("SELECT cloginid FROM userinfo")).toString(),
                 QStringLiteral("Previous"));
    }

    void shift_esc_does_not_cancel()
    {
        auto *dialog = new frmuser;
        dialog->show();
        QTest::keyClick(dialog->findChild<QLineEdit *>(QStringLiteral("TxtName")), Qt::Key_Escape,
                        Qt::ShiftModifier);
        QVERIFY(mended.isEmpty());
        QVERIFY(!dialog->isreleased());
        dialog->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    }

    void change_of_user_cancel_keeps_the_name_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Cancel") << false;
        QTest::newRow("Esc") << true;
    }

    void change_of_user_cancel_keeps_the_name()
    {
        QFETCH(bool, escape);
        myapp->setusername(QStringLiteral("Previous"));
        auto *dialog = new frmchangeuser;
        dialog->show();
        QVERIFY(dialog->isModal());
        QPointer<frmchangeuser> watch(dialog);
        auto *box = dialog->findChild<QLineEdit *>(QStringLiteral("TxtName"));
        box->setText(QStringLiteral("Someone Else"));
        if (escape)
            QTest::keyClick(box, Qt::Key_Escape);
        else
            dialog->findChild<QPushButton *>(QStringLiteral("CmdCancel"))->click();
        QVERIFY(dialog->isreleased());
        QCOMPARE(myapp->username(), QStringLiteral("Previous"));
        QCOMPARE(mfolder->value(QStringLiteral("SELECT cloginid FROM userinfo")).toString(),
                 QStringLiteral("Previous"));
        QVERIFY(mended.isEmpty());
    }

    void name_box_opens_with_the_focus_and_the_name_selected_data()
    {
        QTest::addColumn<bool>("changeuser");
        QTest::newRow("sign-in") << false;
        QTest::newRow("change of user") << true;
    }

    void name_box_opens_with_the_focus_and_the_name_selected()
    {
        QFETCH(bool, changeuser);
        myform *dialog = changeuser ? static_cast<myform *>(new frmchangeuser)
                                    : static_cast<myform *>(new frmuser);
        dialog->show();
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        auto *box = dialog->findChild<QLineEdit *>(QStringLiteral("TxtName"));
        QCOMPARE(QApplication::focusWidget(), box);
        QCOMPARE(box->selectedText(), QStringLiteral("Previous"));
        QCOMPARE(box->maxLength(), 40);
        auto *label = dialog->findChild<QLabel *>(QStringLiteral("Mylabel1"));
        QCOMPARE(label->text(), QStringLiteral("&User Name :"));
        QCOMPARE(label->buddy(), box);
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("Mylabel2"))->text(),
                 QStringLiteral("Enter a name to begin."));
        // Entered again, by the mouse too, the box selects the whole name, so
        // what is typed replaces it.
        QTest::keyClick(box, Qt::Key_Tab);
        QVERIFY(!box->hasFocus());
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(20, box->height() / 2));
        QVERIFY(box->hasFocus());
        QTRY_COMPARE(box->selectedText(), QStringLiteral("Previous"));
        // Enter is OK.
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(dialog->isreleased());
        if (!changeuser)
            QVERIFY(dialog->property("mclosedfrom").toBool());
        QCOMPARE(myapp->username(), QStringLiteral("Previous"));
    }

    void sign_in_lets_the_main_window_paint_again()
    {
        // Start-up suspends the window's painting while it builds the start
        // screen.
        mwindow->setUpdatesEnabled(false);
        auto *dialog = new frmuser;
        QVERIFY(mwindow->updatesEnabled());
        dialog->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    }

    void change_of_user_closes_through_close_buttons_without_asking_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("stored");
        QTest::newRow("OK") << "Myokbutton"
                            << "OK"
                            << "Someone Else";
        QTest::newRow("Cancel") << "CmdCancel"
                                << "Cancel"
                                << "Previous";
    }

    void change_of_user_closes_through_close_buttons_without_asking()
    {
        QFETCH(QString, button);
        QFETCH(QString, caption);
        QFETCH(QString, stored);
        messagerecorder recorder;
        auto *dialog = new frmchangeuser;
        dialog->show();
        dialog->findChild<QLineEdit *>(QStringLiteral("TxtName"))
            ->setText(QStringLiteral("Someone Else"));
        auto *close = dialog->findChild<myclosebutton *>(button);
        QVERIFY(close);
        QCOMPARE(close->text(), caption);
        QVERIFY(!close->confirmbeforeclose());
        QTest::mouseClick(close, Qt::LeftButton);
        QVERIFY(dialog->isreleased());
        QVERIFY(recorder.messages().isEmpty());
        QCOMPARE(mfolder->value(QStringLiteral("SELECT cloginid FROM userinfo")).toString(),
                 stored);
        QCOMPARE(globals().gintscreen(), 0);
        QCOMPARE(helpkey::instance().topic(), helpkey::defaulttopic);
    }

    void help_asks_for_the_dialogs_topic()
    {
        auto *dialog = new frmuser;
        helpkey::instance().install();
        QSignalSpy spy(&helpkey::instance(), &helpkey::requested);
        dialog->findChild<QPushButton *>(QStringLiteral("cmdhelp"))->click();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(1).toInt(), 24);
        // F1 opens the bound topic, too.
        dialog->show();
        QTest::keyClick(dialog, Qt::Key_F1);
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(1).at(1).toInt(), 24);
        dialog->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    }

private:
    std::unique_ptr<programfolder> mfolder;
    std::unique_ptr<mainwindow> mwindow;
    frmstart *mscreen = nullptr;
    QList<int> mended;
};

QTEST_MAIN(tst_signin)
#include "tst_signin.moc"
