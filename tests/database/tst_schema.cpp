// The stored shape of every table: other code reads fields by name and the
// question set builder fills testdetails by position.
#include "database/database.h"
#include "database/datasession.h"
#include "support/programfolder.h"

#include <QtTest>

class tst_schema : public QObject
{
    Q_OBJECT

private slots:
    void tables_hold_the_fields_in_order_data();
    void tables_hold_the_fields_in_order();
    void index_tags_exist_data();
    void index_tags_exist();
    void container_holds_the_22_tables_and_the_record_of_progress_with_its_answers();
};

void tst_schema::tables_hold_the_fields_in_order_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("fields");
    QTest::addColumn<bool>("exact"); // exact: nothing but these, in this order

    QTest::newRow("vocabbnk") << "vocabbnk"
                              << "vocabid vocabulary shortmeaning meaning optiona optionb optionc "
                                 "optiond aiscorrect biscorrect ciscorrect discorrect ltestapr "
                                 "agegrpid diffilvid infosrcid pospeechid subjectid vocabtypid "
                                 "langtypid entrydate pronunciat origin filepath"
                              << false;
    QTest::newRow("testfilter")
        << "testfilter"
        << "filterid datetime descr command keywordtxt ageid tformatid testtype tmperque "
           "chksilent istest eachans allans infosrcid typeid diffid subjid posid username fromdt "
           "todt charactertxt include exclude wordlen vocsearch revsearch revkey chkshort chklong "
           "chkattr cmbbookmrk txtbookmrk cmbattach txtattach cmbfavourite cmbflag diamond "
           "bookmark bookmarktext attachment attachtext practice"
        << false;
    QTest::newRow("testque") << "testque"
                             << "qid filterid quizdate descr tformatid timelimit totalque "
                                "totalmarks hintsused actright actmarks"
                             << false;
    // The first seven in exactly this order, because new records are filled
    // from seven columns by position.
    QTest::newRow("testdetails") << "testdetails"
                                 << "qid vocabid marks isright hint attempted istest useropt opts"
                                 << true;
    QTest::newRow("testformat") << "testformat"
                                << "tformatid testtype testmodule timeperque singleque shownext "
                                   "useagent istest eachans allans"
                                << false;
    QTest::newRow("config") << "config"
                            << "markperque markhint minque maxque agentname agentfile apppath "
                               "regpath bacpath skin rephead1 repfooter1 defheader deffooter "
                               "flashfld1 flashfld2 flashfld3 eightflash testopt vocab repinc "
                               "newtest repcri reptest"
                            << false;
    QTest::newRow("nxtval") << "nxtval"
                            << "tablename curval" << true;
    QTest::newRow("userinfo") << "userinfo"
                              << "cloginid" << true;
    QTest::newRow("agegroup") << "agegroup"
                              << "agegrpid agegrpdesc" << true;
    QTest::newRow("difflvl") << "difflvl"
                             << "diffilvid diffilvdscr" << true;
    QTest::newRow("infosrc") << "infosrc"
                             << "infosrcid infosrcdes" << true;
    QTest::newRow("langtyp") << "langtyp"
                             << "langtypid langtypdes" << true;
    QTest::newRow("speechprt") << "speechprt"
                               << "pospeechid pospeechde" << true;
    QTest::newRow("subject") << "subject"
                             << "subjectid subjectdes" << true;
    QTest::newRow("vocabtyp") << "vocabtyp"
                              << "vocabtypid vocabdesc" << true;
    QTest::newRow("attrtyp") << "attrtyp"
                             << "attrtypid attrtypdes" << true;
    QTest::newRow("vocabattr") << "vocabattr"
                               << "vocabid attrtypid vocabatdes" << true;
    QTest::newRow("vocabusgex") << "vocabusgex"
                                << "vocabid usageexmpl" << true;
    QTest::newRow("dataversion") << "dataversion"
                                 << "datadesc" << true;
    QTest::newRow("snapcrd") << "snapcrd"
                             << "attachment snapans" << true;
    QTest::newRow("pronounce") << "pronounce"
                               << "pronchar order" << false;
    QTest::newRow("pastresult") << "pastresult"
                                << "resultid username finishedat qid quizdate years keywords "
                                   "marks possible rightans asked hints kind"
                                << true;
    QTest::newRow("signins") << "signins"
                             << "cloginid firstat lastat" << true;
}

void tst_schema::tables_hold_the_fields_in_order()
{
    QFETCH(QString, table);
    QFETCH(QString, fields);
    QFETCH(bool, exact);
    programfolder folder;
    datasession s;
    QStringList actual;
    for (const QVariantMap &row :
         s.select(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {table}))
        actual << row.value(QStringLiteral("name")).toString();
    const QStringList expected = fields.split(QLatin1Char(' '));
    if (exact)
        QCOMPARE(actual, expected);
    else
        QCOMPARE(actual.mid(0, expected.size()), expected);
}

void tst_schema::index_tags_exist_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("field");
    const QList<QPair<const char *, const char *>> tags = {
        {"vocabbnk", "vocabid"},    {"vocabbnk", "agegrpid"},    {"vocabbnk", "pospeechid"},
        {"testfilter", "filterid"}, {"testque", "qid"},          {"testque", "filterid"},
        {"testdetails", "qid"},     {"testdetails", "vocabid"},  {"testformat", "tformatid"},
        {"nxtval", "tablename"},    {"agegroup", "agegrpdesc"},  {"difflvl", "diffilvdscr"},
        {"infosrc", "infosrcdes"},  {"speechprt", "pospeechde"}, {"subject", "subjectdes"},
        {"vocabtyp", "vocabtypid"}, {"vocabtyp", "vocabdesc"},   {"vocabusgex", "vocabid"},
        {"pronounce", "order"}};
    for (const auto &[t, f] : tags)
        QTest::newRow(qPrintable(QStringLiteral("%1.%2").arg(QLatin1String(t), QLatin1String(f))))
            << QString::fromLatin1(t) << QString::fromLatin1(f);
}

void tst_schema::index_tags_exist()
{
    QFETCH(QString, table);
    QFETCH(QString, field);
    programfolder folder;
    datasession s;
    // A tag is served by an index whose first column is the field, or by the
    // table's integer primary key itself.
    const bool rowidkey =
        s.value(QStringLiteral("SELECT pk FROM pragma_table_info(?) WHERE name = ? AND "
                               "type = 'INTEGER'"),
                {table, field})
                .toInt() == 1 &&
        s.value(QStringLiteral("SELECT count(*) FROM pragma_table_info(?) WHERE pk > 0"), {table})
                .toInt() == 1;
    const bool indexed = s.value(QStringLiteral("SELECT count(*) FROM pragma_index_list(?) AS l "
                                                "JOIN pragma_index_info(l.name) AS i "
                                                "WHERE i.seqno = 0 AND i.name = ?"),
                                 {table, field})
                             .toInt() > 0;
    QVERIFY2(rowidkey || indexed, qPrintable(table + QLatin1Char('.') + field));
}

void tst_schema::container_holds_the_22_tables_and_the_record_of_progress_with_its_answers()
{
    programfolder folder;
    datasession s;
    QStringList stored;
    // The keyword index is a virtual table with shadow tables of its own,
    // all named after it; it is no table of the quiz database.
    for (const QVariantMap &row :
         s.select(QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table' AND name "
                                 "NOT LIKE 'vocabsearch%' ORDER BY name")))
        stored << row.value(QStringLiteral("name")).toString();
    QStringList expected = database::alltables();
    // The record of progress is kept beside the quiz database's own tables;
    // the program runs without it, so the data check passes it by.
    expected << QStringLiteral("pastresult") << QStringLiteral("pastanswer");
    // So is the list of every name that signed in.
    expected << QStringLiteral("signins");
    expected.sort();
    QCOMPARE(stored, expected);
    QCOMPARE(database::checkedtables().size(), 21);
    for (const QString &t : database::checkedtables())
        QVERIFY2(s.opentable(t), qPrintable(t));
}

QTEST_GUILESS_MAIN(tst_schema)
#include "tst_schema.moc"
