#include "controls/myclosebutton.h"

#include <QMetaObject>

namespace {

// The control library sits below the forms and their message boxes, so the
// button asks its form, by name, to put the question and to release itself.
bool hasmethod(const QObject *form, const char *signature)
{
    return form->metaObject()->indexOfMethod(signature) >= 0;
}

} // namespace

myclosebutton::myclosebutton(QWidget *parent) : mycommandbutton(parent)
{
    setText(QStringLiteral("&Close"));
    connect(this, &QPushButton::clicked, this, [this] {
        if (maction)
            maction();
        else
            closeform();
    });
}

void myclosebutton::closeform()
{
    QWidget *form = window();
    if (mconfirm) {
        // A window that cannot ask keeps its changes rather than lose them
        // unasked.
        bool yes = false;
        if (!hasmethod(form, "confirmclose(QString)"))
            return;
        QMetaObject::invokeMethod(form, "confirmclose", Q_RETURN_ARG(bool, yes),
                                  Q_ARG(QString, mmessage));
        if (!yes)
            return;
        if (!msavemethod.isEmpty())
            QMetaObject::invokeMethod(form, msavemethod.toLatin1().constData());
    }
    if (hasmethod(form, "release()"))
        QMetaObject::invokeMethod(form, "release");
    else
        form->close();
}
