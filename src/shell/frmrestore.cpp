#include "shell/frmrestore.h"

#include "controls/mycommandbutton.h"
#include "shell/helpkey.h"
#include "shell/messagebox.h"
#include "shell/startup.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

QString frmrestore::emptytext()
{
    return QStringLiteral("There is no backup yet. Corvantis makes one whenever you import or "
                          "write questions, finish a quiz or leave the program.");
}

QString frmrestore::confirmtext(const snapshot::info &backup)
{
    return QStringLiteral("Go back to the backup of %1? It holds %2.\nYour data as it is now "
                          "is kept as a backup first, so that you can come back to it.")
        .arg(snapshot::takentext(backup), snapshot::holdstext(backup));
}

frmrestore::frmrestore(QWidget *parent) : myform(parent)
{
    setObjectName(QStringLiteral("frmrestore"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Restore from a Backup"));

    lblIntro = new QLabel(QStringLiteral("Corvantis keeps copies of your data in the folder "
                                         "Backups beside its data. Choose the one to go back to: "
                                         "your own questions and your record of progress become "
                                         "what it holds."),
                          this);
    lblIntro->setObjectName(QStringLiteral("lblIntro"));
    lblIntro->setToolTip(QDir::toNativeSeparators(snapshot::folder()));
    lblIntro->setWordWrap(true);
    lblEmpty = new QLabel(emptytext(), this);
    lblEmpty->setObjectName(QStringLiteral("lblEmpty"));
    lblEmpty->setWordWrap(true);

    grdBackups = new QTableWidget(0, 3, this);
    grdBackups->setObjectName(QStringLiteral("grdBackups"));
    grdBackups->setHorizontalHeaderLabels(
        {QStringLiteral("Made"), QStringLiteral("Own questions"), QStringLiteral("Past quizzes")});
    grdBackups->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdBackups->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdBackups->setSelectionMode(QAbstractItemView::SingleSelection);
    grdBackups->verticalHeader()->hide();
    grdBackups->verticalHeader()->setDefaultSectionSize(grdBackups->fontMetrics().height() + 6);
    grdBackups->horizontalHeader()->setHighlightSections(false);
    QFont bold = grdBackups->horizontalHeader()->font();
    bold.setBold(true);
    grdBackups->horizontalHeader()->setFont(bold);
    connect(grdBackups, &QTableWidget::currentCellChanged, this, &frmrestore::currentchanged);
    connect(grdBackups, &QTableWidget::cellDoubleClicked, this, &frmrestore::restoreclick);

    cmdRestore = new mycommandbutton(QStringLiteral("&Restore"), this);
    cmdRestore->setObjectName(QStringLiteral("cmdRestore"));
    connect(cmdRestore, &QPushButton::clicked, this, &frmrestore::restoreclick);
    cmdClose = new mycommandbutton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    connect(cmdClose, &QPushButton::clicked, this, &myform::release);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblIntro);
    layout->addWidget(lblEmpty);
    layout->addWidget(grdBackups, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdRestore);
    buttons->addWidget(cmdClose);
    layout->addLayout(buttons);

    filllist();
    resize(520, 300);
    // Closing the form binds the program's default topic again.
    helpkey::instance().bind(helptopic);
}

void frmrestore::filllist()
{
    mbackups = snapshot::list();
    const bool any = !mbackups.isEmpty();
    lblEmpty->setVisible(!any);
    grdBackups->setVisible(any);
    grdBackups->setRowCount(int(mbackups.size()));
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    for (int r = 0; r < mbackups.size(); ++r) {
        const snapshot::info &b = mbackups.at(r);
        auto cell = [&](int column, const QString &text, Qt::Alignment align) {
            auto *item = new QTableWidgetItem(text);
            item->setTextAlignment(align);
            grdBackups->setItem(r, column, item);
        };
        cell(0, snapshot::takentext(b), Qt::AlignLeft | Qt::AlignVCenter);
        if (b.readable()) {
            cell(1, QString::number(b.ownquestions), right);
            cell(2, QString::number(b.pastquizzes), right);
        } else {
            cell(1, QStringLiteral("cannot be read"), Qt::AlignLeft | Qt::AlignVCenter);
            cell(2, QString(), right);
        }
    }
    grdBackups->resizeColumnsToContents();
    grdBackups->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    if (any)
        grdBackups->setCurrentCell(0, 0);
    currentchanged();
}

void frmrestore::currentchanged()
{
    const int row = grdBackups->currentRow();
    cmdRestore->setEnabled(row >= 0 && row < mbackups.size() && mbackups.at(row).readable());
}

void frmrestore::selectbackup(const QString &path)
{
    for (int r = 0; r < mbackups.size(); ++r)
        if (mbackups.at(r).path == path)
            grdBackups->setCurrentCell(r, 0);
}

void frmrestore::restoreclick()
{
    const int row = grdBackups->currentRow();
    if (row < 0 || row >= mbackups.size() || !mbackups.at(row).readable())
        return;
    const snapshot::info chosen = mbackups.at(row);
    if (!messagebox::confirm(confirmtext(chosen), this, QMessageBox::No))
        return;
    const snapshot::broughtback back = snapshot::bringback(chosen.path);
    if (!back.ok) {
        messagebox::stop(QStringLiteral("The backup of %1 was not restored, and your data is as "
                                        "it was. %2")
                             .arg(snapshot::takentext(chosen), back.error),
                         this);
        filllist();
        return;
    }
    // The data is read again as at a start: no question drawn yet, and
    // every table the program now expects.
    shell::preparedata();
    QStringList told{QStringLiteral("The backup of %1 has been restored: your data now holds %2.")
                         .arg(snapshot::takentext(chosen), snapshot::holdstext(chosen))};
    told << back.warnings;
    if (back.warnings.isEmpty())
        messagebox::information(told.join(QLatin1Char('\n')), this);
    else
        messagebox::exclamation(told.join(QLatin1Char('\n')), this);
    filllist();
    selectbackup(back.keptas);
}

void frmrestore::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        release();
        return;
    }
    myform::keyPressEvent(event);
}

QWidget *openfrmrestore(const QVariantList &args, QWidget *caller)
{
    Q_UNUSED(args)
    auto *form = new frmrestore(caller);
    form->show();
    return form;
}
