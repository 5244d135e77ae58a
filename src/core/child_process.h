#pragma once

// The process's environment and the programs this program starts (its companions, the updater, the
// system's tools, and through Desktop_Open_Url the desktop's opener of links and files).
//
// The environment is changed only while the process has one thread: the C library's getenv reads
// the variables without a lock, and setenv may move them to a new array and free the old one under
// a reader on another thread (the toolkit's, the font configuration's, the link's, the sound's).
// What the program sets for itself it sets at start, before its first thread; afterwards a change is
// refused (and said so on the error output). A program started later gets its environment handed
// to it (Child_Environment), the process's own left as it is.
//
// Every variable the program sets is set through Environment_Set, which notes the user's value
// first (absent, or its value); the programs started get the environment as the user had it: a
// variable the program set for itself (the session bus named as off, the display's transport) never
// reaches them. Every program is started through here.

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// The threads this process runs now (from /proc/self/task); 0 when they cannot be counted.
int Process_Thread_Count();

// Sets a variable for this process only: the programs it starts get the variable as the user had
// it (absent, or the value before the program first set it), unless it has been changed since by
// other hands. Only while the process has one thread: false otherwise (the variable left as it is,
// and said so on the error output).
bool Environment_Set(const char *name, const QByteArray &value);

// The environment of a program started now: this process's, with every variable the program set
// as the user had it.
QProcessEnvironment Child_Environment();

// Starts a program that runs on by itself in folder (empty: this process's folder) with
// Child_Environment; its process id in pid. False when it could not be started.
bool Child_Start_Detached(const QString &program, const QStringList &arguments, const QString &folder = QString(),
                          qint64 *pid = nullptr);
