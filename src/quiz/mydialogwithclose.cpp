#include "quiz/mydialogwithclose.h"

#include "controls/myclosebutton.h"

#include <QKeyEvent>

mydialogwithclose::mydialogwithclose(QWidget *parent)
    : mydialog(parent), mclose(new myclosebutton(this))
{
    mclose->setObjectName(QStringLiteral("Myclosebutton1"));
}

void mydialogwithclose::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier &&
        mclose->cancel() && mclose->isVisible() && mclose->isEnabled()) {
        event->accept();
        mclose->click();
        return;
    }
    mydialog::keyPressEvent(event);
}
