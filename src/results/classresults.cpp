#include "results/classresults.h"

#include "database/datasession.h"
#include "database/tsvfile.h"
#include "platform/wholefile.h"
#include "printing/worktable.h"
#include "results/quizscore.h"
#include "userdata/signins.h"

#include <QMap>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>

namespace results {

namespace {

const QString stamp = QStringLiteral("yyyy-MM-ddTHH:mm:ss");

struct marks
{
    double obtained = 0;
    double possible = 0;
};

void addyear(QMap<QString, marks> &years, const QString &year, double obtained, double possible)
{
    if (year.isEmpty())
        return;
    marks &m = years[year];
    m.obtained += obtained;
    m.possible += possible;
}

QString percenttext(double percent)
{
    return QString::number(std::lround(percent));
}

} // namespace

QList<classrow> classrows(datasession &session)
{
    struct user
    {
        QList<progress::pastresult> results;
        QMap<QString, marks> years;
    };
    // Keyed by the name as signed in; the blanks around a name were never
    // stored, but a mirror file edited by hand could bring them.
    QMap<QString, user> users;
    for (const signins::signin &s : signins::names(session))
        if (!s.name.trimmed().isEmpty())
            users[s.name.trimmed()];
    progress::ensurepastresults(session);
    // The user's marks per World Cup come from the answers, each of which
    // knows its question's year. A quiz recorded before its answers were
    // kept counts under the year of its criteria, and a quiz on every year
    // without its answers tells nothing of one World Cup.
    session.eachrecord(
        QStringLiteral("SELECT r.username, a.year, total(a.marks), total(a.possible) FROM "
                       "pastanswer a JOIN pastresult r ON r.qid = a.qid AND r.quizdate = "
                       "a.quizdate WHERE r.kind = 0 GROUP BY r.username, a.year"),
        {}, [&](const QSqlQuery &row) {
            addyear(users[row.value(0).toString().trimmed()].years, row.value(1).toString(),
                    row.value(2).toDouble(), row.value(3).toDouble());
        });
    session.eachrecord(
        QStringLiteral("SELECT username, finishedat, years, marks, possible, kind, EXISTS "
                       "(SELECT 1 FROM pastanswer a WHERE a.qid = r.qid AND a.quizdate = "
                       "r.quizdate) FROM pastresult r"),
        {}, [&](const QSqlQuery &row) {
            user &u = users[row.value(0).toString().trimmed()];
            progress::pastresult r;
            r.finishedat = QDateTime::fromString(row.value(1).toString(), stamp);
            r.score.obtained = row.value(3).toDouble();
            r.score.possible = row.value(4).toDouble();
            const int kind = row.value(5).toInt();
            if (kind == int(progress::quizkind::retake) ||
                kind == int(progress::quizkind::practice))
                r.kind = progress::quizkind(kind);
            if (r.kind == progress::quizkind::ordinary && !row.value(6).toBool())
                addyear(u.years, row.value(2).toString(), r.score.obtained, r.score.possible);
            u.results << r;
        });
    QList<classrow> out;
    for (auto it = users.cbegin(); it != users.cend(); ++it) {
        classrow c;
        c.name = it.key();
        c.overall = progress::overall(it->results);
        for (const progress::pastresult &r : it->results)
            if (r.finishedat.isValid() && (!c.lastquiz.isValid() || r.finishedat > c.lastquiz))
                c.lastquiz = r.finishedat;
        // The lowest share; of two alike, the earlier World Cup.
        for (auto y = it->years.cbegin(); y != it->years.cend(); ++y) {
            if (y->possible <= 0)
                continue;
            const double share = 100.0 * y->obtained / y->possible;
            if (c.weakest.isEmpty() || share < c.weakestshare) {
                c.weakest = y.key();
                c.weakestshare = share;
            }
        }
        out << c;
    }
    std::stable_sort(out.begin(), out.end(), [](const classrow &a, const classrow &b) {
        const int folded = a.name.compare(b.name, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a.name < b.name;
    });
    return out;
}

QString classemptytext()
{
    return QStringLiteral("Nobody has finished a quiz on this computer yet: the results of "
                          "everyone who signs in will appear here.");
}

QStringList classheaders()
{
    return {QStringLiteral("Name"),    QStringLiteral("Quizzes"),   QStringLiteral("Retakes"),
            QStringLiteral("Average"), QStringLiteral("Best"),      QStringLiteral("Last quiz"),
            QStringLiteral("Weakest World Cup")};
}

QStringList classcells(const classrow &row)
{
    const QString none = QStringLiteral("\u2014");
    return {row.name,
            QString::number(row.overall.quizzes),
            QString::number(row.overall.others),
            averagetext(row.overall),
            besttext(row.overall),
            row.lastquiz.isValid() ? row.lastquiz.toString(QStringLiteral("d MMM yyyy")) : none,
            row.weakest.isEmpty()
                ? none
                : QStringLiteral("%1 (%2%)").arg(row.weakest, percenttext(row.weakestshare))};
}

QString classtsv(const QList<classrow> &rows)
{
    QString text = tsvfile::line({QStringLiteral("name"), QStringLiteral("quizzes"),
                                  QStringLiteral("retakes and practice"),
                                  QStringLiteral("average %"), QStringLiteral("best %"),
                                  QStringLiteral("last quiz"), QStringLiteral("weakest world cup"),
                                  QStringLiteral("weakest world cup %")});
    for (const classrow &r : rows) {
        const bool counted = r.overall.quizzes > 0 && r.overall.possible > 0;
        text += tsvfile::line(
            {r.name, QString::number(r.overall.quizzes), QString::number(r.overall.others),
             counted ? percenttext(r.overall.average) : QString(),
             r.overall.quizzes > 0 ? QString::number(r.overall.best) : QString(),
             r.lastquiz.isValid() ? r.lastquiz.toString(QStringLiteral("yyyy-MM-dd")) : QString(),
             r.weakest, r.weakest.isEmpty() ? QString() : percenttext(r.weakestshare)});
    }
    return text;
}

bool exportclass(const QList<classrow> &rows, const QString &file, QString *why)
{
    return wholefile::write(file, classtsv(rows).toUtf8(), why);
}

void buildclassresults(const QList<classrow> &rows)
{
    QList<worktable::field> fields;
    for (const QString &f :
         {QStringLiteral("name"), QStringLiteral("quizzes"), QStringLiteral("retakes"),
          QStringLiteral("average"), QStringLiteral("best"), QStringLiteral("lastquiz"),
          QStringLiteral("weakest")})
        fields << worktable::field{f};
    worktable::writer table(QStringLiteral("classresults"), fields);
    for (const classrow &r : rows) {
        QVariantList values;
        for (const QString &cell : classcells(r))
            values << cell;
        table.append(values);
    }
    table.commit();
}

} // namespace results
