/*
 * Maps a fixed list of sound names to WAV files under the program's folder and hands an existing
 * file to the current sound player.
 */
#include "mainwindow/system_sounds.h"

#include "core/globals.h"
#include "mainwindow/sound_player.h"

#include <QFileInfo>

namespace {

// The spelling must match the file name exactly, since the name becomes part of the path.
constexpr const char *Known_Names[] = {"WindowsLogon", "SystemAsterisk", "MailBeep"};

} // namespace

QString System_Sound_File(const QString &name)
{
    for (const char *known : Known_Names)
        if (name == QLatin1String(known))
            return Program_Dir + QLatin1String("/Sound/System/") + name + QLatin1String(".wav");
    return {};
}

bool System_Sound_Play(const QString &name)
{
    const QString path = System_Sound_File(name);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    Sound_Player_Current().Play(path);
    return true;
}
