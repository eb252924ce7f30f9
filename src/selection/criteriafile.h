#pragma once

#include <QString>
#include <optional>

namespace selection {

// The criteria of the last quiz start, kept in testcri.txt in the program
// folder for "Take a New Quiz with the Same Criteria".
struct criteriafile
{
    QString keywords; // as typed, trimmed
    QString year;     // the year as shown, empty for none
    QString format;   // the format's name
    int time = 0;     // seconds per question
    QString range;    // the caption of the range label
    bool music = false;
};

// testcri.txt in the current (program) folder.
QString criteriafilepath();

// Writes the six lines, each ended by CR LF, in the system's encoding,
// replacing the whole file only once the new one is whole. Returns false
// when the file cannot be written; the old file is then as it was.
bool writecriteriafile(const criteriafile &c, const QString &path = criteriafilepath());

// Reads the first six lines and ignores the rest; lines missing from a short
// file read as empty. Nothing when the file does not exist or cannot be read.
std::optional<criteriafile> readcriteriafile(const QString &path = criteriafilepath());

// The numeric value of a text as the file's readers take it: leading blanks,
// an optional sign and the digits that follow; anything else gives 0.
int numericvalue(const QString &text);

} // namespace selection
