// The sound alerts' audio through Qt Multimedia, in a module of its own: the program opens it with
// the first sound it plays (mainwindow/sound_player.cpp), so a start does not load the audio system.

#include "mainwindow/sound_player.h"

#include <QAudioDevice>
#include <QCoreApplication>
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

} // namespace

// The module's one entry: the player, made once and kept for the run.
extern "C" Q_DECL_EXPORT Sound_Player *Orvix_Sound_Player()
{
    static Multimedia_Player player;
    return &player;
}
