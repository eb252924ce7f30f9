#include "printing/frmrephead.h"

#include "controls/myclosebutton.h"
#include "controls/mytextbox.h"
#include "shell/helpkey.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

frmrephead::frmrephead(QWidget *parent) : mydialog(parent)
{
    setObjectName(QStringLiteral("frmrephead"));
    setWindowTitle(QStringLiteral("Header and Footer"));
    // No What's This button on this dialog.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);

    auto *label1 = new QLabel(QStringLiteral("H&eader :"), this);
    label1->setObjectName(QStringLiteral("Mylabel1"));
    mheader = new mytextbox(this);
    mheader->setObjectName(QStringLiteral("Myeditbox1"));
    mheader->setMaxLength(headerlength);
    label1->setBuddy(mheader);
    auto *label2 = new QLabel(QStringLiteral("&Footer :"), this);
    label2->setObjectName(QStringLiteral("Mylabel2"));
    mfooter = new mytextbox(this);
    mfooter->setObjectName(QStringLiteral("Myeditbox2"));
    mfooter->setMaxLength(footerlength);
    label2->setBuddy(mfooter);
    auto *label3 = new QLabel(
        QStringLiteral("Any text added in the Header and Footer fields will be printed in the "
                       "Quiz Cards, Evaluation Report and Snap Cards Reference Sheet."),
        this);
    label3->setObjectName(QStringLiteral("Mylabel3"));
    label3->setWordWrap(true);

    mok = new myclosebutton(this);
    mok->setObjectName(QStringLiteral("Myokbutton"));
    mok->setText(QStringLiteral("OK"));
    mok->setcancel(false);
    mok->setDefault(true);
    mok->setclickaction([this] { okclick(); });
    mdefault = new myclosebutton(this);
    mdefault->setObjectName(QStringLiteral("Myresetbutton"));
    mdefault->setText(QStringLiteral("&Default"));
    mdefault->setcancel(false);
    mdefault->setAutoDefault(false);
    mdefault->setclickaction([this] { defaultclick(); });
    mcancel = new myclosebutton(this);
    mcancel->setObjectName(QStringLiteral("Myclosebutton1"));
    mcancel->setText(QStringLiteral("Cancel"));
    mcancel->setcancel(true);
    mcancel->setAutoDefault(false);
    mhelp = new QPushButton(QStringLiteral("&Help"), this);
    mhelp->setObjectName(QStringLiteral("cmdHelp"));
    mhelp->setAutoDefault(false);
    connect(mhelp, &QPushButton::clicked, this, &frmrephead::helpclick);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(16, 16, 16, 12);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    grid->addWidget(label1, 0, 0);
    grid->addWidget(mheader, 0, 1);
    grid->addWidget(label2, 1, 0);
    grid->addWidget(mfooter, 1, 1);
    grid->addWidget(label3, 2, 1);
    auto *buttons = new QHBoxLayout;
    // The style lends a nested row no spacing of its own; without this the
    // four buttons touch.
    buttons->setSpacing(8);
    buttons->addStretch();
    for (QPushButton *b : {static_cast<QPushButton *>(mok), static_cast<QPushButton *>(mdefault),
                           static_cast<QPushButton *>(mcancel), mhelp})
        buttons->addWidget(b);
    grid->addLayout(buttons, 3, 0, 1, 2);
    // Wide enough for a whole header line; the footer box lines up with it,
    // as two boxes of one form should, though it holds fewer characters.
    mheader->setMinimumWidth(mheader->fontMetrics().averageCharWidth() * 62);
    label3->setMaximumWidth(mheader->minimumWidth());
    setTabOrder(mheader, mfooter);
    setTabOrder(mfooter, mok);
    setTabOrder(mok, mdefault);
    setTabOrder(mdefault, mcancel);
    setTabOrder(mcancel, mhelp);
    mheader->installEventFilter(this);
    mfooter->installEventFilter(this);

    const QVariantMap config =
        session().first(QStringLiteral("SELECT rephead1, repfooter1 FROM config LIMIT 1"));
    mheader->setText(config.value(QStringLiteral("rephead1")).toString());
    mfooter->setText(config.value(QStringLiteral("repfooter1")).toString());
    mheader->setFocus();
    helpkey::instance().bind(helptopic);
}

QString frmrephead::tidy(const QString &text)
{
    QString t = text;
    // A pasted carriage return goes with the line feed it came with.
    t.remove(QLatin1Char('\n'));
    t.remove(QLatin1Char('\r'));
    // Any other control character (a tab, an escape) would print as a box.
    for (QChar &c : t)
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    return t.trimmed();
}

bool frmrephead::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && (watched == mheader || watched == mfooter)) {
        auto *box = static_cast<QLineEdit *>(watched);
        const QString tidied = tidy(box->text());
        if (tidied != box->text())
            box->setText(tidied);
    }
    return mydialog::eventFilter(watched, event);
}

void frmrephead::okclick()
{
    hide();
    session().buffer(QStringLiteral("config"),
                     QStringLiteral("UPDATE config SET rephead1 = ?, repfooter1 = ?"),
                     {tidy(mheader->text()), tidy(mfooter->text())});
    // Whatever the commit's outcome, the dialog closes without a word.
    session().commit({QStringLiteral("config")});
    mok->closeform();
}

void frmrephead::defaultclick()
{
    const QVariantMap config =
        session().first(QStringLiteral("SELECT defheader, deffooter FROM config LIMIT 1"));
    mheader->setText(config.value(QStringLiteral("defheader")).toString());
    mfooter->setText(config.value(QStringLiteral("deffooter")).toString());
    mheader->setFocus();
}

void frmrephead::cancelclick()
{
    mcancel->click();
}

void frmrephead::helpclick()
{
    helpkey::instance().show(helptopic);
    showstandardstatus();
}

void frmrephead::keyPressEvent(QKeyEvent *event)
{
    // Only Cancel answers Esc.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        mcancel->click();
        return;
    }
    mydialog::keyPressEvent(event);
}

QWidget *openfrmrephead(const QVariantList &args, QWidget *caller)
{
    Q_UNUSED(args)
    auto *form = new frmrephead(caller);
    form->show();
    return form;
}
