#include "quiz/myquiztimer.h"

#include "controls/mylabel.h"
#include "controls/mytimer.h"

#include <QHBoxLayout>
#include <cmath>

myquiztimer::myquiztimer(QWidget *parent)
    : mucontainer(parent), mtimer(new mytimer(this)), mcaption(new mylabel(this)),
      mcounter(new mylabel(this))
{
    mtimer->setObjectName(QStringLiteral("Mytimer1"));
    mcaption->setObjectName(QStringLiteral("Mylabel1"));
    mcounter->setObjectName(QStringLiteral("txtcounter"));
    mtimer->setInterval(1000);
    mcaption->setText(QStringLiteral("Time Left"));
    mcounter->setText(QStringLiteral("0"));
    mcounter->setAlignment(Qt::AlignCenter);
    setborder(true);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(2, 0, 2, 0);
    row->addWidget(mcaption);
    row->addWidget(mcounter, 1);
    connect(mtimer, &QTimer::timeout, this, &myquiztimer::tick);
}

void myquiztimer::settimelimit(double value)
{
    mtimelimit = value;
    mcounter->setText(QString::number(qint64(std::llround(value))));
    showwarning();
}

void myquiztimer::setcaption(const QString &text)
{
    mcaption->setText(text);
    mcaption->setVisible(!text.isEmpty());
}

QString myquiztimer::caption() const
{
    return mcaption->text();
}

QString myquiztimer::countertext() const
{
    return mcounter->text();
}

void myquiztimer::setcountertext(const QString &text)
{
    mcounter->setText(text);
    showwarning();
}

void myquiztimer::setwarning(int seconds, const QColor &normal, const QColor &warning)
{
    mwarnfrom = seconds;
    mnormal = normal;
    mwarning = warning;
    mwarningshown = false;
    showwarning();
}

void myquiztimer::showwarning()
{
    if (mwarnfrom < 0)
        return;
    bool isnumber = false;
    const int shown = mcounter->text().trimmed().toInt(&isnumber);
    const bool warn = isnumber && shown <= mwarnfrom;
    QPalette p = mcounter->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(group, QPalette::WindowText, warn ? mwarning : mnormal);
    mcounter->setPalette(p);
    mwarningshown = warn;
}

void myquiztimer::setborder(bool on)
{
    setFrameShape(on ? QFrame::Box : QFrame::NoFrame);
    setLineWidth(on ? 1 : 0);
}

void myquiztimer::starttimer()
{
    mtimer->start();
}

void myquiztimer::stop()
{
    mtimer->stop();
}

bool myquiztimer::isticking() const
{
    return mtimer->isActive();
}

void myquiztimer::tick()
{
    // Held: the second goes by without counting, and nothing else follows
    // from it (the music's fade-in waits as well).
    if (mhold && mhold())
        return;
    const int shown = mcounter->text().trimmed().toInt();
    if (shown <= 0) {
        mtimer->stop();
        emit timeout();
    } else {
        mcounter->setText(QString::number(shown - 1));
    }
    showwarning();
    emit ticked();
}
