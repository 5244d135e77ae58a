#pragma once
// The named system sounds: short chimes the program plays for its own events outside the sound
// alerts (the support messenger's "WindowsLogon" when the consultant comes online, "SystemAsterisk"
// when a message has been delivered, "MailBeep" when messages arrive). Linux has no sound scheme
// of names, so each name stands for a WAV file the program carries in its Sound/System folder,
// played through the alerts' player (sound_player.h) and left to play on its own.

#include <QString>

// The file of a known name: Program_Dir + "/Sound/System/" + name + ".wav"; empty for any other
// name, so that no text from elsewhere becomes a path.
QString System_Sound_File(const QString &name);
// Starts playing the named sound and returns at once; true when it started. An unknown name or a
// missing file stays silent.
bool System_Sound_Play(const QString &name);
