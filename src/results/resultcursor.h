#pragma once

#include "userdata/answerhistory.h"

#include <QList>
#include <QString>

class datasession;

namespace results {

// One row of the results cursor `curResult`: one question of a finished
// quiz as the summary grid and the printouts show it. Every text is already
// cut to its field's width.
struct resultrow
{
    QString vocabulary;
    QString ansstatus;
    QString yourans;
    QString correctans;
    QString marks;
    QString hinttaken;
    QString pospeech;
    QString meaning;
    QString status;
    qint64 vocabid = 0;

    bool operator==(const resultrow &) const = default;
};

// Field widths of the cursor; longer texts are cut to them.
namespace widths {
constexpr int vocabulary = 254;
constexpr int ansstatus = 50;
constexpr int yourans = 50;
constexpr int correctans = 50;
constexpr int marks = 10;
constexpr int hinttaken = 3;
constexpr int pospeech = 40;
constexpr int meaning = 254;
constexpr int status = 10;
} // namespace widths

// The answer states a row can show.
QString correcttext();
QString incorrecttext();
QString notattemptedtext();

// A column of the summary grid: its header, the cursor field it shows and
// its width in pixels.
struct gridcolumn
{
    QString header;
    QString field;
    int width = 0;
};
QList<gridcolumn> gridcolumns();
// The text of `field` (one of the cursor's field names) in `row`.
QString fieldtext(const resultrow &row, const QString &field);

// Builds `curResult` for quiz `qid`: one row per stored question record, in
// the order the quiz stored them. Only the multiple-choice formats (1 and 10)
// have rows; any other format, or a quiz number without a quiz record, gives
// none.
QList<resultrow> createcursor(datasession &session, qint64 qid);

// What a row is made of, however the quiz was kept.
struct answered
{
    bool attempted = false;
    bool isright = false;
    bool hint = false;
    double marks = 0;
    QString yourans; // the text of the option chosen, "" for none
    QString vocabulary;
    QString correctans;
    QString meaning;
    QString pospeech;
    qint64 vocabid = 0;
};
// One row as the summary shows it: its status, the texts cut to their
// widths.
resultrow resultrowof(const answered &a);

// `curResult` of a past quiz, from its answer history: the rows the summary
// showed when the quiz was taken. The part of speech is not kept, so a past
// row has none.
QList<resultrow> pastcursor(const QList<answerhistory::answer> &answers);

} // namespace results
