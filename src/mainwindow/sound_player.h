#pragma once
// What plays the sound alerts: one short WAV file at a time, started and left to play on its own
// (a new file replaces the one still playing). The program's player goes through Qt Multimedia;
// a machine without an audio output stays silent without a word. Tests put a recording player in
// its place.

#include <QString>

class Sound_Player
{
public:
    virtual ~Sound_Player() = default;
    // Starts playing the file and returns at once.
    virtual void Play(const QString &path) = 0;
    // Stops what is playing, if anything.
    virtual void Stop() = 0;
};

// The player the sound alerts use: the one set by Sound_Player_Set, else the program's own.
Sound_Player &Sound_Player_Current();
// Puts a player in place (nullptr: the program's own again). The caller keeps ownership.
void Sound_Player_Set(Sound_Player *player);
