#include "shell/frmerrlog.h"

#include "controls/myolecontrol.h"
#include "shell/errlog.h"
#include "shell/globals.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {
constexpr int margin = 10;
constexpr int dialogwidth = 520;
} // namespace

frmerrlog::frmerrlog(const errorinfo &error, QWidget *parent) : mydialog(parent), minfo(error)
{
    setObjectName(QStringLiteral("frmerrlog"));
    setWindowTitle(gstrproduct);

    mlabel1 = new QLabel(
        QStringLiteral(
            "An unexpected error has occurred,  which will cause the program to shut down."),
        this);
    mlabel1->setObjectName(QStringLiteral("Mylabel1"));
    mlabel1->setWordWrap(true);
    mlabel2 =
        new QLabel(QStringLiteral("If the problem persists, contact the program vendor."), this);
    mlabel2->setObjectName(QStringLiteral("Mylabel2"));

    mclose = new QPushButton(QStringLiteral("Close"), this);
    mclose->setObjectName(QStringLiteral("cmdClose"));
    mclose->setDefault(true);
    connect(mclose, &QPushButton::clicked, this, &frmerrlog::closeclick);
    mdetails = new QPushButton(QStringLiteral("&Details >>"), this);
    mdetails->setObjectName(QStringLiteral("CmdDetails"));
    mdetails->setAutoDefault(false);
    connect(mdetails, &QPushButton::clicked, this, &frmerrlog::detailsclick);

    mreport = new myolecontrol(this);
    mreport->setObjectName(QStringLiteral("Editlongmean"));
    mreport->setlocked(true);
    mreport->setLineWrapMode(QTextEdit::NoWrap);
    // The report's rules and heading line up in a fixed-pitch font, as in
    // the log file.
    mreport->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    mreport->setPlainText(errorreport::generatestring(minfo, errlog::context(), errlog::facts()));
    mreport->hide();

    // What's This, from the title bar's button.
    mlabel1->setWhatsThis(QStringLiteral("The program met an error it did not expect and will "
                                         "close when you close this message."));
    mlabel2->setWhatsThis(QStringLiteral("The report below is also kept in the file Error.Log in "
                                         "the program's folder: send it to the vendor if the "
                                         "error comes back."));
    mclose->setWhatsThis(QStringLiteral("Closes the message and ends the program (Esc)."));
    mdetails->setWhatsThis(QStringLiteral("Shows or hides the report on the error: when and "
                                          "where it happened, and on what computer."));
    mreport->setWhatsThis(QStringLiteral("The report on the error, as written to Error.Log."));

    setFixedSize(dialogwidth, collapsedheight);
    place();
    mclose->setFocus();
}

void frmerrlog::setlogfailure(const QString &note)
{
    mreport->setPlainText(note + QStringLiteral("\n") +
                          errorreport::generatestring(minfo, errlog::context(), errlog::facts()));
}

QString frmerrlog::reporttext() const
{
    return mreport->toPlainText();
}

void frmerrlog::detailsclick()
{
    if (height() == collapsedheight) {
        mdetails->setText(QStringLiteral("<< &Details"));
        setFixedHeight(3 * height());
    } else {
        mdetails->setText(QStringLiteral("&Details >>"));
        setFixedHeight(collapsedheight);
    }
    mreport->setVisible(expanded());
    place();
}

void frmerrlog::closeclick()
{
    release();
}

void frmerrlog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        closeclick();
        return;
    }
    mydialog::keyPressEvent(event);
}

void frmerrlog::resizeEvent(QResizeEvent *event)
{
    mydialog::resizeEvent(event);
    place();
}

void frmerrlog::place()
{
    // The upper 100 pixels hold the message and the buttons; the report
    // fills what the expanded dialog adds below them.
    const int w = width();
    const int buttonwidth =
        std::max({mclose->sizeHint().width(), mdetails->sizeHint().width(), 90});
    const int buttonheight = mclose->sizeHint().height();
    const int textwidth = w - 3 * margin - buttonwidth;
    mclose->setGeometry(w - margin - buttonwidth, margin, buttonwidth, buttonheight);
    mdetails->setGeometry(w - margin - buttonwidth, margin + buttonheight + 6, buttonwidth,
                          buttonheight);
    const int h1 = mlabel1->heightForWidth(textwidth);
    mlabel1->setGeometry(margin, margin, textwidth, std::max(h1, 0));
    mlabel2->setGeometry(margin, margin + std::max(h1, 0) + 6, textwidth,
                         mlabel2->heightForWidth(textwidth) > 0 ? mlabel2->heightForWidth(textwidth)
                                                                : mlabel2->sizeHint().height());
    mreport->setGeometry(margin, collapsedheight, w - 2 * margin,
                         std::max(0, height() - collapsedheight - margin));
}
