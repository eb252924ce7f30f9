#include "questionbank/frmquestionedit.h"

#include "controls/mycombobox.h"
#include "controls/mycommandbutton.h"
#include "controls/myeditbox.h"
#include "controls/mytextbox.h"
#include "platform/lastfolder.h"
#include "questionbank/named.h"
#include "shell/helpkey.h"
#include "shell/keepbackup.h"
#include "shell/messagebox.h"
#include "userdata/ownquestions.h"

#include <QButtonGroup>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QTextBrowser>
#include <QVBoxLayout>

using questionbank::named;

namespace {

frmquestionedit::picturechooser &chooser()
{
    static frmquestionedit::picturechooser c = [](QWidget *parent) {
        const QString file = QFileDialog::getOpenFileName(
            parent, QStringLiteral("Picture"), lastfolder::folder(),
            QStringLiteral("Pictures (*.png *.jpg *.jpeg *.gif *.bmp)"));
        lastfolder::remember(file);
        return file;
    };
    return c;
}

QString noyear()
{
    return QStringLiteral("(every year)");
}

} // namespace

void frmquestionedit::setpicturechooser(picturechooser c)
{
    chooser() = std::move(c);
}

frmquestionedit::frmquestionedit(const questionfile::record &q, QWidget *parent)
    : mydialog(parent), moriginal(q)
{
    setObjectName(QStringLiteral("frmquestionedit"));
    setWindowTitle(q.vocabid ? QStringLiteral("Question %1").arg(q.vocabid)
                             : QStringLiteral("New Question"));

    txtQuestion = named(new myeditbox(this), QStringLiteral("txtQuestion"));
    txtQuestion->setmaxlength(ownquestions::widths::question + 20);
    txtQuestion->setFixedHeight(txtQuestion->fontMetrics().lineSpacing() * 3 + 10);
    // A question is one line of text: Tab goes on to the options, as in
    // every other box of the form.
    txtQuestion->setTabChangesFocus(true);
    auto *options = new QGridLayout;
    auto *correct = new QButtonGroup(this);
    const char letters[] = {'A', 'B', 'C', 'D'};
    for (int i = 0; i < 4; ++i) {
        const QString l{QLatin1Char(letters[i])};
        optCorrect[i] = named(new QRadioButton(QStringLiteral("&") + l, this),
                              QStringLiteral("optCorrect") + l);
        optCorrect[i]->setToolTip(QStringLiteral("Option %1 is the correct answer").arg(l));
        correct->addButton(optCorrect[i], i);
        txtOption[i] = named(new mytextbox(this), QStringLiteral("txtOption") + l);
        options->addWidget(optCorrect[i], i, 0);
        options->addWidget(txtOption[i], i, 1);
    }
    txtMeaning = named(new myeditbox(this), QStringLiteral("txtMeaning"));
    // Tab goes from the question through the four option texts, as they are
    // typed one after another, and only then to the mark of the correct one:
    // a mark between them would swallow the next option's first key strokes.
    QWidget *const order[] = {txtQuestion,   txtOption[0],  txtOption[1],  txtOption[2],
                              txtOption[3],  optCorrect[0], optCorrect[1], optCorrect[2],
                              optCorrect[3], txtMeaning};
    for (std::size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    txtMeaning->setFixedHeight(txtMeaning->fontMetrics().lineSpacing() * 3 + 10);
    txtMeaning->setTabChangesFocus(true);
    txtHint = named(new mytextbox(this), QStringLiteral("txtHint"));
    cboYear = named(new mycombobox(this), QStringLiteral("cboYear"));
    cboCategory = named(new mycombobox(this), QStringLiteral("cboCategory"));
    cboDifficulty = named(new mycombobox(this), QStringLiteral("cboDifficulty"));
    cboYear->addItem(noyear());
    for (const QVariantMap &row :
         session().select(QStringLiteral("SELECT agegrpdesc FROM agegroup ORDER BY agegrpdesc")))
        cboYear->addItem(row.first().toString().trimmed());
    for (const QVariantMap &row :
         session().select(QStringLiteral("SELECT pospeechde FROM speechprt ORDER BY pospeechid")))
        cboCategory->addItem(row.first().toString().trimmed());
    for (const QVariantMap &row :
         session().select(QStringLiteral("SELECT diffilvdscr FROM difflvl ORDER BY diffilvid")))
        cboDifficulty->addItem(row.first().toString().trimmed());
    txtTeam = named(new mytextbox(this), QStringLiteral("txtTeam"));
    txtTeam->setPlaceholderText(QStringLiteral("team"));
    txtPlayer = named(new mytextbox(this), QStringLiteral("txtPlayer"));
    txtPlayer->setPlaceholderText(QStringLiteral("player"));
    for (mytextbox *t : {txtTeam, txtPlayer})
        t->setMaxLength(ownquestions::widths::attribute);

    lblPicture = named(new QLabel(this), QStringLiteral("lblPicture"));
    cmdPicture = named(new mycommandbutton(QStringLiteral("P&icture..."), this),
                       QStringLiteral("cmdPicture"));
    cmdNoPicture = named(new mycommandbutton(QStringLiteral("No Pic&ture"), this),
                         QStringLiteral("cmdNoPicture"));
    auto *picture = new QHBoxLayout;
    picture->addWidget(lblPicture, 1);
    picture->addWidget(cmdPicture);
    picture->addWidget(cmdNoPicture);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Question:"), txtQuestion);
    form->addRow(QStringLiteral("Options (mark the correct one):"), options);
    form->addRow(QStringLiteral("&Explanation:"), txtMeaning);
    form->addRow(QStringLiteral("&Hint:"), txtHint);
    auto *kinds = new QHBoxLayout;
    kinds->addWidget(cboYear);
    kinds->addWidget(cboCategory);
    kinds->addWidget(cboDifficulty);
    auto *lblKinds = new QLabel(QStringLiteral("&World Cup, category, difficulty:"), this);
    lblKinds->setBuddy(cboYear);
    form->addRow(lblKinds, kinds);
    auto *attrs = new QHBoxLayout;
    attrs->addWidget(txtTeam);
    attrs->addWidget(txtPlayer);
    auto *lblAttrs = new QLabel(QStringLiteral("Tea&m and player:"), this);
    lblAttrs->setBuddy(txtTeam);
    form->addRow(lblAttrs, attrs);
    form->addRow(QStringLiteral("Picture (for the cards):"), picture);

    lblProblems = named(new QLabel(this), QStringLiteral("lblProblems"));
    lblProblems->setWordWrap(true);
    QPalette warn = lblProblems->palette();
    warn.setColor(QPalette::WindowText, QColor(178, 34, 34));
    lblProblems->setPalette(warn);

    txtPreview = named(new QTextBrowser(this), QStringLiteral("txtPreview"));
    txtPreview->setFocusPolicy(Qt::NoFocus);
    txtPreview->setMinimumWidth(280);

    cmdSave = named(new mycommandbutton(QStringLiteral("&Save"), this), QStringLiteral("cmdSave"));
    cmdSave->setDefault(true);
    cmdCancel =
        named(new mycommandbutton(QStringLiteral("Cancel"), this), QStringLiteral("cmdCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdCancel);

    auto *left = new QVBoxLayout;
    left->addLayout(form);
    left->addWidget(lblProblems);
    // The rows stay where they are when the list of problems empties.
    left->addStretch(1);
    auto *columns = new QHBoxLayout;
    columns->addLayout(left, 3);
    auto *right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("As the quiz will show it:"), this));
    right->addWidget(txtPreview, 1);
    columns->addLayout(right, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(buttons);

    fill(q);
    connect(txtQuestion, &QPlainTextEdit::textChanged, this, &frmquestionedit::check);
    connect(txtMeaning, &QPlainTextEdit::textChanged, this, &frmquestionedit::check);
    for (mytextbox *t :
         {txtOption[0], txtOption[1], txtOption[2], txtOption[3], txtHint, txtTeam, txtPlayer})
        connect(t, &QLineEdit::textChanged, this, &frmquestionedit::check);
    connect(correct, &QButtonGroup::idClicked, this, &frmquestionedit::check);
    for (mycombobox *c : {cboYear, cboCategory, cboDifficulty})
        connect(c, &QComboBox::currentIndexChanged, this, &frmquestionedit::check);
    connect(cmdPicture, &QPushButton::clicked, this, &frmquestionedit::choosepicture);
    connect(cmdNoPicture, &QPushButton::clicked, this, [this] {
        mpicture.clear();
        check();
    });
    connect(cmdSave, &QPushButton::clicked, this, &frmquestionedit::saveclick);
    connect(cmdCancel, &QPushButton::clicked, this, &frmquestionedit::cancelclick);
    check();
    mopened = current();
    // Within the smallest main window.
    resize(780, 470);
    helpkey::instance().bind(helptopic);
}

void frmquestionedit::fill(const questionfile::record &q)
{
    txtQuestion->setvalue(q.question);
    for (int i = 0; i < 4; ++i) {
        txtOption[i]->setText(q.options.value(i));
        optCorrect[i]->setChecked(i == q.correct);
    }
    txtMeaning->setvalue(q.meaning);
    txtHint->setText(q.hint);
    const int year = cboYear->findText(q.year);
    cboYear->setCurrentIndex(year < 0 ? 0 : year);
    const int category = cboCategory->findText(q.category, Qt::MatchFixedString);
    cboCategory->setCurrentIndex(category < 0 ? 0 : category);
    const int level = cboDifficulty->findText(q.difficulty, Qt::MatchFixedString);
    cboDifficulty->setCurrentIndex(level < 0 ? 0 : level);
    txtTeam->setText(q.team);
    txtPlayer->setText(q.player);
    // A long text opens at its start, where it is read from, not scrolled
    // to its end.
    for (mytextbox *box :
         {txtOption[0], txtOption[1], txtOption[2], txtOption[3], txtHint, txtTeam, txtPlayer})
        box->setCursorPosition(0);
    mpicture = q.filepath;
}

questionfile::record frmquestionedit::current() const
{
    questionfile::record q = moriginal;
    // Text pasted with line breaks stays on one line, as the file keeps it.
    auto oneline = [](QString s) {
        s.replace(QLatin1Char('\n'), QLatin1Char(' '));
        return s.trimmed();
    };
    q.question = oneline(txtQuestion->value());
    q.options.clear();
    q.correct = -1;
    for (int i = 0; i < 4; ++i) {
        q.options << txtOption[i]->text().trimmed();
        if (optCorrect[i]->isChecked())
            q.correct = i;
    }
    q.meaning = oneline(txtMeaning->value());
    q.hint = txtHint->text().trimmed();
    q.year = cboYear->currentIndex() <= 0 ? QString() : cboYear->currentText();
    q.category = cboCategory->currentText();
    q.difficulty = cboDifficulty->currentText();
    q.team = txtTeam->text().trimmed();
    q.player = txtPlayer->text().trimmed();
    q.filepath = mpicture;
    return q;
}

QStringList frmquestionedit::problems()
{
    return ownquestions::problems(current(), session());
}

void frmquestionedit::check()
{
    const questionfile::record q = current();
    const QStringList wrong = problems();
    lblProblems->setText(wrong.join(QLatin1Char('\n')));
    lblProblems->setVisible(!wrong.isEmpty());
    cmdSave->setEnabled(wrong.isEmpty());
    lblPicture->setText(mpicture.isEmpty() ? QStringLiteral("none") : mpicture);
    cmdNoPicture->setEnabled(!mpicture.isEmpty());

    // The quiz's look: navy question on cream, the four lettered options.
    QString html =
        QStringLiteral(
            "<div style=\"background:#f6efd9; color:#1b2a4a; padding:6px\"><b>%1</b></div>")
            .arg(q.question.toHtmlEscaped());
    const char letters[] = {'A', 'B', 'C', 'D'};
    for (int i = 0; i < 4; ++i)
        html += QStringLiteral("<p style=\"margin:4px 0\"><span style=\"background:#f6efd9; "
                               "color:#1b2a4a\">&nbsp;<b>%1</b>&nbsp;</span>&nbsp; %2%3</p>")
                    .arg(QLatin1Char(letters[i]))
                    .arg(q.options.value(i).toHtmlEscaped())
                    .arg(i == q.correct ? QStringLiteral(" <span style=\"color:#007f49\">"
                                                         "&#10003;</span>")
                                        : QString());
    if (!q.hint.isEmpty())
        html += QStringLiteral("<p style=\"color:#555\"><i>Hint: %1</i></p>")
                    .arg(q.hint.toHtmlEscaped());
    txtPreview->setHtml(html);
}

void frmquestionedit::choosepicture()
{
    const QString file = chooser()(this);
    if (file.isEmpty())
        return;
    const QString name = ownquestions::storepicture(file);
    if (name.isEmpty()) {
        messagebox::exclamation(QStringLiteral("%1 is not a picture that the cards can print "
                                               "(PNG, JPEG, GIF or BMP).")
                                    .arg(QFileInfo(file).fileName()),
                                this);
        return;
    }
    mpicture = name;
    check();
}

void frmquestionedit::saveclick()
{
    const ownquestions::outcome done = ownquestions::save(session(), current());
    if (!done.ok) {
        messagebox::exclamation(done.message, this);
        return;
    }
    if (!done.message.isEmpty())
        messagebox::exclamation(done.message, this);
    keepbackup(this);
    msaved = done.vocabid;
    emit saved(done.vocabid);
    release();
}

bool frmquestionedit::queryunload()
{
    // A question typed in full is not thrown away by a slip of the Esc key.
    return current() == mopened ||
           messagebox::confirm(QStringLiteral("Leave without saving the changes to this question?"),
                               this, QMessageBox::No);
}

void frmquestionedit::cancelclick()
{
    if (queryunload())
        release();
}

void frmquestionedit::keyPressEvent(QKeyEvent *event)
{
    // Esc leaves the editor as Cancel does, without saving.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cmdCancel->click();
        return;
    }
    mydialog::keyPressEvent(event);
}
