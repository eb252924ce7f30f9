#include "results/printmenu.h"

#include "controls/mycommandbutton.h"
#include "platform/pathresolver.h"
#include "printing/printjob.h"
#include "printing/worktable.h"
#include "shell/baseapp.h"
#include "shell/helpkey.h"
#include "shell/messagebox.h"
#include "shell/myform.h"
#include "shell/shellsettings.h"

#include <QKeyEvent>
#include <QMenu>
#include <QPixmap>

namespace results {

namespace {

// Tab and Ctrl+I do nothing while the menu is open: a menu would take Tab
// for a move to the next entry, and Ctrl+I must not reach a shortcut behind
// the menu.
class idlekeys : public QObject
{
public:
    using QObject::QObject;

    static bool isidle(const QKeyEvent *key)
    {
        const Qt::KeyboardModifiers mods =
            key->modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            return true;
        return key->key() == Qt::Key_I && mods == Qt::ControlModifier;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride ||
            event->type() == QEvent::KeyRelease)
            if (isidle(static_cast<QKeyEvent *>(event))) {
                // Accepted as an override, the key is not taken for a
                // shortcut; the press that follows is then dropped here.
                event->accept();
                return true;
            }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

QList<printentry> printentries()
{
    return {{QStringLiteral("&Flash Cards"), 6},
            {QStringLiteral("&Snap Cards"), 7},
            {QStringLiteral("Snap Cards &Reference Sheet"), 9},
            {QStringLiteral("Quiz Cards with&out Answers"), 2},
            {QStringLiteral("Quiz Cards &with Answers"), 3},
            {QStringLiteral("&Evaluation Report"), 4},
            {QStringLiteral("&Question List"), 8}};
}

QList<printentry> quizprintentries()
{
    return printentries().mid(3);
}

QMenu *makeprintmenu(QWidget *owner, const QList<printentry> &entries,
                     const std::function<void(int)> &run)
{
    auto *menu = new QMenu(owner);
    menu->setObjectName(QStringLiteral("mnuPrint"));
    for (const printentry &entry : entries) {
        QAction *action = menu->addAction(entry.text);
        action->setStatusTip(shellsettings::statusmessage());
        action->setData(entry.number);
        const int number = entry.number;
        QObject::connect(action, &QAction::triggered, owner, [run, number] { run(number); });
    }
    QObject::connect(menu, &QMenu::hovered, owner, [] { showstandardstatus(); });
    QObject::connect(menu, &QMenu::aboutToHide, owner, [] { showstandardstatus(); });
    menu->installEventFilter(new idlekeys(menu));
    return menu;
}

mycommandbutton *makeprintbutton(QWidget *owner)
{
    auto *button = new mycommandbutton(QStringLiteral("&Print"), owner);
    button->setObjectName(QStringLiteral("cmdPrint"));
    const QString arrow = pathresolver::resolve(QStringLiteral("GRAPHICS\\UPARROW.BMP"));
    if (!arrow.isEmpty())
        button->setIcon(QPixmap(arrow));
    button->setAutoDefault(false);
    return button;
}

void popupabove(QMenu *menu, QWidget *button)
{
    const QSize size = menu->sizeHint();
    menu->popup(button->mapToGlobal(QPoint(0, -size.height())));
}

void previewquizcards(printing::printjob *job, const std::function<tablerows()> &rows,
                      bool withanswers)
{
    helpkey::instance().bind(withanswers ? 31 : 32);
    job->step([&] { worktable::write(QStringLiteral("RVocab"), rows()); });
    job->preview({QStringLiteral("ROptions"),
                  QStringLiteral("RVocab"),
                  withanswers ? QStringLiteral("Multiple Choice Quiz - With Answers")
                              : QStringLiteral("Multiple Choice Quiz - Without Answers"),
                  {}});
}

void previewevaluation(printing::printjob *job, const std::function<tablerows()> &rows,
                       const std::function<QHash<QString, QString>()> &about)
{
    int count = -1;
    job->step([&] {
        const tablerows table = rows();
        count = int(table.rows.size());
        worktable::write(QStringLiteral("indTest"), table);
    });
    if (count == 0) {
        job->removewait();
        messagebox::stop(noevaluationtext());
        job->end();
        return;
    }
    helpkey::instance().bind(29);
    QHash<QString, QString> variables;
    job->step([&] { variables = about(); });
    job->preview({QStringLiteral("REPINDTEST"), QStringLiteral("indTest"),
                  QStringLiteral("Evaluation Report"), variables});
}

void previewquestionlist(printing::printjob *job, const std::function<tablerows()> &rows)
{
    helpkey::instance().bind(34);
    job->step([&] { worktable::write(QStringLiteral("wordlist"), rows()); });
    job->preview({QStringLiteral("Ratributes"),
                  QStringLiteral("wordlist"),
                  QStringLiteral("Question List"),
                  {{QStringLiteral("reptitle"), QStringLiteral("List of Questions")}}});
}

} // namespace results
