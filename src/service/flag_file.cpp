#include "service/flag_file.h"

#include <QByteArray>
#include <QFile>

bool Flag_File_Create(const QString &path, File_Links links)
{
    // A flag is made afresh: the flag (or any regular file) standing at its name goes first. What
    // else stands there (a named pipe, a device, a folder or a link to one; with links Refused any
    // link or second name) is not the program's: it stays, never opened, and the flag is not raised.
    File_Remove_Regular(path, links);
    return File_Write_Atomic(path, QByteArray("\xF1", 1), nullptr, File_Access::Owner_Only, links);
}
