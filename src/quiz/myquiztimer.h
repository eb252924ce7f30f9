#pragma once

#include "controls/mucontainer.h"

#include <QColor>
#include <functional>

class mylabel;
class mytimer;

// A caption and a number that can count down once a second. The number on
// show is the countdown's state: every tick reads it back and writes the
// next value, so whatever is put on show is where the count goes on from.
class myquiztimer : public mucontainer
{
    Q_OBJECT
    Q_PROPERTY(double timelimit READ timelimit WRITE settimelimit)

public:
    explicit myquiztimer(QWidget *parent = nullptr);

    double timelimit() const { return mtimelimit; }
    // Stores the value and shows it at once as a whole number.
    void settimelimit(double value);

    void setcaption(const QString &text);
    QString caption() const;
    // The number on show, as text (the question counter writes "3/10").
    QString countertext() const;
    void setcountertext(const QString &text);
    // Shows or hides the border of width 1.
    void setborder(bool on);
    // From `seconds` on show down to 0 the number takes `warning` instead of
    // `normal`, so that the last seconds of a question stand out.
    void setwarning(int seconds, const QColor &normal, const QColor &warning);
    bool warningshown() const { return mwarningshown; }

    void starttimer();
    void stop();
    bool isticking() const;

    // The work of one tick: 0 on show stops the count and times out,
    // anything else is shown less 1.
    void tick();
    // While `held` answers true, ticks count nothing: the countdown stands
    // still without being stopped, and goes on by itself afterwards.
    void sethold(std::function<bool()> held) { mhold = std::move(held); }

    mytimer *timer() const { return mtimer; }
    mylabel *counterlabel() const { return mcounter; }
    mylabel *captionlabel() const { return mcaption; }

signals:
    // The count ran out: the containing form's time-out is due.
    void timeout();
    // A tick has been taken (after its count step).
    void ticked();

private:
    mytimer *mtimer;
    mylabel *mcaption;
    mylabel *mcounter;
    double mtimelimit = 0;
    int mwarnfrom = -1;
    QColor mnormal;
    QColor mwarning;
    bool mwarningshown = false;
    std::function<bool()> mhold;

    void showwarning();
};
