#pragma once

#include "selection/keywordsearch.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

#include <list>
#include <utility>

class datasession;

// The rows of the question bank form, read from the database as they come
// into view. What it keeps of the questions found is their numbers, in
// order (8 bytes each); the texts of a few blocks of rows around what is on
// show are read when they are first drawn and dropped when they scroll far
// away, so a bank of any size costs the same to open and to look through.
//
// A search the keyword index answers (terms of three characters or more,
// the year alone, no filter) is one query. A search that must read every
// question (a term of one or two characters) goes through the bank a
// stretch at a time, searchslice() after searchslice(), the rows found
// appearing as it goes, so that typing is never held up by it.
class questionbankmodel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit questionbankmodel(datasession &session, QObject *parent = nullptr);

    enum column { number, year, question, answer, yours, columns };

    // Shows the questions that meet `criteria`, used or not, by number.
    void setcriteria(selection::searchcriteria criteria);
    // After the bank was changed: what was kept of it (its size, the
    // numbers of all its questions) is read anew by the next setcriteria().
    void forget();

    // Reads the next stretch of a search that goes through the whole bank;
    // false when there is nothing left to read.
    bool searchslice();
    bool searching() const { return msearching; }
    // How many questions one stretch reads.
    void setslicesize(int questions) { mslice = qMax(1, questions); }

    qint64 idat(int row) const;
    // The row of `vocabid`, or -1 when it is not shown (yet).
    int rowof(qint64 vocabid) const;
    const QList<qint64> &ids() const { return mids; }

    // The bank's size and the user's share of it, counted by the database.
    int total() const { return mtotal; }
    int own() const { return mown; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // How many rows' texts are held at this moment (a few blocks at most).
    int heldrows() const;

signals:
    // A search has found more rows, or ended.
    void searchprogressed();

private:
    struct rowtext
    {
        QString year;
        QString question;
        QString answer;
    };
    static constexpr int blockrows = 64;
    static constexpr size_t keptblocks = 6;

    const rowtext *textof(int row) const;
    void counttotals();

    datasession &msession;
    selection::searchcriteria mcriteria;
    QList<qint64> mids;
    QList<qint64> mall;
    bool mallread = false;
    bool mcounted = false;
    int mtotal = 0;
    int mown = 0;
    bool msearching = false;
    qint64 mscanned = 0; // the last number read by the stretches so far
    qint64 mlast = 0;    // the highest number of the bank when the search began
    int mslice = 4000;
    // The blocks read last, the latest first.
    mutable std::list<std::pair<int, QList<rowtext>>> mblocks;
};
