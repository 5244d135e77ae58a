#pragma once
// The process's environment as the C library holds it, to show that a step left it as it was: the
// array's place (setting a new variable moves it, freeing the old one under any reader) and each
// entry in order.

#include <QByteArray>
#include <QList>

extern char **environ;

struct Environment_Snapshot
{
    char **array = environ;
    QList<QByteArray> entries;

    Environment_Snapshot()
    {
        for (char **e = environ; *e; ++e)
            entries << QByteArray(*e);
    }
    bool operator==(const Environment_Snapshot &) const = default;
};
