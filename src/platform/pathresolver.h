#pragma once

#include <QString>
#include <QStringList>

// Pictures, sounds and help are named the way the data and the forms write
// them ("GRAPHICS\CALLOUT_CORRECT.GIF"): backslashes, any letter case. Every
// asset path goes through here, so nothing builds such a path by hand.
namespace pathresolver {

// The folders searched, in order, for a name that is not found where given.
QStringList searchpath();

// The absolute path of the existing file or folder that `name` denotes, or an
// empty string. Relative names are taken from `base` (the current folder, which
// is the program folder, when empty, and then the fallback folders below); a
// bare name that is not found there is looked up along the search path.
QString resolve(const QString &name, const QString &base = {});

// Folders where a name relative to the current folder is looked for when it
// is not found there, in this order: an installed program keeps what it
// only reads apart from the user's folder it runs in. None by default.
void setfallbackfolders(const QStringList &folders);
QStringList fallbackfolders();

// Like resolve(), but for a file that need not exist yet: the part that exists
// is matched without regard to case, the rest is appended as written. A file
// that exists only in a fallback folder is taken from there; one that exists
// nowhere is placed in the current folder.
QString locate(const QString &name, const QString &base = {});

} // namespace pathresolver
