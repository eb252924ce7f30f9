#pragma once

class QWidget;

// After a change the user would hate to lose (an import, a question saved or
// deleted, a finished quiz) and at a normal quit, the data is copied into
// Backups. A copy that cannot be made is told over `parent` and the user's
// work goes on: what was changed is stored all the same. True when the copy
// was made (or the newest one already held the same data).
bool keepbackup(QWidget *parent = nullptr);

// The same without a message box, for when nobody is there to read one (the
// desktop session ends): a failure goes to the standard error output.
bool keepbackupquietly();
