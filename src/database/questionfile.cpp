#include "database/questionfile.h"

#include "database/database.h"
#include "database/datasession.h"
#include "database/tsvfile.h"
#include "platform/apperror.h"

#include <QBuffer>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace questionfile {

namespace {

QHash<QString, qint64> lookup(QSqlDatabase db, const QString &table, const QString &idfield,
                              const QString &descfield)
{
    QHash<QString, qint64> map;
    QSqlQuery q(db);
    q.exec(QStringLiteral("SELECT %1, %2 FROM %3")
               .arg(sqlname(idfield), sqlname(descfield), sqlname(table)));
    while (q.next())
        map.insert(q.value(1).toString().trimmed().toLower(), q.value(0).toLongLong());
    return map;
}

} // namespace

QStringList columns()
{
    return {QStringLiteral("number"),     QStringLiteral("world cup"),   QStringLiteral("category"),
            QStringLiteral("difficulty"), QStringLiteral("question"),    QStringLiteral("option a"),
            QStringLiteral("option b"),   QStringLiteral("option c"),    QStringLiteral("option d"),
            QStringLiteral("answer"),     QStringLiteral("explanation"), QStringLiteral("hint"),
            QStringLiteral("team"),       QStringLiteral("player"),      QStringLiteral("picture"),
            QStringLiteral("entry date"), QStringLiteral("source")};
}

QStringList oldcolumns()
{
    return {QStringLiteral("vocabid"),    QStringLiteral("year"),     QStringLiteral("category"),
            QStringLiteral("difficulty"), QStringLiteral("question"), QStringLiteral("optiona"),
            QStringLiteral("optionb"),    QStringLiteral("optionc"),  QStringLiteral("optiond"),
            QStringLiteral("correct"),    QStringLiteral("meaning"),  QStringLiteral("hint"),
            QStringLiteral("team"),       QStringLiteral("player"),   QStringLiteral("filepath"),
            QStringLiteral("entrydate"),  QStringLiteral("source")};
}

reader::reader(const QString &path, bool strictorder, tsvfile::quotes q)
    : mfile(path), mcut(&mfile, q), mpath(path)
{
    if (!mfile.open(QIODevice::ReadOnly)) {
        mfileerrors << QStringLiteral("%1: cannot be read").arg(QFileInfo(path).fileName());
        return;
    }
    mdevice = &mfile;
    readheader(strictorder);
}

reader::reader(QIODevice *in, bool strictorder, tsvfile::quotes q) : mdevice(in), mcut(in, q)
{
    readheader(strictorder);
}

void reader::readheader(bool strictorder)
{
    tsvfile::row first;
    if (!mcut.next(first)) {
        mfileerrors << QStringLiteral("line 1: the header line is missing");
        return;
    }
    if (!first.problem.isEmpty()) {
        mfileerrors << first.problem;
        return;
    }
    mheader = first.fields;
    const QStringList expected = columns();
    // Files written before the header said its columns in plain words still
    // read: each old name stands for the word that took its place.
    const QStringList old = oldcolumns();
    for (QString &name : mheader) {
        const int at = int(old.indexOf(name.trimmed().toLower()));
        if (at >= 0)
            name = expected.at(at);
    }
    for (const QString &problem : tsvfile::headerproblems(mheader, expected))
        mfileerrors << QStringLiteral("line %1: %2").arg(first.line).arg(problem);
    // The header position of each expected column.
    mat = tsvfile::positions(mheader, expected);
    bool inorder = mheader.size() == expected.size();
    for (qsizetype i = 0; inorder && i < mat.size(); ++i)
        inorder = mat.at(i) == i;
    if ((strictorder && !inorder) || mat.contains(-1))
        mfileerrors << QStringLiteral("line %1: the header must name the columns %2")
                           .arg(first.line)
                           .arg(expected.join(QStringLiteral(", ")));
}

bool reader::next(record &q, QString &error)
{
    error.clear();
    if (!mfileerrors.isEmpty())
        return false;
    tsvfile::row r;
    if (!mcut.next(r)) {
        if (mcut.failed())
            mfileerrors
                << QStringLiteral("%1: cannot be read to its end").arg(QFileInfo(mpath).fileName());
        return false;
    }
    if (!r.problem.isEmpty()) {
        error = r.problem;
        return true;
    }
    if (r.fields.size() != mheader.size()) {
        error = QStringLiteral("line %1: %2 fields, expected %3")
                    .arg(r.line)
                    .arg(r.fields.size())
                    .arg(mheader.size());
        return true;
    }
    auto field = [&](int column) { return r.fields.at(mat.at(column)).trimmed(); };
    q = record{};
    q.line = r.line;
    const QString id = field(0);
    bool isnumber = true;
    q.vocabid = id.isEmpty() ? 0 : id.toLongLong(&isnumber);
    if (!isnumber || q.vocabid < 0) {
        error = QStringLiteral("line %1: number must be a whole number").arg(r.line);
        return true;
    }
    q.year = field(1);
    q.category = field(2);
    q.difficulty = field(3);
    q.question = field(4);
    q.options = {field(5), field(6), field(7), field(8)};
    const QString correct = field(9).toUpper();
    q.correct = correct.size() == 1 ? int(QStringLiteral("ABCD").indexOf(correct)) : -1;
    if (q.correct < 0) {
        error = QStringLiteral("line %1: answer must be A, B, C or D").arg(r.line);
        return true;
    }
    q.meaning = field(10);
    q.hint = field(11);
    q.team = field(12);
    q.player = field(13);
    q.filepath = field(14);
    q.entrydate = field(15);
    q.source = field(16);
    return true;
}

namespace {

parsed readall(reader &in)
{
    parsed out;
    record r;
    QString error;
    while (in.next(r, error)) {
        if (error.isEmpty())
            out.records << r;
        else
            out.errors << error;
    }
    out.errors = in.fileerrors() + out.errors;
    return out;
}

} // namespace

parsed parse(const QString &text, bool strictorder)
{
    QByteArray bytes = text.toUtf8();
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    reader file(&in, strictorder);
    return readall(file);
}

parsed read(const QString &path, bool strictorder)
{
    reader file(path, strictorder);
    return readall(file);
}

QStringList fields(const record &r)
{
    return {r.vocabid ? QString::number(r.vocabid) : QString(),
            r.year,
            r.category,
            r.difficulty,
            r.question,
            r.options.value(0),
            r.options.value(1),
            r.options.value(2),
            r.options.value(3),
            r.correct >= 0 && r.correct < 4 ? QString(QChar(QLatin1Char('A').unicode() + r.correct))
                                            : QString(),
            r.meaning,
            r.hint,
            r.team,
            r.player,
            r.filepath,
            r.entrydate,
            r.source};
}

QString write(const QList<record> &records)
{
    QString text = tsvfile::line(columns());
    for (const record &r : records)
        text += tsvfile::line(fields(r));
    return text;
}

bool save(const QString &path, const QList<record> &records)
{
    tsvfile::writer out(path);
    if (!out.open() || !out.add(columns()))
        return false;
    for (const record &r : records)
        if (!out.add(fields(r)))
            return false;
    return out.commit();
}

inserter::inserter(QSqlDatabase db)
    : mdb(db), myears(lookup(db, QStringLiteral("agegroup"), QStringLiteral("agegrpid"),
                             QStringLiteral("agegrpdesc"))),
      mlevels(lookup(db, QStringLiteral("difflvl"), QStringLiteral("diffilvid"),
                     QStringLiteral("diffilvdscr"))),
      mcategories(lookup(db, QStringLiteral("speechprt"), QStringLiteral("pospeechid"),
                         QStringLiteral("pospeechde"))),
      mattributes(lookup(db, QStringLiteral("attrtyp"), QStringLiteral("attrtypid"),
                         QStringLiteral("attrtypdes"))),
      mquestion(db), mhint(db), mattribute(db)
{
    mquestion.prepare(
        QStringLiteral("INSERT INTO vocabbnk (vocabid, vocabulary, shortmeaning, meaning, "
                       "optiona, optionb, optionc, optiond, aiscorrect, biscorrect, "
                       "ciscorrect, discorrect, agegrpid, diffilvid, pospeechid, entrydate, "
                       "filepath, infosrcid, subjectid, vocabtypid, langtypid) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, 1, 1, 1)"));
    mhint.prepare(QStringLiteral("INSERT INTO vocabusgex (vocabid, usageexmpl) VALUES (?, ?)"));
    mattribute.prepare(
        QStringLiteral("INSERT INTO vocabattr (vocabid, attrtypid, vocabatdes) VALUES (?, ?, ?)"));
}

void inserter::run(QSqlQuery &q, const QVariantList &params, const QString &where)
{
    for (int i = 0; i < params.size(); ++i)
        q.bindValue(i, params.at(i));
    if (!q.exec())
        throw apperror(where + QStringLiteral(": ") + q.lastError().text(),
                       drivererror(q.lastError()));
    q.finish();
}

qint64 inserter::need(const QHash<QString, qint64> &map, const QString &value, const char *what,
                      const QString &where) const
{
    const auto it = map.constFind(value.trimmed().toLower());
    if (it == map.cend())
        throw apperror(where + QStringLiteral(": unknown ") + QLatin1String(what) +
                       QStringLiteral(" '") + value + QLatin1Char('\''));
    return it.value();
}

void inserter::insert(const record &r, const QString &where)
{
    // No year stands for every year: the framework's "none" record, id 1.
    const qint64 year = r.year.isEmpty() ? 1 : need(myears, r.year, "year", where);
    const qint64 level = need(mlevels, r.difficulty, "difficulty", where);
    const qint64 category = need(mcategories, r.category, "category", where);
    QVariantList params = {r.vocabid,          r.question,         r.options.value(r.correct),
                           r.meaning,          r.options.value(0), r.options.value(1),
                           r.options.value(2), r.options.value(3)};
    for (int i = 0; i < 4; ++i)
        params << (i == r.correct ? 1 : 0);
    params << year << level << category << r.entrydate << r.filepath;
    // Every field is NOT NULL: an empty text is stored empty.
    for (QVariant &p : params)
        if (p.typeId() == QMetaType::QString && p.toString().isNull())
            p = QStringLiteral("");
    run(mquestion, params, where);
    if (!r.hint.isEmpty())
        run(mhint, {r.vocabid, r.hint}, where);
    const QList<QPair<QString, const char *>> attrs = {{r.team, "team"}, {r.player, "player"}};
    for (const auto &[value, name] : attrs)
        if (!value.isEmpty())
            run(mattribute,
                {r.vocabid, need(mattributes, QLatin1String(name), "attribute type", where), value},
                where);
    // A bank made before the World Cup type existed simply goes without it.
    const auto worldcup = mattributes.constFind(QString::fromLatin1(worldcupattribute).toLower());
    if (!r.year.isEmpty() && worldcup != mattributes.cend())
        run(mattribute, {r.vocabid, worldcup.value(), r.year.trimmed()}, where);
}

} // namespace questionfile
