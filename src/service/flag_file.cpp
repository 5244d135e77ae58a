#include "service/flag_file.h"

#include "core/file_routines.h"

#include <QByteArray>
#include <QFile>

bool Flag_File_Create(const QString &path)
{
    // A flag is the program's own: whatever stood at its name (a named pipe included) is replaced
    // without being opened.
    QFile::remove(path);
    return File_Write_Atomic(path, QByteArray("\xF1", 1), nullptr, File_Access::Owner_Only);
}
