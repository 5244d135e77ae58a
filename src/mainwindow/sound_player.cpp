#include "mainwindow/sound_player.h"

#include <QCoreApplication>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QPointer>
#include <QSoundEffect>
#include <QUrl>

namespace {

// Qt Multimedia's sound effect, made on the first play. Without an audio output nothing is made
// and nothing is said: the alerts are a help, never a reason for a message.
class Multimedia_Player final : public Sound_Player
{
public:
    void Play(const QString &path) override
    {
        QSoundEffect *effect = Effect();
        if (!effect)
            return;
        effect->stop();
        effect->setSource(QUrl::fromLocalFile(path));
        effect->play();
    }
    void Stop() override
    {
        if (effect_)
            effect_->stop();
    }

private:
    QSoundEffect *Effect()
    {
        if (effect_)
            return effect_;
        if (!QCoreApplication::instance() || QMediaDevices::defaultAudioOutput().isNull())
            return nullptr;
        // Owned by the application object, so it goes before the audio system does.
        effect_ = new QSoundEffect(QCoreApplication::instance());
        return effect_;
    }

    QPointer<QSoundEffect> effect_;
};

Sound_Player *chosen = nullptr;

} // namespace

Sound_Player &Sound_Player_Current()
{
    static Multimedia_Player own;
    return chosen ? *chosen : own;
}

void Sound_Player_Set(Sound_Player *player)
{
    chosen = player;
}
