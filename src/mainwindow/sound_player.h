#pragma once
// What plays the sound alerts: one short WAV file at a time, started and left to play on its own
// (a new file replaces the one still playing). The program's player is Qt Multimedia's, in the
// program's sound module (Sound_Module_File), opened with the first sound; a machine without an
// audio output stays silent without a word, a missing module says once why there is no sound. Tests
// put a recording player in its place.

#include <QString>
#include <QStringList>

#include <memory>

class Sound_Player
{
public:
    virtual ~Sound_Player() = default;
    // Starts playing the file and returns at once.
    virtual void Play(const QString &path) = 0;
    // Stops what is playing, if anything.
    virtual void Stop() = 0;
};

// The sound module's file and its one routine (extern "C" Sound_Player *Orvix_Sound_Player()).
inline constexpr const char *Sound_Module_File = "liborvix_sound.so";
inline constexpr const char *Sound_Module_Routine = "Orvix_Sound_Player";

// A player that opens the sound module with its first Play, from `folders` (empty: the program's
// module folders, core/program_module.h, as they are at that moment) and hands the sounds to it.
// Without the module it plays nothing and warns once on the error output.
std::unique_ptr<Sound_Player> Sound_Player_Of_Module(const QStringList &folders = {});

// The player the sound alerts use: the one set by Sound_Player_Set, else the program's own.
Sound_Player &Sound_Player_Current();
// Puts a player in place (nullptr: the program's own again). The caller keeps ownership.
void Sound_Player_Set(Sound_Player *player);
