#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

class datasession;

// What the quiz dialog reads and writes, apart from any widget. Every
// function works in the caller's data session.
namespace quizdata {

// The quiz record with its format and the configuration it runs under.
struct quizinfo
{
    bool found = false;
    qint64 qid = 0;
    qint64 filterid = 0;
    int tformatid = 0;
    int totalque = 0;
    int timelimit = 0;
    bool singleque = true;
    QString testmodule;
    double markperque = 0;
    double markhint = 0;
    QString apppath;
    QString regpath;
    QString bacpath;
    bool testopt = false;
};

quizinfo loadquiz(datasession &session, qint64 qid);

// The questions of the quiz by `vocabid`, in the order they were stored.
QList<qint64> questionorder(datasession &session, qint64 qid);

// One question as the bank holds it, with its hint (the first usage
// example, if there is one).
struct question
{
    qint64 vocabid = 0;
    QString text;
    std::array<QString, 4> options;
    std::array<int, 4> flags{};
    bool hashint = false;
    QString hint;
    // Why the right answer is right (the bank's long meaning), told after a
    // wrong answer or a time-out.
    QString explanation;
};

question loadquestion(datasession &session, qint64 vocabid);

// The four options in a fresh random order. position[i] is where stored
// option i (A to D) is shown, 1 to 4; texts[k - 1] is the text shown at
// position k. correctoption is the position of the option flagged 1 (the
// last such option dealt), or 0 when none is.
struct deal
{
    std::array<int, 4> position{};
    std::array<QString, 4> texts;
    int correctoption = 0;
};

deal dealoptions(const question &q);

// Keeps the order a question was dealt in with its question record (in
// `opts`), so that the record of progress can tell later what was shown
// where. A record that cannot be written keeps the bank's order there; the
// quiz goes on.
void storedeal(datasession &session, qint64 qid, qint64 vocabid, const deal &d);

// The caption of an option in the second option group: a blank, then the
// text filled with blanks to 200 characters.
QString optioncaption(const QString &text);
// What useropt stores for an answer: the display position as one digit
// followed by the option's caption.
QString useropt(int position, const QString &caption);

// Marks earned by an answer.
double marksfor(bool isright, bool ishint, double markperque, double markhint);

// Writes one answer at once: the question record (isright, hint, marks,
// attempted, and useropt/opts when given) and the running totals of the
// quiz record, together or not at all. Returns the marks written.
double updateanswer(datasession &session, qint64 qid, qint64 vocabid, bool isright, bool ishint,
                    double markperque, double markhint,
                    const std::optional<QString> &useropt = std::nullopt,
                    const std::optional<QString> &othopt = std::nullopt);

} // namespace quizdata
