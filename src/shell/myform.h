#pragma once

#include "database/datasession.h"

#include <QDialog>
#include <QPixmap>

// The base form of every form of the program except the start screen and
// the closing screen. It gives each form its own data session, the product
// icon, the optional background picture of config.skin, centring in the main
// window, and it keeps the shared count of open forms that the start screen,
// the menu, the main window's close box and the F1 key follow.
//
// A form opens by being constructed (the opening steps run before the
// derived form builds its controls) and is released by release(), by
// close(), or by its title bar's close box: the closing steps run once, the
// form hides and is deleted later. Hiding a form does not release it; it
// stays counted until it is released.
//
// The class derives from QDialog so that the base dialog can derive from it;
// a plain myform is modeless and keeps Esc for the form to use.
class myform : public QDialog
{
    Q_OBJECT

public:
    explicit myform(QWidget *parent = nullptr);
    ~myform() override;

    // The form's private data session.
    datasession &session() { return msession; }

    // Runs the closing steps, hides the form and deletes it later. A second
    // call does nothing. Invokable, like confirmclose(), for the close
    // button, which lives in the control library below the forms.
    Q_INVOKABLE void release();
    // The question a close button asks before it releases the form: Yes
    // and No, through the program's message boxes; true for Yes.
    Q_INVOKABLE bool confirmclose(const QString &text);
    bool isreleased() const { return mreleased; }

    // The background picture named by config.skin ("" when none).
    QString skinfile() const { return mskinfile; }

    // Centres the form in the main window (the splash screen centres on the
    // screen instead).
    virtual void centre();

    // What the form does when the main window is resized or activated:
    // centre again and, on activation, show the status-bar message.
    virtual void mainresized();
    virtual void mainactivated();

signals:
    // The form was hidden (not minimised): "the call returns" for a caller
    // that waits for a modal form.
    void hidden();
    // The closing steps have run; the form is about to be deleted.
    void released();

protected:
    // Asked before the title bar's close box releases the form; false keeps
    // the form open.
    virtual bool queryunload() { return true; }

    void closeEvent(QCloseEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    void openingsteps();
    void closingsteps();

    datasession msession;
    QString mskinfile;
    QPixmap mskin;
    bool mreleased = false;
};

// The shared status-bar message on the main window, when there is one.
void showstandardstatus();
