#include "mainwindow/sound_player.h"

#include <QCoreApplication>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QPointer>
#include <QSoundEffect>
#include <QUrl>

#include <cstdio>

namespace {

QtMessageHandler previous_handler = nullptr;

// The audio system's own complaint that there is no sound server is not the user's concern.
void Quiet_Audio_Handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(QLatin1String("PulseAudioService")))
        return;
    if (previous_handler)
        previous_handler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

// Asked once: a machine without sound stays without sound for the run.
bool Audio_Output_Present()
{
    static const bool present = [] {
        previous_handler = qInstallMessageHandler(Quiet_Audio_Handler);
        const bool found = !QMediaDevices::defaultAudioOutput().isNull();
        qInstallMessageHandler(previous_handler);
        return found;
    }();
    return present;
}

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
        if (!QCoreApplication::instance() || !Audio_Output_Present())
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
