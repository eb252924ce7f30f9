/*
 * Puts a table of users on a form and offers each row for opening, printing and exporting. The
 * constructor reads the rows once into mrows, and the table, openprogress(), the printout and the
 * export all work from that list, so a table row number is also an index into it. filltable()
 * turns the rows into cells after the widgets exist, and the row count decides which controls are
 * shown or enabled. Printing and exporting run through a print job and a file dialog whose signals
 * call back into the form, so control returns to the event loop while the file dialog is up.
 */
#include "results/frmclassresults.h"

#include "controls/mycommandbutton.h"
#include "platform/lastfolder.h"
#include "printing/printjob.h"
#include "shell/formlauncher.h"
#include "shell/helpkey.h"
#include "shell/messagebox.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

frmclassresults::frmclassresults(QWidget *parent) : myform(parent)
{
    setObjectName(QStringLiteral("frmclassresults"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Class Results"));

    // Read before the widgets are made, because their visibility, the form's size and the first
    // focus depend on whether there are rows.
    mrows = results::classrows(session());

    auto *title = new QLabel(QStringLiteral("Everyone who has signed in on this computer"), this);
    title->setObjectName(QStringLiteral("lblTitle"));
    QFont big = title->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.2);
    title->setFont(big);

    lblEmpty = new QLabel(results::classemptytext(), this);
    lblEmpty->setObjectName(QStringLiteral("lblEmpty"));
    lblEmpty->setWordWrap(true);

    const QStringList headers = results::classheaders();
    // The headers set the number of columns, so classcells() has to give its texts in the same
    // order and no more of them than there are headers.
    grdClass = new QTableWidget(0, int(headers.size()), this);
    grdClass->setObjectName(QStringLiteral("grdClass"));
    grdClass->setHorizontalHeaderLabels(headers);
    // The header item exists only once the labels are set; asked for earlier, it would be null.
    grdClass->horizontalHeaderItem(2)->setToolTip(
        QStringLiteral("Retakes and practice quizzes, which count towards neither best nor "
                       "average"));
    grdClass->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdClass->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdClass->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab then leaves the table for the buttons instead of walking from cell to cell.
    grdClass->setTabKeyNavigation(false);
    grdClass->verticalHeader()->hide();
    grdClass->horizontalHeader()->setHighlightSections(false);
    QFont bold = grdClass->horizontalHeader()->font();
    bold.setBold(true);
    grdClass->horizontalHeader()->setFont(bold);
    grdClass->setToolTip(QStringLiteral("Enter or a double click opens the user's My Progress"));
    connect(grdClass, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { openprogress(row); });

    cmdPrint = new mycommandbutton(QStringLiteral("&Print..."), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdExport = new mycommandbutton(QStringLiteral("E&xport..."), this);
    cmdExport->setObjectName(QStringLiteral("cmdExport"));
    cmdClose = new mycommandbutton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    connect(cmdPrint, &QPushButton::clicked, this, &frmclassresults::printclick);
    connect(cmdExport, &QPushButton::clicked, this, &frmclassresults::exportclick);
    connect(cmdClose, &QPushButton::clicked, this, &myform::release);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(lblEmpty);
    layout->addWidget(grdClass, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdExport);
    buttons->addStretch(1);
    buttons->addWidget(cmdClose);
    layout->addLayout(buttons);

    // Retakes and practice count here too: a user with 0 quizzes and 2 others gives 2, which hides
    // the empty text. Rows without a single quiz show both the text and the table.
    const bool anyquiz = std::any_of(mrows.cbegin(), mrows.cend(), [](const auto &r) {
        return r.overall.quizzes + r.overall.others > 0;
    });
    lblEmpty->setVisible(!anyquiz);
    grdClass->setVisible(!mrows.isEmpty());
    cmdPrint->setEnabled(!mrows.isEmpty());
    cmdExport->setEnabled(!mrows.isEmpty());
    filltable();
    resize(mrows.isEmpty() ? QSize(460, 150) : QSize(720, 380));
    // This has to follow filltable(), since cell 0,0 exists only then. With the focus on the table
    // and a current row, Enter works at once.
    if (!mrows.isEmpty()) {
        grdClass->setCurrentCell(0, 0);
        grdClass->setFocus();
    } else {
        cmdClose->setFocus();
    }
    helpkey::instance().bind(helptopic);
}

void frmclassresults::filltable()
{
    // The rows must exist before the loop, because setItem() ignores a cell outside the table.
    grdClass->setRowCount(int(mrows.size()));
    for (int r = 0; r < mrows.size(); ++r) {
        const QStringList cells = results::classcells(mrows.at(r));
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells.at(c));
            // Figures to the right, like the columns of My Progress.
            item->setTextAlignment(c >= 1 && c <= 4 ? Qt::AlignRight | Qt::AlignVCenter
                                                    : Qt::AlignLeft | Qt::AlignVCenter);
            // The table takes ownership of the item.
            grdClass->setItem(r, c, item);
        }
    }
    // The order matters: the columns are fitted to their texts, then all but the first are widened
    // by 14 pixels, and last the first column is set to take the width left over.
    grdClass->resizeColumnsToContents();
    // A little air between the figures.
    for (int c = 1; c < grdClass->columnCount(); ++c)
        grdClass->setColumnWidth(c, grdClass->columnWidth(c) + 14);
    grdClass->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
}

QWidget *frmclassresults::openprogress(int row)
{
    // currentRow() is -1 when no cell is current, so Enter on such a table ends here.
    if (row < 0 || row >= mrows.size())
        return nullptr;
    // The name is the only argument; openfrmprogress() compares it with the signed-in user to tell
    // whether the record is the user's own.
    return formlauncher::open(QStringLiteral("frmprogress"), {mrows.at(row).name}, this);
}

void frmclassresults::printclick()
{
    auto *job = new printing::printjob;
    // With the form as context the connection ends when the form is destroyed. A form that is
    // released but still exists must not bind its help topic over that of the form now in use.
    connect(job, &printing::printjob::finished, this, [this] {
        if (!isreleased())
            helpkey::instance().bind(helptopic);
    });
    job->step([this] { results::buildclassresults(mrows); });
    job->preview({QStringLiteral("rclassresults"),
                  QStringLiteral("classresults"),
                  QStringLiteral("Class Results"),
                  {{QStringLiteral("users"), QString::number(mrows.size())}}});
}

void frmclassresults::exportclick()
{
    auto *dialog = new QFileDialog(this, QStringLiteral("Export Class Results"));
    dialog->setObjectName(QStringLiteral("exportdialog"));
    // open() below returns at once, so the dialog has to outlive this method and deletes itself
    // when it closes.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setNameFilters({QStringLiteral("Tab-separated files (*.tsv)"),
                            QStringLiteral("All files (*)")});
    // A name typed without an ending gets one: "class results" becomes "class results.tsv".
    dialog->setDefaultSuffix(QStringLiteral("tsv"));
    dialog->setDirectory(lastfolder::folder());
    dialog->selectFile(QStringLiteral("class results.tsv"));
    // Emitted only when a file is accepted, so cancelling neither changes the remembered folder
    // nor exports. The inner lambda copies the name, as it runs after this one has returned.
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString &file) {
        lastfolder::remember(file);
        // Once the dialog has gone, so that what the export says stands on
        // the form, not on a dialog about to close.
        QMetaObject::invokeMethod(
            this, [this, file] { exportto(file); }, Qt::QueuedConnection);
    });
    dialog->open();
}

bool frmclassresults::exportto(const QString &file)
{
    QString why;
    if (!results::exportclass(mrows, file, &why)) {
        // Both texts go into one arg() call, so a "%2" inside the file name is not taken for a
        // placeholder.
        messagebox::stop(QStringLiteral("%1 cannot be written. %2")
                             .arg(QDir::toNativeSeparators(file), why),
                         this);
        return false;
    }
    // The number is filled in first and the two texts together after it. One row reads "The
    // results of 1 user were exported to" and the path; any other count takes "users".
    messagebox::information(
        QStringLiteral("The results of %1 %2 were exported to %3.")
            .arg(mrows.size())
            .arg(mrows.size() == 1 ? QStringLiteral("user") : QStringLiteral("users"),
                 QDir::toNativeSeparators(file)),
        this);
    return true;
}

void frmclassresults::keyPressEvent(QKeyEvent *event)
{
    // Enter on the numeric keypad arrives with the keypad modifier and has to count as plain.
    const bool plain = event->modifiers() == Qt::NoModifier ||
                       event->modifiers() == Qt::KeypadModifier;
    // Only the focused table takes Enter; with the focus on a button the key goes on to myform.
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        grdClass->hasFocus()) {
        openprogress(grdClass->currentRow());
        return;
    }
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        release();
        return;
    }
    myform::keyPressEvent(event);
}

QWidget *openfrmclassresults(const QVariantList &args, QWidget *caller)
{
    Q_UNUSED(args)
    auto *form = new frmclassresults(caller);
    form->show();
    return form;
}
