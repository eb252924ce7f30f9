// The work tables of the flash cards, snap cards and the reference sheet.
#include "database/datasession.h"
#include "platform/wordcut.h"
#include "printing/cards.h"
#include "support/programfolder.h"

#include <QFile>
#include <QtTest>

Q_DECLARE_METATYPE(cards::option)

class tst_cards : public QObject
{
    Q_OBJECT

private slots:
    void a_long_text_is_cut_at_a_word_with_a_mark_data();
    void a_long_text_is_cut_at_a_word_with_a_mark();
    void option_is_matched_trimmed_in_any_case_and_whole_data();
    void option_is_matched_trimmed_in_any_case_and_whole();
    void picture_path_names_only_files_in_the_attachment_folder_data();
    void picture_path_names_only_files_in_the_attachment_folder();
    void flash_slot_shows_what_its_setting_names_data();
    void flash_slot_shows_what_its_setting_names();
    void flash_cards_are_made_for_selected_questions_with_their_slots();
    void snap_cards_and_reference_sheet_carry_their_own_fields();
    void snap_settings_choose_the_empty_warning_data();
    void snap_settings_choose_the_empty_warning();

private:
    // A question with every classification and a picture, attribute values
    // of four types, and two usage examples.
    void addrichquestion(programfolder &folder);
};

namespace {

constexpr qint64 rich = 501;
const char *shippedpicture = "1975_final_scoreboard.png";

} // namespace

void tst_cards::addrichquestion(programfolder &folder)
{
    programfolder::question q;
    q.vocabid = rich;
    q.year = 1983;
    q.text = QStringLiteral("Who captained India to the 1983 title?");
    q.options = {QStringLiteral("Kapil Dev"), QStringLiteral("Sunil Gavaskar"),
                 QStringLiteral("Mohinder Amarnath"), QStringLiteral("Ravi Shastri")};
    q.correct = 0;
    q.hint = QStringLiteral("  He also took 5 for 43 against Australia.  ");
    q.category = QStringLiteral("Captains");
    q.meaning = QStringLiteral("  India beat the West Indies at Lord's.  ");
    q.filepath = QString::fromLatin1(shippedpicture);
    folder.addquestion(q);
    folder.exec(QStringLiteral("INSERT INTO vocabusgex (vocabid, usageexmpl) VALUES (?, ?)"),
                {rich, QStringLiteral("A second example")});
    folder.exec(QStringLiteral("UPDATE vocabbnk SET origin = '  Lord''s, 25 June  ', "
                               "entrydate = '2026-01-12' WHERE vocabid = ?"),
                {rich});
    // Type 6 reads the same for one value or many; 8 and 9 share a name.
    folder.exec(QStringLiteral("INSERT INTO attrtyp (attrtypid, attrtypdes) VALUES "
                               "(6, 'Venue'), (7, 'Nickname'), (8, ' Captain '), (9, 'Captain'), "
                               "(10, 'Subject')"));
    const QStringList players = {QStringLiteral("Kapil Dev"), QStringLiteral(" Gavaskar "),
                                 QStringLiteral("Amarnath"),  QStringLiteral("Srikkanth"),
                                 QStringLiteral("Binny"),     QStringLiteral("Madan Lal"),
                                 QStringLiteral("Kirmani")};
    for (const QString &p : players)
        folder.exec(QStringLiteral("INSERT INTO vocabattr VALUES (?, 2, ?)"), {rich, p});
    folder.exec(QStringLiteral("INSERT INTO vocabattr VALUES (?, 1, 'India')"), {rich});
    folder.exec(
        QStringLiteral("INSERT INTO vocabattr VALUES (?, 6, 'Lord''s'), (?, 6, 'The Oval')"),
        {rich, rich});
    folder.exec(QStringLiteral("INSERT INTO vocabattr VALUES (?, 9, 'Kapil Dev')"), {rich});
}

void tst_cards::option_is_matched_trimmed_in_any_case_and_whole_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<cards::option>("expected");
    QTest::newRow("Flash") << "Flash" << cards::option::flash;
    QTest::newRow("flash with blanks") << "  fLaSh " << cards::option::flash;
    QTest::newRow("Snap") << "Snap" << cards::option::snap;
    QTest::newRow("SNAP") << "SNAP" << cards::option::snap;
    QTest::newRow("SnapRef") << "SnapRef" << cards::option::snapref;
    QTest::newRow("snapref with blanks") << " snapref  " << cards::option::snapref;
    QTest::newRow("a longer word") << "SnapRefs" << cards::option::none;
    QTest::newRow("a prefix") << "Sna" << cards::option::none;
    QTest::newRow("blank inside") << "Snap Ref" << cards::option::none;
    QTest::newRow("empty") << "" << cards::option::none;
}

void tst_cards::option_is_matched_trimmed_in_any_case_and_whole()
{
    QFETCH(QString, text);
    QFETCH(cards::option, expected);
    QCOMPARE(cards::parseoption(text), expected);
}

void tst_cards::picture_path_names_only_files_in_the_attachment_folder_data()
{
    QTest::addColumn<QString>("filepath");
    QTest::addColumn<QString>("expected");
    const QString shipped = QString::fromLatin1(shippedpicture);
    QTest::newRow("a shipped picture") << shipped << QStringLiteral("attachment\\") + shipped;
    QTest::newRow("any case, trimmed")
        << QStringLiteral("  ") + shipped.toUpper() + QStringLiteral(" ")
        << QStringLiteral("attachment\\") + shipped.toUpper();
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("missing file") << "not_there.png"
                                  << "";
    QTest::newRow("up and out") << "../x"
                                << "";
    QTest::newRow("up and out, backslash") << "..\\x"
                                           << "";
    QTest::newRow("a folder below") << QStringLiteral("sub/") + shipped << "";
    QTest::newRow("absolute") << "/etc/hostname"
                              << "";
    QTest::newRow("the folder itself") << ".."
                                       << "";
}

void tst_cards::picture_path_names_only_files_in_the_attachment_folder()
{
    QFETCH(QString, filepath);
    QFETCH(QString, expected);
    programfolder folder;
    // The file that a path leaving the folder would find.
    QFile outside(folder.file(QStringLiteral("x")));
    QVERIFY(outside.open(QIODevice::WriteOnly));
    QCOMPARE(cards::picturepath(filepath), expected);
}

void tst_cards::flash_slot_shows_what_its_setting_names_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("label");
    QTest::newRow("entry date") << "entry date"
                                << "12 January 2026"
                                << "entry date";
    QTest::newRow("info source") << "Info Source"
                                 << "Corvantis editorial team"
                                 << "Info Source";
    QTest::newRow("type") << " TYPE"
                          << "Quiz question"
                          << "TYPE";
    QTest::newRow("variant") << "variant "
                             << "English"
                             << "variant";
    QTest::newRow("age group") << "  AGE GROUP  "
                               << "1983"
                               << "AGE GROUP";
    QTest::newRow("difficulty level") << "Difficulty Level"
                                      << "Easy"
                                      << "Difficulty Level";
    // A fixed name wins over an attribute type of the same name.
    QTest::newRow("subject") << "subject"
                             << "Cricket World Cup"
                             << "subject";
    QTest::newRow("long meaning") << "LONG MEANING"
                                  << "India beat the West Indies at Lord's."
                                  << "LONG MEANING";
    QTest::newRow("origin") << "Origin"
                            << "Lord's, 25 June"
                            << "Origin";
    QTest::newRow("usage example, the first") << "usage example"
                                              << "He also took 5 for 43 against Australia."
                                              << "usage example";
    QTest::newRow("seven values: five, plural label")
        << " player "
        << "Kapil Dev, Gavaskar, Amarnath, Srikkanth, Binny"
        << "players";
    QTest::newRow("one value: label unchanged") << "TEAM"
                                                << "India"
                                                << "TEAM";
    QTest::newRow("type 6 never plural") << "Venue"
                                         << "Lord's, The Oval"
                                         << "Venue";
    QTest::newRow("type without values") << "Nickname"
                                         << ""
                                         << "Nickname";
    QTest::newRow("two types of a name: the first") << "CAPTAIN"
                                                    << ""
                                                    << "CAPTAIN";
    QTest::newRow("unknown name") << "Batting average"
                                  << ""
                                  << "Batting average";
    QTest::newRow("empty") << "   "
                           << ""
                           << "";
}

void tst_cards::flash_slot_shows_what_its_setting_names()
{
    QFETCH(QString, setting);
    QFETCH(QString, text);
    QFETCH(QString, label);
    programfolder folder;
    addrichquestion(folder);
    datasession session;
    folder.exec(QStringLiteral("UPDATE config SET flashfld1 = ?"), {setting});
    const cards::tablerows table =
        cards::flashcardrows(session, {{rich, QStringLiteral("Selected")}});
    QCOMPARE(table.rows.size(), 1);
    QCOMPARE(table.rows.at(0).value(QStringLiteral("fld1")).toString(), text);
    QCOMPARE(table.rows.at(0).value(QStringLiteral("flashfld1")).toString(), label);
}

void tst_cards::flash_cards_are_made_for_selected_questions_with_their_slots()
{
    programfolder folder;
    addrichquestion(folder);
    programfolder::question plain;
    plain.vocabid = 502;
    plain.text = QString(230, QLatin1Char('Q'));
    plain.options = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                     QStringLiteral("D")};
    plain.correct = 2;
    plain.meaning = QStringLiteral("Plain meaning");
    plain.filepath = QStringLiteral("missing_picture.png");
    folder.addquestion(plain);
    folder.exec(QStringLiteral("INSERT INTO vocabattr VALUES (502, 2, 'Only one')"));
    folder.exec(QStringLiteral(
        "UPDATE config SET eightflash = 0, flashfld1 = 'Player', flashfld2 = 'age group', "
        "flashfld3 = 'USAGE EXAMPLE'"));
    datasession session;

    cards::seteightflash(session);
    const cards::tablerows table =
        cards::flashcardrows(session, {{502, QStringLiteral("Selected")},
                                       {rich, QStringLiteral("Not chosen")},
                                       {999, QStringLiteral("Selected")},
                                       {rich, QStringLiteral("Selected")}});

    QCOMPARE(folder.value(QStringLiteral("SELECT eightflash FROM config")).toInt(), 1);
    QCOMPARE(table.fields.size(), 23);
    QCOMPARE(table.fields.first(), QStringLiteral("vocabid"));
    QCOMPARE(table.fields.last(), QStringLiteral("status"));
    // The unselected row and the question the bank does not hold make no card.
    QCOMPARE(table.rows.size(), 2);
    const QVariantMap first = table.rows.at(0);
    const QVariantMap second = table.rows.at(1);
    for (const QVariantMap &row : table.rows)
        for (const QString &field : table.fields)
            QVERIFY2(row.contains(field), qPrintable(field));
    QCOMPARE(first.value(QStringLiteral("vocabid")).toLongLong(), 502);
    QCOMPARE(first.value(QStringLiteral("vocabulary")).toString(),
             QString(199, QLatin1Char('Q')) + QChar(0x2026));
    QCOMPARE(first.value(QStringLiteral("shortmean")).toString(), QStringLiteral("C"));
    QCOMPARE(first.value(QStringLiteral("filepath")).toString(), QString());
    // The label is the card's own: plural only where that card has values.
    QCOMPARE(first.value(QStringLiteral("fld1")).toString(), QStringLiteral("Only one"));
    QCOMPARE(first.value(QStringLiteral("flashfld1")).toString(), QStringLiteral("Player"));
    QCOMPARE(second.value(QStringLiteral("flashfld1")).toString(), QStringLiteral("Players"));
    QCOMPARE(first.value(QStringLiteral("fld3")).toString(), QString());
    QCOMPARE(second.value(QStringLiteral("fld2")).toString(), QStringLiteral("1983"));
    QCOMPARE(second.value(QStringLiteral("flashfld2")).toString(), QStringLiteral("age group"));
    QCOMPARE(second.value(QStringLiteral("filepath")).toString(),
             QStringLiteral("attachment\\") + QString::fromLatin1(shippedpicture));
    QCOMPARE(second.value(QStringLiteral("pospeechde")).toString(), QStringLiteral("Captains"));
    QCOMPARE(second.value(QStringLiteral("diffilvdsc")).toString(), QStringLiteral("Easy"));
    QCOMPARE(second.value(QStringLiteral("origin")).toString(),
             QStringLiteral("  Lord's, 25 June  "));
    QCOMPARE(second.value(QStringLiteral("rvocab")).toString(), QString(254, QLatin1Char(' ')));
    QCOMPARE(second.value(QStringLiteral("status")).toString(), QStringLiteral("Selected"));
}

void tst_cards::snap_cards_and_reference_sheet_carry_their_own_fields()
{
    programfolder folder;
    addrichquestion(folder);
    programfolder::question nopicture;
    nopicture.vocabid = 503;
    nopicture.text = QStringLiteral("  Who won in 1987?  ");
    nopicture.options = {QStringLiteral("Australia"), QStringLiteral("England"),
                         QStringLiteral("India"), QStringLiteral("Pakistan")};
    nopicture.filepath = QStringLiteral("gone.png");
    folder.addquestion(nopicture);
    datasession session;
    const QList<cards::source> input = {{rich, QStringLiteral("Selected")},
                                        {503, QStringLiteral("Selected")}};

    const cards::tablerows snap = cards::snapcardrows(session, input);
    QVERIFY(!snap.fields.contains(QStringLiteral("origin")));
    QVERIFY(snap.fields.contains(QStringLiteral("synonym")));
    QVERIFY(snap.fields.contains(QStringLiteral("antonym")));
    QCOMPARE(snap.rows.size(), 2);
    for (const QVariantMap &row : snap.rows) {
        for (const QString &field : snap.fields)
            QVERIFY2(row.contains(field), qPrintable(field));
        QVERIFY(!row.contains(QStringLiteral("origin")));
        for (const char *f : {"fld1", "fld2", "fld3"})
            QCOMPARE(row.value(QLatin1String(f)).toString(), QString());
        QCOMPARE(row.value(QStringLiteral("synonym")).toString(), QString(254, QLatin1Char(' ')));
    }
    QCOMPARE(snap.rows.at(0).value(QStringLiteral("filepath")).toString(),
             QStringLiteral("attachment\\") + QString::fromLatin1(shippedpicture));
    QCOMPARE(snap.rows.at(1).value(QStringLiteral("filepath")).toString(), QString());

    const cards::tablerows sheet = cards::snaprefrows(session, input);
    QCOMPARE(sheet.fields, QStringList({"vocabid", "synonym", "antonym", "vocabulary", "meaning",
                                        "shortmean", "filepath"}));
    QCOMPARE(sheet.rows.size(), 2);
    QCOMPARE(sheet.rows.at(1).value(QStringLiteral("vocabulary")).toString(),
             QStringLiteral("Who won in 1987?"));
    QCOMPARE(sheet.rows.at(1).value(QStringLiteral("shortmean")).toString(),
             QStringLiteral("Australia"));
    QCOMPARE(sheet.rows.at(1).value(QStringLiteral("filepath")).toString(), QString());
    QCOMPARE(sheet.rows.at(0).value(QStringLiteral("meaning")).toString(),
             QStringLiteral("  India beat the West Indies at Lord's.  "));
}

void tst_cards::snap_settings_choose_the_empty_warning_data()
{
    QTest::addColumn<int>("attachment");
    QTest::addColumn<int>("snapans");
    QTest::addColumn<QString>("warning");
    QTest::newRow("with pictures")
        << 1 << 0 << "No Snap cards were printed, as images were not found!";
    QTest::newRow("without pictures")
        << 0 << 1 << "No records found to print Snap cards in the format defined in tools option!";
}

void tst_cards::snap_settings_choose_the_empty_warning()
{
    QFETCH(int, attachment);
    QFETCH(int, snapans);
    QFETCH(QString, warning);
    programfolder folder;
    folder.exec(QStringLiteral("DELETE FROM snapcrd"));
    // Only the first record counts.
    folder.exec(QStringLiteral("INSERT INTO snapcrd VALUES (?, ?), (?, ?)"),
                {attachment, snapans, 1 - attachment, 1 - snapans});
    datasession session;
    const cards::snapsettings settings = cards::readsnapsettings(session);
    QCOMPARE(settings.attachment, attachment != 0);
    QCOMPARE(settings.snapans, snapans != 0);
    QCOMPARE(cards::nosnapcardstext(settings), warning);
}

QTEST_GUILESS_MAIN(tst_cards)
void tst_cards::a_long_text_is_cut_at_a_word_with_a_mark_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("shown");
    const QString e = QString(QChar(0x2026));
    QTest::newRow("shorter: as it is") << "Who won in 1975?" << 20 << "Who won in 1975?";
    QTest::newRow("exactly the limit") << "Who won in 1975?" << 16 << "Who won in 1975?";
    QTest::newRow("cut at the last whole word")
        << "pace on a bouncing pitch" << 16 << QString(QStringLiteral("pace on a") + e);
    QTest::newRow("a blank right at the cut")
        << "pace on a bouncing pitch" << 19 << QString(QStringLiteral("pace on a bouncing") + e);
    QTest::newRow("one word longer than the limit: cut hard")
        << "Supercalifragilistic" << 10 << QString(QStringLiteral("Supercali") + e);
    QTest::newRow("a last blank too early: cut hard")
        << "A Supercalifragilistic" << 12 << QString(QStringLiteral("A Supercali") + e);
    QTest::newRow("never half a character")
        << QString(QStringLiteral("abc ") + QString::fromUtf8("\xF0\x9F\x8F\x8F") + "defgh")
        << 6 << QString(QStringLiteral("abc") + e);
}

void tst_cards::a_long_text_is_cut_at_a_word_with_a_mark()
{
    QFETCH(QString, text);
    QFETCH(int, limit);
    QFETCH(QString, shown);
    const QString cut = wordcut(text, limit);
    QCOMPARE(cut, shown);
    QVERIFY(cut.size() <= limit);
}

#include "tst_cards.moc"
