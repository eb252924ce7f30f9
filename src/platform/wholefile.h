#pragma once

#include "platform/apperror.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

// A file written whole or not at all. The bytes go to a temporary file in
// the target's own folder (so the rename stays on one disk), which is synced
// to disk and renamed over the target only when every write succeeded and
// something was written. Until then, and after any failure, the target is
// as it was; the temporary file goes when the object does.
//
// It is a write-only device, so that a writer that wants one (a PDF writer)
// writes through it; every write and the sync are checked, and the first
// failure is kept with the system's reason.
class wholefile : public QIODevice
{
    Q_OBJECT

public:
    explicit wholefile(const QString &target, QObject *parent = nullptr);
    ~wholefile() override;

    QString target() const { return mtarget; }
    // The bytes written so far.
    qint64 written() const { return mwritten; }

    // Creates the temporary file and opens the device for writing.
    bool open();
    // Syncs, closes and renames the temporary file over the target. False,
    // with the target untouched, when anything failed.
    bool commit();
    // Drops what was written; the target stays as it was.
    void cancel();
    // Marks the write as failed for a reason of the caller's (a writer that
    // reported failure), so that commit() leaves the target alone.
    void fail(int systemerrno) { failed(systemerrno); }

    // The first failure: what stood in the way, and the system's words.
    trouble kind() const { return mkind; }
    QString reason() const { return mreason; }
    // "The disk is full." for a full disk, else the system's words.
    QString troublewords() const;

    bool isSequential() const override { return true; }

    // Writes `bytes` whole to `target`; on failure `why` (when given) holds
    // the words of troublewords() and `kind` what stood in the way.
    static bool write(const QString &target, const QByteArray &bytes, QString *why = nullptr,
                      trouble *kind = nullptr);

    // Syncs the folder that holds `file`, so that a rename into it reaches
    // the disk with it; a folder that cannot be synced is passed over, the
    // new file being in place all the same.
    static void syncfolder(const QString &file);

protected:
    qint64 readData(char *data, qint64 maxsize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    void failed(int systemerrno);

    QString mtarget;
    QByteArray mtemp;
    int mfd = -1;
    qint64 mwritten = 0;
    bool mbroken = false;
    trouble mkind = trouble::program;
    QString mreason;
};
