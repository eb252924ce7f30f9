#pragma once

#include "shell/myform.h"

// The base dialog: a modal base form, always on top, of fixed size, with a
// close box and without maximise and minimise buttons. A dialog that is
// meant to be modeless calls setModal(false) in its constructor.
class mydialog : public myform
{
    Q_OBJECT

public:
    explicit mydialog(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
    // A dialog that draws itself at any size (the quiz panel grows with the
    // main window) keeps no fixed size.
    void setgrows(bool on) { mgrows = on; }

private:
    bool mgrows = false;
};
