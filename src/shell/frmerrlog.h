#pragma once

#include "shell/errorreport.h"
#include "shell/mydialog.h"

class QLabel;
class QPushButton;
class myolecontrol;

// The error dialog: tells the user that the program will shut down and, on
// "Details >>", shows the report that went into the error log. It opens
// collapsed; the details toggle between its two heights.
class frmerrlog : public mydialog
{
    Q_OBJECT

public:
    static constexpr int collapsedheight = 100;
    static constexpr int expandedheight = 3 * collapsedheight;

    explicit frmerrlog(const errorinfo &error, QWidget *parent = nullptr);

    // The five inputs, as the dialog holds them.
    int merror() const { return minfo.number; }
    QString mmess() const { return minfo.message; }
    QString mmess1() const { return minfo.sourceline; }
    QString mprog() const { return minfo.module; }
    int mlineno() const { return minfo.line; }

    bool expanded() const { return height() != collapsedheight; }

    // Error.Log could not take the report: `note` heads the report shown, so
    // the user can still copy it from here.
    void setlogfailure(const QString &note);
    QString reporttext() const;

    void detailsclick();
    void closeclick();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();

    errorinfo minfo;
    QLabel *mlabel1 = nullptr;
    QLabel *mlabel2 = nullptr;
    QPushButton *mclose = nullptr;
    QPushButton *mdetails = nullptr;
    myolecontrol *mreport = nullptr;
};
