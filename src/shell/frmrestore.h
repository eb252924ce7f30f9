#pragma once

#include "shell/myform.h"
#include "userdata/snapshot.h"

class QLabel;
class QPushButton;
class QTableWidget;

// "File" > "Restore from a Backup...": the copies of the data in Backups,
// newest first, each with when it was made and what it holds. Restore goes
// back to the chosen one after asking; the data as it was is kept as a copy
// of its own first, so a restore can be undone from the same list.
class frmrestore : public myform
{
    Q_OBJECT

public:
    explicit frmrestore(QWidget *parent = nullptr);

    // The help topic that F1 opens while the form is open.
    static constexpr int helptopic = 123;

    const QList<snapshot::info> &backups() const { return mbackups; }
    // Selects the row of the copy at `path`.
    void selectbackup(const QString &path);

    // Asks, then goes back to the chosen copy and reads the data again as
    // start-up does.
    void restoreclick();

    // The line shown when there is no copy yet.
    static QString emptytext();
    // The question asked before going back to `backup`.
    static QString confirmtext(const snapshot::info &backup);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void filllist();
    void currentchanged();

    QList<snapshot::info> mbackups;
    QLabel *lblIntro = nullptr;
    QLabel *lblEmpty = nullptr;
    QTableWidget *grdBackups = nullptr;
    QPushButton *cmdRestore = nullptr;
    QPushButton *cmdClose = nullptr;
};

QWidget *openfrmrestore(const QVariantList &args, QWidget *caller);
