#include "shell/frmhelp.h"

#include "shell/helpbrowser.h"
#include "shell/helpfile.h"
#include "shell/helpkey.h"
#include "shell/mainwindow.h"
#include "shell/messagebox.h"
#include "shell/myquit.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QPointer<frmhelp> &theone()
{
    static QPointer<frmhelp> w;
    return w;
}

const QString captionstem = QStringLiteral("Corvantis Help");

} // namespace

frmhelp *frmhelp::current()
{
    return theone().data();
}

frmhelp *frmhelp::open(int topic)
{
    // Once the program is on its way out, only the closing screen remains.
    if (quitting())
        return nullptr;
    // Help asked for and nothing at all happening would look like a dead
    // key: say why there is none.
    auto missing = [] {
        messagebox::stop(QStringLiteral("The help is missing: the help file Help/ZENTREL.qch "
                                        "could not be opened. Install Corvantis again to get "
                                        "it back."));
        return nullptr;
    };
    if (!helpfile::present())
        return missing();
    frmhelp *w = current();
    if (!w) {
        auto file = std::make_unique<helpfile>();
        if (!file->open())
            return missing();
        w = new frmhelp(std::move(file), nullptr);
        theone() = w;
    }
    if (QApplication::activeWindow() == w) {
        // F1 in the help window itself: the part of the help on this window.
        QUrl here = w->mfile->topicurl(helpkey::defaulttopic);
        here.setFragment(QStringLiteral("helpwindow"));
        w->txtTopic->setSource(here);
        return w;
    }
    w->placeover();
    if (!w->showtopic(topic))
        w->showcontents();
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

frmhelp::frmhelp(std::unique_ptr<helpfile> file, QWidget *parent)
    : QWidget(parent, Qt::Window), mfile(std::move(file))
{
    setObjectName(QStringLiteral("frmhelp"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(captionstem);
    resize(980, 680);

    QHelpEngine *engine = mfile->engine();

    cmdBack =
        new QPushButton(style()->standardIcon(QStyle::SP_ArrowBack), QStringLiteral("&Back"), this);
    cmdBack->setObjectName(QStringLiteral("cmdBack"));
    cmdForward = new QPushButton(style()->standardIcon(QStyle::SP_ArrowForward),
                                 QStringLiteral("&Forward"), this);
    cmdForward->setObjectName(QStringLiteral("cmdForward"));
    cmdContents = new QPushButton(QStringLiteral("&Contents"), this);
    cmdContents->setObjectName(QStringLiteral("cmdContents"));
    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    for (QPushButton *b : {cmdBack, cmdForward, cmdContents, cmdClose})
        b->setAutoDefault(false);

    txtTopic = new helpbrowser(mfile.get(), this);
    txtTopic->setObjectName(QStringLiteral("txtTopic"));

    tabNavigate = new QTabWidget(this);
    tabNavigate->setObjectName(QStringLiteral("tabNavigate"));

    treeContents = engine->contentWidget();
    treeContents->setObjectName(QStringLiteral("treeContents"));
    treeContents->setHeaderHidden(true);
    tabNavigate->addTab(treeContents, QStringLiteral("C&ontents"));

    auto *indexpage = new QWidget;
    auto *indexlabel = new QLabel(QStringLiteral("&Type in the word to find:"), indexpage);
    txtIndex = new QLineEdit(indexpage);
    txtIndex->setObjectName(QStringLiteral("txtIndex"));
    indexlabel->setBuddy(txtIndex);
    lstIndex = engine->indexWidget();
    lstIndex->setObjectName(QStringLiteral("lstIndex"));
    auto *indexlayout = new QVBoxLayout(indexpage);
    indexlayout->addWidget(indexlabel);
    indexlayout->addWidget(txtIndex);
    indexlayout->addWidget(lstIndex, 1);
    tabNavigate->addTab(indexpage, QStringLiteral("&Index"));

    auto *searchpage = new QWidget;
    auto *searchlabel = new QLabel(QStringLiteral("Type in the &words to search for:"), searchpage);
    txtSearch = new QLineEdit(searchpage);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    searchlabel->setBuddy(txtSearch);
    cmdSearch = new QPushButton(QStringLiteral("&List Topics"), searchpage);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    cmdSearch->setAutoDefault(false);
    lstSearch = new QListWidget(searchpage);
    lstSearch->setObjectName(QStringLiteral("lstSearch"));
    auto *searchlayout = new QVBoxLayout(searchpage);
    searchlayout->addWidget(searchlabel);
    auto *searchrow = new QHBoxLayout;
    searchrow->addWidget(txtSearch, 1);
    searchrow->addWidget(cmdSearch);
    searchlayout->addLayout(searchrow);
    searchlayout->addWidget(lstSearch, 1);
    tabNavigate->addTab(searchpage, QStringLiteral("&Search"));

    // Choosing the index or the search, by its access key or a click, puts
    // the keys into its word box, so the user can type straight away.
    connect(tabNavigate, &QTabWidget::currentChanged, this, [this](int index) {
        if (QWidget *box = index == 1 ? txtIndex : index == 2 ? txtSearch : nullptr)
            box->setFocus(Qt::TabFocusReason);
    });

    auto *split = new QSplitter(this);
    split->addWidget(tabNavigate);
    split->addWidget(txtTopic);
    split->setStretchFactor(1, 1);
    split->setSizes({250, 730});

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdBack);
    buttons->addWidget(cmdForward);
    buttons->addWidget(cmdContents);
    buttons->addStretch(1);
    buttons->addWidget(cmdClose);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(split, 1);

    connect(cmdBack, &QPushButton::clicked, txtTopic, &QTextBrowser::backward);
    connect(cmdForward, &QPushButton::clicked, txtTopic, &QTextBrowser::forward);
    connect(cmdContents, &QPushButton::clicked, this, &frmhelp::showcontents);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    connect(txtTopic, &QTextBrowser::backwardAvailable, cmdBack, &QWidget::setEnabled);
    connect(txtTopic, &QTextBrowser::forwardAvailable, cmdForward, &QWidget::setEnabled);
    connect(txtTopic, &QTextBrowser::sourceChanged, this, &frmhelp::pagechanged);
    cmdBack->setEnabled(false);
    cmdForward->setEnabled(false);

    // The contents are read in the background; once there, they open on
    // their chapters and mark the page on show.
    connect(engine->contentModel(), &QHelpContentModel::contentsCreated, this, [this] {
        treeContents->expandToDepth(0);
        pagechanged();
    });
    connect(treeContents, &QHelpContentWidget::linkActivated, txtTopic,
            [this](const QUrl &url) { txtTopic->setSource(url); });
    // One click opens a page, as in the contents page itself.
    connect(treeContents, &QTreeView::clicked, this, [this, engine](const QModelIndex &at) {
        if (QHelpContentItem *item = engine->contentModel()->contentItemAt(at))
            txtTopic->setSource(item->url());
    });
    connect(lstIndex, &QListView::clicked, lstIndex, &QHelpIndexWidget::activateCurrentItem);
    // So is the index: what was typed before it came is applied again.
    connect(engine->indexModel(), &QHelpIndexModel::indexCreated, this,
            [this] { lstIndex->filterIndices(txtIndex->text()); });
    connect(txtIndex, &QLineEdit::textChanged, lstIndex,
            [this](const QString &text) { lstIndex->filterIndices(text); });
    connect(txtIndex, &QLineEdit::returnPressed, lstIndex, &QHelpIndexWidget::activateCurrentItem);
    connect(lstIndex, &QHelpIndexWidget::documentActivated, this,
            [this](const QHelpLink &link, const QString &) { txtTopic->setSource(link.url); });
    connect(lstIndex, &QHelpIndexWidget::documentsActivated, this,
            [this](const QList<QHelpLink> &links, const QString &) {
                if (!links.isEmpty())
                    txtTopic->setSource(links.first().url);
            });
    connect(txtSearch, &QLineEdit::returnPressed, this, &frmhelp::runsearch);
    connect(cmdSearch, &QPushButton::clicked, this, &frmhelp::runsearch);
    const auto opensearched = [this](QListWidgetItem *item) {
        const QUrl url = item->data(Qt::UserRole).toUrl();
        if (url.isValid())
            txtTopic->setSource(url);
    };
    connect(lstSearch, &QListWidget::itemActivated, this, opensearched);
    connect(lstSearch, &QListWidget::itemClicked, this, opensearched);
}

frmhelp::~frmhelp()
{
    // The contents and the index belong to the help engine's models, which
    // go with the help file: they are taken down first.
    delete treeContents;
    delete lstIndex;
}

bool frmhelp::showtopic(int topic)
{
    const QUrl url = mfile->topicurl(topic);
    if (url.isEmpty())
        return false;
    txtTopic->setSource(url);
    return true;
}

void frmhelp::showcontents()
{
    const QUrl url = mfile->contentsurl();
    if (!url.isEmpty())
        txtTopic->setSource(url);
}

QUrl frmhelp::source() const
{
    return txtTopic->source();
}

QString frmhelp::pagetitle() const
{
    return txtTopic->documentTitle();
}

void frmhelp::runsearch()
{
    lstSearch->clear();
    const QList<helpfile::hit> hits = mfile->search(txtSearch->text());
    for (const helpfile::hit &h : hits) {
        auto *item = new QListWidgetItem(h.title, lstSearch);
        item->setData(Qt::UserRole, h.url);
    }
    if (!hits.isEmpty())
        lstSearch->setCurrentRow(0);
    else if (!txtSearch->text().trimmed().isEmpty())
        new QListWidgetItem(QStringLiteral("No topics found."), lstSearch);
}

void frmhelp::pagechanged()
{
    const QString title = pagetitle();
    setWindowTitle(title.isEmpty() ? captionstem : captionstem + QStringLiteral(" - ") + title);
    const QModelIndex at = treeContents->indexOf(source());
    if (at.isValid())
        treeContents->setCurrentIndex(at);
}

void frmhelp::placeover()
{
    // A window outside the modal form that is open would take no input
    // while it stays: help belongs to the form that asked for it.
    QWidget *modal = QApplication::activeModalWidget();
    if (modal == this)
        modal = nullptr;
    QWidget *owner = modal ? modal : static_cast<QWidget *>(mainwindow::instance());
    if (owner == parentWidget())
        return;
    if (!modal && parentWidget() && parentWidget()->isVisible())
        return;
    const QRect place = geometry();
    const bool wasshown = isVisible();
    // Over a form that is kept on top, help is kept on top as well.
    Qt::WindowFlags flags = Qt::Window;
    if (owner && owner->window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        flags |= Qt::WindowStaysOnTopHint;
    setParent(owner, flags);
    if (wasshown)
        setGeometry(place);
    else if (owner)
        move(owner->window()->geometry().center() - rect().center());
}

void frmhelp::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
