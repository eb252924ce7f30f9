#include "questionbank/frmquestionbank.h"

#include "controls/mycombobox.h"
#include "controls/mycommandbutton.h"
#include "controls/mytextbox.h"
#include "platform/lastfolder.h"
#include "questionbank/frmquestionedit.h"
#include "questionbank/named.h"
#include "questionbank/questionbankmodel.h"
#include "selection/keywordsearch.h"
#include "shell/globals.h"
#include "shell/helpkey.h"
#include "shell/keepbackup.h"
#include "shell/mainwindow.h"
#include "shell/messagebox.h"
#include "userdata/ownquestions.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

using questionbank::named;

namespace {

frmquestionbank::filechooser &chooser()
{
    static frmquestionbank::filechooser c = [](QWidget *parent, bool save) {
        const QString filter = QStringLiteral("Question files (*.tsv);;All files (*)");
        // The dialogs start where the user last chose a file, at first in
        // their own folder: the program's folder, where they would start
        // otherwise, is out of sight for an installed copy, and an exported
        // file there is lost to its user.
        const QDir last(lastfolder::folder());
        const QString file =
            save ? QFileDialog::getSaveFileName(parent, QStringLiteral("Export Questions"),
                                                last.filePath(QStringLiteral("questions.tsv")),
                                                filter)
                 : QFileDialog::getOpenFileName(parent, QStringLiteral("Import Questions"),
                                                last.path(), filter);
        lastfolder::remember(file);
        return file;
    };
    return c;
}

QString everyyear()
{
    return QStringLiteral("All years");
}

} // namespace

void frmquestionbank::setfilechooser(filechooser c)
{
    chooser() = std::move(c);
}

frmquestionbank::frmquestionbank(QWidget *parent) : myform(parent)
{
    setObjectName(QStringLiteral("frmquestionbank"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Question Bank"));

    auto *lblFilter = new QLabel(QStringLiteral("&Keywords:"), this);
    txtFilter = named(new mytextbox(this), QStringLiteral("txtFilter"));
    txtFilter->setPlaceholderText(QStringLiteral("a cricketer, a ground, a team; * and ? as "
                                                 "wildcards"));
    lblFilter->setBuddy(txtFilter);
    auto *lblYear = new QLabel(QStringLiteral("&Year:"), this);
    cboYear = named(new mycombobox(this), QStringLiteral("cboYear"));
    cboYear->addItem(everyyear(), 0);
    for (const QVariantMap &row : session().select(
             QStringLiteral("SELECT agegrpid, agegrpdesc FROM agegroup ORDER BY agegrpdesc")))
        cboYear->addItem(row.value(QStringLiteral("agegrpdesc")).toString().trimmed(),
                         row.value(QStringLiteral("agegrpid")));
    lblYear->setBuddy(cboYear);

    grdQuestions = named(new QTableView(this), QStringLiteral("grdQuestions"));
    mmodel = new questionbankmodel(session(), this);
    grdQuestions->setModel(mmodel);
    grdQuestions->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdQuestions->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdQuestions->setSelectionMode(QAbstractItemView::SingleSelection);
    grdQuestions->verticalHeader()->hide();
    grdQuestions->verticalHeader()->setDefaultSectionSize(grdQuestions->fontMetrics().height() + 6);
    // Rows of one height: the grid places a row without asking the model.
    grdQuestions->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grdQuestions->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    grdQuestions->setColumnWidth(0, 70);
    grdQuestions->setColumnWidth(1, 50);
    grdQuestions->setColumnWidth(3, 170);
    grdQuestions->setColumnWidth(4, 48);

    lblCount = named(new QLabel(this), QStringLiteral("lblCount"));
    lblMirror = named(new QLabel(this), QStringLiteral("lblMirror"));
    lblMirror->setWordWrap(true);
    lblMirror->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblMirror->setText(QStringLiteral("Your own questions are also kept in %1; copy that file to "
                                      "keep a backup of them.")
                           .arg(QDir::toNativeSeparators(ownquestions::mirrorfile())));

    cmdNew = named(new mycommandbutton(QStringLiteral("&New..."), this), QStringLiteral("cmdNew"));
    cmdEdit =
        named(new mycommandbutton(QStringLiteral("&Edit..."), this), QStringLiteral("cmdEdit"));
    cmdCopy =
        named(new mycommandbutton(QStringLiteral("C&opy..."), this), QStringLiteral("cmdCopy"));
    cmdDelete =
        named(new mycommandbutton(QStringLiteral("&Delete"), this), QStringLiteral("cmdDelete"));
    cmdImport =
        named(new mycommandbutton(QStringLiteral("&Import..."), this), QStringLiteral("cmdImport"));
    cmdExport =
        named(new mycommandbutton(QStringLiteral("E&xport..."), this), QStringLiteral("cmdExport"));
    cmdBlank = named(new mycommandbutton(QStringLiteral("Save a &Blank Question File..."), this),
                     QStringLiteral("cmdBlank"));
    cmdClose =
        named(new mycommandbutton(QStringLiteral("Close"), this), QStringLiteral("cmdClose"));
    for (mycommandbutton *b :
         {cmdNew, cmdEdit, cmdCopy, cmdDelete, cmdImport, cmdExport, cmdBlank, cmdClose})
        b->setAutoDefault(false);

    auto *filters = new QHBoxLayout;
    filters->addWidget(lblFilter);
    filters->addWidget(txtFilter, 1);
    filters->addWidget(lblYear);
    filters->addWidget(cboYear);
    auto *buttons = new QHBoxLayout;
    for (mycommandbutton *b : {cmdNew, cmdEdit, cmdCopy, cmdDelete})
        buttons->addWidget(b);
    buttons->addStretch(1);
    for (mycommandbutton *b : {cmdImport, cmdExport, cmdClose})
        buttons->addWidget(b);
    // Beside the count, so that the row of buttons still fits the smallest
    // main window.
    auto *count = new QHBoxLayout;
    count->addWidget(lblCount, 1);
    count->addWidget(cmdBlank);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(grdQuestions, 1);
    layout->addLayout(count);
    layout->addWidget(lblMirror);
    layout->addLayout(buttons);

    // The keywords are looked for once typing pauses, not on every key: a
    // word typed at speed costs one search, and no key waits for one.
    mfiltertimer = new QTimer(this);
    mfiltertimer->setSingleShot(true);
    mfiltertimer->setInterval(filterpause);
    connect(mfiltertimer, &QTimer::timeout, this, &frmquestionbank::refresh);
    connect(txtFilter, &QLineEdit::textChanged, mfiltertimer, qOverload<>(&QTimer::start));
    connect(cboYear, &QComboBox::currentIndexChanged, this, &frmquestionbank::refresh);
    msearchtimer = new QTimer(this);
    msearchtimer->setSingleShot(true);
    msearchtimer->setInterval(0);
    connect(msearchtimer, &QTimer::timeout, this, &frmquestionbank::searchon);
    connect(mmodel, &questionbankmodel::searchprogressed, this, &frmquestionbank::searchprogressed);
    connect(cmdNew, &QPushButton::clicked, this, &frmquestionbank::newclick);
    connect(cmdEdit, &QPushButton::clicked, this, &frmquestionbank::editclick);
    connect(cmdCopy, &QPushButton::clicked, this, &frmquestionbank::copyclick);
    connect(cmdDelete, &QPushButton::clicked, this, &frmquestionbank::deleteclick);
    connect(cmdImport, &QPushButton::clicked, this, &frmquestionbank::importclick);
    connect(cmdExport, &QPushButton::clicked, this, &frmquestionbank::exportclick);
    connect(cmdBlank, &QPushButton::clicked, this, &frmquestionbank::blankclick);
    connect(cmdClose, &QPushButton::clicked, this, &myform::release);
    // A double click or Enter on a row: an own question opens to be
    // changed, a shipped one as a copy.
    connect(grdQuestions, &QAbstractItemView::activated, this, [this] {
        if (ownquestions::isown(currentid()))
            editclick();
        else
            copyclick();
    });
    connect(grdQuestions->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &frmquestionbank::currentchanged);
    reload();
    resize(760, 460);
    helpkey::instance().bind(helptopic);
}

void frmquestionbank::reload()
{
    mmodel->forget();
    mstamp = bankstamp();
    refresh();
}

QString frmquestionbank::bankstamp()
{
    // SQLite moves this number on whenever another connection (the command
    // line's import, the editor's session) has committed, and it costs
    // nothing to read: a count over the whole bank at every activation read
    // 100,000 rows to find out the same.
    return session().value(QStringLiteral("PRAGMA data_version")).toString();
}

bool frmquestionbank::event(QEvent *event)
{
    // Questions imported from the command line while the form was open come
    // into its list when the user comes back to it.
    if (event->type() == QEvent::WindowActivate && !mstamp.isEmpty() && bankstamp() != mstamp)
        reload();
    return myform::event(event);
}

void frmquestionbank::shownew(qint64 top)
{
    // New questions are numbered above every number the bank had.
    QList<qint64> added;
    session().eachrow(QStringLiteral("SELECT vocabid FROM vocabbnk WHERE vocabid > ? ORDER BY "
                                     "vocabid"),
                      {top}, [&added](const qint64 *row) { added << row[0]; });
    if (added.isEmpty())
        return;
    // The filters might hide them: the new questions are what the user
    // wants to see now.
    for (qint64 id : std::as_const(added))
        if (mmodel->rowof(id) < 0) {
            const QSignalBlocker quiet(txtFilter);
            const QSignalBlocker still(cboYear);
            txtFilter->clear();
            cboYear->setCurrentIndex(0);
            refresh();
            break;
        }
    selectid(added.first());
    QItemSelectionModel *chosen = grdQuestions->selectionModel();
    for (qint64 id : std::as_const(added)) {
        const int row = mmodel->rowof(id);
        if (row >= 0)
            chosen->select(mmodel->index(row, 0),
                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    grdQuestions->scrollTo(mmodel->index(mmodel->rowof(added.first()), 0));
}

void frmquestionbank::refresh()
{
    mfiltertimer->stop();
    msearchtimer->stop();
    if (const qint64 id = currentid())
        mkeep = id;
    // The filter finds what the quiz criteria would find, drawn or not.
    selection::searchcriteria criteria;
    criteria.ageid = cboYear->currentData().toInt();
    criteria.terms = selection::parsekeywords(txtFilter->text());
    criteria.onlyunused = false;
    mmodel->setcriteria(criteria);
}

bool frmquestionbank::searchon()
{
    return mmodel->searchslice();
}

void frmquestionbank::searchprogressed()
{
    const bool searching = mmodel->searching();
    if (!grdQuestions->currentIndex().isValid()) {
        // The question chosen before stays chosen when it is still shown;
        // until the search has gone by it, nothing else is chosen for it.
        const int row = mkeep ? mmodel->rowof(mkeep) : -1;
        if (row >= 0)
            grdQuestions->setCurrentIndex(mmodel->index(row, 0));
        else if (!searching && mmodel->rowCount() > 0)
            grdQuestions->setCurrentIndex(mmodel->index(0, 0));
    }
    const QString counted =
        QStringLiteral("%1 of %2 questions %3; %4 of your own.")
            .arg(mmodel->rowCount())
            .arg(mmodel->total())
            .arg(searching ? QStringLiteral("found so far, searching on") : QStringLiteral("shown"))
            .arg(mmodel->own());
    lblCount->setText(counted);
    currentchanged();
    if (searching)
        msearchtimer->start();
}

QList<qint64> frmquestionbank::shown() const
{
    return mmodel->ids();
}

qint64 frmquestionbank::currentid() const
{
    return grdQuestions ? mmodel->idat(grdQuestions->currentIndex().row()) : 0;
}

void frmquestionbank::selectid(qint64 vocabid)
{
    mkeep = vocabid;
    const int row = mmodel->rowof(vocabid);
    if (row >= 0)
        grdQuestions->setCurrentIndex(mmodel->index(row, 0));
}

void frmquestionbank::currentchanged()
{
    const qint64 id = currentid();
    const bool own = ownquestions::isown(id);
    cmdEdit->setEnabled(id && own);
    cmdDelete->setEnabled(id && own);
    cmdCopy->setEnabled(id != 0);
}

void frmquestionbank::openeditor(const questionfile::record &q)
{
    auto *editor = new frmquestionedit(q, this);
    connect(editor, &frmquestionedit::saved, this, [this](qint64 vocabid) {
        reload();
        selectid(vocabid);
    });
    // Closing a form binds the default topic and frees the menu and the
    // close box; the bank is still open, so it takes all three back.
    connect(editor, &myform::released, this, [this] {
        if (isreleased())
            return;
        helpkey::instance().bind(helptopic);
        globals().setmformobj(true);
        if (auto *window = mainwindow::instance())
            window->setclosebox(false);
    });
    editor->show();
}

void frmquestionbank::newclick()
{
    questionfile::record q;
    q.year = cboYear->currentIndex() > 0 ? cboYear->currentText() : QString();
    q.category = QStringLiteral("General");
    q.difficulty = QStringLiteral("Medium");
    q.options = {QString(), QString(), QString(), QString()};
    openeditor(q);
}

void frmquestionbank::editclick()
{
    const qint64 id = currentid();
    if (!ownquestions::isown(id))
        return;
    openeditor(ownquestions::question(session(), id));
}

void frmquestionbank::copyclick()
{
    const qint64 id = currentid();
    if (id)
        openeditor(ownquestions::copyof(ownquestions::question(session(), id)));
}

void frmquestionbank::deleteclick()
{
    const qint64 id = currentid();
    if (!ownquestions::isown(id))
        return;
    if (!messagebox::confirm(QStringLiteral("Delete your question \"%1\"?")
                                 .arg(ownquestions::question(session(), id).question),
                             this))
        return;
    const ownquestions::outcome done = ownquestions::remove(session(), id);
    if (!done.message.isEmpty())
        messagebox::exclamation(done.message, this);
    if (done.ok)
        keepbackup(this);
    reload();
}

void frmquestionbank::importclick()
{
    const QString file = chooser()(this, false);
    if (file.isEmpty())
        return;
    const qint64 top = session()
                           .value(QStringLiteral("SELECT coalesce(max(vocabid), 0) FROM vocabbnk"))
                           .toLongLong();
    const ownquestions::importreport report = ownquestions::importfile(session(), file);
    if (report.errors.isEmpty() && !report.failure.isEmpty()) {
        if (report.stored)
            reload();
        messagebox::exclamation(
            report.stored ? QString(ownquestions::importedtext(report, file) + QLatin1Char('\n') +
                                    report.failure)
                          : QString(QStringLiteral("Nothing was imported: ") + report.failure),
            this);
        return;
    }
    if (!report.ok()) {
        QStringList shown = report.errors.mid(0, 12);
        if (report.errors.size() > shown.size())
            shown << QStringLiteral("... and %1 more").arg(report.errors.size() - shown.size());
        messagebox::exclamation(QStringLiteral("Nothing was imported: correct these lines and "
                                               "import the file again.\n\n") +
                                    shown.join(QLatin1Char('\n')),
                                this);
        return;
    }
    reload();
    shownew(top);
    messagebox::information(ownquestions::importedtext(report, file), this);
    if (report.added > 0)
        keepbackup(this);
}

void frmquestionbank::exportclick()
{
    const QString file = chooser()(this, true);
    if (file.isEmpty())
        return;
    int count = 0;
    QString cause;
    if (!ownquestions::exportfile(session(), file, &count, &cause)) {
        messagebox::stop(
            QStringLiteral("%1 cannot be written. %2").arg(QDir::toNativeSeparators(file), cause),
            this);
        return;
    }
    messagebox::information(ownquestions::exportedtext(count, file), this);
}

void frmquestionbank::blankclick()
{
    const QString file = chooser()(this, true);
    if (file.isEmpty())
        return;
    QString cause;
    if (!ownquestions::blankfile(file, &cause)) {
        messagebox::stop(
            QStringLiteral("%1 cannot be written. %2").arg(QDir::toNativeSeparators(file), cause),
            this);
        return;
    }
    messagebox::information(
        QStringLiteral("A blank question file was saved as %1, with one worked example. Add a "
                       "line for each question, in a spreadsheet or a text editor, and import "
                       "the file.")
            .arg(QDir::toNativeSeparators(file)),
        this);
}

void frmquestionbank::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        release();
        return;
    }
    // Enter that opened a row comes on here; the dialog's own handling would
    // look for a default button among all its children and find the Save
    // button of the editor it has just opened.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;
    myform::keyPressEvent(event);
}

QWidget *openfrmquestionbank(const QVariantList &args, QWidget *caller)
{
    Q_UNUSED(args)
    auto *form = new frmquestionbank(caller);
    form->show();
    return form;
}
