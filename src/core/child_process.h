#pragma once

// The programs this program starts (its companions, the updater, the system's tools, and through
// Desktop_Open_Url the desktop's opener of links and files) get the environment as it was before
// the program changed it for itself: a variable set with Environment_Set_Own (such as the session
// bus named as off for the toolkit) never reaches them. Every program is started through here.

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>

// Sets a variable for this process only: the programs it starts get the variable as it was before
// (absent, or its old value), unless it has been changed again since.
void Environment_Set_Own(const char *name, const QByteArray &value);

// The environment of a program started now: this process's, with the own variables as they were.
QProcessEnvironment Child_Environment();

// Starts a program that runs on by itself in folder (empty: this process's folder) with
// Child_Environment; its process id in pid. False when it could not be started.
bool Child_Start_Detached(const QString &program, const QStringList &arguments, const QString &folder = QString(),
                          qint64 *pid = nullptr);

// Runs work (a call of the toolkit that starts a program with the process's own environment) with
// the own variables as they were, and sets them again afterwards. On the user-interface thread only.
void Child_Environment_Run(const std::function<void()> &work);
