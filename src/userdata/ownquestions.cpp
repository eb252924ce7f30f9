#include "userdata/ownquestions.h"

#include "userdata/mirror.h"
#include "userdata/ownquestionstore.h"
#include "userdata/samequestions.h"
#include "userdata/storagecause.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

// The own questions one at a time, as the editor shows, checks, saves and
// deletes them; the files and the mirror have their own sources.
namespace ownquestions {

using namespace store;

namespace {

QString letter(int index)
{
    return QString(QChar(QLatin1Char('A').unicode() + index));
}

// A change to the bank and then to its mirror. The mark that a change is
// under way is made first: when it cannot be, nothing is changed; once it
// is, a change cut short before its mirror is written is finished at the
// next start. Returns the outcome with its message set.
template <typename F>
outcome change(datasession &session, const QList<qint64> &removed, const QString &what, F work)
{
    outcome out;
    QString cause;
    if (!mirror::markchange(mirrorfile(), removed, &cause)) {
        out.message = QStringLiteral("The question is not %1: %2 cannot be written. %3")
                          .arg(what, mirrorname() + QStringLiteral(".pending"), cause);
        return out;
    }
    try {
        intransaction(session, work);
    } catch (const apperror &e) {
        mirror::unmarkchange(mirrorfile());
        out.message = QStringLiteral("The question is not %1: %2").arg(what, storagecause(e));
        return out;
    }
    out.ok = true;
    const QString written = writemirror(session, QSet<qint64>(removed.cbegin(), removed.cend()));
    if (written.isEmpty())
        mirror::unmarkchange(mirrorfile());
    else
        out.message = QStringLiteral("The question is %1, but %2 It is written again when "
                                     "Corvantis starts.")
                          .arg(what, written);
    return out;
}

} // namespace

bool isown(qint64 vocabid)
{
    return vocabid >= firstownid;
}

bool safepicturename(const QString &name)
{
    if (name.isEmpty() || name.size() > 100 || name.startsWith(QLatin1Char('.')))
        return false;
    for (const QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') ||
            c.category() == QChar::Other_Control)
            return false;
    return true;
}

QStringList textproblems(const questionfile::record &q)
{
    QStringList out;
    auto length = [&](const QString &text, int width, const QString &what) {
        if (text.trimmed().size() > width)
            out << QStringLiteral("%1 is longer than %2 characters.").arg(what).arg(width);
    };
    if (q.question.trimmed().isEmpty())
        out << QStringLiteral("The question is empty.");
    length(q.question, widths::question, QStringLiteral("The question"));
    for (int i = 0; i < 4; ++i) {
        const QString option = q.options.value(i).trimmed();
        const QString name = QStringLiteral("Option ") + letter(i);
        if (option.isEmpty())
            out << name + QStringLiteral(" is empty.");
        length(option, widths::option, name);
    }
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j) {
            const QString a = q.options.value(i).trimmed().toCaseFolded();
            if (!a.isEmpty() && a == q.options.value(j).trimmed().toCaseFolded())
                out << QStringLiteral("Options %1 and %2 are the same.").arg(letter(i), letter(j));
        }
    if (q.correct < 0 || q.correct > 3)
        out << QStringLiteral("Choose which option is correct.");
    length(q.meaning, widths::meaning, QStringLiteral("The explanation"));
    length(q.hint, widths::hint, QStringLiteral("The hint"));
    length(q.team, widths::attribute, QStringLiteral("The team"));
    length(q.player, widths::attribute, QStringLiteral("The player"));
    if (!q.filepath.isEmpty() && !safepicturename(q.filepath))
        out << QStringLiteral("The picture must be a file name in the Attachment folder.");
    return out;
}

QStringList problems(const questionfile::record &q, datasession &session)
{
    return problems(q, readlookups(session));
}

QList<questionfile::record> allquestions(datasession &session)
{
    QList<questionfile::record> out;
    for (const QVariantMap &row :
         session.select(selectquestions() + QStringLiteral("ORDER BY v.vocabid")))
        out << fromrow(row);
    return out;
}

QList<questionfile::record> mine(datasession &session)
{
    QList<questionfile::record> out;
    for (const QVariantMap &row : session.select(
             selectquestions() + QStringLiteral("WHERE v.vocabid >= ? ORDER BY v.vocabid"),
             {firstownid}))
        out << fromrow(row);
    return out;
}

questionfile::record question(datasession &session, qint64 vocabid)
{
    const QList<QVariantMap> rows =
        session.select(selectquestions() + QStringLiteral("WHERE v.vocabid = ?"), {vocabid});
    return rows.isEmpty() ? questionfile::record{} : fromrow(rows.first());
}

questionfile::record copyof(const questionfile::record &q)
{
    questionfile::record copy = q;
    copy.vocabid = 0;
    copy.line = 0;
    copy.entrydate.clear();
    return copy;
}

outcome save(datasession &session, questionfile::record q)
{
    outcome out;
    if (q.vocabid != 0 && !isown(q.vocabid)) {
        out.message = QStringLiteral("A question of the shipped bank cannot be changed: copy it "
                                     "into a question of your own instead.");
        return out;
    }
    const QStringList wrong = problems(q, session);
    if (!wrong.isEmpty()) {
        out.message = wrong.join(QLatin1Char('\n'));
        return out;
    }
    q.question = q.question.trimmed();
    for (QString &o : q.options)
        o = o.trimmed();
    // As on import, a question already in the bank is not stored a second
    // time: a copy saved unchanged would be drawn twice into one quiz.
    if (samequestions(session).held(q, q.vocabid)) {
        out.message = QStringLiteral("The same question, with the same options, is already in "
                                     "the bank. Change the question or its options first.");
        return out;
    }
    if (q.entrydate.isEmpty())
        q.entrydate = QDate::currentDate().toString(Qt::ISODate);
    out = change(session, {}, QStringLiteral("saved"), [&] {
        if (q.vocabid == 0)
            q.vocabid = newnumber(session);
        else
            removerows(session, q.vocabid);
        questionfile::inserter(session.db()).insert(q, QStringLiteral("question"));
    });
    if (out.ok)
        out.vocabid = q.vocabid;
    return out;
}

outcome remove(datasession &session, qint64 vocabid)
{
    outcome out;
    if (!isown(vocabid)) {
        out.message = QStringLiteral("A question of the shipped bank cannot be deleted.");
        return out;
    }
    out = change(session, {vocabid}, QStringLiteral("deleted"),
                 [&] { removerows(session, vocabid); });
    if (out.ok)
        out.vocabid = vocabid;
    return out;
}

QString storepicture(const QString &source)
{
    const QString suffix = QFileInfo(source).suffix().toLower();
    static const QStringList shown = {QStringLiteral("png"), QStringLiteral("jpg"),
                                      QStringLiteral("jpeg"), QStringLiteral("gif"),
                                      QStringLiteral("bmp")};
    if (!shown.contains(suffix))
        return {};
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = in.readAll();
    const QString name =
        QStringLiteral("own-") +
        QString::fromLatin1(
            QCryptographicHash::hash(data, QCryptographicHash::Sha1).toHex().left(16)) +
        QLatin1Char('.') + suffix;
    QDir folder(QDir::current().filePath(QStringLiteral("Attachment")));
    if (!folder.exists() && !QDir::current().mkpath(QStringLiteral("Attachment")))
        return {};
    QSaveFile out(folder.filePath(name));
    if (!out.open(QIODevice::WriteOnly))
        return {};
    out.write(data);
    return out.commit() ? name : QString();
}

} // namespace ownquestions