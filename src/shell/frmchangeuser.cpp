#include "shell/frmchangeuser.h"

#include "controls/myclosebutton.h"
#include "shell/helpkey.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

frmchangeuser::frmchangeuser(QWidget *parent) : mydialog(parent)
{
    setObjectName(QStringLiteral("frmchangeuser"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    // Both buttons are close buttons that close without asking; OK signs
    // the name in first, Cancel only closes.
    mok = new myclosebutton(this);
    mok->setObjectName(QStringLiteral("Myokbutton"));
    mok->setconfirmbeforeclose(false);
    mok->setcancel(false);
    mok->setclickaction([this] { okclick(); });
    mcancel = new myclosebutton(this);
    mcancel->setObjectName(QStringLiteral("CmdCancel"));
    mcancel->setconfirmbeforeclose(false);
    mcancel->setcancel(true);
    mcontrols = builduserform(this, mok, mcancel, QStringLiteral("cmdHelp"));
    connect(mcontrols.help, &QPushButton::clicked, this, &frmchangeuser::helpclick);

    filllastname(mcontrols, session());
    helpkey::instance().bind(helptopic);
}

void frmchangeuser::okclick()
{
    signintyped(mcontrols, session());
    mok->closeform();
}

void frmchangeuser::cancelclick()
{
    mcancel->click();
}

void frmchangeuser::helpclick()
{
    showuserformhelp(helptopic);
}

void frmchangeuser::keyPressEvent(QKeyEvent *event)
{
    // CmdCancel is the form's cancel button: Esc presses it.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier &&
        mcancel->cancel() && mcancel->isEnabled()) {
        mcancel->click();
        return;
    }
    mydialog::keyPressEvent(event);
}
