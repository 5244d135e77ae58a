#pragma once
// The program's own modules: shared objects that carry a part only some sessions use (the sound
// alerts' audio, the Bluetooth adapters), built beside the executable and opened with their first
// use, so that a start does not load the system libraries behind them.

#include <QString>
#include <QStringList>

// Where a module is looked for, in order: the executable's folder, then the program folder
// (Program_Dir, the working directory at start).
QStringList Program_Module_Folders();

// The routine `routine` of the module file `file_name` (e.g. "liborvix_sound.so"), looked for in
// `folders`; the module stays loaded for the rest of the run. Null when the module or the routine is
// missing, with the reason in *error (the file name, the folders looked in and the loader's words).
using Program_Module_Routine_Pointer = void (*)();
Program_Module_Routine_Pointer Program_Module_Routine(const QString &file_name, const char *routine,
                                                      const QStringList &folders, QString *error);
