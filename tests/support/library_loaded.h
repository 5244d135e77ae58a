#pragma once
// Whether a shared object whose path contains `name` is mapped into this process: for the checks
// that a library is loaded with its first use rather than with the program.

#include <QFile>

inline bool Library_Loaded(const char *name)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}
