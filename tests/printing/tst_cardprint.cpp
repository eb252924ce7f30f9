// Card printing as the caller sees it: which previews each option opens, in
// what order, with what help topic, and the warnings for an empty set.
#include "database/datasession.h"
#include "pdftext.h"
#include "previews.h"
#include "printing/cardprint.h"
#include "printing/worktable.h"
#include "shell/helpkey.h"
#include "support/messagerecorder.h"
#include "support/programfolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class tst_cardprint : public QObject
{
    Q_OBJECT

private slots:
    void each_option_opens_its_previews_in_order_data();
    void each_option_opens_its_previews_in_order();
    void an_empty_set_gives_an_empty_flash_preview_or_the_snap_warning_data();
    void an_empty_set_gives_an_empty_flash_preview_or_the_snap_warning();
    void failed_snap_cards_never_show_the_cards_of_an_earlier_printout();
    void a_card_template_that_fails_skips_only_its_own_preview_data();
    void a_card_template_that_fails_skips_only_its_own_preview();
    void shipped_flash_cards_name_team_player_and_world_cup();
};

namespace {

QList<cards::source> threequestions(programfolder &folder)
{
    folder.addquestions(1983, 3, 101);
    return {{101, QStringLiteral("Selected")},
            {102, QStringLiteral("Selected")},
            {103, QStringLiteral("Selected")}};
}

} // namespace

void tst_cardprint::each_option_opens_its_previews_in_order_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<int>("snapans");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QList<int>>("topics");
    QTest::addColumn<int>("tablefields");
    QTest::newRow("Flash") << "Flash" << 1 << QStringList{"Flash Cards"} << QList<int>{28} << 23;
    QTest::newRow("flash, any case and blanks")
        << "  fLASH " << 0 << QStringList{"Flash Cards"} << QList<int>{28} << 23;
    QTest::newRow("Snap with the sheet")
        << "Snap" << 1 << QStringList{"Snap Cards", "Snap Cards Reference Sheet"}
        << QList<int>{59, 60} << 24;
    QTest::newRow("snap without the sheet")
        << " snap" << 0 << QStringList{"Snap Cards"} << QList<int>{59} << 24;
    QTest::newRow("SnapRef: the sheet alone")
        << "SnapRef" << 1 << QStringList{"Snap Cards Reference Sheet"} << QList<int>{60} << 7;
    QTest::newRow("SNAPREF without snapans")
        << "SNAPREF " << 0 << QStringList{"Snap Cards Reference Sheet"} << QList<int>{60} << 7;
    QTest::newRow("anything else") << "Snaps" << 1 << QStringList{} << QList<int>{} << 0;
}

void tst_cardprint::each_option_opens_its_previews_in_order()
{
    QFETCH(QString, option);
    QFETCH(int, snapans);
    QFETCH(QStringList, captions);
    QFETCH(QList<int>, topics);
    QFETCH(int, tablefields);
    programfolder folder;
    messagerecorder messages;
    const QList<cards::source> input = threequestions(folder);
    folder.exec(QStringLiteral("UPDATE snapcrd SET snapans = ?"), {snapans});
    datasession session;
    helpkey::instance().bind(37);

    int done = 0;
    cardprint::print(session, input, option, [&done] { ++done; });
    for (int i = 0; i < captions.size(); ++i) {
        const QList<printing::reportpreview *> shown = previews::open();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first()->caption(), captions.at(i));
        QCOMPARE(helpkey::instance().topic(), topics.at(i));
        QCOMPARE(done, 0);
        shown.first()->close();
    }
    QVERIFY(previews::open().isEmpty());
    QCOMPARE(done, 1);
    QCOMPARE(messages.texts(), QStringList());
    if (tablefields) {
        const QString table = captions.first() == QLatin1String("Flash Cards")
                                  ? QStringLiteral("FlashCard")
                                  : QStringLiteral("snapcard");
        const worktable::rows written = worktable::read(table);
        QCOMPARE(written.fields.size(), tablefields);
        QCOMPARE(written.values.size(), 3);
    }
}

void tst_cardprint::an_empty_set_gives_an_empty_flash_preview_or_the_snap_warning_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<int>("attachment");
    QTest::addColumn<QString>("warning");
    QTest::newRow("flash") << "Flash" << 1 << "";
    QTest::newRow("snap, pictures")
        << "Snap" << 1 << "No Snap cards were printed, as images were not found!";
    QTest::newRow("snap, no pictures")
        << "Snap" << 0
        << "No records found to print Snap cards in the format defined in tools option!";
    QTest::newRow("sheet, pictures")
        << "SnapRef" << 1 << "No Snap cards were printed, as images were not found!";
    QTest::newRow("sheet, no pictures")
        << "snapref" << 0
        << "No records found to print Snap cards in the format defined in tools option!";
}

void tst_cardprint::an_empty_set_gives_an_empty_flash_preview_or_the_snap_warning()
{
    QFETCH(QString, option);
    QFETCH(int, attachment);
    QFETCH(QString, warning);
    programfolder folder;
    messagerecorder messages;
    folder.addquestions(1983, 2, 101);
    folder.exec(QStringLiteral("UPDATE snapcrd SET attachment = ?, snapans = 1"), {attachment});
    datasession session;
    // Rows that are not selected make no cards either.
    const QList<cards::source> input = {{101, QStringLiteral("Not selected")}};

    int done = 0;
    cardprint::print(session, input, option, [&done] { ++done; });
    const QList<printing::reportpreview *> shown = previews::open();
    if (warning.isEmpty()) {
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first()->caption(), QStringLiteral("Flash Cards"));
        QCOMPARE(shown.first()->pagecount(), 1);
        QCOMPARE(worktable::read(QStringLiteral("FlashCard")).values.size(), 0);
        shown.first()->close();
        QCOMPARE(messages.texts(), QStringList());
    } else {
        QVERIFY(shown.isEmpty());
        QCOMPARE(messages.texts(), QStringList{warning});
        QCOMPARE(messages.messages().first().icon, QMessageBox::Warning);
    }
    QCOMPARE(done, 1);
}

void tst_cardprint::failed_snap_cards_never_show_the_cards_of_an_earlier_printout()
{
    programfolder folder;
    messagerecorder messages;
    const QList<cards::source> input = threequestions(folder);
    datasession session;
    cardprint::print(session, input, QStringLiteral("SnapRef"));
    QCOMPARE(previews::open().size(), 1);
    previews::open().first()->close();

    // The bank cannot be read: nothing to make the cards from.
    folder.exec(QStringLiteral("ALTER TABLE vocabbnk RENAME TO vocabgone"));
    int done = 0;
    cardprint::print(session, input, QStringLiteral("SnapRef"), [&done] { ++done; });
    QVERIFY(previews::open().isEmpty());
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("Error while printing.")});
    QCOMPARE(done, 1);
}

void tst_cardprint::a_card_template_that_fails_skips_only_its_own_preview_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("broken");
    QTest::addColumn<QStringList>("captions");
    QTest::newRow("snap cards fail, the sheet still follows")
        << "Snap"
        << "rsnapcard" << QStringList{"Snap Cards Reference Sheet"};
    QTest::newRow("the sheet after the snap cards fails")
        << "Snap"
        << "rsnapcardans" << QStringList{"Snap Cards"};
    QTest::newRow("the sheet alone fails") << "SnapRef"
                                           << "rsnapcardans" << QStringList{};
    QTest::newRow("flash cards fail") << "Flash"
                                      << "FlashCard" << QStringList{};
}

void tst_cardprint::a_card_template_that_fails_skips_only_its_own_preview()
{
    QFETCH(QString, option);
    QFETCH(QString, broken);
    QFETCH(QStringList, captions);
    programfolder folder;
    messagerecorder messages;
    const QList<cards::source> input = threequestions(folder);
    folder.exec(QStringLiteral("UPDATE snapcrd SET snapans = 1"));
    // A template folder of the test's own, with one template that cannot
    // be read.
    const QString shipped = programfolder::builtprogramdir() + QStringLiteral("/Reports");
    QFile::remove(folder.file(QStringLiteral("Reports")));
    QVERIFY(QDir().mkpath(folder.file(QStringLiteral("Reports"))));
    for (const QString &name : QDir(shipped).entryList({QStringLiteral("*.xml")}, QDir::Files))
        QVERIFY(QFile::copy(shipped + QLatin1Char('/') + name,
                            folder.file(QStringLiteral("Reports/") + name)));
    QFile f(folder.file(QStringLiteral("Reports/%1.xml").arg(broken)));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("<report><detail><text>{vocabulary</text></detail></report>");
    f.close();
    datasession session;

    int done = 0;
    cardprint::print(session, input, option, [&done] { ++done; });
    for (const QString &caption : captions) {
        const QList<printing::reportpreview *> shown = previews::open();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first()->caption(), caption);
        QVERIFY(shown.first()->pagecount() >= 1);
        QCOMPARE(messages.texts(), QStringList());
        shown.first()->close();
    }
    QVERIFY(previews::open().isEmpty());
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("Error while printing.")});
    QCOMPARE(done, 1);
}

void tst_cardprint::shipped_flash_cards_name_team_player_and_world_cup()
{
    // 1001 names only its team, 1002 its team and its player; both are of
    // the first World Cup.
    programfolder folder(programfolder::shippedbank);
    messagerecorder messages;
    datasession session;
    const QList<cards::source> input = {{1001, QStringLiteral("Selected")},
                                        {1002, QStringLiteral("Selected")}};
    cardprint::print(session, input, QStringLiteral("Flash"), {});
    const QList<printing::reportpreview *> shown = previews::open();
    QCOMPARE(shown.size(), 1);
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("flash.pdf"));
    QVERIFY(shown.first()->exportpdf(pdf));
    shown.first()->close();
    QCOMPARE(messages.texts(), QStringList());

    const QStringList pages = pdftext::pages(pdf);
    QCOMPARE(pages.size(), 2);
    const QString back = pdftext::flat(pages.at(1));
    QCOMPARE(back.count(QStringLiteral("TEAM")), 2);
    QCOMPARE(back.count(QStringLiteral("PLAYER")), 1);
    QCOMPARE(back.count(QStringLiteral("WORLD CUP")), 2);
    QVERIFY2(back.contains(QStringLiteral("Clive Lloyd")), qPrintable(back));
    QVERIFY2(back.contains(QStringLiteral("England")), qPrintable(back));
    // The World Cup is a fact on the back, so the corner does not repeat it.
    QCOMPARE(back.count(QStringLiteral("1975")), 2);
    QVERIFY(pdftext::flat(pages.at(0)).contains(QStringLiteral("1975")));
    for (const char *old : {"AGE GROUP", "LONG MEANING", "USAGE EXAMPLE"})
        QVERIFY2(!back.contains(QLatin1String(old)), old);
}

QTEST_MAIN(tst_cardprint)
#include "tst_cardprint.moc"
