#include "printing/cards.h"

#include "database/datasession.h"
#include "database/questionfile.h"
#include "platform/pathresolver.h"
#include "platform/wordcut.h"

#include <QDate>
#include <QFileInfo>

#include <algorithm>

namespace cards {

namespace {

QString selectedtext()
{
    return QStringLiteral("Selected");
}

// A question with every classification it is printed with; a missing one
// leaves its field empty.
QVariantMap questionof(datasession &session, qint64 vocabid)
{
    return session.first(
        QStringLiteral("SELECT v.vocabid, v.vocabulary, v.entrydate, i.infosrcdes, t.vocabdesc, "
                       "l.langtypdes, a.agegrpdesc, d.diffilvdscr AS diffilvdsc, s.subjectdes, "
                       "v.shortmeaning, v.pronunciat, p.pospeechde, v.origin, v.filepath, "
                       "v.meaning "
                       "FROM vocabbnk v "
                       "LEFT JOIN infosrc i ON i.infosrcid = v.infosrcid "
                       "LEFT JOIN vocabtyp t ON t.vocabtypid = v.vocabtypid "
                       "LEFT JOIN langtyp l ON l.langtypid = v.langtypid "
                       "LEFT JOIN agegroup a ON a.agegrpid = v.agegrpid "
                       "LEFT JOIN difflvl d ON d.diffilvid = v.diffilvid "
                       "LEFT JOIN subject s ON s.subjectid = v.subjectid "
                       "LEFT JOIN speechprt p ON p.pospeechid = v.pospeechid "
                       "WHERE v.vocabid = ?"),
        {vocabid});
}

QString text(const QVariantMap &row, const char *field)
{
    return row.value(QLatin1String(field)).toString();
}

QString blank254()
{
    return QString(254, QLatin1Char(' '));
}

// The fields every card kind shares, from the joined question.
QVariantMap cardrow(const QVariantMap &q)
{
    QVariantMap row;
    row.insert(QStringLiteral("vocabid"), q.value(QStringLiteral("vocabid")).toLongLong());
    row.insert(QStringLiteral("vocabulary"), wordcut(text(q, "vocabulary"), 200));
    row.insert(QStringLiteral("entrydate"), text(q, "entrydate"));
    for (const char *f : {"infosrcdes", "vocabdesc", "langtypdes", "agegrpdesc", "diffilvdsc",
                          "subjectdes", "pronunciat", "pospeechde", "meaning"})
        row.insert(QLatin1String(f), text(q, f));
    row.insert(QStringLiteral("fld1"), QString());
    row.insert(QStringLiteral("fld2"), QString());
    row.insert(QStringLiteral("fld3"), QString());
    row.insert(QStringLiteral("rvocab"), blank254());
    row.insert(QStringLiteral("shortmean"), text(q, "shortmeaning"));
    row.insert(QStringLiteral("filepath"), picturepath(text(q, "filepath")).left(100));
    row.insert(QStringLiteral("status"), selectedtext());
    return row;
}

template <typename Make>
QList<QVariantMap> eachselected(datasession &session, const QList<source> &input, Make make)
{
    QList<QVariantMap> rows;
    for (const source &s : input) {
        if (s.status.trimmed() != selectedtext())
            continue;
        const QVariantMap q = questionof(session, s.vocabid);
        if (q.isEmpty())
            continue;
        rows << make(q);
    }
    return rows;
}

QString entrydatetext(const QString &stored)
{
    const QDate date = QDate::fromString(stored.left(10), Qt::ISODate);
    return date.isValid() ? date.toString(QStringLiteral("d MMMM yyyy")) : stored.trimmed();
}

} // namespace

option parseoption(const QString &text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("Flash"), Qt::CaseInsensitive) == 0)
        return option::flash;
    if (t.compare(QLatin1String("Snap"), Qt::CaseInsensitive) == 0)
        return option::snap;
    if (t.compare(QLatin1String("SnapRef"), Qt::CaseInsensitive) == 0)
        return option::snapref;
    return option::none;
}

QString picturepath(const QString &filepath)
{
    const QString name = filepath.trimmed();
    // A bare file name only: no folder part, and not one of the folder links.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name == QLatin1String(".") || name == QLatin1String(".."))
        return {};
    // The user's own pictures and the shipped ones may lie in two folders.
    const QString found = pathresolver::resolve(QStringLiteral("Attachment/") + name);
    if (found.isEmpty() || !QFileInfo(found).isFile())
        return {};
    return QStringLiteral("attachment\\") + name;
}

slot flashslot(datasession &session, const QString &setting, const QVariantMap &question)
{
    const QString name = setting.trimmed();
    slot s;
    s.label = name;
    if (name.isEmpty())
        return s;

    // The fixed names first, in this order.
    static const QList<QPair<QString, QString>> fixed = {
        {QStringLiteral("INFO SOURCE"), QStringLiteral("infosrcdes")},
        {QStringLiteral("TYPE"), QStringLiteral("vocabdesc")},
        {QStringLiteral("VARIANT"), QStringLiteral("langtypdes")},
        {QStringLiteral("AGE GROUP"), QStringLiteral("agegrpdesc")},
        {QStringLiteral("DIFFICULTY LEVEL"), QStringLiteral("diffilvdsc")},
        {QStringLiteral("SUBJECT"), QStringLiteral("subjectdes")},
    };
    const qint64 vocabid = question.value(QStringLiteral("vocabid")).toLongLong();
    if (name.compare(QLatin1String("ENTRY DATE"), Qt::CaseInsensitive) == 0) {
        s.text = entrydatetext(question.value(QStringLiteral("entrydate")).toString());
        return s;
    }
    for (const auto &[key, field] : fixed)
        if (name.compare(key, Qt::CaseInsensitive) == 0) {
            s.text = question.value(field).toString();
            return s;
        }
    if (name.compare(QLatin1String("LONG MEANING"), Qt::CaseInsensitive) == 0) {
        s.text = question.value(QStringLiteral("meaning")).toString().trimmed();
        return s;
    }
    if (name.compare(QLatin1String("ORIGIN"), Qt::CaseInsensitive) == 0) {
        s.text = question.value(QStringLiteral("origin")).toString().trimmed();
        return s;
    }
    if (name.compare(QLatin1String("USAGE EXAMPLE"), Qt::CaseInsensitive) == 0) {
        s.text = session
                     .value(QStringLiteral("SELECT usageexmpl FROM vocabusgex WHERE vocabid = ? "
                                           "ORDER BY rowid LIMIT 1"),
                            {vocabid})
                     .toString()
                     .trimmed();
        return s;
    }

    // Otherwise the description of an attribute type; the first type found
    // with that description.
    const QVariant type = session.value(
        QStringLiteral("SELECT attrtypid FROM attrtyp WHERE lower(trim(attrtypdes)) = lower(?) "
                       "ORDER BY rowid LIMIT 1"),
        {name});
    if (!type.isValid())
        return s;
    const QList<QVariantMap> values = session.select(
        QStringLiteral("SELECT vocabatdes FROM vocabattr WHERE vocabid = ? AND attrtypid = ? "
                       "ORDER BY rowid"),
        {vocabid, type});
    QStringList shown;
    for (qsizetype i = 0; i < values.size() && i < 5; ++i)
        shown << values.at(i).value(QStringLiteral("vocabatdes")).toString().trimmed();
    s.text = shown.join(QStringLiteral(", "));
    // Type 6 reads the same for one value or many.
    if (values.size() > 1 && type.toInt() != 6)
        s.label += QLatin1Char('s');
    return s;
}

QStringList flashcardfields()
{
    return {
        QStringLiteral("vocabid"),    QStringLiteral("vocabulary"), QStringLiteral("entrydate"),
        QStringLiteral("infosrcdes"), QStringLiteral("vocabdesc"),  QStringLiteral("langtypdes"),
        QStringLiteral("agegrpdesc"), QStringLiteral("diffilvdsc"), QStringLiteral("subjectdes"),
        QStringLiteral("fld1"),       QStringLiteral("fld2"),       QStringLiteral("fld3"),
        QStringLiteral("rvocab"),     QStringLiteral("shortmean"),  QStringLiteral("pronunciat"),
        QStringLiteral("pospeechde"), QStringLiteral("origin"),     QStringLiteral("filepath"),
        QStringLiteral("meaning"),    QStringLiteral("flashfld1"),  QStringLiteral("flashfld2"),
        QStringLiteral("flashfld3"),  QStringLiteral("status")};
}

QStringList snapcardfields()
{
    QStringList fields = flashcardfields();
    fields.removeAll(QStringLiteral("origin"));
    fields << QStringLiteral("synonym") << QStringLiteral("antonym");
    return fields;
}

QStringList snapreffields()
{
    return {QStringLiteral("vocabid"),    QStringLiteral("synonym"), QStringLiteral("antonym"),
            QStringLiteral("vocabulary"), QStringLiteral("meaning"), QStringLiteral("shortmean"),
            QStringLiteral("filepath")};
}

QStringList flashslotsettings(datasession &session)
{
    QStringList settings;
    const QVariantMap config =
        session.first(QStringLiteral("SELECT flashfld1, flashfld2, flashfld3 FROM config LIMIT 1"));
    for (const char *f : {"flashfld1", "flashfld2", "flashfld3"})
        settings << config.value(QLatin1String(f)).toString();
    return settings;
}

bool yearonback(const QStringList &settings)
{
    return std::none_of(settings.cbegin(), settings.cend(), [](const QString &setting) {
        const QString name = setting.trimmed();
        return name.compare(QLatin1String("AGE GROUP"), Qt::CaseInsensitive) == 0 ||
               name.compare(QLatin1String(questionfile::worldcupattribute),
                            Qt::CaseInsensitive) == 0;
    });
}

tablerows flashcardrows(datasession &session, const QList<source> &input)
{
    const QStringList settings = flashslotsettings(session);

    tablerows table;
    table.fields = flashcardfields();
    table.rows = eachselected(session, input, [&](const QVariantMap &q) {
        QVariantMap row = cardrow(q);
        row.insert(QStringLiteral("origin"), text(q, "origin"));
        for (int i = 0; i < 3; ++i) {
            const slot s = flashslot(session, settings.at(i), q);
            row.insert(QStringLiteral("fld%1").arg(i + 1), wordcut(s.text, 254));
            row.insert(QStringLiteral("flashfld%1").arg(i + 1), s.label);
        }
        return row;
    });
    return table;
}

tablerows snapcardrows(datasession &session, const QList<source> &input)
{
    tablerows table;
    table.fields = snapcardfields();
    table.rows = eachselected(session, input, [](const QVariantMap &q) {
        QVariantMap row = cardrow(q);
        for (const char *f : {"flashfld1", "flashfld2", "flashfld3"})
            row.insert(QLatin1String(f), QString());
        row.insert(QStringLiteral("synonym"), blank254());
        row.insert(QStringLiteral("antonym"), blank254());
        return row;
    });
    return table;
}

tablerows snaprefrows(datasession &session, const QList<source> &input)
{
    tablerows table;
    table.fields = snapreffields();
    table.rows = eachselected(session, input, [](const QVariantMap &q) {
        QVariantMap row;
        row.insert(QStringLiteral("vocabid"), q.value(QStringLiteral("vocabid")).toLongLong());
        row.insert(QStringLiteral("synonym"), blank254());
        row.insert(QStringLiteral("antonym"), blank254());
        row.insert(QStringLiteral("vocabulary"), text(q, "vocabulary").trimmed());
        row.insert(QStringLiteral("meaning"), text(q, "meaning"));
        row.insert(QStringLiteral("shortmean"), text(q, "shortmeaning"));
        row.insert(QStringLiteral("filepath"), picturepath(text(q, "filepath")).left(100));
        return row;
    });
    return table;
}

snapsettings readsnapsettings(datasession &session)
{
    const QVariantMap first = session.first(
        QStringLiteral("SELECT attachment, snapans FROM snapcrd ORDER BY rowid LIMIT 1"));
    snapsettings s;
    s.attachment = first.value(QStringLiteral("attachment")).toBool();
    s.snapans = first.value(QStringLiteral("snapans")).toBool();
    return s;
}

QString nosnapcardstext(const snapsettings &settings)
{
    return settings.attachment
               ? QStringLiteral("No Snap cards were printed, as images were not found!")
               : QStringLiteral(
                     "No records found to print Snap cards in the format defined in tools option!");
}

void seteightflash(datasession &session)
{
    session.exec(QStringLiteral("UPDATE config SET eightflash = 1"));
}

} // namespace cards
