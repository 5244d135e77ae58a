#pragma once
// A sound player for tests: it plays nothing and keeps what it was asked to play.

#include "mainwindow/sound_player.h"

#include <QFileInfo>
#include <QStringList>

// Keeps the files it was asked to play, by name (the file stem), and the stops.
class Recording_Player final : public Sound_Player
{
public:
    void Play(const QString &path) override
    {
        Paths << path;
        Played << QFileInfo(path).completeBaseName();
    }
    void Stop() override { ++Stops; }
    QStringList Paths;
    QStringList Played;
    int Stops = 0;
};
