#pragma once

#include <QString>

// The folder the user last chose a file in, in any of the program's file
// dialogs (questions, pictures, PDF files), so that the next dialog opens
// there instead of making the user walk back to it. It starts in the home
// folder and lasts for the run.
namespace lastfolder {

QString folder();
// Takes the folder of `file`, a file the user has just chosen; an empty
// name (a dialog cancelled) changes nothing.
void remember(const QString &file);

} // namespace lastfolder
