#pragma once

// What the quiz tests share: a fake audio layer that records what would be
// heard, and a quiz stored straight into testque and testdetails.
#include "platform/audioplayer.h"
#include "platform/randomsource.h"
#include "shell/formlauncher.h"
#include "shell/globals.h"
#include "support/messagerecorder.h"
#include "support/programfolder.h"

#include <QApplication>
#include <QStringList>
#include <QWidget>
#include <memory>

struct audiolog
{
    int players = 0; // players created
    int plays = 0;   // play() calls
    int stops = 0;   // stop() calls
    bool playing = false;
    QString file;
    bool loop = false;
    int volume = 0;
    QStringList sounds; // one-shot files played, by file name
};

class fakeplayer : public audioplayer
{
public:
    explicit fakeplayer(audiolog *log) : mlog(log) { ++mlog->players; }
    void setfile(const QString &path) override { mlog->file = path; }
    QString file() const override { return mlog->file; }
    void setloop(bool on) override { mlog->loop = on; }
    void setvolume(int volume) override { mlog->volume = volume; }
    int volume() const override { return mlog->volume; }
    void play() override
    {
        ++mlog->plays;
        mlog->playing = true;
    }
    void stop() override
    {
        ++mlog->stops;
        mlog->playing = false;
    }
    bool playing() const override { return mlog->playing; }
    qint64 position() const override { return 0; }

private:
    audiolog *mlog;
};

// Installs the fake for its lifetime; with `available` false no player can
// be had, as on a machine without an audio backend.
class fakeaudio
{
public:
    explicit fakeaudio(bool available = true)
    {
        audio::setplayerfactory([this, available]() -> std::unique_ptr<audioplayer> {
            if (!available)
                return nullptr;
            return std::make_unique<fakeplayer>(&log);
        });
        audio::setsoundplayer(
            [this](const QString &path) { log.sounds << QFileInfo(path).fileName(); });
    }
    ~fakeaudio()
    {
        audio::setplayerfactory({});
        audio::setsoundplayer({});
    }
    fakeaudio(const fakeaudio &) = delete;
    fakeaudio &operator=(const fakeaudio &) = delete;

    audiolog log;
};

// Stores a quiz of the given questions (already in the bank) under `qid`,
// with its criteria record, as the question set builder would.
inline void storequiz(programfolder &pf, qint64 qid, const QList<qint64> &vocabids,
                      int timelimit = 10, qint64 filterid = 7, int tformatid = 1)
{
    pf.exec(QStringLiteral("INSERT INTO testfilter (filterid, tformatid, tmperque, istest) "
                           "VALUES (?, ?, ?, 1)"),
            {filterid, tformatid, timelimit});
    pf.exec(QStringLiteral("INSERT INTO testque (qid, filterid, tformatid, timelimit, totalque, "
                           "totalmarks) VALUES (?, ?, ?, ?, ?, ?)"),
            {qid, filterid, tformatid, timelimit, int(vocabids.size()), int(vocabids.size()) * 10});
    for (qint64 v : vocabids)
        pf.exec(QStringLiteral("INSERT INTO testdetails (qid, vocabid, istest) VALUES (?, ?, 1)"),
                {qid, v});
}

// Four questions, stored out of key order so the stored order shows: 104 and
// 102 have a hint, 103 and 101 do not.
inline void addfixturebank(programfolder &pf)
{
    auto q = [](qint64 id, const QString &text, int correct, const QString &hint) {
        programfolder::question r;
        r.vocabid = id;
        r.text = text;
        r.options = {text + QStringLiteral(" option A"), text + QStringLiteral(" option B"),
                     text + QStringLiteral(" option C"), text + QStringLiteral(" option D")};
        r.correct = correct;
        r.hint = hint;
        r.meaning = QStringLiteral("About the ") + text;
        r.filepath = QStringLiteral("");
        return r;
    };
    pf.addquestion(q(104, QStringLiteral("Who won the first World Cup?"), 1,
                     QStringLiteral("They won again in 1979.")));
    pf.addquestion(q(102, QStringLiteral("Where was the 1983 final played?"), 3,
                     QStringLiteral("The home of cricket.")));
    pf.addquestion(q(103, QStringLiteral("Who captained India in 1983?"), 0, {}));
    pf.addquestion(q(101, QStringLiteral("How many overs a side in 1975?"), 2, {}));
}

// The world that the tests of the quiz forms run in: a fresh program folder
// with the fixture bank and quiz 3 stored over all four questions, the fake
// sound, and message boxes recorded instead of shown.
class quizformtest : public QObject
{
protected:
    // The seed fixes the option order of every question, so a test can name
    // the positions it clicks.
    void startquiz(quint32 seed, int timelimit)
    {
        globals().reset();
        randomsource::seed(seed);
        mpf = std::make_unique<programfolder>();
        addfixturebank(*mpf);
        storequiz(*mpf, 3, {104, 102, 103, 101}, timelimit, 7);
        maudio = std::make_unique<fakeaudio>();
        mrec = std::make_unique<messagerecorder>();
    }

    // Torn down in the reverse order: the recorder and the fake sound go
    // before the folder whose database they may still report on.
    void endquiz()
    {
        mrec.reset();
        maudio.reset();
        mpf.reset();
    }

    // A summary that a quiz handed over to outlives the quiz form; it goes
    // here, with the stand-in that opened it, so the next test starts without.
    static void closesummarystandin()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmrepeatoptions"))
                delete w;
        formlauncher::remove(QStringLiteral("frmrepeatoptions"));
    }

    std::unique_ptr<programfolder> mpf;
    std::unique_ptr<fakeaudio> maudio;
    std::unique_ptr<messagerecorder> mrec;
};
