// Writes the database of a bank of the benchmarks' kind, of any size, to a
// file: for looking into a figure by hand with the same bank the benchmarks
// measure.
//
//   mkbank QUESTIONS OUT.db
#include "benchbank.h"

#include "support/programfolder.h"

#include <QCoreApplication>
#include <QFile>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: mkbank QUESTIONS OUT.db\n");
        return 2;
    }
    programfolder folder(programfolder::shippedbank);
    benchbank::fill(folder, args.at(1).toInt());
    QFile::remove(args.at(2));
    if (!QFile::copy(folder.dbpath(), args.at(2))) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(args.at(2)));
        return 1;
    }
    return 0;
}
