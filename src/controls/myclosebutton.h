#pragma once

#include "controls/mycommandbutton.h"

#include <functional>

// The close button of a dialog. Its click releases the form it sits on,
// after a question when confirmbeforeclose is set; a form may give it an
// action of its own instead.
class myclosebutton : public mycommandbutton
{
    Q_OBJECT
    Q_PROPERTY(bool cancel READ cancel WRITE setcancel)
    Q_PROPERTY(bool confirmbeforeclose READ confirmbeforeclose WRITE setconfirmbeforeclose)
    Q_PROPERTY(QString confirmmessage READ confirmmessage WRITE setconfirmmessage)
    Q_PROPERTY(QString savemethod READ savemethod WRITE setsavemethod)

public:
    explicit myclosebutton(QWidget *parent = nullptr);

    // Esc presses the button.
    bool cancel() const { return mcancel; }
    void setcancel(bool on) { mcancel = on; }
    bool confirmbeforeclose() const { return mconfirm; }
    void setconfirmbeforeclose(bool on) { mconfirm = on; }
    QString confirmmessage() const { return mmessage; }
    void setconfirmmessage(const QString &text) { mmessage = text; }
    // A method of the containing form, invoked by name after Yes.
    QString savemethod() const { return msavemethod; }
    void setsavemethod(const QString &name) { msavemethod = name; }

    // Replaces what a click does (an empty action restores closing).
    void setclickaction(std::function<void()> action) { maction = std::move(action); }

    // The class behaviour of a click: ask if asked to, then release the form.
    // The form puts the question through its confirmclose(QString) and is
    // released through its release(); a window without them just closes.
    void closeform();

private:
    bool mcancel = true;
    // No form of the program asks before closing through this button.
    bool mconfirm = false;
    QString mmessage = QStringLiteral("Do you want to save changes?");
    QString msavemethod;
    std::function<void()> maction;
};
