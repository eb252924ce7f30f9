#include "platform/audioplayer.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QHash>
#include <QMediaPlayer>
#include <QSoundEffect>
#include <QUrl>
#include <algorithm>
#include <cmath>

namespace {

// The music through Qt Multimedia's media player (the GStreamer backend; the
// FFmpeg one neither loops nor survives a machine without a sound device).
class mediaplayer : public audioplayer
{
public:
    mediaplayer()
        : mplayer(std::make_unique<QMediaPlayer>()), moutput(new QAudioOutput(mplayer.get()))
    {
        mplayer->setAudioOutput(moutput);
    }

    bool available() const { return mplayer->isAvailable(); }

    void setfile(const QString &path) override
    {
        mfile = path;
        mplayer->setSource(path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path));
    }
    QString file() const override { return mfile; }
    void setloop(bool on) override { mplayer->setLoops(on ? QMediaPlayer::Infinite : 1); }
    void setvolume(int volume) override
    {
        mvolume = std::clamp(volume, -10000, 0);
        moutput->setVolume(float(audio::gainfor(mvolume)));
    }
    int volume() const override { return mvolume; }
    void play() override
    {
        mplayer->stop();
        mplayer->play();
    }
    void stop() override { mplayer->stop(); }
    bool playing() const override
    {
        return mplayer->playbackState() == QMediaPlayer::PlayingState;
    }
    qint64 position() const override { return mplayer->position(); }

private:
    std::unique_ptr<QMediaPlayer> mplayer;
    QAudioOutput *moutput;
    QString mfile;
    int mvolume = 0;
};

audio::playerfactory &factory()
{
    static audio::playerfactory f;
    return f;
}

audio::soundplayer &sounds()
{
    static audio::soundplayer s;
    return s;
}

std::unique_ptr<audioplayer> realplayer()
{
    auto p = std::make_unique<mediaplayer>();
    if (!p->available())
        return nullptr;
    return p;
}

// One effect per file for the whole run, loaded when first asked for: a
// sound is never cut short by its owner going away, and playing it again
// reads nothing from disk.
QSoundEffect *effectfor(const QString &path)
{
    static QHash<QString, QSoundEffect *> effects;
    QSoundEffect *&effect = effects[path];
    if (!effect) {
        effect = new QSoundEffect(QCoreApplication::instance());
        effect->setSource(QUrl::fromLocalFile(path));
    }
    return effect;
}

void realsound(const QString &path)
{
    // A new sound replaces one still playing.
    static QSoundEffect *playing = nullptr;
    QSoundEffect *effect = effectfor(path);
    if (playing)
        playing->stop();
    playing = effect;
    effect->play();
}

} // namespace

namespace audio {

double gainfor(int volume)
{
    return std::pow(10.0, double(std::min(volume, 0)) / 2000.0);
}

void setplayerfactory(playerfactory f)
{
    factory() = std::move(f);
}

void setsoundplayer(soundplayer player)
{
    sounds() = std::move(player);
}

std::unique_ptr<audioplayer> createplayer()
{
    return factory() ? factory()() : realplayer();
}

void playsound(const QString &path)
{
    if (sounds())
        sounds()(path);
    else
        realsound(path);
}

void preloadsound(const QString &path)
{
    if (!sounds())
        effectfor(path);
}

} // namespace audio
