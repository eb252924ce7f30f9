#pragma once

#include <QObject>

class QAction;
class QMenu;

// "Quiz" > "Practise Weak Spots...": available while questions of the
// signed-in user are due for practice, its status text telling how many or
// when the next one is. What is due is read from the answer history when the
// Quiz menu opens and when the menu comes back after the forms that locked
// it (a quiz is recorded by its forms), not at every change of the run's
// state; in between the entry follows the practice flag alone.
class weakspotsentry : public QObject
{
    Q_OBJECT

public:
    weakspotsentry(QMenu *menu, QAction *action);

    // Reads what is due now and shows it.
    void refresh();

private:
    void follow();

    QAction *maction;
    bool mdue = false;
    bool mlocked = false;
};
