// What a backup of the data costs on banks of growing size: the copy taken
// after a change (the user waits for it after a save or at a quiz's end),
// the listing of "Restore from a Backup...", and start-up's restore of a
// damaged database from the newest sound copy. Each copy is taken of data
// changed since the last one, so every run writes a whole new copy.
//
//   bench_snapshot [--sizes 10000,100000] [--runs 5]
#include "benchbank.h"
#include "measure.h"

#include "shell/datacheck.h"
#include "support/programfolder.h"
#include "userdata/snapshot.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace {

QList<int> sizesfrom(const QStringList &args)
{
    const qsizetype at = args.indexOf(QStringLiteral("--sizes"));
    if (at < 0 || at + 1 >= args.size())
        return {10000, 100000};
    QList<int> sizes;
    for (const QString &s : args.at(at + 1).split(QLatin1Char(',')))
        sizes << s.toInt();
    return sizes;
}

int runsfrom(const QStringList &args)
{
    const qsizetype at = args.indexOf(QStringLiteral("--runs"));
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1).toInt() : 5;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = runsfrom(app.arguments());
    measure::header("backups of the data");
    for (int questions : sizesfrom(app.arguments())) {
        programfolder folder(programfolder::shippedbank);
        benchbank::fill(folder, questions);
        measure::note(QStringLiteral("database of %1 MB")
                          .arg(double(QFileInfo(folder.dbpath()).size()) / 1e6, 0, 'f', 1));
        int change = 0;
        QDateTime when = QDateTime::currentDateTime().addDays(-1);
        const double take = measure::medianms(
            runs,
            [&] {
                folder.exec(QStringLiteral("UPDATE config SET maxque = ?"), {10 + (++change % 2)});
                when = when.addSecs(60);
            },
            [&] {
                if (!snapshot::take(when).ok)
                    qFatal("no copy was made");
            });
        measure::row(QStringLiteral("copy taken after a change"), questions, take,
                     QStringLiteral("under 1000 ms at 100,000"));
        const double listing = measure::medianms(runs, [] {
            if (snapshot::list().isEmpty())
                qFatal("no copy listed");
        });
        measure::row(QStringLiteral("listing of %1 copies").arg(snapshot::list().size()), questions,
                     listing, QStringLiteral("under 200 ms"));
        const double restore = measure::medianms(
            runs, [&] { QFile::resize(folder.dbpath(), 4096 * 3); },
            [] {
                if (datacheck::checkandrestore(std::chrono::milliseconds(200)).result !=
                    datacheck::outcome::restored)
                    qFatal("not restored");
            });
        measure::row(QStringLiteral("damaged database restored from a copy"), questions, restore,
                     QStringLiteral("under 2000 ms at 100,000"));
    }
    return 0;
}
