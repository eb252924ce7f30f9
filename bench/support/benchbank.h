#pragma once

#include <QString>

class programfolder;

// Question banks of any size for the benchmarks, made from the shipped
// questions: copy k of a question gets the number k*2500 plus its own (below
// the user's own numbers up to 250,000 questions), its question text ends in
// "(k)" and its options are turned round by k places, so no two copies read
// alike. Hints and attributes are copied with their
// questions. Everything goes in one transaction, and the keyword index is
// kept by its triggers as at run time, then merged.
namespace benchbank {

// Fills the bank of `folder` (a program folder made with the shipped bank)
// up to `questions` questions.
void fill(programfolder &folder, int questions);

// The size of the database file, and of a copy of it without the keyword
// index, in bytes.
struct sizes
{
    qint64 withindex = 0;
    qint64 withoutindex = 0;
};
sizes filesizes(const QString &dbpath);

// Drops a file from the system's file cache, so that the next reading of
// it comes from the disk.
void evict(const QString &path);

// Clears every used mark, outside any measurement.
void clearmarks(programfolder &folder);

} // namespace benchbank
