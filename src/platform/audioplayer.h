#pragma once

#include <QString>
#include <functional>
#include <memory>

// The background music player as the quiz relies on it: a file, loop mode,
// a volume on the program's scale from -2000 (quietest) to 0 (full), play
// and stop. Its enabled flag is the program's own "not yet loaded" marker;
// the player keeps it but never acts on it.
class audioplayer
{
public:
    virtual ~audioplayer() = default;

    bool enabled() const { return menabled; }
    void setenabled(bool on) { menabled = on; }

    virtual void setfile(const QString &path) = 0;
    virtual QString file() const = 0;
    virtual void setloop(bool on) = 0;
    // The volume reported is the last value set.
    virtual void setvolume(int volume) = 0;
    virtual int volume() const = 0;
    // Plays the file from its start.
    virtual void play() = 0;
    virtual void stop() = 0;
    // Whether the music is being played now and how far into its file it is
    // (in ms): asked for is not heard, and these tell the two apart.
    virtual bool playing() const = 0;
    virtual qint64 position() const = 0;

private:
    bool menabled = true;
};

namespace audio {

// The linear gain for a volume of the program's scale: each 100 is one
// decibel, so -2000 is -20 dB (a gain of 0.1) and 0 is full volume.
double gainfor(int volume);

// Makes a music player, or nullptr when no audio backend can be had.
using playerfactory = std::function<std::unique_ptr<audioplayer>()>;
// Plays a wave file once, without waiting for it to end.
using soundplayer = std::function<void(const QString &path)>;

// Tests install their own; an empty function restores the real one.
void setplayerfactory(playerfactory factory);
void setsoundplayer(soundplayer player);

std::unique_ptr<audioplayer> createplayer();
void playsound(const QString &path);
// Loads a wave file ahead of its first play, so that playing it later reads
// nothing from disk. Each file is loaded once per run. Does nothing while a
// test's sound player is installed.
void preloadsound(const QString &path);

} // namespace audio
