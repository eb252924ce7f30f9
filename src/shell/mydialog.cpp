#include "shell/mydialog.h"

#include <QShowEvent>

mydialog::mydialog(QWidget *parent) : myform(parent)
{
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint |
                   Qt::WindowStaysOnTopHint);
    setSizeGripEnabled(false);
}

void mydialog::showEvent(QShowEvent *event)
{
    // The border is of fixed size: the size the dialog has when it first
    // shows is the size it keeps.
    if (!event->spontaneous() && !mgrows && minimumSize() != maximumSize())
        setFixedSize(size());
    myform::showEvent(event);
}
