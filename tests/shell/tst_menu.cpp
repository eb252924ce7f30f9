#include "controls/mycombobox.h"
#include "controls/myeditbox.h"
#include "controls/mytextbox.h"
#include "platform/shellopen.h"
#include "shell/formlauncher.h"
#include "shell/frmstart.h"
#include "shell/globals.h"
#include "shell/mainwindow.h"
#include "shell/myform.h"
#include "shell/remmenu.h"
#include "shell/shellsettings.h"
#include "support/programfolder.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSet>
#include <QTest>
#include <QVBoxLayout>

class tst_menu : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        mfolder = std::make_unique<programfolder>();
        globals().reset();
        mopened.clear();
        for (const QString &name : standins())
            formlauncher::add(name, [this, name](const QVariantList &args, QWidget *) {
                mopened << qMakePair(name, args);
                return nullptr;
            });
        mwindow = std::make_unique<mainwindow>();
        mscreen = new frmstart;
        mwindow->setCentralWidget(mscreen);
        mmenu = remmenu(mwindow.get());
        mwindow->resize(1024, 720);
        mwindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(mwindow.get()));
    }

    void cleanup()
    {
        mwindow.reset();
        shellopen::setopener({});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const QString &name : standins())
            formlauncher::remove(name);
        mfolder.reset();
    }

    void pads_follow_mformobj_data()
    {
        QTest::addColumn<QString>("pad");
        QTest::addColumn<QString>("caption");
        QTest::newRow("File") << "padfile"
                              << "&File";
        QTest::newRow("Quiz") << "padquiz"
                              << "&Quiz";
        QTest::newRow("Tools") << "padtools"
                               << "T&ools";
        QTest::newRow("Help") << "padhelp"
                              << "&Help";
    }

    void pads_follow_mformobj()
    {
        QFETCH(QString, pad);
        QFETCH(QString, caption);
        QMenu *m = menu(pad);
        QVERIFY(m);
        QCOMPARE(m->title(), caption);
        QVERIFY(mwindow->menuBar()->actions().contains(m->menuAction()));
        QVERIFY(m->menuAction()->isEnabled());
        globals().setmformobj(true);
        QVERIFY(!m->menuAction()->isEnabled());
        // A practice quiz greys entries, not pads.
        globals().setmformobj(false);
        globals().setgpractice(true);
        QVERIFY(m->menuAction()->isEnabled());
    }

    void entries_follow_gpractice_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("duringpractice");
        QTest::newRow("print") << "mnuprint"
                               << "&Print" << false;
        QTest::newRow("change user") << "mnuchangeuser"
                                     << "&Change User Login..." << false;
        QTest::newRow("restore from a backup") << "mnurestore"
                                               << "&Restore from a Backup..." << false;
        QTest::newRow("exit") << "mnuexit"
                              << "E&xit" << false;
        QTest::newRow("start") << "mnustart"
                               << "&Start..." << false;
        QTest::newRow("my progress") << "mnuprogress"
                                     << "My &Progress..." << false;
        QTest::newRow("class results") << "mnuclassresults"
                                       << "&Class Results..." << false;
        QTest::newRow("header and footer") << "mnuheaderfooter"
                                           << "&Header and Footer..." << false;
        QTest::newRow("question bank") << "mnuquestionbank"
                                       << "&Question Bank..." << false;
        QTest::newRow("about") << "mnuabout"
                               << "&About..." << false;
        QTest::newRow("system requirements") << "mnusystemrequirements"
                                             << "&System Requirements" << false;
        QTest::newRow("license") << "mnulicense"
                                 << "&License Agreement" << false;
        QTest::newRow("web address") << "mnuweb" << shellsettings::productaddress() << false;
        QTest::newRow("contents") << "mnucontents"
                                  << "&Contents\tF1" << true;
        QTest::newRow("question list") << "mnuquestionlist"
                                       << "&Question List" << true;
        QTest::newRow("question count") << "mnuquestioncount"
                                        << "Question &Count" << true;
        QTest::newRow("question list all") << "mnuall"
                                           << "&All" << true;
        QTest::newRow("by year") << "mnubyyear"
                                 << "by &Year" << true;
    }

    void entries_follow_gpractice()
    {
        QFETCH(QString, entry);
        QFETCH(QString, caption);
        QFETCH(bool, duringpractice);
        QAction *action = mwindow->findChild<QAction *>(entry);
        QVERIFY(action);
        QCOMPARE(action->text(), caption);
        QVERIFY(action->isEnabled());
        globals().setgpractice(true);
        QCOMPARE(action->isEnabled(), duringpractice);
        globals().setgpractice(false);
        QVERIFY(action->isEnabled());
    }

    void entries_of_missing_forms_stay_greyed()
    {
        // Without a help window and a question count their entries are grey.
        formlauncher::remove(QStringLiteral("frmhelp"));
        formlauncher::remove(QStringLiteral("vocabcount"));
        mmenu->update();
        for (const char *name :
             {"mnucontents", "mnusystemrequirements", "mnulicense", "mnuquestioncount"}) {
            QAction *action = mwindow->findChild<QAction *>(QLatin1String(name));
            QVERIFY2(action, name);
            QVERIFY2(!action->isEnabled(), name);
        }
        QVERIFY(mwindow->findChild<QAction *>(QStringLiteral("mnuabout"))->isEnabled());
    }

    // Within one menu no two entries share an access key, or Alt and the
    // letter would not choose the entry the user meant.
    void access_keys_are_unique_in_each_menu()
    {
        const QList<QMenu *> menus = mwindow->findChildren<QMenu *>();
        QVERIFY(menus.size() >= 6);
        for (QMenu *m : menus) {
            QSet<QChar> keys;
            for (QAction *a : m->actions()) {
                const qsizetype at = a->text().indexOf(QLatin1Char('&'));
                if (a->isSeparator() || at < 0 || at + 1 >= a->text().size())
                    continue;
                const QChar key = a->text().at(at + 1).toLower();
                QVERIFY2(!keys.contains(key),
                         qPrintable(m->objectName() + QStringLiteral(": ") + a->text()));
                keys.insert(key);
            }
        }
    }

    void entries_have_their_pictures_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::newRow("Print") << "mnuprint";
        QTest::newRow("Contents") << "mnucontents";
        QTest::newRow("web address") << "mnuweb";
    }

    void entries_have_their_pictures()
    {
        QFETCH(QString, entry);
        QVERIFY(!mwindow->findChild<QAction *>(entry)->icon().isNull());
    }

    void entries_open_their_forms_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QVariantList>("args");
        QTest::newRow("Start...") << "mnustart"
                                  << "frmtestselect"
                                  << QVariantList(
                                         {false, false, false, false, false, false, false, 1});
        QTest::newRow("All") << "mnuall"
                             << "frmwordlist" << QVariantList({QStringLiteral("Alphabet")});
        QTest::newRow("by Year") << "mnubyyear"
                                 << "frmwordlist" << QVariantList({QStringLiteral("Agegroup")});
        QTest::newRow("Question Count") << "mnuquestioncount"
                                        << "vocabcount" << QVariantList();
        QTest::newRow("My Progress...") << "mnuprogress"
                                        << "frmprogress" << QVariantList();
        QTest::newRow("Class Results...") << "mnuclassresults"
                                          << "frmclassresults" << QVariantList();
        QTest::newRow("Question Bank...") << "mnuquestionbank"
                                          << "frmquestionbank" << QVariantList();
        QTest::newRow("Header and Footer...") << "mnuheaderfooter"
                                              << "frmrephead" << QVariantList();
        QTest::newRow("Restore from a Backup...") << "mnurestore"
                                                  << "frmrestore" << QVariantList();
        QTest::newRow("Contents") << "mnucontents"
                                  << "frmhelp" << QVariantList();
        QTest::newRow("System Requirements") << "mnusystemrequirements"
                                             << "frmhelp" << QVariantList({38});
        QTest::newRow("License Agreement") << "mnulicense"
                                           << "frmhelp" << QVariantList({23});
    }

    void entries_open_their_forms()
    {
        QFETCH(QString, entry);
        QFETCH(QString, form);
        QFETCH(QVariantList, args);
        mwindow->findChild<QAction *>(entry)->trigger();
        QCOMPARE(mopened.size(), 1);
        QCOMPARE(mopened[0].first, form);
        QCOMPARE(mopened[0].second, args);
    }

    void entries_open_the_shells_own_forms_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("form");
        QTest::newRow("Change User Login...") << "mnuchangeuser"
                                              << "frmchangeuser";
        QTest::newRow("About...") << "mnuabout"
                                  << "frmabout";
    }

    void entries_open_the_shells_own_forms()
    {
        QFETCH(QString, entry);
        QFETCH(QString, form);
        mwindow->findChild<QAction *>(entry)->trigger();
        auto *opened = qobject_cast<myform *>(formlauncher::findopen(form));
        QVERIFY(opened);
        QVERIFY(opened->isVisible());
        QVERIFY(!menu(QStringLiteral("padhelp"))->menuAction()->isEnabled());
        opened->release();
        QVERIFY(menu(QStringLiteral("padhelp"))->menuAction()->isEnabled());
    }

    void web_entry_opens_the_products_address()
    {
        QStringList opened;
        shellopen::setopener([&opened](const QString &target) {
            opened << target;
            return true;
        });
        mwindow->findChild<QAction *>(QStringLiteral("mnuweb"))->trigger();
        QCOMPARE(opened, QStringList({shellsettings::productaddress()}));
    }

    void status_bar_keeps_the_standard_message_around_the_menu()
    {
        QMenu *file = menu(QStringLiteral("padfile"));
        QAction *exitentry = mwindow->findChild<QAction *>(QStringLiteral("mnuexit"));
        QCOMPARE(exitentry->statusTip(), shellsettings::statusmessage());
        // Opened from the bar, as a click on the pad does.
        mwindow->menuBar()->setActiveAction(file->menuAction());
        QVERIFY(QTest::qWaitForWindowExposed(file));
        file->setActiveAction(exitentry);
        QCOMPARE(mwindow->statustext(), shellsettings::statusmessage());
        file->setActiveAction(mwindow->findChild<QAction *>(QStringLiteral("mnuchangeuser")));
        QCOMPARE(mwindow->statustext(), shellsettings::statusmessage());
        file->hide();
        mwindow->menuBar()->setActiveAction(nullptr);
        QCOMPARE(mwindow->statustext(), shellsettings::statusmessage());
    }

    void ctrl_m_starts_a_quiz_only_while_available()
    {
        QAction *start = mwindow->findChild<QAction *>(QStringLiteral("mnustart"));
        QCOMPARE(start->shortcut(), QKeySequence(QStringLiteral("Ctrl+M")));
        mwindow->activateWindow();
        QTest::keyClick(mwindow.get(), Qt::Key_M, Qt::ControlModifier);
        QCOMPARE(mopened.size(), 1);
        globals().setmformobj(true);
        QTest::keyClick(mwindow.get(), Qt::Key_M, Qt::ControlModifier);
        globals().setmformobj(false);
        globals().setgpractice(true);
        QTest::keyClick(mwindow.get(), Qt::Key_M, Qt::ControlModifier);
        QCOMPARE(mopened.size(), 1);
    }

    void click_areas_follow_the_window_size_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("design size") << QSize(1024, 668);
        QTest::newRow("minimum size") << QSize(795, 520);
    }

    void click_areas_follow_the_window_size()
    {
        QFETCH(QSize, size);
        mscreen->setFixedSize(size);
        const int w = size.width();
        const int h = size.height();
        auto *format1 = mscreen->findChild<QLabel *>(QStringLiteral("lblformat1"));
        auto *link = mscreen->findChild<QLabel *>(QStringLiteral("lbllink"));
        QCOMPARE(format1->geometry(),
                 QRect(w * 452 / 1024, h * 386 / 668, w * 127 / 1024, h * 121 / 668));
        QCOMPARE(link->geometry(),
                 QRect(w * 335 / 1024, h * 49 / 668, w * 360 / 1024, h * 25 / 668));
        QCOMPARE(mscreen->initwidth(), w);
        QCOMPARE(mscreen->initheight(), h);
        QCOMPARE(mscreen->findChild<QLabel *>(QStringLiteral("image1"))->size(), size);
        QCOMPARE(format1->toolTip(), QStringLiteral("Start the Quiz"));

        QTest::mouseClick(format1, Qt::LeftButton);
        QCOMPARE(mopened.size(), 1);
        QCOMPARE(mopened[0].second.last().toInt(), 1);
        QVERIFY(myapp->istest());
    }

    void activation_without_a_new_size_keeps_the_layout()
    {
        auto *format1 = mscreen->findChild<QLabel *>(QStringLiteral("lblformat1"));
        format1->setGeometry(1, 2, 3, 4);
        mscreen->activatehandler();
        QCOMPARE(format1->geometry(), QRect(1, 2, 3, 4));
    }

    void open_form_locks_the_pads_and_hides_the_areas()
    {
        auto *form = new myform;
        form->show();
        QVERIFY(!menu(QStringLiteral("padquiz"))->menuAction()->isEnabled());
        QVERIFY(mscreen->findChild<QLabel *>(QStringLiteral("lbllink"))->isHidden());
        form->release();
        QVERIFY(menu(QStringLiteral("padquiz"))->menuAction()->isEnabled());
        QVERIFY(!mscreen->findChild<QLabel *>(QStringLiteral("lbllink"))->isHidden());
    }

    void swallowed_keys_do_nothing_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Ctrl+0") << int(Qt::Key_0) << int(Qt::ControlModifier);
        QTest::newRow("Ctrl+W") << int(Qt::Key_W) << int(Qt::ControlModifier);
        QTest::newRow("Ctrl+J") << int(Qt::Key_J) << int(Qt::ControlModifier);
        QTest::newRow("Alt+F10") << int(Qt::Key_F10) << int(Qt::AltModifier);
    }

    void swallowed_keys_do_nothing();

    void an_alt_letter_types_nothing_data()
    {
        QTest::addColumn<QString>("box");
        QTest::newRow("text box") << QStringLiteral("mytextbox");
        QTest::newRow("edit box") << QStringLiteral("myeditbox");
        QTest::newRow("combo box") << QStringLiteral("mycombobox");
    }

    void an_alt_letter_types_nothing();

private:
    QMenu *menu(const QString &name) { return mwindow->findChild<QMenu *>(name); }
    // The forms of later subsystems, as the menu sees them: names that open.
    static QStringList standins()
    {
        return {QStringLiteral("frmtestselect"),   QStringLiteral("frmwordlist"),
                QStringLiteral("frmrephead"),      QStringLiteral("frmhelp"),
                QStringLiteral("vocabcount"),      QStringLiteral("frmprogress"),
                QStringLiteral("frmquestionbank"), QStringLiteral("frmrestore"),
                QStringLiteral("frmclassresults")};
    }

    std::unique_ptr<programfolder> mfolder;
    std::unique_ptr<mainwindow> mwindow;
    frmstart *mscreen = nullptr;
    mainmenu *mmenu = nullptr;
    QList<QPair<QString, QVariantList>> mopened;
};

#include "shell/swallowedkeys.h"

void tst_menu::swallowed_keys_do_nothing()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    swallowedkeys::install();
    auto *form = new myform;
    auto *action = new QAction(form);
    action->setShortcut(QKeySequence(modifiers | key));
    action->setShortcutContext(Qt::ApplicationShortcut);
    form->addAction(action);
    int fired = 0;
    connect(action, &QAction::triggered, form, [&fired] { ++fired; });
    form->show();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    QTest::keyClick(form, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(fired, 0);
    // Another combination still reaches the form.
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    QTest::keyClick(form, Qt::Key_K, Qt::ControlModifier);
    QCOMPARE(fired, 1);
    form->release();
}

void tst_menu::an_alt_letter_types_nothing()
{
    // Alt with a letter is an access key: where no control has that key, as
    // under a form whose menu is locked, the letter is not typed into the
    // box that has the focus.
    QFETCH(QString, box);
    swallowedkeys::install();
    auto *form = new myform;
    QWidget *edit = nullptr;
    QWidget *typed = nullptr;
    const auto text = [&] {
        if (auto *t = qobject_cast<QLineEdit *>(typed))
            return t->text();
        return qobject_cast<QPlainTextEdit *>(typed)->toPlainText();
    };
    if (box == QStringLiteral("mytextbox")) {
        edit = typed = new mytextbox(form);
    } else if (box == QStringLiteral("myeditbox")) {
        edit = typed = new myeditbox(form);
    } else {
        auto *combo = new mycombobox(form);
        combo->setEditable(true);
        edit = combo;
        typed = combo->lineEdit();
    }
    auto *access = new QAction(form);
    access->setShortcut(QKeySequence(Qt::ALT | Qt::Key_O));
    access->setShortcutContext(Qt::ApplicationShortcut);
    form->addAction(access);
    int pressed = 0;
    connect(access, &QAction::triggered, form, [&pressed] { ++pressed; });
    auto *layout = new QVBoxLayout(form);
    layout->addWidget(edit);
    form->show();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    // After what the box does on entry (it selects its text, a moment
    // later), the cursor goes to the end.
    const auto toend = [&] {
        QCoreApplication::processEvents();
        if (auto *line = qobject_cast<QLineEdit *>(typed))
            line->end(false);
        else
            qobject_cast<QPlainTextEdit *>(typed)->moveCursor(QTextCursor::End);
    };
    if (auto *line = qobject_cast<QLineEdit *>(typed))
        line->setText(QStringLiteral("gap"));
    else
        qobject_cast<QPlainTextEdit *>(typed)->setPlainText(QStringLiteral("gap"));
    edit->setFocus();
    toend();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier | Qt::ShiftModifier);
    QCOMPARE(text(), QStringLiteral("gap"));
    // An access key still works from the box, and a plain letter is typed.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);
    QCOMPARE(pressed, 1);
    edit->setFocus();
    toend();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_I);
    QCOMPARE(text(), QStringLiteral("gapi"));
    form->release();
}

QTEST_MAIN(tst_menu)
#include "tst_menu.moc"
