#include "questionbank/questionbankmodel.h"

#include "database/datasession.h"
#include "userdata/ownquestions.h"

#include <QFont>
#include <QSqlQuery>

#include <algorithm>

questionbankmodel::questionbankmodel(datasession &session, QObject *parent)
    : QAbstractTableModel(parent), msession(session)
{
    mcriteria.onlyunused = false;
}

void questionbankmodel::counttotals()
{
    if (mcounted)
        return;
    mcounted = true;
    mtotal = msession.value(QStringLiteral("SELECT count(*) FROM vocabbnk")).toInt();
    mown = msession
               .value(QStringLiteral("SELECT count(*) FROM vocabbnk WHERE vocabid >= ?"),
                      {ownquestions::firstownid})
               .toInt();
}

void questionbankmodel::setcriteria(selection::searchcriteria criteria)
{
    criteria.onlyunused = false;
    criteria.afterid = 0;
    criteria.uptoid = 0;
    beginResetModel();
    mcriteria = criteria;
    mblocks.clear();
    mids.clear();
    mscanned = 0;
    msearching = false;
    counttotals();
    const bool everyquestion = criteria.ageid == 0 && criteria.terms.isEmpty();
    if (everyquestion && mallread) {
        mids = mall;
    } else if (selection::narrowsearch(criteria)) {
        mids = selection::findcandidates(msession, criteria);
        // The whole bank is asked for again whenever the keywords box is
        // emptied: its numbers are kept (shared, not copied) until the bank
        // changes.
        if (everyquestion) {
            mall = mids;
            mallread = true;
        }
    } else {
        mlast = msession.value(QStringLiteral("SELECT coalesce(max(vocabid), 0) FROM vocabbnk"))
                    .toLongLong();
        msearching = mlast > 0;
    }
    endResetModel();
    // The first stretch at once, so that the list changes with the key.
    if (msearching)
        searchslice();
    else
        emit searchprogressed();
}

void questionbankmodel::forget()
{
    mcounted = false;
    mallread = false;
    mall.clear();
}

bool questionbankmodel::searchslice()
{
    if (!msearching)
        return false;
    selection::searchcriteria stretch = mcriteria;
    stretch.afterid = mscanned;
    stretch.uptoid =
        msession
            .value(QStringLiteral("SELECT coalesce(max(vocabid), 0) FROM (SELECT vocabid FROM "
                                  "vocabbnk WHERE vocabid > ? ORDER BY vocabid LIMIT ?)"),
                   {mscanned, mslice})
            .toLongLong();
    QList<qint64> found;
    if (stretch.uptoid > mscanned)
        found = selection::findcandidates(msession, stretch);
    if (!found.isEmpty()) {
        beginInsertRows({}, int(mids.size()), int(mids.size() + found.size()) - 1);
        mids << found;
        endInsertRows();
    }
    // Questions added behind the search while it ran are left to the next
    // search; the stretch ends at the bank's end as it was.
    msearching = stretch.uptoid > mscanned && stretch.uptoid < mlast;
    mscanned = stretch.uptoid;
    emit searchprogressed();
    return msearching;
}

qint64 questionbankmodel::idat(int row) const
{
    return row >= 0 && row < mids.size() ? mids.at(row) : 0;
}

int questionbankmodel::rowof(qint64 vocabid) const
{
    const auto it = std::lower_bound(mids.cbegin(), mids.cend(), vocabid);
    return it != mids.cend() && *it == vocabid ? int(it - mids.cbegin()) : -1;
}

int questionbankmodel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(mids.size());
}

int questionbankmodel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columns;
}

int questionbankmodel::heldrows() const
{
    int n = 0;
    for (const auto &b : mblocks)
        n += int(b.second.size());
    return n;
}

const questionbankmodel::rowtext *questionbankmodel::textof(int row) const
{
    if (row < 0 || row >= mids.size())
        return nullptr;
    const int block = row / blockrows;
    for (auto it = mblocks.begin(); it != mblocks.end(); ++it)
        if (it->first == block) {
            mblocks.splice(mblocks.begin(), mblocks, it);
            return &mblocks.front().second.at(row - block * blockrows);
        }
    const int first = block * blockrows;
    const int last = qMin(int(mids.size()), first + blockrows);
    QStringList marks;
    QVariantList values;
    for (int i = first; i < last; ++i) {
        marks << QStringLiteral("?");
        values << mids.at(i);
    }
    QList<rowtext> texts(last - first);
    msession.eachrecord(
        QStringLiteral("SELECT v.vocabid, coalesce(a.agegrpdesc, ''), v.vocabulary, v.optiona, "
                       "v.optionb, v.optionc, v.optiond, v.aiscorrect, v.biscorrect, "
                       "v.ciscorrect, v.discorrect FROM vocabbnk v "
                       "LEFT JOIN agegroup a ON a.agegrpid = v.agegrpid WHERE v.vocabid IN (") +
            marks.join(QLatin1Char(',')) + QLatin1Char(')'),
        values, [&](const QSqlQuery &q) {
            const auto at =
                std::lower_bound(mids.cbegin() + first, mids.cbegin() + last,
                                 q.value(0).toLongLong());
            const int i = int(at - mids.cbegin());
            if (i >= last)
                return;
            rowtext &t = texts[i - first];
            t.year = q.value(1).toString().trimmed();
            t.question = q.value(2).toString().trimmed();
            // The first option marked correct is the answer.
            for (int k = 0; k < 4; ++k)
                if (q.value(7 + k).toInt() != 0) {
                    t.answer = q.value(3 + k).toString().trimmed();
                    break;
                }
        });
    mblocks.emplace_front(block, std::move(texts));
    while (mblocks.size() > keptblocks)
        mblocks.pop_back();
    return &mblocks.front().second.at(row - first);
}

QVariant questionbankmodel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= mids.size())
        return {};
    const qint64 id = mids.at(index.row());
    const bool own = ownquestions::isown(id);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: {
        if (role == Qt::ToolTipRole && index.column() != question && index.column() != answer)
            return {};
        if (index.column() == number)
            return QString::number(id);
        if (index.column() == yours)
            return own ? QStringLiteral("\u2713") : QString();
        const rowtext *t = textof(index.row());
        if (!t)
            return {};
        // The columns cut long texts short; the pointer reads them in full.
        return index.column() == year ? t->year : index.column() == question ? t->question
                                                                            : t->answer;
    }
    case Qt::FontRole:
        if (own) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    case Qt::TextAlignmentRole:
        if (index.column() == yours)
            return int(Qt::AlignCenter);
        return {};
    default:
        return {};
    }
}

QVariant questionbankmodel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const QStringList titles = {QStringLiteral("No."), QStringLiteral("Year"),
                                       QStringLiteral("Question"), QStringLiteral("Answer"),
                                       QStringLiteral("Yours")};
    return titles.value(section);
}
