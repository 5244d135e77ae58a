#include "mainwindow/sound_player.h"

#include "core/program_module.h"
#include "mainwindow/startup_deferral.h"

#include <QList>
#include <QtGlobal>

#include <utility>

namespace {

// Hands the sounds to the module's player, opening the module with the first sound: the audio
// system's libraries are loaded only by a session that plays something.
class Module_Player final : public Sound_Player
{
public:
    explicit Module_Player(QStringList folders) : folders_(std::move(folders)) {}

    void Play(const QString &path) override
    {
        // While the program starts (the welcome sound), the module opens once the main window
        // shows its content: the sound starts right after that paint.
        if (!tried_ && Startup_Offscreen_Waiting()) {
            waiting_path_ = path;
            if (!waiting_.contains(this))
                waiting_.append(this);
            Startup_Build_Later(waiting_pending_, &Play_Waiting);
            return;
        }
        if (Sound_Player *player = Loaded())
            player->Play(path);
    }
    void Stop() override
    {
        waiting_path_.clear();
        if (player_)
            player_->Stop();
    }
    ~Module_Player() override { waiting_.removeAll(this); }

private:
    // The sounds asked for while the program started, each player's last one.
    static void Play_Waiting()
    {
        const QList<Module_Player *> players = std::exchange(waiting_, {});
        for (Module_Player *player : players) {
            const QString path = std::exchange(player->waiting_path_, QString());
            if (!path.isEmpty())
                player->Play(path);
        }
    }
    static inline QList<Module_Player *> waiting_;
    static inline bool waiting_pending_ = false;
    QString waiting_path_;

    Sound_Player *Loaded()
    {
        if (tried_)
            return player_;
        tried_ = true;
        QString error;
        const QStringList folders = folders_.isEmpty() ? Program_Module_Folders() : folders_;
        using Make = Sound_Player *(*)();
        if (auto make = reinterpret_cast<Make>(Program_Module_Routine(QLatin1String(Sound_Module_File),
                                                                      Sound_Module_Routine, folders, &error)))
            player_ = make();
        else
            qWarning("The sound alerts stay silent: the program's sound module could not be opened (%s).",
                     qPrintable(error));
        return player_;
    }

    QStringList folders_;
    bool tried_ = false;
    Sound_Player *player_ = nullptr; // the module's own, kept for the run
};

Sound_Player *chosen = nullptr;

} // namespace

std::unique_ptr<Sound_Player> Sound_Player_Of_Module(const QStringList &folders)
{
    return std::make_unique<Module_Player>(folders);
}

Sound_Player &Sound_Player_Current()
{
    static const std::unique_ptr<Sound_Player> own = Sound_Player_Of_Module();
    return chosen ? *chosen : *own;
}

void Sound_Player_Set(Sound_Player *player)
{
    chosen = player;
}
