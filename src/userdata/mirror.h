#pragma once

#include <QList>
#include <QSet>
#include <QString>

// What the mirror files beside the database share: the copies kept of a file
// that could not be read back whole, and the marks left in the program folder
// while a change is under way, so that a change cut short (the program
// killed, the power gone) is finished at the next start.
namespace mirror {

// A file of the program folder, where the mirrors live.
QString programfile(const QString &name);

// Keeps a copy of `file` as it is now under a name that no later copy takes
// ("MyQuestions-kept-3.tsv" beside "MyQuestions.tsv"): the path of the copy,
// or "" when it could not be made.
QString keepcopy(const QString &file);

// The mark that a restore has replaced the database and the user's own data
// has yet to come back from the mirrors. It is made before the restore copies
// anything and taken away only once everything has come back.
QString restoremark();
bool markrestore();
void unmarkrestore();
bool restoremarked();

// The mark beside a mirror that a change of what it mirrors is under way:
// made before the change is stored, taken away once the mirror is written.
// It names what the change removes, so that the mirror written at the next
// start leaves out just those. False (with `cause` said) when it cannot be
// made.
bool markchange(const QString &mirrorfile, const QList<qint64> &removed, QString *cause = nullptr);
void unmarkchange(const QString &mirrorfile);
bool changemarked(const QString &mirrorfile);
// The numbers that the marked change removes.
QSet<qint64> changeremoves(const QString &mirrorfile);

} // namespace mirror
