#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A fresh program folder for one test: Data/ZentrelData.db built from the
// shipped schema and lookup tables, with a question bank of the test's own,
// made the current folder for the test's lifetime. The built program's
// pictures, sounds and attachments are linked in, so forms find their assets.
class programfolder
{
public:
    struct question
    {
        qint64 vocabid = 0;
        int year = 1983;
        QString text;
        QStringList options; // four options, A to D
        int correct = 0;     // 0 to 3
        QString hint;        // empty: no hint
        QString category = QStringLiteral("General");
        QString meaning;
        QString filepath;
    };

    enum bank { emptybank, shippedbank };

    explicit programfolder(bank b = emptybank);
    ~programfolder();
    programfolder(const programfolder &) = delete;
    programfolder &operator=(const programfolder &) = delete;

    QString path() const;
    QString file(const QString &relative) const;
    QString dbpath() const;

    // Makes RESTOREDATA an identical copy of Data.
    void makerestorecopy();

    // Adds a question straight into the bank (and its hint, if any).
    void addquestion(const question &q);
    // Adds `count` questions for `year`, numbered from `firstid`, each with a
    // hint, the correct option cycling over A to D.
    void addquestions(int year, int count, qint64 firstid);

    // Runs one statement against the database outside any session.
    void exec(const QString &sql, const QVariantList &params = {}) const;
    QVariant value(const QString &sql, const QVariantList &params = {}) const;

    // Copies the built executable into the folder (once) and returns its
    // path, so that a child process runs from this folder as its own.
    QString installexecutable() const;
    // Copies the program's own shared libraries, when the build makes them
    // shared (the sanitizer build), into the folder and returns the folder
    // for LD_LIBRARY_PATH; "" when the program has none. A test that runs
    // the program as another user needs them where that user can read them:
    // the build folder may lie in a home of mode 700.
    QString installlibraries() const;
    // Lets every user pass through the folders above this one, so that a
    // program run as another user reaches it; each keeps its other bits
    // (the sticky bit of /tmp among them). Only folders we own are touched.
    void letothersthrough() const;

    static QString sourcedir();
    static QString builtprogramdir();

private:
    QTemporaryDir mdir;
    QString mprevious;
};
