// Whatever the program writes to its mirror files it reads back the same:
// rows made at random with every field empty, at its limit, or holding tabs,
// line breaks, quotes, backslashes and characters beyond U+FFFF go to the
// file and come back equal, through the file alone and through a restore.
#include "database/datasession.h"
#include "database/tsvfile.h"
#include "support/programfolder.h"
#include "userdata/answerhistory.h"
#include "userdata/ownquestions.h"
#include "userdata/progress.h"

#include <QRandomGenerator>
#include <QtTest>

using questionfile::record;

namespace {

// Pieces a text is made of; the awkward ones are what a file format gets
// wrong.
const QStringList pieces = {
    QStringLiteral("Kapil"), QStringLiteral(" "),     QStringLiteral("\t"),
    QStringLiteral("\n"),    QStringLiteral("\r\n"),  QStringLiteral("\r"),
    QStringLiteral("\""),    QStringLiteral("\"\""),  QStringLiteral("\\"),
    QStringLiteral("\\t"),   QStringLiteral("\\n"),   QStringLiteral("é"),
    QString::fromUcs4(U"\U0001F3CF"), QString::fromUcs4(U"\U0001D11E"), QStringLiteral("'"),
    QStringLiteral("="),     QStringLiteral("1983")};

// A text of at most `limit` characters that a user could have stored: it
// neither starts nor ends with a blank or a line break, which every field
// sheds as it is stored.
QString text(QRandomGenerator &random, int limit, bool mayempty = true)
{
    switch (random.bounded(6)) {
    case 0:
        if (mayempty)
            return {};
        break;
    case 1:
        // At its limit, with a character beyond U+FFFF counted as the two
        // units it takes.
        return QString(limit - 2, QLatin1Char('x')) + QString::fromUcs4(U"\U0001F3CF");
    default:
        break;
    }
    QString t;
    const int parts = 1 + random.bounded(8);
    for (int i = 0; i < parts; ++i)
        t += pieces.at(random.bounded(int(pieces.size())));
    // A leading quote is kept: it is the case a quoted field must survive.
    t = QStringLiteral("a") + t + QStringLiteral("z");
    if (random.bounded(3) == 0)
        t = QStringLiteral("\"") + t;
    return t.left(limit - 1) + QStringLiteral("z");
}

record randomquestion(QRandomGenerator &random, qint64 id)
{
    namespace w = ownquestions::widths;
    record q;
    q.vocabid = id;
    q.year = random.bounded(2) ? QStringLiteral("1983") : QString();
    q.category = QStringLiteral("General");
    q.difficulty = QStringLiteral("Easy");
    q.question = text(random, w::question, false);
    // Four different options, so that the question can be stored.
    for (int i = 0; i < 4; ++i)
        q.options << QString::number(i) + text(random, w::option - 1, false);
    q.correct = random.bounded(4);
    q.meaning = text(random, w::meaning);
    q.hint = text(random, w::hint);
    q.team = text(random, w::attribute);
    q.player = text(random, w::attribute);
    q.entrydate = QStringLiteral("2026-12-24");
    return q;
}

} // namespace

class tst_mirrorroundtrip : public QObject
{
    Q_OBJECT

private slots:
    void init() { mfolder = std::make_unique<programfolder>(); }
    void cleanup() { mfolder.reset(); }

    void question_file_reads_back_every_record_as_written();
    void own_questions_come_back_from_their_mirror_equal();
    void past_results_come_back_from_their_mirror_equal();
    void answers_come_back_from_their_mirror_equal();

private:
    // Every row of `table` in `order`, each field named.
    static QStringList everything(datasession &s, const QString &table, const QString &order);

    std::unique_ptr<programfolder> mfolder;
};

void tst_mirrorroundtrip::question_file_reads_back_every_record_as_written()
{
    QRandomGenerator random(1983);
    QList<record> written;
    for (int i = 0; i < 300; ++i) {
        record q = randomquestion(random, ownquestions::firstownid + i);
        q.source = text(random, 254);
        q.filepath = random.bounded(2) ? QStringLiteral("own-1.png") : QString();
        written << q;
    }
    // An empty record too: every field empty.
    record empty;
    empty.options = {QString(), QString(), QString(), QString()};
    empty.correct = 0;
    written << empty;
    const QString path = mfolder->file(QStringLiteral("out.tsv"));
    QVERIFY(questionfile::save(path, written));
    for (tsvfile::quotes q : {tsvfile::quotes::spanlines, tsvfile::quotes::withinline}) {
        questionfile::reader file(path, true, q);
        QVERIFY(file.fileerrors().isEmpty());
        QList<record> back;
        record r;
        QString error;
        while (file.next(r, error)) {
            QVERIFY2(error.isEmpty(), qPrintable(error));
            r.line = 0;
            back << r;
        }
        QCOMPARE(back.size(), written.size());
        for (int i = 0; i < written.size(); ++i) {
            record expected = written.at(i);
            // No options at all is four empty ones once read.
            QCOMPARE(back.at(i), expected);
        }
    }
}

void tst_mirrorroundtrip::own_questions_come_back_from_their_mirror_equal()
{
    QRandomGenerator random(2003);
    QList<record> saved;
    {
        datasession s;
        for (int i = 0; i < 120; ++i) {
            record q = randomquestion(random, 0);
            const ownquestions::outcome done = ownquestions::save(s, q);
            QVERIFY2(done.ok, qPrintable(done.message));
            saved << ownquestions::question(s, done.vocabid);
        }
        // The bank loses them all; the mirror brings them back.
        s.exec(QStringLiteral("DELETE FROM vocabusgex WHERE vocabid >= ?"),
               {ownquestions::firstownid});
        s.exec(QStringLiteral("DELETE FROM vocabattr WHERE vocabid >= ?"),
               {ownquestions::firstownid});
        s.exec(QStringLiteral("DELETE FROM vocabbnk WHERE vocabid >= ?"),
               {ownquestions::firstownid});
        const ownquestions::importreport back = ownquestions::readmirror(s);
        QVERIFY2(back.ok(), qPrintable(back.errors.join(QLatin1Char('\n')) + back.failure));
        QCOMPARE(back.added, int(saved.size()));
    }
    datasession s;
    QCOMPARE(ownquestions::mine(s), saved);
}

void tst_mirrorroundtrip::past_results_come_back_from_their_mirror_equal()
{
    QRandomGenerator random(1996);
    datasession s;
    progress::ensurepastresults(s);
    for (int i = 1; i <= 150; ++i) {
        const QVariantList row = {
            i,
            text(random, 40),
            QStringLiteral("2026-12-%1T10:%2:00").arg(1 + i % 28, 2, 10, QLatin1Char('0')).arg(i % 60, 2, 10, QLatin1Char('0')),
            random.bounded(1, 100000),
            random.bounded(2) ? QStringLiteral("2026-12-24T09:00:00") : QStringLiteral(""),
            random.bounded(2) ? QStringLiteral("1983") : QStringLiteral(""),
            text(random, 254),
            random.bounded(0, 2000) / 4.0,
            random.bounded(0, 100) * 10.0,
            random.bounded(0, 11),
            random.bounded(0, 11),
            random.bounded(0, 11),
            random.bounded(0, 3)};
        QVariantList values = row;
        for (QVariant &v : values)
            if (v.typeId() == QMetaType::QString && v.toString().isNull())
                v = QStringLiteral("");
        s.exec(QStringLiteral("INSERT INTO pastresult VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                              "?)"),
               values);
    }
    const QStringList before = everything(s, QStringLiteral("pastresult"),
                                          QStringLiteral("resultid"));
    QVERIFY(progress::writemirror(s).isEmpty());
    s.exec(QStringLiteral("DELETE FROM pastresult"));
    const progress::mirrorreport back = progress::readmirror(s);
    QVERIFY2(back.ok(), qPrintable(back.errors.join(QLatin1Char('\n')) + back.failure));
    QCOMPARE(back.added, 150);
    QCOMPARE(everything(s, QStringLiteral("pastresult"), QStringLiteral("resultid")), before);
}

QStringList tst_mirrorroundtrip::everything(datasession &s, const QString &table,
                                            const QString &order)
{
    QStringList rows;
    for (const QVariantMap &r :
         s.select(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(table, order))) {
        QStringList f;
        for (auto it = r.cbegin(); it != r.cend(); ++it)
            f << it.key() + QLatin1Char('=') + it.value().toString();
        rows << f.join(QChar(0x1f));
    }
    return rows;
}

void tst_mirrorroundtrip::answers_come_back_from_their_mirror_equal()
{
    QRandomGenerator random(1999);
    datasession s;
    progress::ensurepastresults(s);
    const QStringList orders = {QStringLiteral("ABCD"), QStringLiteral("CADB"),
                                QStringLiteral("DCBA"), QStringLiteral("BDAC")};
    const QStringList letters = {QStringLiteral(""), QStringLiteral("A"), QStringLiteral("B"),
                                 QStringLiteral("C"), QStringLiteral("D")};
    const QString insert =
        QStringLiteral("INSERT INTO pastanswer (%1) VALUES (%2)")
            .arg(answerhistory::columns().join(QStringLiteral(", ")),
                 QStringList(answerhistory::columns().size(), QStringLiteral("?"))
                     .join(QStringLiteral(", ")));
    // Forty quizzes of up to ten questions, two of them under one number.
    for (int quiz = 1; quiz <= 40; ++quiz)
        for (int seq = 1; seq <= 1 + quiz % 10; ++seq) {
            QVariantList values = {
                quiz % 39 + 1,
                QStringLiteral("2026-12-%1T10:00:00").arg(1 + quiz % 28, 2, 10, QLatin1Char('0')),
                text(random, 40),
                seq,
                random.bounded(1, 2000000),
                text(random, 254),
                text(random, 254),
                text(random, 254),
                text(random, 254),
                text(random, 254),
                orders.at(random.bounded(4)),
                letters.at(random.bounded(5)),
                letters.at(random.bounded(5)),
                random.bounded(2),
                random.bounded(2),
                random.bounded(2),
                random.bounded(0, 40) / 4.0,
                random.bounded(0, 3) * 5.0,
                random.bounded(2),
                random.bounded(2) ? QStringLiteral("1983") : QStringLiteral(""),
                text(random, 254),
                text(random, 254)};
            for (QVariant &v : values)
                if (v.typeId() == QMetaType::QString && v.toString().isNull())
                    v = QStringLiteral("");
            s.exec(insert, values);
        }
    const QString order = QStringLiteral("quizdate, qid, seq");
    const QStringList before = everything(s, QStringLiteral("pastanswer"), order);
    QVERIFY(before.size() > 200);
    QVERIFY(answerhistory::writemirror(s).isEmpty());
    s.exec(QStringLiteral("DELETE FROM pastanswer"));
    const tablemirror::report back = answerhistory::readmirror(s);
    QVERIFY2(back.ok(), qPrintable(back.errors.join(QLatin1Char('\n')) + back.failure));
    QCOMPARE(back.added, int(before.size()));
    QCOMPARE(everything(s, QStringLiteral("pastanswer"), order), before);
    // Read again, the file adds nothing: every row is there.
    const tablemirror::report again = answerhistory::readmirror(s);
    QCOMPARE(again.added, 0);
    QCOMPARE(again.unchanged, int(before.size()));
}

QTEST_MAIN(tst_mirrorroundtrip)
#include "tst_mirrorroundtrip.moc"
