#pragma once
// A second name of a file (a hard link), as a user may put one where the program keeps a file of its
// own: the file behind it keeps its lines and its mode whatever is done through the other name.

#include <QFile>
#include <QString>

#include <sys/stat.h>
#include <unistd.h>

inline bool Hard_Link(const QString &target, const QString &name)
{
    return ::link(QFile::encodeName(target).constData(), QFile::encodeName(name).constData()) == 0;
}

// The two kinds of link a user may put at a name: each makes name lead to the file target.
struct Link_Kind
{
    const char *Kind;
    bool (*Make)(const QString &target, const QString &name);
};
inline const Link_Kind Link_Kinds[] = {
    {"symbolic link", [](const QString &target, const QString &name) { return QFile::link(target, name); }},
    {"second name", Hard_Link},
};

// The permission bits of the file at path (without following a link); -1 when there is none.
inline int File_Mode(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}
