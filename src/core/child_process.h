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
// The programs started get the environment as it was before the program changed it for itself: a
// variable set with Environment_Set_Own (such as the session bus named as off for the toolkit) never
// reaches them. Every program is started through here.

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// The threads this process runs now (from /proc/self/task); 0 when they cannot be counted.
int Process_Thread_Count();

// Sets a variable for this process and the programs it starts. Only while the process has one
// thread: false otherwise (the variable left as it is, and said so on the error output).
bool Environment_Set(const char *name, const QByteArray &value);

// Sets a variable for this process only: the programs it starts get the variable as it was before
// (absent, or its old value), unless it has been changed again since. Only while the process has one
// thread, as Environment_Set.
bool Environment_Set_Own(const char *name, const QByteArray &value);

// The environment of a program started now: this process's, with the own variables as they were.
QProcessEnvironment Child_Environment();

// Starts a program that runs on by itself in folder (empty: this process's folder) with
// Child_Environment; its process id in pid. False when it could not be started.
bool Child_Start_Detached(const QString &program, const QStringList &arguments, const QString &folder = QString(),
                          qint64 *pid = nullptr);
